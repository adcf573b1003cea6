// The controller's side of who answers for a device: where the selected device is known,
// where it may answer from while a request of ours moves it, the hosts that contest it, and
// when the saved device's address is written.
#include "HPTController.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/log.h>

#include "HPTPacket.h"
#include "InetAddress.h"
#include "InstallPageReport.h"
#include "MACText.h"
#include "ReplyItems.h"
#include "WIZ_ConfigRespPacket.h"
#include "WireText.h"

namespace {

// The device's first MAC as an identity beside its key: a host may copy the MAC of the saved
// device under an identity text of its own. For a version 1 reply it is the key itself.
wxString MACIdentity(const MACBytes& mac)
{
    if (mac == MACBytes{})
        return wxString();
    return MACToText(mac);
}

// The key a reply about the selected device carries (of those kinds, only a WIZ_Config reply
// has one); empty when it carries none.
wxString ReplyKey(int code, const unsigned char* bytes, size_t count)
{
    wxString key;
    if (code != PCODE_WIZ_CONFIG_RESP || count <= WIZ_ConfigRespPacket::TEXT_OFFSET)
        return key;
    ForEachItem(bytes + WIZ_ConfigRespPacket::TEXT_OFFSET,
                count - WIZ_ConfigRespPacket::TEXT_OFFSET,
                [&](const std::string& item, const std::string& value) {
                    if (item == "KEY")
                        key = FromWire(value);
                });
    return key;
}

// The device MAC that opens the block of a reply (ConfigNetwork, InitSystem, Progress,
// WIZ_Config); an Auth reply has no block.
bool BlockMAC(int code, const unsigned char* bytes, size_t count, MACBytes& mac)
{
    if (code == PCODE_AUTH_RESP || count < HPTPacket::HEADER_SIZE + mac.size())
        return false;
    std::copy(bytes + HPTPacket::HEADER_SIZE, bytes + HPTPacket::HEADER_SIZE + mac.size(),
              mac.begin());
    return true;
}

} // namespace

bool HPTController::IsSelectedAt(uint32_t sender) const
{
    if (!IsHostAddress(sender))
        return false;
    return sender == m_selected->GetIP1Addr() || sender == m_selected->GetIP2Addr() ||
           m_selectedAlsoAt.count(sender) != 0;
}

void HPTController::KnowSelectedAt(const NAS& record)
{
    for (const uint32_t address : DeviceMove::AddressesOf(record))
        m_selectedAlsoAt.insert(address);
}

void HPTController::KnowSelectedAsked(const NAS& request)
{
    // An address the request only copied from the record is not one the device was asked to
    // take: it stays known only as long as the record holds it.
    for (const uint32_t address : DeviceMove::AddressesOf(request))
        if (address != m_selected->GetIP1Addr() && address != m_selected->GetIP2Addr())
            m_selectedAlsoAt.insert(address);
}

bool HPTController::ReplyCounts(int code, const unsigned char* bytes, size_t count)
{
    MACBytes device{};
    const bool named = BlockMAC(code, bytes, count, device);
    // The install page hears the device it installs, whichever device is selected meanwhile.
    if (named && (code == PCODE_PROGRESS || code == PCODE_INIT_SYSTEM_RESP) &&
        IsInstalledAt(device, m_sender))
        return true;

    if (LostContestAt(m_sender)) {
        wxLogMessage("A reply (pcode %d) from %s, which answered for the selected device in a "
                     "contest the device won: dropped.",
                     code, InetNtoa(m_sender));
        return false;
    }
    // A reply whose block names another device than the one selected (when its MAC is known)
    // is not about it, wherever it comes from.
    if (named && m_selected->m_mac1 != MACBytes{} && device != m_selected->m_mac1 &&
        device != m_selected->m_mac2) {
        wxLogMessage("A reply (pcode %d) from %s names another device (%s) than the selected one: "
                     "dropped.",
                     code, InetNtoa(m_sender), MACToText(device));
        return false;
    }
    // While it moves, its replies count from where it may be, unless another host answers for
    // it in the same round: every host that names it then is heard. Such a reply lists no ports
    // of its own: it names those the device was known at and asked to take, so the device's
    // discovery reply from its other port later in the round is no contest. One that carries
    // another key is not the device's, wherever it comes from; while the move knows no key,
    // such a reply is judged as with no move open, and beside another host's answer in its
    // round it contests the device.
    const wxString key = ReplyKey(code, bytes, count);
    const bool aboutDevice = named && device == m_selected->m_mac1 && m_move.Moves(device);
    if (aboutDevice)
        DropLease(m_move.Disowns(device, m_sender, key));
    const bool aboutMoving = aboutDevice && m_move.IsOwnKey(m_sender, key);
    // Claimed under every identity its record is known by: a host may copy its key (such as its
    // NAS_ID) with a MAC of its own.
    if (aboutMoving && !ClaimFor(SelectedIdentities(), m_move.Known(), &m_move.Where()))
        return false;
    if (aboutDevice && !aboutMoving && !m_move.KnowsKey() &&
        !ClaimFor(SelectedIdentities(), m_move.Known(), nullptr))
        return false;
    const bool moving = aboutMoving && m_move.MayAnswerFrom(m_sender);
    if (!moving && !IsSelectedAt(m_sender)) {
        wxLogMessage("A reply (pcode %d) from %s, where the selected device is not known: "
                     "dropped.",
                     code, InetNtoa(m_sender));
        return false;
    }
    // Either of the hosts may be playing the device, so neither answers for it.
    if (!SelectedRivals().empty()) {
        wxLogMessage("A reply (pcode %d) from %s, while more than one host answers for the "
                     "selected device: dropped.",
                     code, InetNtoa(m_sender));
        return false;
    }
    if (moving) {
        Follow(m_sender);
        m_move.Keyed(m_sender, key);
    }
    return true;
}

