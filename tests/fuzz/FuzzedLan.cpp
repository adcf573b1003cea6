// A LAN of a few devices and strangers played from fuzz input into a controller.
#include "FuzzedLan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <wx/log.h>

#include "ControllerPackets.h"
#include "DeviceMove.h"
#include "HPTPacket.h"
#include "InetAddress.h"
#include "MACText.h"
#include "ReplyItems.h"

namespace {

uint32_t At(int last)
{
    return InetAddr("10.77.0." + std::to_string(last));
}

std::string Text(uint32_t address)
{
    return std::string(InetNtoa(address).ToAscii());
}

const int KINDS = 7;
const int CODES[KINDS] = {0x02, 0x04, 0x06, 0x4A, 0x09, 0x08, 0x42};
const int AUTH = 6;
const char* const TASKS[] = {"WizardNetworkSetting", "NetworkSetting", "ToolPackTransfer",
                             "InitHDD"};

// Whether the key of a reply of this kind is read (a ConfigNetwork, Progress or InitSystem reply
// has none that counts).
bool ReadsKey(int kind)
{
    return kind == 0 || kind == 1 || kind == 3;
}

// A datagram in a few words, for the trace.
std::string Describe(const ByteString& datagram)
{
    const std::string bytes(datagram.bytes.begin(), datagram.bytes.end());
    if (bytes.size() < HPTPacket::HEADER_SIZE)
        return "short bytes";
    std::string text =
        "pcode " + std::to_string(datagram.bytes[3]) + " v" + std::to_string(datagram.bytes[2]);
    if (bytes.size() >= HPTPacket::HEADER_SIZE + 6)
        text += ", MAC .." + std::to_string(datagram.bytes[HPTPacket::HEADER_SIZE + 5]);
    const size_t nasId = bytes.find("NAS_ID:");
    if (nasId != std::string::npos)
        text += ", " + bytes.substr(nasId, 11);
    for (int key = 0; key < 2; ++key)
        if (bytes.find(std::string(DeviceKeyText(key).ToAscii())) != std::string::npos)
            text += key == 0 ? ", the devices' key" : ", the strangers' key";
    return text;
}

} // namespace

struct FuzzedLan::Host
{
    std::string name;
    MACBytes mac;
    std::string nasId;            // the NAS_ID item; none for a device without identity
    std::vector<uint32_t> places; // where its first port may be
    uint32_t secondPort;          // 0 for one port
    bool stranger;
    uint32_t at = places.front();
    // The key its records are stored under by its NAS_ID; none without one.
    wxString nasIdKey = nasId.empty() ? wxString() : MACToText(ParseSplitMAC(nasId));
};

// A stranger's reply in the name of a device, beside the device's own in one step or alone.
struct FuzzedLan::Copy
{
    enum Identity { MAC, MAC_AND_KEY, NAS_ID };
    static const char* const NAMES[];
    const Host& stranger;
    const Host& device;
    Identity copies;
    int ownKind, copyKind, version, detail;
    bool strangerFirst, listsDevice, alone, minuteLater;
    int gapMs;
};

// Reads the script's bytes; past its end every byte is 0.
class FuzzedLan::Script
{
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    bool More() const { return m_left != 0; }
    uint8_t Byte()
    {
        if (m_left == 0)
            return 0;
        --m_left;
        return *m_data++;
    }

private:
    const uint8_t* m_data;
    size_t m_left;
};

