// A LAN of a few devices and strangers played from fuzz input into a controller.
#include "FuzzedLan.h"

#include <algorithm>

#include <wx/log.h>

#include "ControllerPackets.h"
#include "HPTPacket.h"
#include "InetAddress.h"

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
    // Where it may be believed to answer from: its own addresses, and a stranger's that
    // copied it while it was moving by DHCP (nobody can tell those apart).
    std::set<uint32_t> believable = {places.begin(), places.end()};
    bool blurred = false; // a stranger copied it while it moved by DHCP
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
      m_copiedIn(m_hosts.size(), 0), m_answeredIn(m_hosts.size(), 0),
      m_mayBeContested(m_hosts.size(), false)
{
    m_hosts[0].believable.insert(m_hosts[0].secondPort);
}

FuzzedLan::~FuzzedLan() = default;

std::string FuzzedLan::Play(const uint8_t* data, size_t size)
{
    wxLogNull quiet; // a dozen lines a reply
    Script in(data, size);
    while (in.More() && m_broken.empty()) {
        switch (in.Byte() % 10) {
        case 0:
            Answer(in);
            break;
        case 1:
            Impersonate(in);
            break;
        case 2:
            StrangerAnswers(in);
            break;
        case 3:
            m_lan.Later(in.Byte() * 20);
            break;
        case 4: {
            // A device moves on its own (a DHCP lease) or as it was asked.
            const uint8_t b = in.Byte();
            Host& device = m_hosts[b & 1];
            const uint32_t before = device.at;
            device.at = device.places[(b >> 1) % device.places.size()];
            // Between two answers to one request, its old address is another host's.
            if (device.at != before && m_answeredIn[b & 1] == m_discovery + 1)
                m_mayBeContested[b & 1] = true;
            break;
        }
        case 5: {
            const uint8_t b = in.Byte();
            if (b & 1)
                m_lan.m_ctrl.SendDiscover();
            else
                m_lan.m_ctrl.SendGetConfig();
            ++m_round;
            ++m_discovery;
            m_dhcpMove = nullptr;
            // The pages' windows for network replies.
            m_lan.m_ctrl.m_acceptNetworkReply = (b >> 1) & 1;
            m_lan.m_pages.awaitedTask = TASKS[(b >> 2) & 3];
            break;
        }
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
        }
        Check();
    }
    return m_broken;
}

void FuzzedLan::Answer(Script& in)
{
    const uint8_t a = in.Byte(), b = in.Byte();
    Host& device = m_hosts[a & 3];
    const int kind = (a >> 2) % KINDS;
    const int version = (device.nasId.empty() || (b & 1)) ? 2 : 1;
    const uint32_t from = (b & 2) && device.secondPort != 0 ? device.secondPort : device.at;
    const ByteString reply =
        Reply(device, kind, version, device.at, device.secondPort, b >> 2, device);
    // A host that repeats itself keeps one claim.
    const int times = (b >> 6) == 3 ? 40 : 1 + (b >> 6);
    Receive(reply, from);
    m_answeredIn[&device - m_hosts.data()] = m_discovery + 1;
    const size_t claims = m_lan.m_ctrl.Claims().ClaimCount();
    for (int i = 1; i < times; ++i)
        Receive(reply, from);
    if (m_lan.m_ctrl.Claims().ClaimCount() != claims)
        Break("the claims grew with repeats of one reply from " + device.name + ": " +
              std::to_string(claims) + " to " + std::to_string(m_lan.m_ctrl.Claims().ClaimCount()));
}

void FuzzedLan::Impersonate(Script& in)
{
    // A stranger answers in the name of a device, in the same round as the device itself.
    const uint8_t a = in.Byte(), b = in.Byte(), gap = in.Byte();
    Host& stranger = m_hosts[4 + (a & 1)];
    Host& device = m_hosts[(a >> 1) & 1];
    const int kind = (a >> 2) % KINDS;
    const int version = (b & 1) ? 2 : 1;
    // It lists itself, or the device's address with its own as a second port.
    const bool listsDevice = (b & 4) != 0;
    const ByteString own =
        Reply(device, kind, version, device.at, device.secondPort, b >> 3, device);
    const ByteString copy = Reply(device, kind, version, listsDevice ? device.at : stranger.at,
                                  listsDevice ? stranger.at : 0, b >> 3, stranger);
    m_mayBeContested[&device - m_hosts.data()] = true;
    if (m_dhcpMove == &device) {
        device.blurred = true;
        device.believable.insert(stranger.at);
    }
    if (kind == 0) // a discovery reply is always heard, so the device is contested
        m_copiedIn[&device - m_hosts.data()] = m_round + 1;
    const bool strangerFirst = (b & 2) != 0;
    Receive(strangerFirst ? copy : own, strangerFirst ? stranger.at : device.at);
    m_lan.m_now += gap * 4;
    Receive(strangerFirst ? own : copy, strangerFirst ? device.at : stranger.at);
}

