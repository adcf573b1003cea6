// The worker's FTP client on plain sockets: a control connection and one passive
// data connection at a time, every wait bounded by the time-out.
//
// The worker cannot use wxFTP: in a GUI program wx 3.2 registers a socket with the
// main loop each time it reads a reply (wxSocketBase::Peek drops wxSOCKET_BLOCK for
// a moment), and the GUI thread then handles, or frees, the worker's socket while
// the worker uses it (asserts, crashes and hangs under load).
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

class xFerryFTPConnection
{
public:
    explicit xFerryFTPConnection(int timeoutSeconds) : m_timeout(timeoutSeconds) {}
    // Closes both connections without a QUIT.
    ~xFerryFTPConnection();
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
    bool ChDir(const wxString& folder) { return SendCommand("CWD " + folder) == '2'; }
    bool MkDir(const wxString& folder) { return SendCommand("MKD " + folder) == '2'; }
    bool SetBinary() { return SendCommand("TYPE I") == '2'; }

    // Opens a passive data connection and sends STOR: false when refused.
    bool OpenUpload(const wxString& name);
    // The data connection's socket, -1 when none is open.
    int DataSocket() const { return m_data; }
    // Writes what it can before the time-out; a short count after a time-out, or
    // after the connection was lost (then DataLost() is true).
    size_t WriteData(const char* data, size_t size);
    bool DataLost() const { return m_dataLost; }
    // Ends the upload and reads the server's answer to it; reset drops what is still
    // buffered on the way instead of waiting until the server read it.
    char FinishUpload(bool reset);

private:
    bool SendLine(const std::string& line);
    char ReadReply();
    bool ReadLine(std::string& line);
    bool WaitFor(int fd, short events);
    int ConnectTo(const std::string& ip, int port);
    void CloseControl();

    int m_timeout;
    int m_control = -1;
    int m_data = -1;
    bool m_dataLost = false;
    std::string m_input;   // received control bytes not yet taken as lines
    wxString m_lastResult;
};