bool HPTController::KnownAt(uint32_t sender) const
{
    return IsSelectedAt(sender) || m_move.MayAnswerFrom(sender);
}

void HPTController::Follow(uint32_t sender)
{
    // The next login, the device page and the saved address go where it answers now.
    m_selectedAlsoAt.insert(sender);
    if (sender != m_selected->GetIP1Addr() && sender != m_selected->GetIP2Addr())
        SetFirstPort(sender);
}

void HPTController::SetFirstPort(uint32_t address)
{
    const bool webAtFirst =
        m_selected->GetWebHost().empty() || m_selected->GetWebHost() == m_selected->GetIP1();
    m_selected->m_ip1 = address != 0 ? InetNtoa(address) : wxString();
    if (webAtFirst)
        m_selected->SetWebHost(m_selected->m_ip1);
}

void HPTController::DropLease(uint32_t lease)
{
    if (lease == 0)
        return;
    const bool selected = m_move.HeldBy() == m_selected->m_mac1;
    if (selected) {
        // The device answers from the sender being handled, when that is where it is known; a
        // reply from anywhere else only ends the lease.
        m_selectedAlsoAt.erase(lease);
        if (m_selected->GetIP1Addr() == lease)
            SetFirstPort(KnownAt(m_sender) ? m_sender : 0);
        // Its reply may have named the lease as the device's other port.
        if (m_selected->GetIP2Addr() == lease)
            m_selected->m_ip2.clear();
        // Nothing is encrypted with a key the lease holder gave.
        if (!m_move.Taught().empty() && m_selected->GetKey() == m_move.Taught())
            m_selected->SetKey(std::string());
    }
    if (m_savedAddressDue && m_savedAddress == InetNtoa(lease))
        m_savedAddressDue = false;
    // Once written there, the importer's address goes back to where the device is known, once
    // no other host answers for it meanwhile.
    if (UnsaveAddressOf({lease}) && selected && IsHostAddress(m_selected->GetIP1Addr()))
        NoteSavedAddress(SelectedKey(), *m_selected);
    // A record the lease holder's reply filled (naming the lease as either port) is believed
    // again only once replaced.
    for (NASHashMap* map : {&m_allDevices, &m_wiredDevices, &m_wirelessDevices})
        for (NAS* record : *map)
            if (record != m_selected && record->m_mac1 == m_move.HeldBy() &&
                (record->GetIP1Addr() == lease || record->GetIP2Addr() == lease))
                record->m_contestedBy = {lease};
}

bool HPTController::IsInstalledAt(const MACBytes& device, uint32_t sender) const
{
    const NAS* installed = m_installPage != nullptr ? m_installPage->InstalledDevice() : nullptr;
    if (installed == nullptr || installed->m_mac1 != device || !IsHostAddress(sender) ||
        (sender != installed->GetIP1Addr() && sender != installed->GetIP2Addr()))
        return false;
    return m_claims.Rivals({MACIdentity(device)}, m_clock()).empty();
}

