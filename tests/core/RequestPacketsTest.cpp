// Request encoders against golden bytes written by hand from the packet layouts.
#include "ByteString.h"

#include "AuthPacket.h"
#include "ConfigNetworkPacket.h"
#include "DiscoverPacket.h"
#include "GetConfigPacket.h"
#include "InetAddress.h"
#include "InitSystemPacket.h"
#include "WIZ_ConfigPacket.h"

#include <gtest/gtest.h>

namespace {
// The six bytes fill header offsets 4 to 9 of every expected packet below, and Header() spells
// them out again by hand, so a change here must also be made there.
const MACBytes ADAPTER_MAC = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// A one-port device at 192.168.1.2/24, gateway .1, DNS 8.8.8.8 and 8.8.4.4.
NAS SampleDevice()
{
    // Every field the block A and ConfigNetwork items read is set. m_dhcp 1 becomes the 0x01 byte
    // after the MAC, m_dnsAuto 0 becomes the 0x00 byte before the DNS addresses and the "DDNS:0"
    // item, and m_task travels as the ERROR item.
    NAS nas;
    nas.m_mac1 = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    nas.m_hostname = "nas-one";
    nas.m_dhcp = 1;
    nas.m_ip1 = "192.168.1.2";
    nas.m_mask1 = "255.255.255.0";
    nas.m_gateway1 = "192.168.1.1";
    nas.m_dnsAuto = 0;
    nas.m_dns1 = "8.8.8.8";
    nas.m_dns2 = "8.8.4.4";
    nas.m_firmwareVersion = "1.02";
    nas.m_modelID = "HDX-500";
    nas.m_url = "http://192.168.1.2";
    nas.m_task = "WizardNetworkSetting";
    return nas;
}

// Header with the adapter MAC; the length field is patched once the packet is complete.
ByteString Header(int code)
{
    ByteString b;
    // The 12-byte header holds two fixed bytes, version byte 2, the packet code, the adapter MAC
    // and a two-byte big-endian total length. The discover case shows the length counts the
    // header: 0x0014 is all 20 bytes.
    b({0x00, 0x42, 0x02, code, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00, 0x00});
    return b;
}

// Network block A of SampleDevice(): 44 bytes.
ByteString& BlockA(ByteString& b)
{
    // Block A is the device MAC (6), the DHCP byte (1) and a 16-byte hostname field, here 7 text
    // bytes plus 9 zeros. That makes 23 bytes, and header plus block A ends at offset 56.
    b({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x01}).Text("nas-one").Zeros(9);
    // IP, mask and gateway are four bytes each, in dotted order. The 0x00 is m_dnsAuto, and the
    // two DNS addresses follow: 12 + 1 + 8 = 21 bytes, so block A is 23 + 21 = 44 bytes.
    b({192, 168, 1, 2, 255, 255, 255, 0, 192, 168, 1, 1, 0x00, 8, 8, 8, 8, 8, 8, 4, 4});
    return b;
}
} // namespace

// A discover request carries no device record, only the adapter's own address and mask after the
// header: 12 + 4 + 4 = 20 = 0x14.
TEST(RequestPackets, DiscoverIsTwentyBytes)
{
    DiscoverPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, InetAddr(std::string("192.168.1.10")),
                                       InetAddr(std::string("255.255.255.0"))));
    ByteString expected;
    expected({0x00, 0x42, 0x02, 0x01, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
              0x00, 0x14, 192,  168,  1,    10,   255,  255,  255,  0});
    EXPECT_EQ(expected.bytes, Wire(packet));
}

// Get-config is the header plus the device's m_mac1, not the adapter MAC, for 12 + 6 = 18 = 0x12
// bytes.
TEST(RequestPackets, GetConfigIsEighteenBytes)
{
    GetConfigPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, SampleDevice()));
    ByteString expected;
    expected({0x00, 0x42, 0x02, 0x91, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00, 0x12, 0x00, 0x1a,
              0x2b, 0x3c, 0x4d, 0x5e});
    EXPECT_EQ(expected.bytes, Wire(packet));
}

