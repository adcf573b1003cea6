// The worker's FTP client: commands, multi-line replies, passive data connections.
#include "xFerryFTPConnection.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/log.h>

#include "FileNameBytes.h"

xFerryFTPConnection::~xFerryFTPConnection()
{
    if (m_data >= 0)
        ::close(m_data);
    CloseControl();
}

void xFerryFTPConnection::CloseControl()
{
    if (m_control >= 0)
        ::close(m_control);
    m_control = -1;
    m_input.clear();
}

void xFerryFTPConnection::Fail(Failure failure)
{
    if (m_failure == FAIL_NONE)
        m_failure = m_cancelled ? FAIL_CANCELLED : failure;
    CloseControl();
}

// Waits until the socket is ready; false when the deadline passed or a cancel or an
// interrupt came.
bool xFerryFTPConnection::WaitFor(int fd, short events, Deadline deadline)
{
    // poll() passes over entries whose descriptor is negative.
    pollfd p[3] = {{fd, events, 0}, {m_cancelFd, POLLIN, 0}, {m_interruptFd, POLLIN, 0}};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(p, 3, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (p[1].revents || p[2].revents) {
            m_cancelled = true;
            return false;
        }
        return ready > 0 && p[0].revents;
    }
}

// A non-blocking TCP connection to an IPv4 address, -1 on failure or time-out.
int xFerryFTPConnection::ConnectTo(const std::string& ip, int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
    if (::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, After()) ||
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

bool xFerryFTPConnection::Connect(const wxString& ip, int port, const wxString& user,
                                  const wxString& password)
{
    CloseControl();
    m_failure = FAIL_NONE;
    m_control = ConnectTo(ip.ToStdString(), port);
    if (m_control < 0) {
        Fail(FAIL_CLOSED);
        return false;
    }
    if (ReadReply() != '2') {
        Fail(FAIL_CLOSED);
        return false;
    }
    // The password is sent by hand: no log line may ever hold it.
    const wxCharBuffer name = user.mb_str();
    char reply =
        SendLine(std::string("USER ") + (name.data() ? name.data() : "")) ? ReadReply() : 0;
    if (reply == '3') {
        const wxCharBuffer secret = password.mb_str();
        reply =
            SendLine(std::string("PASS ") + (secret.data() ? secret.data() : "")) ? ReadReply() : 0;
    }
    if (reply != '2') {
        Fail(FAIL_CLOSED);
        return false;
    }
    return true;
}

void xFerryFTPConnection::Close()
{
    if (m_control >= 0 && SendLine("QUIT")) {
        // A short wait only: a server that stopped answering must not hold anything up.
        const int timeout = m_timeout;
        m_timeout = std::min(timeout, 2);
        ReadReply();
        m_timeout = timeout;
    }
    CloseControl();
}

bool xFerryFTPConnection::SendLine(const std::string& line)
{
    if (m_control < 0)
        return false;
    const std::string bytes = line + "\r\n";
    const Deadline deadline = After();
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_control, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(m_control, POLLOUT, deadline)) {
                Fail(FAIL_TIMEOUT);
                return false;
            }
        } else {
            Fail(FAIL_CLOSED);
            return false;
        }
    }
    return true;
}

bool xFerryFTPConnection::ReadLine(std::string& line, Deadline deadline)
{
    for (;;) {
        const size_t end = m_input.find('\n');
        if (end != std::string::npos && end <= MAX_LINE) {
            line = m_input.substr(0, end);
            m_input.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        // Bytes without an end of line are kept only up to a line's bound.
        if (m_input.size() > MAX_LINE) {
            Fail(FAIL_BAD_REPLY);
            return false;
        }
        if (m_control < 0)
            return false;
        if (!WaitFor(m_control, POLLIN, deadline)) {
            Fail(FAIL_TIMEOUT);
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::recv(m_control, buffer, sizeof(buffer), 0);
        if (n > 0) {
            m_input.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        } else {
            Fail(FAIL_CLOSED);
            return false;
        }
    }
}

static bool IsReplyCode(const std::string& line)
{
    return line.size() >= 3 && line[0] >= '1' && line[0] <= '5' &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2]));
}

