// The device record: defaults, copy rules, status texts, information text, accessors and the key trace.
#include "NAS.h"

#include <gtest/gtest.h>

namespace {
// Builds a record with a second port's address and MAC, the wireless flag, a result, a revision
// and one share. The deviceNum argument decides whether copies treat the record as one-port or
// two-port.
NAS TwoPortDevice(unsigned char deviceNum)
{
    NAS nas;
    nas.m_deviceNum = deviceNum;
    nas.m_ip1 = "10.0.0.2";
    nas.m_ip2 = "10.0.1.2";
    nas.m_mac2 = {1, 2, 3, 4, 5, 6};
    nas.m_isWireless = 1;
    nas.m_result = 2;
    nas.m_hostname = "src";
    nas.SetRevision("r9");
    nas.AddShare("Public,rw");
    return nas;
}
} // namespace

TEST(NASRecord, Defaults)
{
    NAS nas;
    // A fresh record has status Online, port 80 for the web and 21 for FTP, zero sizes and an
    // all-zero MAC.
    EXPECT_EQ("Online", nas.GetStatusText());
    EXPECT_EQ("80", nas.GetWebPort());
    EXPECT_EQ(21, nas.m_ftpPort);
    EXPECT_EQ(1, nas.m_deviceNum);
    EXPECT_EQ(0, nas.m_result);
    for (const wxString& size :
         {nas.GetTotalVolSize(), nas.GetTotalUsedSize(), nas.GetDisk1Size(), nas.GetDisk2Size()})
        EXPECT_EQ("0", size);
    EXPECT_EQ("00:00:00:00:00:00", nas.GetMAC1Text());
    EXPECT_EQ(nullptr, nas.m_replySocket);
    // An empty first IP converts to all ones, the same value the three-part gateway gives in
    // Accessors.
    EXPECT_EQ(0xFFFFFFFFu, nas.GetIP1Addr());
}

TEST(NASRecord, CopyConstructionRules)
{
    // A copy of a two-port source keeps the second IP, the second MAC, the hostname and the
    // shares. It drops the wireless flag and the revision.
    const NAS twoPort = TwoPortDevice(2);
    NAS two(twoPort);
    EXPECT_EQ("10.0.1.2", two.GetIP2());
    EXPECT_EQ("01:02:03:04:05:06", two.GetMAC2Text());
    EXPECT_EQ(0, two.m_isWireless);
    EXPECT_EQ("", two.GetRevision());
    EXPECT_EQ("src", two.GetHostname());
    EXPECT_EQ(1u, two.GetShares().size());

    // With deviceNum 1, the copy clears the second IP and MAC even though the source set them.
    const NAS onePort = TwoPortDevice(1);
    NAS one(onePort);
    EXPECT_EQ("", one.GetIP2());
    EXPECT_EQ("00:00:00:00:00:00", one.GetMAC2Text());
    EXPECT_EQ(0, one.m_isWireless);
}

TEST(NASRecord, AssignmentRules)
{
    // The target's second port, revision and pending result are set first, to see which of them
    // survive assignment.
    NAS target;
    target.m_ip2 = "172.16.0.2";
    target.m_mac2 = {9, 9, 9, 9, 9, 9};
    target.SetRevision("mine");
    target.m_result = AUTH_PENDING;

    // Assigning from a one-port source leaves the target's second port and revision untouched,
    // while the wireless flag and hostname are copied.
    target = TwoPortDevice(1);
    EXPECT_EQ("172.16.0.2", target.GetIP2()); // one-port source: kept
    EXPECT_EQ("09:09:09:09:09:09", target.GetMAC2Text());
    EXPECT_EQ(1, target.m_isWireless); // assignment copies the flag
    EXPECT_EQ("mine", target.GetRevision());
    EXPECT_EQ("src", target.GetHostname());

    // A two-port source does overwrite the second IP and MAC.
    target = TwoPortDevice(2);
    EXPECT_EQ("10.0.1.2", target.GetIP2());
    EXPECT_EQ("01:02:03:04:05:06", target.GetMAC2Text());
}