bool HPTController::Claim(const wxString& key, const NAS& record)
{
    const bool open = m_move.Moves(m_selected->m_mac1);
    const std::vector<wxString> selected = open ? SelectedIdentities() : std::vector<wxString>();
    // Under an identity of the moving device (not the slot devices without one share), a reply
    // that names another MAC is another host's: it contests the device, and replaces none of
    // its records.
    const bool another = open && record.m_mac1 != m_selected->m_mac1 &&
                         key != DeviceClaims::NO_IDENTITY &&
                         std::find(selected.begin(), selected.end(), key) != selected.end();
    // A reply with a key other than the device's, or from a host that lost a contest for it,
    // is judged as if it did not move. The device's own is claimed under every identity its
    // record is known by, whichever key the reply gives.
    const bool device = record.m_mac1 == m_selected->m_mac1 && !LostContestAt(m_sender);
    const bool moving = open && device && m_move.IsOwnKey(m_sender, record.GetKey());
    // A record stored under another key (as a reply of another header version is) is the
    // device's too while it moves.
    if (moving && !key.empty() && key != DeviceClaims::NO_IDENTITY)
        m_move.Names(key);
    const DeviceClaims::Addresses listed = DeviceMove::AddressesOf(record);
    // A lease another host took for the device the reply names (the selected one, or one
    // selected before) ends when the device answers from elsewhere: once the move is over with
    // the key its record has (any while it has none), or with a key the lease is shown not to
    // have.
    const bool other = record.m_mac1 != m_selected->m_mac1;
    if (device || other) {
        if (!moving &&
            (other || m_selected->GetKey().empty() || record.GetKey() == m_selected->GetKey()))
            DropLease(m_move.Answers(record.m_mac1, m_sender, listed, false));
        DropLease(m_move.Disowns(record.m_mac1, m_sender, record.GetKey()));
    }
    std::vector<wxString> identities = {key, MACIdentity(record.m_mac1)};
    if (moving)
        identities.insert(identities.end(), selected.begin(), selected.end());
    if (!ClaimFor(identities, listed, moving ? &m_move.Where() : nullptr))
        return false;
    if (moving)
        m_move.Keyed(m_sender, record.GetKey());
    if (another)
        wxLogMessage("A reply from %s under %s, an identity of the moving device, names another "
                     "MAC (%s): not taken.",
                     InetNtoa(m_sender), key, MACToText(record.m_mac1));
    return !another;
}

bool HPTController::ClaimFor(const std::vector<wxString>& identities,
                             const DeviceClaims::Addresses& listed, const DeviceClaims::Move* move)
{
    const int64_t now = m_clock();
    if (move != nullptr)
        DropLease(m_move.Answers(m_selected->m_mac1, m_sender, listed, false));
    const DeviceClaims::Verdict verdict = m_claims.Hear(identities, m_sender, listed, move, now);
    if (verdict == DeviceClaims::Verdict::Taken) {
        if (move != nullptr) {
            DropLease(m_move.Answers(m_selected->m_mac1, m_sender, listed, true));
            m_move.Heard(m_sender);
        }
        return true;
    }
    // The address noted for the saved device may be the other host's: it is not written,
    // even once the contest is over, and written from a reply taken before the contest showed,
    // it goes back.
    const bool aboutSaved =
        std::any_of(identities.begin(), identities.end(), [&](const wxString& identity) {
            return !identity.empty() &&
                   std::find(m_savedIdentities.begin(), m_savedIdentities.end(), identity) !=
                       m_savedIdentities.end();
        });
    if (aboutSaved)
        m_savedAddressDue = false;
    // Said and marked once for each host named, not for each reply of a flood.
    if (verdict == DeviceClaims::Verdict::Rival)
        return false;
    const DeviceClaims::Addresses rivals = m_claims.Rivals(identities, now);
    if (aboutSaved) {
        // A host taken as the device's lease is in doubt as much as they are.
        DeviceClaims::Addresses doubted = rivals;
        if (m_move.Held() != 0)
            doubted.insert(m_move.Held());
        UnsaveAddressOf(doubted);
    }
    wxLogMessage("More than one host answers for the device %s: %s. Neither is believed until "
                 "a discovery hears it from one host only.",
                 identities.front(),
                 AddressListText(std::vector<uint32_t>(rivals.begin(), rivals.end())));
    MarkContested(identities, std::vector<uint32_t>(rivals.begin(), rivals.end()));
    return false;
}

void HPTController::MarkContested(const std::vector<wxString>& identities,
                                  const std::vector<uint32_t>& rivals)
{
    // A reply taken before the contest showed may be the other host's: the records it filled
    // (under any key, with the device's MAC) are believed again only once replaced.
    const auto named = [&](const wxString& identity) {
        return !identity.empty() &&
               std::find(identities.begin(), identities.end(), identity) != identities.end();
    };
    for (NASHashMap* map : {&m_allDevices, &m_wiredDevices, &m_wirelessDevices}) {
        for (const wxString& identity : identities)
            if (NAS* record = map->Find(identity))
                record->m_contestedBy = rivals;
        for (NAS* record : *map)
            if (named(MACIdentity(record->m_mac1)))
                record->m_contestedBy = rivals;
    }
    if (named(MACIdentity(m_selected->m_mac1)))
        m_selected->m_contestedBy = rivals;
}