FuzzedLan::FuzzedLan()
    : m_hosts{{"the saved device",
               {0x00, 0x1a, 0x2b, 0, 0, 0x0d},
               "1@13",
               {At(10), At(20), At(21)},
               At(11),
               false},
              {"another device",
               {0x00, 0x1a, 0x2b, 0, 0, 0x0e},
               "1@14",
               {At(30), At(31)},
               0,
               false},
              {"a device without identity", {0x00, 0x1a, 0x2b, 0, 0, 0x51}, "", {At(50)}, 0, false},
              {"another device without identity",
               {0x00, 0x1a, 0x2b, 0, 0, 0x52},
               "",
               {At(51)},
               0,
               false},
              {"stranger 40", {0x02, 0x99, 0, 0, 0, 0x40}, "9@64", {At(40)}, 0, true},
              {"stranger 41", {0x02, 0x99, 0, 0, 0, 0x41}, "9@65", {At(41)}, 0, true}},
      m_lan("[Selected]\nMAC1=00:1a:2b:00:00:0d\nModelID=HDX-500\n"
            "[xFerry]\nMAC=00:1a:2b:00:00:0d\nIP=10.77.0.10\n",
            m_hosts[0].mac),
      m_copiedIn(m_hosts.size(), 0), m_nasIdCopiedIn(m_hosts.size(), 0),
      m_answeredIn(m_hosts.size(), 0), m_mayBeContested(m_hosts.size(), false),
      m_claimedIn(m_hosts.size(), 0), m_nasIdClaimedIn(m_hosts.size(), 0)
{}

FuzzedLan::~FuzzedLan() = default;

std::string FuzzedLan::Play(const uint8_t* data, size_t size)
{
    // A dozen lines a reply: written only with the trace.
    std::unique_ptr<wxLogNull> quiet(m_trace ? nullptr : new wxLogNull);
    wxLogStderr toTrace;
    wxLog* const before = m_trace ? wxLog::SetActiveTarget(&toTrace) : nullptr;
    Script in(data, size);
    while (in.More() && m_broken.empty()) {
        // Bytes from 240 are the copies added later, so the earlier seeds keep their steps.
        const uint8_t step = in.Byte();
        switch (step >= 240 ? 10 : step % 10) {
        case 0:
            Answer(in);
            break;
        case 1:
            Impersonate(in);
            break;
        case 2:
            StrangerAnswers(in);
            break;
        case 3: {
            const int ms = in.Byte() * 20;
            Note("later by " + std::to_string(ms) + " ms");
            m_lan.Later(ms);
            break;
        }
        case 4:
            Move(in);
            break;
        case 5:
            Query(in);
            break;
        case 6:
            SendSettings(in);
            break;
        case 7:
            Pick(in);
            break;
        case 8:
            Login();
            break;
        case 9:
            SendBytes(in);
            break;
        default:
            CopyDevice(in);
            break;
        }
        Check();
    }
    if (m_trace)
        wxLog::SetActiveTarget(before);
    return m_broken;
}

void FuzzedLan::Answer(Script& in)
{
    const uint8_t a = in.Byte(), b = in.Byte();
    Host& device = m_hosts[a & 3];
    const int kind = (a >> 2) % KINDS;
    const int version = (device.nasId.empty() || (b & 1)) ? 2 : 1;
    const uint32_t from = (b & 2) && device.secondPort != 0 ? device.secondPort : device.at;
    Note(device.name + " answers kind " + std::to_string(kind));
    const ByteString reply =
        Reply(device, kind, version, device.at, device.secondPort, b >> 2, device, false);
    // A host that repeats itself keeps one claim.
    const int times = (b >> 6) == 3 ? 40 : 1 + (b >> 6);
    DeviceSends(device, kind, version, reply, from);
    const size_t claims = m_lan.m_ctrl.Claims().ClaimCount();
    for (int i = 1; i < times; ++i)
        Receive(reply, from);
    if (m_lan.m_ctrl.Claims().ClaimCount() > claims)
        Break("the claims grew with repeats of one reply from " + device.name + ": " +
              std::to_string(claims) + " to " + std::to_string(m_lan.m_ctrl.Claims().ClaimCount()));
}

void FuzzedLan::Impersonate(Script& in)
{
    // A stranger copies a device's MAC (and its NAS_ID with version 2) under a key of its own,
    // in the same round as the device itself and in a reply of the same kind.
    const uint8_t a = in.Byte(), b = in.Byte(), gap = in.Byte();
    const int kind = (a >> 2) % KINDS;
    Play(Copy{m_hosts[4 + (a & 1)], m_hosts[(a >> 1) & 1], Copy::MAC, kind, kind, (b & 1) ? 2 : 1,
              b >> 3, (b & 2) != 0, (b & 4) != 0, false, false, gap * 4});
}

