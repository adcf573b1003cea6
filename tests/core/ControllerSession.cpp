// The program on a LAN of bytes, for the controller's core tests of who answers for a device.
#include "ControllerSession.h"

#include <algorithm>

#include "ControllerPackets.h"
#include "InetAddress.h"

const char* const ADDRESS_A = "10.77.0.7";
const char* const ADDRESS_B = "10.77.0.60";
const char* const ADDRESS_C = "10.77.0.50";
const char* const SECOND_PORT = "10.78.0.7";
const char* const STRANGER = "10.77.0.99";

namespace {

// Copies DEVICE_MAC into a MACBytes; DEVICE_MAC must not be longer than MACBytes.
MACBytes DeviceMAC()
{
    MACBytes mac{};
    std::copy(DEVICE_MAC.begin(), DEVICE_MAC.end(), mac.begin());
    return mac;
}

} // namespace

// The saved IP is ADDRESS_A, and the MAC is DEVICE_MAC in lower case.
Session::Session()
    : Session("[Selected]\nMAC1=00:1a:2b:3c:4d:5e\nModelID=HDX-500\n[xFerry]\nIP=10.77.0.7\n",
              DeviceMAC())
{}

// m_text is declared before m_config, so the stream exists when wxFileConfig reads it here.
Session::Session(const char* config, const MACBytes& saved) : m_text(config), m_config(m_text)
{
    m_ctrl.m_listAdapters = [] {
        return std::vector<NetAdapter>{Adapter("pc0", 2, 0x01, "10.77.0.1")};
    };
    m_ctrl.EnumerateNICs();
    m_ctrl.m_activeNIC.Assign(m_ctrl.m_nics[0]);
    // Every probe succeeds, and only the host tested is logged.
    m_ctrl.m_reachabilityProbe = [this](const wxString&, const wxString& host, int& error) {
        probes.push_back(std::string(host.ToAscii()));
        error = 0;
        return true;
    };
    m_ctrl.m_clock = [this] { return m_now; };
    m_ctrl.SetConfig(&m_config);
    m_pages.ConnectTo(m_ctrl);
    // As start-up restores it: the saved MAC and model only.
    Selected().m_mac1 = saved;
    Selected().m_modelID = "HDX-500";
}

// m_ctrl is declared before m_config and so is destroyed after it; detaching here keeps the
// controller from holding a destroyed config.
Session::~Session()
{
    m_ctrl.SetConfig(nullptr);
}

void Session::Receive(const ByteString& datagram, const char* from)
{
    m_ctrl.OnDatagram(nullptr, InetAddr(std::string(from)), datagram.data(), datagram.size());
}

// The listing arrives at the current m_now; Later then moves the clock a full WINDOW_MS and
// settles, so the claim for ADDRESS_A is settled when this returns.
void Session::Answered(bool picked)
{
    if (picked)
        m_ctrl.SendDiscover();
    else
        m_ctrl.SendGetConfig();
    Receive(DiscoverListing(ADDRESS_A), ADDRESS_A);
    if (picked)
        m_ctrl.SetSelected(m_ctrl.m_wiredDevices.Find("00:1a:2b:3c:4d:5e"));
    Later(DeviceClaims::WINDOW_MS);
}

void Session::Later(int64_t ms)
{
    m_now += ms;
    m_ctrl.SettleClaims();
}

// Reset first, so that only this answer can make the result AUTH_OK.
bool Session::LoginAnswerCountsFrom(const char* from)
{
    Selected().m_result = AUTH_PENDING;
    Receive(Header(0x42).Text("ERRCODE:0").SetLengthField(), from);
    return Selected().m_result == AUTH_OK;
}

// The set sorts the addresses and drops repeats, so each address prints once.
std::set<std::string> Session::Rivals() const
{
    std::set<std::string> texts;
    for (const uint32_t address : m_ctrl.SelectedRivals())
        texts.insert(std::string(InetNtoa(address).ToAscii()));
    return texts;
}

// With a null address, DHCP is set and m_ip1 keeps the copied value.
NAS AskedToMove(Session& s, const char* address)
{
    NAS request(s.Selected());
    request.m_dhcp = address == nullptr ? 1 : 0;
    if (address != nullptr)
        request.m_ip1 = address;
    request.m_mask1 = "255.255.255.0";
    request.m_adminPassword = "admin-pw";
    return request;
}
