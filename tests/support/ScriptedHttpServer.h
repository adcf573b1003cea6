// A one-reply-at-a-time HTTP peer for tests: it records every request's bytes and
// answers each with the bytes it was given, late or never when told to.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hdktest {

class ScriptedHttpServer
{
public:
    // reply: the bytes sent back after a request's headers and body are in; delayMs:
    // how long to wait first; silent: send nothing and hold the connection open.
    // pieceBytes, pieceDelayMs: the reply goes out in pieces that long, with a pause
    // before each. more: called after the reply to fill bytes with further bytes to send,
    // until it returns false (an endless or huge reply, never held whole; the one buffer is
    // reused, so the server's memory stays flat too).
    struct Script
    {
        std::string reply;
        int delayMs = 0;
        bool silent = false;
        size_t pieceBytes = 0;
        int pieceDelayMs = 0;
        std::function<bool(std::string& bytes)> more = nullptr;
    };

    ScriptedHttpServer() = default;
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    // Listens on address:port (port 0 picks a free one); false when it cannot.
    bool Start(const Script& script, const std::string& address = "127.0.0.1", int port = 0);
    void Stop();

    int Port() const { return m_port; }
    // The bytes of every request received so far.
    std::vector<std::string> Requests() const;

private:
    void Serve();

    Script m_script;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// The headers of a request's bytes as name -> value (names as sent), and its body.
struct HttpRequest
{
    std::string requestLine;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The value of the first header of that name (exact case), or "" when absent.
    std::string Header(const std::string& name) const;
    bool Has(const std::string& name) const;
};
HttpRequest ParseHttpRequest(const std::string& bytes);

} // namespace hdktest