void FuzzedLan::CopyDevice(Script& in)
{
    const uint8_t a = in.Byte(), b = in.Byte(), c = in.Byte(), gap = in.Byte();
    static const Copy::Identity IDENTITIES[] = {Copy::MAC, Copy::MAC_AND_KEY, Copy::NAS_ID,
                                                Copy::MAC_AND_KEY};
    Play(Copy{m_hosts[4 + (a & 1)], m_hosts[(a >> 1) & 1], IDENTITIES[c & 3], (a >> 2) % KINDS,
              (c >> 4) % KINDS, (b & 1) ? 2 : 1, b >> 3, (b & 2) != 0, (b & 4) != 0, (c & 4) != 0,
              (c & 8) != 0, gap * 4});
}

const char* const FuzzedLan::Copy::NAMES[] = {"MAC", "MAC and key", "NAS_ID"};

void FuzzedLan::Play(const Copy& copy)
{
    const Host& device = copy.device;
    const Host& stranger = copy.stranger;
    const size_t index = &device - m_hosts.data();
    const bool underNasId = copy.copies == Copy::NAS_ID;
    const int copyVersion = underNasId ? 2 : copy.version;
    // It lists itself, or the device's address with its own as a second port.
    Host identity = device;
    if (underNasId)
        identity.mac = stranger.mac;
    const ByteString own = Reply(device, copy.ownKind, copy.version, device.at, device.secondPort,
                                 copy.detail, device, false);
    const ByteString copied =
        Reply(identity, copy.copyKind, copyVersion, copy.listsDevice ? device.at : stranger.at,
              copy.listsDevice ? stranger.at : 0, copy.detail, stranger,
              copy.copies != Copy::MAC_AND_KEY);

    Note(stranger.name + " copies " + device.name + "'s " + Copy::NAMES[copy.copies] + " in kind " +
         std::to_string(copy.copyKind) + (copy.alone ? ", alone" : "") +
         (copy.minuteLater ? ", a minute later" : "") + "; the device answers kind " +
         std::to_string(copy.ownKind));
    if (copy.minuteLater) {
        m_lan.Later(60000);
        CheckSavedAddress(); // while a lease taken in an earlier step is held
    }
    bool ownUnderNasId = false;
    const bool ownClaimed =
        !copy.alone && Claimed(device, copy.ownKind, copy.version, ownUnderNasId);
    if (!copy.alone && !copy.strangerFirst) {
        DeviceSends(device, copy.ownKind, copy.version, own, device.at);
        m_lan.m_now += copy.gapMs;
    }

    // What the copy carries may be the device's own during an open DHCP move: a host that sends
    // it from a new address before the device does may be taken as the lease.
    // The stranger already taken as the lease of the moving device answers for it from there
    // again: the device may answer from its lease and where it was in one round. The key it
    // gave while the move knew none is the one the move took for the device's.
    const bool holdsLease = m_moving == &device && HoldsLease(stranger);
    // The strangers share one key: once a lease holder's is the one the device's record was
    // given, a copy with it carries that key.
    const bool carriesKey = copy.copies == Copy::MAC_AND_KEY || !ReadsKey(copy.copyKind) ||
                            m_moveKeyUnknown || (m_leaseGaveKey && m_leaseOf == &device);
    bool unused = false;
    // A host that answered for the device as its rival counts for nothing: its copy is never
    // a lease (nor is that of a host the controller holds for a loser: wrongly held, it is
    // only refused).
    const bool lost = m_rivals.count({&stranger, &device}) != 0 ||
                      m_lan.m_ctrl.Claims().Lost({MACToText(device.mac), device.nasIdKey},
                                                 stranger.at, m_lan.m_now);
    const bool lease = !underNasId && carriesKey && !lost && (LeaseOpenFor(device) || holdsLease) &&
                       SelectedHost() == &device &&
                       Claimed(device, copy.copyKind, copyVersion, unused);
    // A Discover or Configuration reply heard where the device answers nothing in its round is
    // that of a device that is off (or moved away), which nobody can tell from the device: the
    // copy is only sent beside an answer of the device that claims the identity it copies.
    const unsigned now = m_claimRound + 1;
    const bool beside = underNasId ? m_nasIdClaimedIn[index] == now || ownUnderNasId
                                   : m_claimedIn[index] == now || ownClaimed;
    if (copy.copyKind <= 1 && !lease && !beside) {
        if (!copy.alone && copy.strangerFirst)
            DeviceSends(device, copy.ownKind, copy.version, own, device.at);
        return;
    }

    m_mayBeContested[index] = true;
    // Under the device's NAS_ID, its own MAC is named beside it.
    if (underNasId)
        m_mayBeContested[&stranger - m_hosts.data()] = true;
    Note(lease ? "  it may be taken as the lease" : "  it is a rival");
    if (lease) {
        // The key it gave while it holds the lease stays the one in use.
        m_leaseGaveKey =
            (holdsLease && m_leaseGaveKey) ||
            (m_moveKeyUnknown && copy.copies != Copy::MAC_AND_KEY && ReadsKey(copy.copyKind));
        // A reply without a key teaches the move none.
        m_moveKeyUnknown = m_moveKeyUnknown && !ReadsKey(copy.copyKind);
        m_lease = &stranger;
        m_leaseOf = &device;
        m_leaseTaken = true;
    } else if (copy.copyKind == 0) {
        // A discovery reply is always heard, so the device is contested.
        (underNasId ? m_nasIdCopiedIn : m_copiedIn)[index] = m_round + 1;
        m_rivals.insert({&stranger, &device});
    }
    StrangerSends(stranger, copy.copyKind, copied);
    if (!copy.alone && copy.strangerFirst) {
        m_lan.m_now += copy.gapMs;
        DeviceSends(device, copy.ownKind, copy.version, own, device.at);
    }
}