// A reply is one line "ddd text", or lines from "ddd-text" to the line "ddd text".
// Lines before the first code are skipped; a reply has MAX_REPLY_LINES lines at most
// and must be complete within the time-out, however slowly its bytes come.
char xFerryFTPConnection::ReadReply()
{
    m_lastResult.clear();
    const Deadline deadline = After();
    std::string line;
    int lines = 0;
    auto next = [&]() {
        if (++lines > MAX_REPLY_LINES) {
            Fail(FAIL_BAD_REPLY);
            return false;
        }
        return ReadLine(line, deadline);
    };
    do {
        if (!next())
            return 0;
    } while (!IsReplyCode(line));
    if (line.size() > 3 && line[3] == '-') {
        const std::string last = line.substr(0, 3) + " ";
        do {
            if (!next())
                return 0;
        } while (line.compare(0, 4, last) != 0 && line != last.substr(0, 3));
    }
    m_lastResult = wxString::FromUTF8(line.c_str());
    if (m_lastResult.empty())
        m_lastResult = wxString(line.c_str(), wxConvISO8859_1);
    return line[0];
}

char xFerryFTPConnection::SendCommand(const wxString& command)
{
    // Names go out as the bytes they came from (UTF-8, or whatever bytes a local
    // name holds), whatever the locale is.
    const char reply = SendLine(NameToBytes(command)) ? ReadReply() : 0;
    if (reply != '2' && reply != '3')
        wxLogDebug("FTP command '%s' failed.", command);
    return reply;
}

bool xFerryFTPConnection::OpenUpload(const wxString& name)
{
    if (m_data >= 0)
        ::close(m_data);
    m_data = -1;
    m_dataLost = false;
    if (SendCommand("PASV") != '2')
        return false;
    // "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)"; the host part is ignored
    // where it differs: the data goes to the server we talk to.
    const std::string reply = m_lastResult.ToStdString();
    const size_t open = reply.find('(');
    unsigned h[4], p[2];
    if (open == std::string::npos ||
        std::sscanf(reply.c_str() + open + 1, "%u,%u,%u,%u,%u,%u", &h[0], &h[1], &h[2], &h[3],
                    &p[0], &p[1]) != 6 ||
        p[0] > 255 || p[1] > 255)
        return false;
    sockaddr_in peer = {};
    socklen_t length = sizeof(peer);
    if (::getpeername(m_control, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    char ip[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof(ip));
    m_data = ConnectTo(ip, static_cast<int>(p[0] * 256 + p[1]));
    if (m_data < 0)
        return false;
    if (SendCommand("STOR " + name) != '1') {
        ::close(m_data);
        m_data = -1;
        return false;
    }
    return true;
}

size_t xFerryFTPConnection::WriteData(const char* data, size_t size)
{
    size_t written = 0;
    Deadline deadline = After();
    while (written < size && m_data >= 0 && !m_dataLost) {
        const ssize_t n = ::send(m_data, data + written, size - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<size_t>(n);
            deadline = After(); // the time-out counts from the last progress
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(m_data, POLLOUT, deadline))
                break; // nothing taken for the whole time-out, or cancelled
        } else {
            m_dataLost = true;
        }
    }
    return written;
}

char xFerryFTPConnection::FinishUpload(bool reset, bool readReply)
{
    if (m_data >= 0) {
        if (reset) {
            struct linger cut = {1, 0};
            ::setsockopt(m_data, SOL_SOCKET, SO_LINGER, &cut, sizeof(cut));
        }
        ::close(m_data);
        m_data = -1;
    }
    return readReply ? ReadReply() : 0;
}
