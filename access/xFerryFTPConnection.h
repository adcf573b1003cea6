// The worker's FTP client on plain sockets: a control connection and one passive
// data connection at a time, every wait bounded by the time-out.
//
// The worker cannot use wxFTP: in a GUI program wx 3.2 registers a socket with the
// main loop each time it reads a reply (wxSocketBase::Peek drops wxSOCKET_BLOCK for
// a moment), and the GUI thread then handles, or frees, the worker's socket while
// the worker uses it (asserts, crashes and hangs under load).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include <wx/string.h>

class xFerryFTPConnection
{
public:
    // Bounds on what a server may send: a reply line, the lines of one reply (lines
    // without a code before it count too), and a reply as a whole must arrive within
    // the time-out. A server past a bound ends the connection.
    static constexpr size_t MAX_LINE = 8192;
    static constexpr int MAX_REPLY_LINES = 200;

    // Why the connection ended (or the last command failed).
    enum Failure {
        FAIL_NONE = 0,
        FAIL_CLOSED,    // refused, reset or closed by the server
        FAIL_TIMEOUT,   // the server stopped answering or stopped taking data
        FAIL_BAD_REPLY, // a line too long, too many lines, or no reply code
        FAIL_CANCELLED, // the cancel descriptor became readable (a stop was asked for)
    };

    // cancelFd, when not -1, is watched by every wait: once it is readable, each wait
    // ends at once and the connection closes (a stop from another thread).
    explicit xFerryFTPConnection(int timeoutSeconds, int cancelFd = -1)
        : m_timeout(timeoutSeconds), m_cancelFd(cancelFd)
    {}
    // Closes both connections without a QUIT.
    ~xFerryFTPConnection();
    // A second descriptor watched as the cancel one is, -1 for none: for work that
    // something else may cut short.
    void SetInterrupt(int fd) { m_interruptFd = fd; }
    xFerryFTPConnection(const xFerryFTPConnection&) = delete;
    xFerryFTPConnection& operator=(const xFerryFTPConnection&) = delete;

    // Connects to an IPv4 address and logs in.
    bool Connect(const wxString& ip, int port, const wxString& user, const wxString& password);
    // False once the control connection failed, was closed, or timed out.
    bool IsConnected() const { return m_control >= 0; }
    // Says QUIT (without waiting long for the answer) and closes.
    void Close();

    // Sends a command and reads the whole reply; the reply's first digit, 0 when the
    // connection failed.
    char SendCommand(const wxString& command);
    // The last line of the last reply.
    const wxString& GetLastResult() const { return m_lastResult; }
    // Why the control connection ended; FAIL_NONE while it is open.
    Failure GetFailure() const { return m_failure; }
    bool ChDir(const wxString& folder) { return SendCommand("CWD " + folder) == '2'; }
    bool MkDir(const wxString& folder) { return SendCommand("MKD " + folder) == '2'; }
    bool SetBinary() { return SendCommand("TYPE I") == '2'; }
    // RNFR then RNTO; true when the server renamed (over a file of the new name). sent, when
    // given, tells whether RNTO went out.
    bool Rename(const wxString& from, const wxString& to, bool* sent = nullptr)
    {
        const bool accepted = SendCommand("RNFR " + from) == '3';
        if (sent)
            *sent = accepted;
        return accepted && SendCommand("RNTO " + to) == '2';
    }

    // Opens a passive data connection and sends STOR: false when refused.
    bool OpenUpload(const wxString& name);
    // The data connection's socket, -1 when none is open.
    int DataSocket() const { return m_data; }
    // Writes what it can; a short count when the server took nothing for the whole
    // time-out, on a cancel, or after the connection was lost (then DataLost() is true).
    size_t WriteData(const char* data, size_t size);
    bool DataLost() const { return m_dataLost; }
    // True once a wait ended because of the cancel or the interrupt descriptor.
    bool Cancelled() const { return m_cancelled; }
    // Ends the upload and reads the server's answer to it (unless readReply is false);
    // reset drops what is still buffered on the way instead of waiting until the
    // server read it.
    char FinishUpload(bool reset, bool readReply = true);

private:
    using Deadline = std::chrono::steady_clock::time_point;

    Deadline After() const
    {
        return std::chrono::steady_clock::now() + std::chrono::seconds(m_timeout);
    }
    bool SendLine(const std::string& line);
    char ReadReply();
    bool ReadLine(std::string& line, Deadline deadline);
    bool WaitFor(int fd, short events, Deadline deadline);
    int ConnectTo(const std::string& ip, int port);
    void Fail(Failure failure);
    void CloseControl();

    int m_timeout;
    int m_cancelFd;
    int m_interruptFd = -1;
    Failure m_failure = FAIL_NONE;
    bool m_cancelled = false;
    int m_control = -1;
    int m_data = -1;
    bool m_dataLost = false;
    std::string m_input; // received control bytes not yet taken as lines
    wxString m_lastResult;
};