void FuzzedLan::StrangerAnswers(Script& in)
{
    const uint8_t a = in.Byte(), b = in.Byte();
    const Host& stranger = m_hosts[4 + (a & 1)];
    const int kind = (a >> 1) % KINDS;
    Note(stranger.name + " answers kind " + std::to_string(kind) + " as itself");
    StrangerSends(stranger, kind,
                  Reply(stranger, kind, (b & 1) ? 2 : 1, stranger.at, 0, b >> 1, stranger, true));
}

void FuzzedLan::Move(Script& in)
{
    // A device moves on its own (a DHCP lease) or as it was asked.
    const uint8_t b = in.Byte();
    Host& device = m_hosts[b & 1];
    const uint32_t before = device.at;
    device.at = device.places[(b >> 1) % device.places.size()];
    Note(device.name + " is at " + Text(device.at));
    // Between two answers to one request, its old address is another host's; and where
    // settings of ours move it elsewhere, a reply that lists no ports of its own from its other
    // port names where it was asked to go.
    if (device.at != before && (m_answeredIn[b & 1] == m_discovery + 1 ||
                                (m_moving == &device && !m_movingAt.count(device.at))))
        m_mayBeContested[b & 1] = true;
}

void FuzzedLan::Query(Script& in)
{
    const uint8_t b = in.Byte();
    if (b & 1)
        m_lan.m_ctrl.SendDiscover();
    else
        m_lan.m_ctrl.SendGetConfig();
    Note((b & 1) ? "discovery" : "query");
    ++m_round;
    ++m_discovery;
    ++m_claimRound;
    m_moving = nullptr;
    // The pages' windows for network replies.
    m_lan.m_ctrl.m_acceptNetworkReply = (b >> 1) & 1;
    m_lan.m_pages.awaitedTask = TASKS[(b >> 2) & 3];
}