// A Discover reply that refreshes the selected record while a page waits for an answer
// must not overwrite the result field with the reply's 0 ("accepted", "done").
TEST(NASRecord, AssignmentKeepsTheResultAPageWaitsFor)
{
    NAS selected;
    selected.m_result = AUTH_PENDING;
    NAS fromDiscover;
    fromDiscover.m_hostname = "fresh";
    selected = fromDiscover;
    EXPECT_EQ(AUTH_PENDING, selected.m_result);
    EXPECT_EQ("fresh", selected.GetHostname());
}

// Codes 0 to 10 have texts except 6 and 8. Those two, 11 and 255 all give an empty string.
TEST(NASRecord, StatusTexts)
{
    struct Case
    {
        int status;
        const char* text;
    } cases[] = {
        {0, "Configuring"},
        {1, "Online"},
        {2, "Config Failed"},
        {3, "Down"},
        {4, "Unreachable"},
        {5, "Uninitialized"},
        {6, ""},
        {7, "Initializing"},
        {8, ""},
        {9, "No hard disk"},
        {10, "Rebooting"},
        {11, ""},
        {255, ""},
    };
    for (const Case& c : cases) {
        NAS nas;
        // m_status is an unsigned char, hence the cast.
        nas.m_status = static_cast<unsigned char>(c.status);
        EXPECT_EQ(c.text, nas.GetStatusText()) << c.status;
    }
}

TEST(NASRecord, InfoText)
{
    NAS nas;
    nas.m_hostname = "box";
    nas.m_ip1 = "10.0.0.2";
    nas.m_ip2 = "10.0.1.2";
    nas.m_modelID = "HDX-500";
    nas.m_firmwareVersion = "1.0";
    wxString text = "before\n";
    // GetInfoText appends to the text it receives instead of replacing it.
    nas.GetInfoText(text);
    EXPECT_EQ("before\nHostname:box\nIP:10.0.0.2\nModel ID:HDX-500\nFirmware "
              "Version:1.0\nStatus:Online\n",
              text);

    // With two ports, the single IP line becomes numbered IP 1 and IP 2 lines.
    nas.m_deviceNum = 2;
    text.clear();
    nas.GetInfoText(text);
    EXPECT_EQ("Hostname:box\nIP 1:10.0.0.2\nIP 2:10.0.1.2\nModel ID:HDX-500\nFirmware "
              "Version:1.0\nStatus:Online\n",
              text);
}

TEST(NASRecord, Accessors)
{
    NAS nas;
    nas.SetWebHost("10.0.0.9");
    EXPECT_EQ("10.0.0.9", nas.GetWebHost());
    EXPECT_EQ("http://10.0.0.9", nas.GetURL());

    nas.AddShare("a");
    // An empty share list is ignored and the share added before stays. A non-empty list replaces
    // the whole list.
    nas.SetShares(wxArrayString());
    EXPECT_EQ(1u, nas.GetShares().size());
    wxArrayString two;
    two.Add("b");
    two.Add("c");
    nas.SetShares(two);
    EXPECT_EQ(two, nas.GetShares());

    const unsigned char id[6] = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01};
    nas.SetNASID(id);
    EXPECT_EQ("de:ad:be:ef:00:01", nas.GetNASIDText());

    nas.m_mask1 = "255.255.255.0";
    const unsigned char* m = nullptr;
    // The bytes of the returned value are read in memory order: 255 first and 0 last, the order
    // the dotted text is written in.
    uint32_t mask = nas.GetMask1Addr();
    m = reinterpret_cast<const unsigned char*>(&mask);
    EXPECT_EQ(255, m[0]);
    EXPECT_EQ(0, m[3]);
    // Setting the second mask from that same value reads back as the same dotted text.
    nas.SetMask2Addr(mask);
    EXPECT_EQ("255.255.255.0", nas.GetMask2());
    // A three-part address does not parse and gives all ones.
    nas.m_gateway1 = "192.168.1";
    EXPECT_EQ(0xFFFFFFFFu, nas.GetGateway1Addr());
}

TEST(NASRecord, KeyTrace)
{
    NAS nas;
    // SetKey prints a trace to stdout. Capturing it lets the test compare the trace exactly: the
    // key text with its length, then the decoded bytes in hex. GetKey still returns the text as it
    // was given.
    testing::internal::CaptureStdout();
    nas.SetKey("AAEC/w==");
    std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ("AAEC/w==", nas.GetKey());
    EXPECT_EQ("encode key length:8,AAEC/w==\ndecrypt key:4):\n000102FF\n", trace);
}
