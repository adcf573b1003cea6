// A real FTP server (pyftpdlib, tests/support/ftp_server.py) run by a test on 127.0.0.1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hdktest {

class FtpTestServer
{
public:
    // root is the server's top folder; options are extra arguments of ftp_server.py
    // (for example "--refuse", "REST:502", "--drop-after", "100000"). Users: "hdk" / "secret".
    explicit FtpTestServer(const std::string& root, std::vector<std::string> options = {});
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Starts the server (on port, or a free one with 0); false when it did not come up.
    bool Start(int port = 0);
    // Starts vsftpd instead, for anonymous logins ("anonymous", any password), on a
    // fixed port, uploads into root/pub; rate limits its transfers (bytes a second, 0
    // for none). False when it did not come up.
    bool StartVsftpd(int port, int rate = 0);
    // Kills the server at once (SIGKILL), as a crash or a pulled cable would end it.
    void Kill();

    // Options for the next Start (a restarted server may behave differently).
    void SetOptions(std::vector<std::string> options) { m_options = std::move(options); }

    int Port() const { return m_port; }
    bool Running() const { return m_pid > 0; }
    // Every command the server received since it was first started, one a line.
    std::vector<std::string> Commands() const;
    std::string LogPath() const { return m_log; }

private:
    std::string m_root;
    std::vector<std::string> m_options;
    std::string m_log;
    std::string m_vsftpdConfig; // set while vsftpd is the server
    int m_pid = -1;
    int m_port = 0;
};

// A folder of its own, removed by Close: local/ holds the files to send, root/ (with pub/)
// is the FTP server's top folder, and the server is made, not started.
class FtpTestSite
{
protected:
    void Open(const std::string& tag);
    void Close();

    std::string m_dir, m_local, m_root;
    std::unique_ptr<FtpTestServer> m_server;
};

// A test on an FTP test site of its own.
class FtpTestBed : public testing::Test, protected FtpTestSite
{
protected:
    explicit FtpTestBed(std::string tag) : m_tag(std::move(tag)) {}
    void SetUp() override { Open(m_tag); }
    void TearDown() override { Close(); }

private:
    std::string m_tag;
};

// Helpers for test files.
std::string MakeTempDir(const std::string& tag);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Bytes that differ at every position (so a spliced or shifted copy shows).
std::string PatternBytes(size_t size, unsigned seed);
// Writes half a second of silence as an MP3 file at path, made by lame with the given tag
// options (shell words); false when lame failed.
bool WriteSilentMp3(const std::string& path, const std::string& tagOptions);

} // namespace hdktest