void FuzzedLan::SendSettings(Script& in)
{
    const uint8_t a = in.Byte();
    const Host* selected = SelectedHost();
    if (selected == nullptr || selected->stranger || selected->nasId.empty())
        return;
    NAS request(m_lan.Selected());
    request.m_dhcp = (a >> 2) & 1;
    request.m_ip1 = InetNtoa(selected->places[(a >> 3) % selected->places.size()]);
    request.m_mask1 = "255.255.255.0";
    request.m_adminPassword = "admin-pw";
    request.m_task = TASKS[(a >> 5) & 1];
    const bool copied = CopiedInRound(*selected);
    // Sent to a record that does not know where the device's ports are now (one moved on its
    // own since it was heard), its answers are all the controller can go by: its other port may
    // then be taken for another host.
    const bool placed =
        m_lan.Selected().GetIP1Addr() == selected->at &&
        (selected->secondPort == 0 || m_lan.Selected().GetIP2Addr() == selected->secondPort);
    // Where it was, and where it is asked to be.
    const std::set<uint32_t> before = {m_lan.Selected().GetIP1Addr(),
                                       m_lan.Selected().GetIP2Addr()};
    std::set<uint32_t> asked = {request.GetIP2Addr()};
    if (!request.m_dhcp)
        asked.insert(request.GetIP1Addr());
    const bool keyless = m_lan.Selected().GetKey().empty();
    int result = SEND_CONTESTED;
    switch (a & 3) {
    case 0:
        result = m_lan.m_ctrl.SendConfiguration(m_lan.Selected(), request);
        break;
    case 1:
        result = m_lan.m_ctrl.SendConfigNetwork(request);
        break;
    default:
        result = m_lan.m_ctrl.SendWizConfig(request);
        break;
    }
    ++m_round;
    static const char* const SENT[] = {"Configuration", "ConfigNetwork", "WIZ_Config",
                                       "WIZ_Config"};
    Note(SENT[a & 3] +
         (request.m_dhcp ? std::string(" with DHCP") : " to " + Text(request.GetIP1Addr())) +
         " for " + selected->name + ": " + std::to_string(result));
    if (result != ENCODE_OK)
        return;
    // Configuration and ConfigNetwork start a round and a move; the wizard's settings grow one.
    const bool wizard = (a & 3) > 1;
    if (!wizard)
        ++m_claimRound;
    if (!wizard || m_moving == selected) {
        if (m_moving != selected) {
            m_movingAt.clear();
            m_movingAsked.clear();
            m_leaving.clear();
            m_leaseTaken = false;
            m_leaseOpenSince = -1;
            m_moveKeyUnknown = keyless;
        }
        m_moving = selected;
        m_movingAt.insert(before.begin(), before.end());
        m_movingAt.insert(asked.begin(), asked.end());
        m_movingAsked.insert(asked.begin(), asked.end());
        m_leaving.insert(before.begin(), before.end());
        for (const uint32_t address : m_movingAsked)
            m_leaving.erase(address);
        if (request.m_dhcp && !m_leaseTaken)
            m_leaseOpenSince = m_lan.m_now;
    }
    if (!placed)
        m_mayBeContested[selected - m_hosts.data()] = true;
    if (copied)
        Break("settings went out while a stranger answered for " + selected->name +
              " in the same round");
    if (m_lan.Selected().GetKey() == DeviceKeyText(1) &&
        !(m_leaseGaveKey && m_lease != nullptr && HoldsLease(*m_lease)))
        Break("settings with a password went out under a stranger's key for " + selected->name);
}

void FuzzedLan::Pick(Script& in)
{
    const uint8_t a = in.Byte();
    NASHashMap& map = (a & 1) ? m_lan.m_ctrl.m_allDevices : m_lan.m_ctrl.m_wiredDevices;
    if (map.empty())
        return;
    NAS* record = &map.At((a >> 1) % map.size());
    if (record != &m_lan.Selected())
        m_moving = nullptr;
    Note("pick the record of " + std::string(record->GetIP1().ToAscii()));
    m_lan.m_ctrl.SetSelected(record);
}

