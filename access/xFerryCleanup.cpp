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

void xFerryCleanup::Run()
{
    bool connected = false;
    for (const xFerryLeftover& leftover : m_list.Leftovers()) {
        if (m_uploader.m_stop)
            break;
        if (m_unreachable.count(DeviceKey(*leftover.login)))
            continue;
        wxString folder, name;
        xFerryUploader::SplitDestination(leftover.destination, folder, name);
        const int reached = m_uploader.ReachFolder(leftover.login, folder);
        if (m_uploader.m_stop)
            break; // the next worker tries again
        connected = connected || reached >= 0;
        Settle(leftover, reached < 0 ? LATER : Delete(name, reached > 0), true);
    }
    if (connected && m_uploader.m_ftp)
        m_uploader.KeepOrCloseConnection(false);
}

void xFerryCleanup::DeleteHere(const xFerryLeftover& leftover)
{
    Settle(leftover, Delete(leftover.destination.AfterLast('/'), true), false);
}

xFerryCleanup::Outcome xFerryCleanup::Delete(const wxString& name, bool inFolder)
{
    // The copy may still be there when the connection was lost on the way or the folder
    // was refused for now.
    xFerryFTPConnection* ftp = m_uploader.m_ftp;
    if (!ftp || !ftp->IsConnected())
        return LATER;
    // A folder that is gone holds no copy either.
    if (!inFolder)
        return ftp->GetLastResult().StartsWith("5") ? NEVER : LATER;
    const char reply = ftp->SendCommand("DELE " + xFerryUploader::TemporaryName(name));
    return reply == '2' ? DELETED : reply == '5' ? NEVER : LATER;
}

void xFerryCleanup::Settle(const xFerryLeftover& leftover, Outcome outcome, bool listed)
{
    if (outcome == DELETED) {
        if (listed)
            m_list.DropLeftover(leftover);
        return;
    }
    const wxString& destination = leftover.destination;
    const wxString copy = NameForDisplay(xFerryUploader::TemporaryName(destination.AfterLast('/')));
    if (outcome == NEVER) {
        if (!m_uploader.m_stop)
            wxLogMessage("xFerry: the unfinished copy %s beside %s could not be removed from %s.",
                         copy, NameForDisplay(destination), leftover.login->ip);
        if (listed)
            m_list.DropLeftover(leftover);
        return;
    }
    // A stop leaves the copy to the next worker.
    if (!m_uploader.m_stop) {
        wxLogMessage("xFerry: the unfinished copy %s beside %s could not be removed from %s now; "
                     "it is removed at the next connection to the device.",
                     copy, NameForDisplay(destination), leftover.login->ip);
        m_unreachable.insert(DeviceKey(*leftover.login));
    }
    if (!listed)
        m_list.AddLeftovers({leftover});
}