bool HPTController::LostContestAt(uint32_t sender) const
{
    return !m_move.Asks(sender) && m_claims.Lost(SelectedIdentities(), sender, m_clock());
}

wxString HPTController::SelectedKey() const
{
    for (const NASHashMap* map : {&m_wiredDevices, &m_wirelessDevices, &m_allDevices}) {
        const wxString key = map->KeyOf(m_selected);
        if (!key.empty())
            return key;
    }
    return wxString();
}

std::vector<wxString> HPTController::SelectedIdentities() const
{
    std::vector<wxString> identities = {MACIdentity(m_selected->m_mac1), SelectedKey(),
                                        MACIdentity(m_selected->m_nasID)};
    if (m_move.Moves(m_selected->m_mac1))
        identities.insert(identities.end(), m_move.Names().begin(), m_move.Names().end());
    return identities;
}

std::vector<uint32_t> HPTController::SelectedRivals() const
{
    DeviceClaims::Addresses rivals = m_claims.Rivals(SelectedIdentities(), m_clock());
    rivals.insert(m_selected->m_contestedBy.begin(), m_selected->m_contestedBy.end());
    return std::vector<uint32_t>(rivals.begin(), rivals.end());
}

void HPTController::SetSelected(NAS* record)
{
    if (record != m_selected) {
        m_selectedAlsoAt.clear();
        m_move.End();
    }
    m_selected = record;
    if (m_config == nullptr)
        return;
    m_config->Write("/Selected/MAC1", record->GetMAC1Text());
    m_config->Write("/Selected/ModelID", record->GetModelID());
    m_config->Flush();
}

bool HPTController::IsLoginDevice(const MACBytes& device) const
{
    wxString text;
    if (m_config == nullptr || !m_config->Read("/xFerry/MAC", &text))
        return true;
    unsigned char login[6];
    return ParseMACText(text, login) && std::equal(login, login + 6, device.begin());
}

void HPTController::NoteSavedAddress(const wxString& key, const NAS& record)
{
    // Another device's reply leaves the address noted for the importer's as it is.
    if (!IsLoginDevice(record.m_mac1))
        return;
    // What is written is this reply's, whatever the user selects meanwhile.
    m_savedAddressDue = true;
    m_savedAddressSince = m_clock();
    m_savedAddress = record.GetIP1();
    m_savedDevice = record.m_mac1;
    m_savedIdentities = {MACIdentity(record.m_mac1), key};
    ArmSettleTimer(DeviceClaims::WINDOW_MS);
}

bool HPTController::UnsaveAddressOf(const DeviceClaims::Addresses& hosts)
{
    wxString saved;
    if (m_config == nullptr || !m_config->Read("/xFerry/IP", &saved) || saved != m_savedWritten ||
        hosts.count(InetAddr(saved)) == 0 || !m_savedRestorable)
        return false;
    m_config->Write("/xFerry/IP", m_savedReplaced);
    m_config->Flush();
    return true;
}

void HPTController::SettleClaims()
{
    if (!m_savedAddressDue)
        return;
    const int64_t now = m_clock();
    if (!m_claims.Rivals(m_savedIdentities, now).empty()) {
        m_savedAddressDue = false; // a host that may be playing the device is never saved
        return;
    }
    int64_t since = m_savedAddressSince;
    for (const wxString& identity : m_savedIdentities)
        since = std::max(since, m_claims.LastHeard(identity));
    int64_t left = since + DeviceClaims::WINDOW_MS - now;
    // A reply that contests it may be among those that wait to be handled.
    if (!m_received.empty())
        left = std::max<int64_t>(left, 100);
    if (left > 0) {
        ArmSettleTimer(left);
        return;
    }
    m_savedAddressDue = false;
    // The importer may have logged in to another device meanwhile.
    if (m_config == nullptr || !IsLoginDevice(m_savedDevice))
        return;
    const wxString replaced = m_config->Read("/xFerry/IP", "");
    if (replaced != m_savedAddress) {
        m_savedReplaced = replaced;
        m_savedWritten = m_savedAddress;
        // An address a lease holder answered from is never written back.
        m_savedRestorable = InetAddr(replaced) != m_move.Held() || m_move.Held() == 0;
    }
    m_config->Write("/xFerry/IP", m_savedAddress);
    m_config->Flush();
}
