// The upload engine against servers that misbehave on purpose: a scripted server in
// this test answers the login like any FTP server and then goes wrong in one way.
// Each case must fail the job with a state that says why within the worker's time-out,
// and a pause, a removal and the end of the engine must answer at once whatever the
// server does at that moment.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FtpTestServer.h"
#include "xFerryFTPList.h"
#include "xFerryUploader.h"

using namespace hdktest;
using Clock = std::chrono::steady_clock;

namespace {

// One listening socket on 127.0.0.1; each connection runs the script on a thread of
// its own. The script stops when the test ends or the client goes away.
class ScriptedFtpServer
{
public:
    using Script = std::function<void(ScriptedFtpServer&, int)>;

    explicit ScriptedFtpServer(Script script) : m_script(std::move(script))
    {
        m_listen = Listen(m_port);
        m_acceptor = std::thread([this] {
            for (;;) {
                const int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd < 0)
                    return;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_fds.push_back(fd);
                m_sessions.emplace_back([this, fd] { m_script(*this, fd); });
            }
        });
    }

    ~ScriptedFtpServer()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        m_acceptor.join();
        ::close(m_listen);
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int fd : m_fds)
            ::shutdown(fd, SHUT_RDWR);
        for (std::thread& t : m_sessions)
            t.join();
        for (int fd : m_fds)
            ::close(fd);
    }

    int Port() const { return m_port; }
    bool Stopped() const { return m_stop; }

    static int Listen(int& port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(fd, 8);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        return fd;
    }

    // Sends bytes; false once the client is gone or the test ends.
    bool Send(int fd, const std::string& bytes)
    {
        return !m_stop && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(bytes.size());
    }

    // Waits up to ms for the client to send something or go; false when it is gone.
    bool Idle(int fd, int ms)
    {
        pollfd p = {fd, POLLIN, 0};
        if (m_stop || ::poll(&p, 1, ms) < 0)
            return false;
        if (p.revents & (POLLHUP | POLLERR))
            return false;
        if (p.revents & POLLIN) {
            char c;
            return ::recv(fd, &c, 1, MSG_PEEK) > 0;
        }
        return !m_stop;
    }

    // Says nothing until the client goes or the test ends.
    void Silence(int fd)
    {
        while (Idle(fd, 50)) {
            char buffer[4096];
            pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0 && ::recv(fd, buffer, sizeof(buffer), 0) <= 0)
                return;
        }
    }

    // One command line from the client, "" when it is gone.
    std::string Command(int fd)
    {
        std::string line;
        char c;
        while (!m_stop && Idle(fd, 50)) {
            pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                continue;
            if (::recv(fd, &c, 1, 0) != 1)
                return "";
            if (c == '\n')
                return line;
            if (c != '\r')
                line += c;
        }
        return "";
    }

    // Answers like a server up to the given command (its first word), then returns
    // without answering it; for "STOR" the passive data connection is open and kept
    // unread in dataFd. False when the client went away first.
    bool LoginUpTo(int fd, const std::string& until, int* dataFd = nullptr)
    {
        if (!Send(fd, "220 scripted server ready\r\n"))
            return false;
        int listenData = -1;
        for (;;) {
            const std::string command = Command(fd);
            if (command.empty())
                return false;
            const std::string verb = command.substr(0, command.find(' '));
            if (verb == until) {
                if (dataFd && listenData >= 0) {
                    *dataFd = ::accept(listenData, nullptr, nullptr);
                    ::close(listenData);
                }
                return true;
            }
            std::string reply = "200 OK\r\n";
            if (verb == "USER")
                reply = "331 password please\r\n";
            else if (verb == "PASS")
                reply = "230 logged in\r\n";
            else if (verb == "CWD")
                reply = "250 folder changed\r\n";
            else if (verb == "SIZE")
                reply = "550 no such file\r\n";
            else if (verb == "PASV") {
                int port = 0;
                listenData = Listen(port);
                reply = "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                        std::to_string(port % 256) + ")\r\n";
            }
            if (!Send(fd, reply))
                return false;
        }
    }

private:
    Script m_script;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_fds;
    std::vector<std::thread> m_sessions;
};

struct Hostility
{
    const char* name;
    ScriptedFtpServer::Script script;
    JobFault fault; // how the job must end
};