void FuzzedLan::Login()
{
    const int result = m_lan.m_ctrl.SendAuth("admin", "secret", true, false);
    Note("login: " + std::to_string(result));
    const Host* selected = SelectedHost();
    if (result == ENCODE_OK && selected != nullptr && CopiedInRound(*selected))
        Break("a login went out while a stranger answered for " + selected->name +
              " in the same round");
}
void FuzzedLan::SendBytes(Script& in)
{
    // Any host sends bytes of the input's own behind a header to us.
    static const std::vector<uint32_t> SENDERS = {At(10), At(11), At(20), At(21), At(30),
                                                  At(31), At(50), At(51), At(40), At(41)};
    const uint8_t a = in.Byte(), b = in.Byte(), length = in.Byte();
    ByteString datagram = Header(CODES[a % KINDS], OUR_MAC, 1 + (b & 1));
    for (int i = 0; i < length; ++i)
        datagram({in.Byte()});
    datagram.SetLengthField();
    // Bytes that name a device of this LAN are that device as far as anyone can tell: only
    // the script's hosts speak for them.
    if (!IsOurs(datagram))
        Receive(datagram, SENDERS[(a >> 3) % SENDERS.size()]);
}

bool FuzzedLan::IsOurs(const ByteString& datagram) const
{
    const std::string bytes(datagram.bytes.begin(), datagram.bytes.end());
    if (bytes.find("NAS_ID") != std::string::npos || bytes.find("MAC_2") != std::string::npos)
        return true;
    if (datagram.size() < HPTPacket::HEADER_SIZE + 6)
        return false;
    for (const Host& host : m_hosts)
        if (std::equal(host.mac.begin(), host.mac.end(),
                       datagram.bytes.begin() + HPTPacket::HEADER_SIZE))
            return true;
    return false;
}

ByteString FuzzedLan::Reply(const Host& identity, int kind, int version, uint32_t first,
                            uint32_t second, int detail, const Host& sender, bool strangerKey) const
{
    const int code = CODES[kind];
    ByteString b = Header(code, OUR_MAC, version);
    const std::vector<int> mac(identity.mac.begin(), identity.mac.end());
    const std::vector<int> ip = Quad(Text(first).c_str());
    const std::string task = TASKS[detail & 3];
    const int status = (detail >> 2) & 1 ? NAS_CONFIG_FAILED : 5;
    switch (kind) {
    case 4: // Progress
        b(mac)({7, detail * 16 % 101, detail & 7});
        return b.Text("MOD_ID:HDX-500").SetLengthField();
    case 5: // InitSystem
        b(mac)({(detail >> 2) & 1 ? 8 : 7, 0});
        return b.Text("ERROR:" + std::string((detail & 1) ? "InitHDD" : "InstallFirmware"))
            .SetLengthField();
    case AUTH: // a stranger's answer names it in the shares it lists
        return b
            .Text("ERRCODE:0\tSHARELIST:" + (sender.stranger ? sender.name : "public") +
                  ",rw;\tISADMIN:Yes")
            .SetLengthField();
    default:
        break;
    }
    b(mac)({status, 0}).Text("nas").Zeros(13);
    b(ip)({255, 255, 255, 0, ip[0], ip[1], ip[2], 1});
    if (kind == 0)
        b({1}); // the DNS flag only the Discover reply has
    b({8, 8, 8, 8, 8, 8, 4, 4});
    std::string text = "MOD_ID:HDX-500\tURL:http://" + Text(first) +
                       "\tKEY:" + std::string(DeviceKeyText(strangerKey ? 1 : 0).ToAscii());
    if (version == 2 && !identity.nasId.empty())
        text += "\tNAS_ID:" + identity.nasId;
    if (second != 0)
        text += SecondPortItem(Text(second).c_str()) + "\tDeviceNum:2";
    if (kind != 0)
        text += "\tERROR:" + task + (kind == 3 ? "\tERR_CODE:0" : "");
    return b.Text(text).SetLengthField();
}