TEST(RequestPackets, ConfigNetworkWithoutPPPoE)
{
    ConfigNetworkPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, SampleDevice()));
    ByteString expected = Header(0x05);
    // Items are KEY:VALUE joined by TABs with no TAB before the first or after the last. DEV_ID,
    // MOD_ID and URL come from the record, and ERROR carries m_task.
    BlockA(expected).Text("DEV_ID:1.02\tMOD_ID:HDX-500\tURL:http://192.168.1.2\t"
                          "ERROR:WizardNetworkSetting\tDDNS:0");
    // The length can only be patched once all item text has been appended, since it counts the
    // whole packet.
    expected.SetLengthField();
    EXPECT_EQ(expected.bytes, Wire(packet));
}

// Turning PPPoE on without supplying a key makes Encode fail with ENCODE_NO_KEY and leave no bytes
// behind, so a failed request cannot be sent by mistake.
TEST(RequestPackets, ConfigNetworkWithPPPoENeedsAKey)
{
    NAS nas = SampleDevice();
    nas.m_pppoeEnable = 1;
    ConfigNetworkPacket packet;
    EXPECT_EQ(ENCODE_NO_KEY, packet.Encode(ADAPTER_MAC, nas));
    EXPECT_EQ(0, packet.GetLength());
}

// The hostname field is a fixed 16 bytes. Longer names are cut with no terminator, shorter ones
// are zero-filled, and a multi-byte UTF-8 character that would cross byte 16 is dropped whole. For
// example, 15 ASCII bytes plus the 2-byte "é" would need 17 bytes, so only 15 are kept and one
// zero pads the field.
TEST(RequestPackets, HostNameFieldIsCutAndZeroFilled)
{
    struct Case
    {
        const char* utf8Name;
        ByteString field;
    } cases[] = {
        {"abcdefghijklmnopqrst", ByteString().Text("abcdefghijklmnop")},
        {"abcde", ByteString().Text("abcde").Zeros(11)},
        // 15 ASCII bytes and a two-byte character: the character does not fit and is not split.
        {"abcdefghijklmno\xc3\xa9", ByteString().Text("abcdefghijklmno").Zeros(1)},
        {"caf\xc3\xa9", ByteString()({'c', 'a', 'f', 0xc3, 0xa9}).Zeros(11)},
    };
    for (const Case& c : cases) {
        NAS nas = SampleDevice();
        nas.m_hostname = wxString::FromUTF8(c.utf8Name);
        ConfigNetworkPacket packet;
        ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, nas));
        // The field starts after the 12-byte header, the 6-byte MAC and the DHCP byte (offset 19)
        // and runs 16 bytes to offset 35.
        std::vector<unsigned char> field(packet.GetBuffer() + 19, packet.GetBuffer() + 35);
        EXPECT_EQ(c.field.bytes, field) << c.utf8Name;
    }
}

// Auth has no block A: the device MAC is followed directly by items. A ':' inside the password is
// accepted and written unchanged, and the last two Encode arguments become SHARE_REQ and FTP_REQ.
TEST(RequestPackets, AuthCarriesUserAndPasswordInClear)
{
    AuthPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, SampleDevice(), "bob", "pa:ss", 1, 0));
    ByteString expected = Header(0x41);
    expected({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e})
        .Text("USERNAME:bob\tPASSWORD:pa:ss\tSHARE_REQ:1\tFTP_REQ:0");
    expected.SetLengthField();
    EXPECT_EQ(expected.bytes, Wire(packet));
}

// In wizard-config items each item is preceded by a TAB, including the first one after block A.
// With only the time values set, TZDATA is still written as an empty item, while the volume, user
// and admin items are left out.
TEST(RequestPackets, WizConfigWithTimeGroupOnly)
{
    NAS nas = SampleDevice();
    nas.SetTZCity("Taipei");
    nas.SetCurDate("2026/12/12");
    nas.SetCurTime("13:45:00");
    WIZ_ConfigPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, nas));
    ByteString expected = Header(0x49);
    BlockA(expected).Text("\tTZCITY:Taipei\tTZDATA:\tCURDATE:2026/12/12\tCURTIME:13:45:00");
    expected.SetLengthField();
    EXPECT_EQ(expected.bytes, Wire(packet));
}

