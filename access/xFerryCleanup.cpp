// Deleting removed jobs' unfinished copies from their devices.
#include "xFerryCleanup.h"

#include <wx/log.h>

#include "FileNameBytes.h"
#include "xFerryFTPConnection.h"
#include "xFerryFTPList.h"
#include "xFerryUploader.h"

std::string xFerryCleanup::DeviceKey(const xFerryLogin& login)
{
    return NameToBytes(login.ip) + '\n' + std::to_string(login.port) + '\n' +
           NameToBytes(login.account);
}

bool xFerryCleanup::CutOff() const
{
    return m_uploader.m_stop || (m_everyDevice && m_uploader.m_newWork.IsSet());
}

void xFerryCleanup::Run(const xFerryLogin* device)
{
    const std::string only = device ? DeviceKey(*device) : std::string();
    // Tried for want of a job: a job that arrives meanwhile cuts every wait short.
    m_everyDevice = !device;
    m_uploader.m_interruptFd = device ? -1 : m_uploader.m_newWork.Fd();
    bool connected = false;
    for (const xFerryLeftover& leftover : m_list.Leftovers()) {
        if (CutOff())
            break;
        const std::string key = DeviceKey(*leftover.login);
        if ((device && key != only) || m_unreachable.count(key))
            continue;
        wxString folder, name;
        xFerryUploader::SplitDestination(leftover.destination, folder, name);
        const int reached = m_uploader.ReachFolder(leftover.login, folder);
        if (CutOff())
            break; // a later pass tries again
        connected = connected || reached >= 0;
        Settle(leftover, reached < 0 ? LATER : Delete(leftover, reached > 0), true);
    }
    m_everyDevice = false;
    m_uploader.m_interruptFd = -1;
    if (m_uploader.m_ftp)
        m_uploader.m_ftp->SetInterrupt(-1);
    if (connected && m_uploader.m_ftp)
        m_uploader.KeepOrCloseConnection(false);
}

void xFerryCleanup::DeleteHere(const xFerryLeftover& leftover)
{
    Settle(leftover, Delete(leftover, true), false);
}

xFerryCleanup::Outcome xFerryCleanup::Delete(const xFerryLeftover& leftover, bool inFolder)
{
    // The copy may still be there when the connection was lost on the way or the folder
    // was refused for now.
    xFerryFTPConnection* ftp = m_uploader.m_ftp;
    if (!ftp || !ftp->IsConnected())
        return LATER;
    // A folder that is gone holds no copy either.
    if (!inFolder)
        return ftp->GetLastResult().StartsWith("5") ? NEVER : LATER;
    const wxString name = leftover.destination.AfterLast('/');
    const wxString copy = xFerryUploader::TemporaryName(name);
    const char reply = ftp->SendCommand("DELE " + copy);
    if (reply != '5')
        return reply == '2' ? DELETED : LATER;
    // A rename whose answer a stop or a lost connection cut off may have been done: then
    // the copy is gone and the file in its place is as long as the removed job's.
    // (Binary first: servers refuse SIZE in ASCII mode.)
    if (leftover.renameCut && ftp->SetBinary() && m_uploader.RemoteSize(copy) < 0 &&
        m_uploader.RemoteSize(name) == static_cast<long long>(leftover.size))
        return IN_PLACE;
    return NEVER;
}

void xFerryCleanup::Settle(const xFerryLeftover& leftover, Outcome outcome, bool listed)
{
    if (outcome == DELETED) {
        if (listed)
            m_list.DropLeftover(leftover);
        return;
    }
    const wxString& destination = leftover.destination;
    if (outcome == IN_PLACE) {
        wxLogMessage("xFerry: the removed upload of %s had already taken its place on %s; the "
                     "device's copy was replaced.",
                     NameForDisplay(destination), leftover.login->ip);
        m_list.DropLeftover(leftover);
        return;
    }
    const wxString copy = NameForDisplay(xFerryUploader::TemporaryName(destination.AfterLast('/')));
    if (outcome == NEVER) {
        if (!CutOff())
            wxLogMessage("xFerry: the unfinished copy %s beside %s could not be removed from %s.",
                         copy, NameForDisplay(destination), leftover.login->ip);
        if (listed)
            m_list.DropLeftover(leftover);
        return;
    }
    // A stop or new work leaves the copy to a later pass.
    if (!CutOff()) {
        wxLogMessage("xFerry: the unfinished copy %s beside %s could not be removed from %s now; "
                     "it is removed at the next connection to the device.",
                     copy, NameForDisplay(destination), leftover.login->ip);
        m_unreachable.insert(DeviceKey(*leftover.login));
    }
    if (!listed)
        m_list.AddLeftovers({leftover});
}