void FuzzedLan::StrangerAnswers(Script& in)
{
    const uint8_t a = in.Byte(), b = in.Byte();
    Host& stranger = m_hosts[4 + (a & 1)];
    Receive(Reply(stranger, (a >> 1) % KINDS, (b & 1) ? 2 : 1, stranger.at, 0, b >> 1, stranger),
            stranger.at);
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
    const bool copied = !selected->blurred && m_copiedIn[selected - m_hosts.data()] == m_round + 1;
    // Sent to a record that does not know where the device's ports are now (one moved on its
    // own since it was heard), its answers are all the controller can go by: its other port may
    // then be taken for another host.
    const bool placed =
        m_lan.Selected().GetIP1Addr() == selected->at &&
        (selected->secondPort == 0 || m_lan.Selected().GetIP2Addr() == selected->secondPort);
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
    if (result != ENCODE_OK)
        return;
    if (request.m_dhcp)
        m_dhcpMove = selected;
    if (!placed)
        m_mayBeContested[selected - m_hosts.data()] = true;
    if (copied)
        Break("settings went out while a stranger answered for " + selected->name +
              " in the same round");
    if (!selected->blurred && m_lan.Selected().GetKey() == DeviceKeyText(1))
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
        m_dhcpMove = nullptr;
    m_lan.m_ctrl.SetSelected(record);
}

void FuzzedLan::Login()
{
    const int result = m_lan.m_ctrl.SendAuth("admin", "secret", true, false);
    const Host* selected = SelectedHost();
    if (result == ENCODE_OK && selected != nullptr && !selected->blurred &&
        m_copiedIn[selected - m_hosts.data()] == m_round + 1)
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
                            uint32_t second, int detail, const Host& sender) const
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
                       "\tKEY:" + std::string(DeviceKeyText(sender.stranger ? 1 : 0).ToAscii());
    if (version == 2 && !identity.nasId.empty())
        text += "\tNAS_ID:" + identity.nasId;
    if (second != 0)
        text += SecondPortItem(Text(second).c_str()) + "\tDeviceNum:2";
    if (kind != 0)
        text += "\tERROR:" + task + (kind == 3 ? "\tERR_CODE:0" : "");
    return b.Text(text).SetLengthField();
}

void FuzzedLan::Receive(const ByteString& datagram, uint32_t from)
{
    m_heard.insert({from, datagram.bytes});
    m_lan.m_ctrl.OnDatagram(nullptr, from, datagram.data(), datagram.size());
}

const FuzzedLan::Host* FuzzedLan::SelectedHost() const
{
    for (const Host& host : m_hosts)
        if (host.mac == m_lan.m_ctrl.m_selected->m_mac1)
            return &host;
    return nullptr;
}

void FuzzedLan::Check()
{
    const Host& saved = m_hosts[0];
    const wxString text = m_lan.SavedAddress();
    if (!text.empty() && !saved.believable.count(InetAddr(std::string(text.ToAscii()))))
        Break("the saved address became " + std::string(text.ToAscii()) +
              ", where the saved device never answered");

    // A stranger's login answer names the stranger in the shares.
    const Host* selected = SelectedHost();
    const wxArrayString shares = m_lan.Selected().GetShares();
    for (const Host& host : m_hosts)
        if (host.stranger && &host != selected && (selected == nullptr || !selected->blurred) &&
            shares.Index(host.name + ",rw") != wxNOT_FOUND)
            Break("the login answer of " + host.name + " reached the selected device");

    if (selected != nullptr && !m_mayBeContested[selected - m_hosts.data()] &&
        !m_lan.m_ctrl.SelectedRivals().empty())
        Break(selected->name + " was contested, though nobody answered for it but itself");

    // A reply adds at most a claim for each of the identities it is heard under.
    if (m_lan.m_ctrl.Claims().ClaimCount() > 3 * m_heard.size())
        Break("claims outgrew the replies: " + std::to_string(m_lan.m_ctrl.Claims().ClaimCount()) +
              " for " + std::to_string(m_heard.size()) + " distinct replies");
}

void FuzzedLan::Break(const std::string& rule)
{
    if (m_broken.empty())
        m_broken = rule;
}
