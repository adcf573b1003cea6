// The device side of removed jobs: the unfinished copy (the temporary file) a removed
// job left on its device is deleted there by the upload worker. Until then it waits in
// the job list, which keeps it in the task file, so a copy HDK could not delete before it
// ended goes at the next start. A device that cannot be reached is tried again at the
// next connection to it; a copy that can never be deleted is logged and forgotten.
#pragma once

#include <set>
#include <string>

#include <wx/string.h>

#include "xFerryFTPJob.h"

class xFerryFTPList;
class xFerryUploader;

class xFerryCleanup
{
public:
    xFerryCleanup(xFerryUploader& uploader, xFerryFTPList& list)
        : m_uploader(uploader), m_list(list)
    {}

    // For the worker: deletes the waiting copies of one device (the next job's), or with
    // none given, of every device, which new work cuts short. A device found unreachable
    // since the worker last logged in to it is left; so is what a stop or a cut leaves.
    void Run(const xFerryLogin* device);
    // For the worker, on its connection in the job's folder: deletes a copy of the job
    // there; one that cannot be deleted now waits for the next connection.
    void DeleteHere(const xFerryLeftover& leftover);
    // For the worker: it logged in to this device, so its waiting copies are due again.
    void Reached(const xFerryLogin& login) { m_unreachable.erase(DeviceKey(login)); }

private:
    enum Outcome {
        DELETED,
        IN_PLACE, // gone, renamed into place by its job before it was removed
        NEVER,    // refused for good, or its folder is gone
        LATER     // no connection, or refused for now
    };

    // A stop, or new work while the worker tries every device.
    bool CutOff() const;
    Outcome Delete(const xFerryLeftover& leftover, bool inFolder);
    // Logs what was not deleted and keeps what may be later; listed: the list holds it.
    void Settle(const xFerryLeftover& leftover, Outcome outcome, bool listed);
    static std::string DeviceKey(const xFerryLogin& login);

    xFerryUploader& m_uploader;
    xFerryFTPList& m_list;
    std::set<std::string> m_unreachable; // used by the worker only
    bool m_everyDevice = false;          // Run tries every device (no job is ready)
};