// Each way a server goes wrong, after a login as far as the step named.
const std::vector<Hostility>& Hostilities()
{
    static const std::vector<Hostility> cases = {
        {"lines without reply codes",
         [](ScriptedFtpServer& s, int fd) {
             if (s.LoginUpTo(fd, "CWD"))
                 while (s.Send(fd, "this is not an FTP reply\r\n")) {
                 }
         },
         FAULT_BAD_REPLY},
        {"multi-line reply that never ends",
         [](ScriptedFtpServer& s, int fd) {
             if (s.LoginUpTo(fd, "OPTS"))
                 while (s.Send(fd, "200-still going\r\n")) {
                 }
         },
         FAULT_BAD_REPLY},
        {"multi-line reply that trickles",
         [](ScriptedFtpServer& s, int fd) {
             if (s.LoginUpTo(fd, "TYPE") && s.Send(fd, "200-one line\r\n"))
                 while (s.Idle(fd, 100) && s.Send(fd, "200-and another\r\n")) {
                 }
         },
         FAULT_NO_ANSWER},
        {"bytes without a line end",
         [](ScriptedFtpServer& s, int fd) {
             const std::string block(65536, 'x');
             if (s.Send(fd, "220-"))
                 while (s.Send(fd, block)) {
                 }
         },
         FAULT_BAD_REPLY},
        {"no greeting", [](ScriptedFtpServer& s, int fd) { s.Silence(fd); }, FAULT_NO_ANSWER},
        {"silence after the greeting",
         [](ScriptedFtpServer& s, int fd) {
             if (s.LoginUpTo(fd, "USER"))
                 s.Silence(fd);
         },
         FAULT_NO_ANSWER},
        {"silence in the middle of a transfer",
         [](ScriptedFtpServer& s, int fd) {
             int data = -1;
             if (s.LoginUpTo(fd, "STOR", &data) && s.Send(fd, "150 go ahead\r\n"))
                 s.Silence(fd); // and the data connection is never read
             if (data >= 0)
                 ::close(data);
         },
         FAULT_NO_ANSWER},
    };
    return cases;
}

class FerryHostileServer : public FtpTestBed
{
protected:
    FerryHostileServer() : FtpTestBed("hostile") {}

    void SetUp() override
    {
        FtpTestBed::SetUp();
        // Large enough that an unread data connection fills every buffer on the way.
        WriteFile(m_local + "/big.bin", PatternBytes(64 * 1000 * 1000, 5));
    }

    JobId AddJob(xFerryFTPList& list, int port)
    {
        auto job = std::make_unique<xFerryFTPJob>();
        job->SetLocalPath(wxString::FromUTF8(m_local + "/big.bin"));
        job->SetDestination("/pub/big.bin");
        job->SetLogin(xFerryLogin{"127.0.0.1", port, "hdk", "secret"});
        return list.Append(std::move(job));
    }

    static int WaitStopped(xFerryFTPList& list, JobId id, int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end && list.GetState(id) != JOB_STOPPED)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return list.GetState(id);
    }

    static JobFault FaultOf(xFerryFTPList& list, JobId id)
    {
        JobFault fault = FAULT_NONE;
        list.Modify(list.Find(id), [&](xFerryFTPJob& j) { fault = j.m_fault; });
        return fault;
    }
};

TEST_F(FerryHostileServer, EachMisbehaviourFailsTheJobWithinTheTimeout)
{
    const int timeout = 2;
    for (const Hostility& h : Hostilities()) {
        SCOPED_TRACE(h.name);
        ScriptedFtpServer server(h.script);
        xFerryFTPList list;
        xFerryUploader uploader(list);
        uploader.SetTimeout(timeout);
        const JobId id = AddJob(list, server.Port());
        const auto start = Clock::now();
        uploader.StartThread();
        // One time-out for the reply or the data, and a little for the rest.
        EXPECT_EQ(WaitStopped(list, id, (timeout + 3) * 1000), JOB_STOPPED);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(timeout + 3));
        EXPECT_EQ(FaultOf(list, id), h.fault);
        const auto stop = Clock::now();
        uploader.StopThread();
        EXPECT_LT(Clock::now() - stop, std::chrono::seconds(1));
    }
}

// With the default time-out of a minute, the user's actions still answer at once while
// the server holds the worker waiting (the other cases fail the job at once).
TEST_F(FerryHostileServer, PauseRemoveAndExitAnswerAtOnce)
{
    enum Action { PAUSE, REMOVE, EXIT };
    for (const Hostility& h : Hostilities()) {
        if (h.fault != FAULT_NO_ANSWER)
            continue;
        for (Action action : {PAUSE, REMOVE, EXIT}) {
            SCOPED_TRACE(std::string(h.name) + (action == PAUSE    ? ", pause"
                                                : action == REMOVE ? ", remove"
                                                                   : ", exit"));
            ScriptedFtpServer server(h.script);
            xFerryFTPList list;
            auto uploader = std::make_unique<xFerryUploader>(list);
            const JobId id = AddJob(list, server.Port());
            uploader->StartThread();
            // Into the misbehaviour.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ASSERT_EQ(list.GetState(id), JOB_TRANSFERRING);

            const auto start = Clock::now();
            switch (action) {
            case PAUSE:
                uploader->PauseJob(id);
                EXPECT_EQ(list.GetState(id), JOB_STOPPED);
                // Paused by the user, not failed for the server's silence.
                EXPECT_EQ(FaultOf(list, id), FAULT_PAUSED);
                break;
            case REMOVE:
                EXPECT_TRUE(uploader->RemoveJob(id) != nullptr);
                EXPECT_EQ(list.GetState(id), -1);
                break;
            case EXIT:
                uploader.reset();
                break;
            }
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
            uploader.reset();
        }
    }
}

} // namespace
