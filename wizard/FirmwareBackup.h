// The backup of a firmware image in the install folder, copied on a thread of its own.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <wx/string.h>

class wxEvtHandler;

// An image may be gigabytes: copied on the GUI thread it would hold the window for seconds.
// The copy runs on its own thread, keeps the holes of a sparse image as holes, and reports
// to the GUI thread when it is over; a stopped or failed copy leaves no part behind and the
// earlier backup as it was.
class FirmwareBackup
{
public:
    FirmwareBackup() = default;
    ~FirmwareBackup();
    FirmwareBackup(const FirmwareBackup&) = delete;
    FirmwareBackup& operator=(const FirmwareBackup&) = delete;

    // Copies from to to; done(copied) then runs on the GUI thread through owner, unless the
    // copy was stopped. A copy still running is stopped first.
    void Start(const wxString& from, const wxString& to, wxEvtHandler* owner,
               std::function<void(bool)> done);
    // Stops a running copy and waits for its thread.
    void Stop();

    // The copy itself: false when it failed or was stopped (the target then as it was).
    static bool Copy(const std::string& from, const std::string& to, const std::atomic<bool>& stop);

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