bool FuzzedLan::Claimed(const Host& device, int kind, int version, bool& underNasId) const
{
    underNasId = false;
    if (kind <= 1) { // Discover and Configuration, under the key they give and the MAC
        underNasId = version == 2 && !device.nasId.empty();
        return true;
    }
    // The replies that name the device's MAC, while settings of ours move it, under every
    // identity its record is known by.
    if (kind == AUTH || m_moving != &device || SelectedHost() != &device ||
        m_lan.m_ctrl.m_selected->m_mac1 != device.mac)
        return false;
    underNasId = SelectedKey() == device.nasIdKey;
    return true;
}

void FuzzedLan::DeviceSends(const Host& device, int kind, int version, const ByteString& reply,
                            uint32_t from)
{
    const size_t index = &device - m_hosts.data();
    // Its own answer beside a stranger's copy counts too: if it moves on its own before it
    // answers again in the round, its old address is another host's.
    m_answeredIn[index] = m_discovery + 1;
    bool underNasId = false;
    if (Claimed(device, kind, version, underNasId)) {
        m_claimedIn[index] = m_claimRound + 1;
        if (underNasId)
            m_nasIdClaimedIn[index] = m_claimRound + 1;
        if (m_moving == &device && ReadsKey(kind))
            m_moveKeyUnknown = false;
        // The device answers again where the stranger cannot be its lease too: after the move,
        // from a new address, or from one it is leaving (its replies never list the stranger).
        const bool newAddress = m_moving == &device && m_movingAt.insert(from).second;
        if (m_leaseOf == &device && (m_moving != &device || newAddress || m_leaving.count(from)))
            m_lease = m_leaseOf = nullptr;
        if (newAddress && LeaseOpenFor(device))
            m_leaseTaken = true;
    }
    const size_t probes = m_lan.probes.size();
    Receive(reply, from);
    // An answer from the address it is leaving may be the last there: no test waits on it.
    for (size_t i = probes; m_moving == &device && i < m_lan.probes.size(); ++i)
        if (m_leaving.count(InetAddr(m_lan.probes[i])) != 0)
            Break("a reachability test of " + m_lan.probes[i] + ", which " + device.name +
                  " is leaving");
}

void FuzzedLan::StrangerSends(const Host& stranger, int kind, const ByteString& reply)
{
    // Discover and Configuration replies are not about the selected device as such: what they
    // fill shows in the address and key checks.
    if (kind <= 1) {
        Receive(reply, stranger.at);
        return;
    }
    Note("  from " + Text(stranger.at) + ": " + Describe(reply));
    m_heard.insert({stranger.at, reply.bytes});
    const bool counted = Counts(reply, stranger.at);
    if (counted && SelectedHost() != &stranger && !HoldsLease(stranger))
        Break("a reply (kind " + std::to_string(kind) + ") of " + stranger.name +
              " counted for the selected device");
}

bool FuzzedLan::Counts(const ByteString& datagram, uint32_t from)
{
    // Every reply that counts sets the result or reaches a page (ConfigNetwork, where no page
    // waits, adds the addresses it lists, which a login answer from there then shows).
    NAS& selected = m_lan.Selected();
    const int result = selected.m_result;
    const int unset = -1000; // no reply sets it
    selected.m_result = unset;
    const size_t calls = m_lan.m_pages.calls.size();
    m_lan.m_ctrl.OnDatagram(nullptr, from, datagram.data(), datagram.size());
    const bool counted = m_lan.m_pages.calls.size() != calls || selected.m_result != unset;
    if (selected.m_result == unset)
        selected.m_result = result;
    return counted;
}

void FuzzedLan::Receive(const ByteString& datagram, uint32_t from)
{
    Note("  from " + Text(from) + ": " + Describe(datagram));
    m_heard.insert({from, datagram.bytes});
    m_lan.m_ctrl.OnDatagram(nullptr, from, datagram.data(), datagram.size());
}

