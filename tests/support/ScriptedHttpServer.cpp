// The scripted HTTP peer: a listening socket served by one thread.
#include "ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace hdktest {

namespace {

// Waits up to ms for fd to become readable; false when the time ran out or stop was set.
bool Readable(int fd, int ms, const std::atomic<bool>& stop)
{
    // Polls in 50 ms slices so that a set stop flag is noticed within one slice; with ms at 3000
    // the loop polls at most 60 times.
    for (int waited = 0; waited < ms && !stop; waited += 50) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) > 0)
            return true;
    }
    return false;
}

// Reads one request: the headers and as much body as Content-Length says.
std::string ReadRequest(int fd, const std::atomic<bool>& stop)
{
    std::string bytes;
    char buffer[4096];
    size_t want = std::string::npos;
    // Reads until the headers and the declared body are all in, the peer closes or errors, or
    // three seconds pass with nothing readable.
    while (!stop && Readable(fd, 3000, stop)) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, size_t(n));
        // Content-Length can only be read once the blank line ending the headers has arrived;
        // until then it keeps reading.
        const size_t end = bytes.find("\r\n\r\n");
        if (end == std::string::npos)
            continue;
        if (want == std::string::npos) {
            const HttpRequest request = ParseHttpRequest(bytes);
            // The total length is fixed once, from the first read holding the whole head: a
            // 120-byte head, its 4-byte terminator and Content-Length 30 give want 154, and a
            // missing header gives atoi("") 0, so just the head.
            want = end + 4 + size_t(std::atoi(request.Header("Content-Length").c_str()));
        }
        if (bytes.size() >= want)
            break;
    }
    return bytes;
}

// Sends every byte unless the peer goes or stop is set; false then.
bool SendAll(int fd, const std::string& bytes, const std::atomic<bool>& stop)
{
    for (size_t sent = 0; sent < bytes.size();) {
        pollfd p{fd, POLLOUT, 0};
        // The stop flag is checked before each poll, so a send to a client that stopped reading
        // gives up within 50 ms of Stop.
        if (stop)
            return false;
        if (poll(&p, 1, 50) <= 0)
            continue;
        // MSG_NOSIGNAL turns a vanished peer into an error return here instead of a SIGPIPE that
        // would end the test process.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

} // namespace

ScriptedHttpServer::~ScriptedHttpServer()
{
    Stop();
}

bool ScriptedHttpServer::Start(const Script& script, const std::string& address, int port)
{
    // Stopping first lets a second Start join the earlier thread and close its listener before the
    // script and socket are replaced.
    Stop();
    m_script = script;
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // SO_REUSEADDR lets a fixed port be bound again right after an earlier server on it has
    // closed.
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    socklen_t length = sizeof local;
    // getsockname reads back the port the kernel picked when port is 0, which Port() then reports.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        close(m_listener);
        m_listener = -1;
        return false;
    }
    m_port = ntohs(local.sin_port);
    m_stop = false;
    // m_stop is cleared before the thread starts, since Serve returns at once while it is set.
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void ScriptedHttpServer::Stop()
{
    // Setting the flag first makes Serve and any read, send or silent wait leave their loops, so
    // the join returns.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
    m_listener = -1;
}

std::vector<std::string> ScriptedHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Handles one connection at a time: read one request, record it, answer per the script, close;
// further clients wait in the listen backlog meanwhile.
void ScriptedHttpServer::Serve()
{
    while (!m_stop) {
        if (!Readable(m_listener, 100, m_stop))
            continue;
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // The request is recorded before the delay, so Requests() already shows it while the reply
        // is held back.
        const std::string request = ReadRequest(fd, m_stop);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_script.delayMs));
        if (m_script.silent) {
            // A silent script holds the accepted connection open until Stop, so the client sees
            // neither a reply nor a close.
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            // pieceBytes 0 means one piece: with npos as the length substr takes the whole reply
            // and the loop ends after it; a 10-byte reply with pieceBytes 4 goes out as 4, 4 and 2
            // bytes.
            const size_t piece = m_script.pieceBytes ? m_script.pieceBytes : std::string::npos;
            bool open = true;
            for (size_t at = 0; open && at < m_script.reply.size() && !m_stop; at += piece) {
                // In effect a pause of pieceDelayMs comes before every piece, the first one
                // included when it is non-zero.
                if (at > 0 || m_script.pieceDelayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_script.pieceDelayMs));
                open = SendAll(fd, m_script.reply.substr(at, piece), m_stop);
            }
            std::string bytes;
            // The one bytes buffer is handed to more each round; streaming ends when it returns
            // false, the client goes away, or stop is set.
            while (open && m_script.more && !m_stop && m_script.more(bytes))
                open = SendAll(fd, bytes, m_stop);
        }
        // Closing after each reply marks the end of the response for a client that reads until the
        // connection closes.
        close(fd);
    }
}

std::string HttpRequest::Header(const std::string& name) const
{
    // Names compare with exact case, so asking for "content-length" does not find
    // "Content-Length".
    for (const auto& [key, value] : headers)
        if (key == name)
            return value;
    return "";
}

bool HttpRequest::Has(const std::string& name) const
{
    for (const auto& header : headers)
        if (header.first == name)
            return true;
    return false;
}

HttpRequest ParseHttpRequest(const std::string& bytes)
{
    HttpRequest request;
    // Without a blank line the whole input is treated as the head and the body stays empty.
    const size_t end = bytes.find("\r\n\r\n");
    const std::string head = bytes.substr(0, end);
    request.body = end == std::string::npos ? "" : bytes.substr(end + 4);
    size_t start = 0;
    bool first = true;
    // Using <= visits a last line that has no trailing CRLF: for head "A\r\nB" the lines are "A"
    // and "B", then start becomes 6 and the loop ends.
    while (start <= head.size()) {
        size_t stop = head.find("\r\n", start);
        if (stop == std::string::npos)
            stop = head.size();
        const std::string line = head.substr(start, stop - start);
        if (first) {
            request.requestLine = line;
            first = false;
        } else if (!line.empty()) {
            const size_t colon = line.find(':');
            // A line without a colon becomes a header named by the whole line with an empty value;
            // leading spaces of a value are dropped, trailing ones kept.
            std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.headers.emplace_back(line.substr(0, colon), value);
        }
        start = stop + 2;
    }
    return request;
}

} // namespace hdktest