// With every group set, the items come in the order volume, time, added users, admin password.
// Users are joined with ';' and each name, the last included, is followed by one.
TEST(RequestPackets, WizConfigWithEveryGroup)
{
    NAS nas = SampleDevice();
    nas.SetVolDevNode("md0");
    nas.SetVolDisk("sda,sdb");
    nas.SetVolInterface("sata");
    nas.SetVolFSType("ext3");
    nas.SetVolRAIDType("raid1");
    nas.SetTZCity("Taipei");
    nas.SetTZData("Asia/Taipei");
    nas.SetCurDate("2026/12/12");
    nas.SetCurTime("13:45:00");
    nas.AddUser("alice");
    nas.AddUser("bob");
    nas.SetNewAdminPassword("s3cret");
    WIZ_ConfigPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, nas));
    ByteString expected = Header(0x49);
    BlockA(expected).Text(
        "\tDEVNODE:md0\tDISK:sda,sdb\tINTERFACE:sata\tFSTYPE:ext3\tRAIDTYPE:raid1"
        "\tTZCITY:Taipei\tTZDATA:Asia/Taipei\tCURDATE:2026/12/12\tCURTIME:13:45:00"
        "\tAddedUsers:alice;bob;\tADMIN_PW:s3cret");
    expected.SetLengthField();
    EXPECT_EQ(expected.bytes, Wire(packet));
}

// Init-system puts the device MAC and the m_initHDD byte (0x01) before the items. The three VOL_
// items are written empty because this record never set them, and ERROR carries the task set here.
TEST(RequestPackets, InitSystemCarriesTheTask)
{
    NAS nas = SampleDevice();
    nas.m_initHDD = 1;
    nas.SetTask("InitHDD");
    InitSystemPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, nas));
    ByteString expected = Header(0x07);
    expected({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x01})
        .Text("VOL_FSTYPE:\tVOL_RAIDTYPE:\tVOL_DISK:\tERROR:InitHDD");
    expected.SetLengthField();
    EXPECT_EQ(expected.bytes, Wire(packet));
}

// A value holding a TAB or NUL (or a ';' inside a list item) would change the items the device
// reads: the request is refused and has no bytes to send.
TEST(RequestPackets, UnsafeValuesAreRefused)
{
    const wxString tab = "a\tb";
    const wxString nul = wxString("a") + wxUniChar(0) + "b";
    // The Auth user name and the task value are both checked, and the task is refused by both
    // InitSystem and ConfigNetwork because each writes it as the ERROR item.
    for (const wxString& bad : {tab, nul}) {
        AuthPacket auth;
        EXPECT_EQ(ENCODE_BAD_VALUE, auth.Encode(ADAPTER_MAC, SampleDevice(), bad, "pw", 0, 0));
        EXPECT_EQ(0, auth.GetLength());

        NAS nas = SampleDevice();
        nas.SetTask(bad);
        InitSystemPacket init;
        EXPECT_EQ(ENCODE_BAD_VALUE, init.Encode(ADAPTER_MAC, nas));
        ConfigNetworkPacket network;
        EXPECT_EQ(ENCODE_BAD_VALUE, network.Encode(ADAPTER_MAC, nas));
    }
    NAS nas = SampleDevice();
    // A ';' is refused only inside a list item, because ';' is what separates AddedUsers entries.
    nas.AddUser("alice;admin");
    WIZ_ConfigPacket wiz;
    EXPECT_EQ(ENCODE_BAD_VALUE, wiz.Encode(ADAPTER_MAC, nas));
    EXPECT_EQ(0, wiz.GetLength());
}

TEST(RequestPackets, OversizedRequestIsRefused)
{
    NAS nas = SampleDevice();
    // Block A ends at 56; "\tTZCITY:" and "\tTZDATA:" are 8 bytes each, "\tCURDATE:" and "\tCURTIME:" 9.
    const size_t room = HPTPacket::MAX_SIZE - 56 - 34;
    nas.SetTZCity(wxString('x', room));
    WIZ_ConfigPacket fits;
    ASSERT_EQ(ENCODE_OK, fits.Encode(ADAPTER_MAC, nas));
    EXPECT_EQ(HPTPacket::MAX_SIZE, fits.GetLength());

    // One byte more than fits gives ENCODE_TOO_LONG and an empty packet rather than a truncated
    // one.
    nas.SetTZCity(wxString('x', room + 1));
    WIZ_ConfigPacket tooLong;
    EXPECT_EQ(ENCODE_TOO_LONG, tooLong.Encode(ADAPTER_MAC, nas));
    EXPECT_EQ(0, tooLong.GetLength());
}