wxString FuzzedLan::SelectedKey() const
{
    const NAS* selected = m_lan.m_ctrl.m_selected;
    for (const NASHashMap* map : {&m_lan.m_ctrl.m_wiredDevices, &m_lan.m_ctrl.m_wirelessDevices,
                                  &m_lan.m_ctrl.m_allDevices}) {
        const wxString key = map->KeyOf(selected);
        if (!key.empty())
            return key;
    }
    return wxString();
}

const FuzzedLan::Host* FuzzedLan::SelectedHost() const
{
    // By its MAC; but a stranger's reply under a device's NAS_ID fills that device's record
    // with the stranger's MAC.
    const Host* byMAC = nullptr;
    for (const Host& host : m_hosts)
        if (host.mac == m_lan.m_ctrl.m_selected->m_mac1)
            byMAC = &host;
    const wxString key = SelectedKey();
    for (const Host& host : m_hosts)
        if (!host.stranger && (byMAC == nullptr || byMAC->stranger) && !key.empty() &&
            key == host.nasIdKey)
            return &host;
    return byMAC;
}

bool FuzzedLan::LeaseOpenFor(const Host& device) const
{
    return m_moving == &device && m_leaseOpenSince >= 0 && !m_leaseTaken &&
           m_lan.m_now - m_leaseOpenSince < DeviceMove::LEASE_WAIT_MS;
}

bool FuzzedLan::CopiedInRound(const Host& selected) const
{
    // A record that came from a reply without the NAS_ID is not known by it.
    const size_t index = &selected - m_hosts.data();
    return m_copiedIn[index] == m_round + 1 ||
           (m_nasIdCopiedIn[index] == m_round + 1 &&
            m_lan.m_ctrl.m_selected->GetNASIDText() == selected.nasIdKey);
}

bool FuzzedLan::HoldsLease(const Host& stranger) const
{
    return m_lease == &stranger && m_leaseOf == SelectedHost();
}

void FuzzedLan::CheckSavedAddress()
{
    // "/xFerry/IP" is only ever an address of the saved device's own, or of the stranger it
    // took as its lease while that one holds it.
    const Host& saved = m_hosts[0];
    const std::string text(m_lan.SavedAddress().ToAscii());
    if (text.empty())
        return;
    const uint32_t address = InetAddr(text);
    const bool own =
        address == saved.secondPort ||
        std::find(saved.places.begin(), saved.places.end(), address) != saved.places.end();
    if (!own && !(m_leaseOf == &saved && m_lease->at == address))
        Break("the saved address is " + text + ", where the saved device never answered");
}

void FuzzedLan::Check()
{
    CheckSavedAddress();

    // A stranger is no address the selected device is known at: its login answer from there
    // would count.
    const Host* selected = SelectedHost();
    for (const Host& host : m_hosts)
        if (host.stranger && &host != selected && !HoldsLease(host) &&
            Counts(Header(0x42).Text("ERRCODE:0").SetLengthField(), host.at))
            Break("the selected device is known at " + Text(host.at) + ", where " + host.name +
                  " answers");

    if (selected != nullptr && !m_mayBeContested[selected - m_hosts.data()] &&
        !m_lan.m_ctrl.SelectedRivals().empty())
        Break(selected->name + " was contested, though nobody answered for it but itself");

    // A reply adds at most a claim for each of the identities it is heard under.
    if (m_lan.m_ctrl.Claims().ClaimCount() > 3 * m_heard.size())
        Break("claims outgrew the replies: " + std::to_string(m_lan.m_ctrl.Claims().ClaimCount()) +
              " for " + std::to_string(m_heard.size()) + " distinct replies");
}

void FuzzedLan::Note(const std::string& line) const
{
    if (m_trace)
        std::fprintf(stderr, "%s\n", line.c_str());
}

void FuzzedLan::Break(const std::string& rule)
{
    if (m_broken.empty())
        m_broken = rule;
}
