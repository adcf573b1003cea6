// Reply decoders against golden bytes written by hand from the packet layouts, and the receive-side limits.
#include "ByteString.h"

#include "AuthRespPacket.h"
#include "ConfigNetworkRespPacket.h"
#include "ConfigurationRespPacket.h"
#include "DiscoverRespPacket.h"
#include "InitSystemRespPacket.h"
#include "ProgressPacket.h"
#include "WIZ_ConfigRespPacket.h"

#include <gtest/gtest.h>

namespace {
// Builds the twelve-byte header every reply starts with. PeekPcode rejects a packet whose byte 1
// is not 0x42. The version and packet code sit at bytes 2 and 3, and the six bytes after them are
// the MAC that GetMAC returns.
ByteString Header(int version, int code)
{
    ByteString b;
    b({0x00, 0x42, version, code, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00, 0x00});
    return b;
}

// Discover reply block: MAC, status 5, DHCP 1, "nas-one", 192.168.1.2/24, gw .1, DNS-auto 1,
// DNS 8.8.8.8 and 8.8.4.4 (45 bytes, text at 57).
ByteString DiscoverReply(const std::string& text)
{
    // The block adds up as 8 bytes of MAC, status and DHCP, then a 16-byte host name field of 7
    // letters and 9 zeros, then 21 address bytes. That puts the text at 12 + 8 + 16 + 21 = 57.
    ByteString b = Header(0x01, 0x02);
    b({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x05, 0x01}).Text("nas-one").Zeros(9);
    b({192, 168, 1, 2, 255, 255, 255, 0, 192, 168, 1, 1, 0x01, 8, 8, 8, 8, 8, 8, 4, 4});
    b.Text(text);
    return b.SetLengthField();
}

// Reply block of the Configuration, ConfigNetwork and WIZ_Config replies (44 bytes, text at 56).
ByteString ReplyBlock(int code, const std::string& text)
{
    // Same layout as the discover block but without the DNS-auto byte. Its 20 address bytes put
    // the text at 12 + 8 + 16 + 20 = 56, so these replies take DNS-auto from a DDNS item.
    ByteString b = Header(0x02, code);
    b({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x02, 0x00}).Text("nas-two").Zeros(9);
    b({10, 0, 0, 7, 255, 0, 0, 0, 10, 0, 0, 1, 1, 1, 1, 1, 9, 9, 9, 9});
    b.Text(text);
    return b.SetLengthField();
}
} // namespace

TEST(ReplyPackets, DiscoverReplyFillsEveryField)
{
    ByteString reply = DiscoverReply(
        "DEV_ID:2.1.0\tMOD_ID:HDX-4401\tURL:http://192.168.1.2:8080\tERROR:none\t"
        "IP_2:33663168\tMAC_2:1193046@7903932\tDHCP_2:1\tMask_2:16777215\tGateway_2:16885952\t"
        "DeviceNum:2\tWebGUIPort:8080\tDualPortMode:3\tPPPoE_Enable:1\tPPPoE_IP:16820416\t"
        "PPPoE_MASK:4294967295\tPPPoE_DNS:0\tPPPoE_UserID:dsl-user\tPPPoE_PassWd:dsl-pw\t"
        "HDD_Exist:1\tNAS_ID:0@0\thdAmount:2\ttotalVolSize:931\ttotalUsedSize:12\t"
        "ftpPort:2121\tdisk1Size:465\tdisk2Size:466\trevision:r7\tisWireless:Y\t"
        "PACKET_VER:2\tTZ:8\tIVOLUME:1");
    DiscoverRespPacket packet;
    NAS nas;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));

    EXPECT_EQ(1, packet.GetVersion());
    EXPECT_EQ(0x02, packet.GetPcode());
    // The header MAC and the block MAC differ here, so these checks show which one each getter
    // reads.
    EXPECT_EQ((MACBytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}), packet.GetMAC());
    EXPECT_EQ(reply.size(), packet.GetLength());

    EXPECT_EQ("00:1a:2b:3c:4d:5e", nas.GetMAC1Text());
    EXPECT_EQ(NAS_UNINITIALIZED, nas.m_status);
    EXPECT_EQ(1, nas.m_dhcp);
    EXPECT_EQ("nas-one", nas.GetHostname());
    EXPECT_EQ("192.168.1.2", nas.GetIP1());
    EXPECT_EQ("255.255.255.0", nas.GetMask1());
    EXPECT_EQ("192.168.1.1", nas.GetGateway1());
    EXPECT_EQ(1, nas.m_dnsAuto);
    EXPECT_EQ("8.8.8.8", nas.GetDNS1());
    EXPECT_EQ("8.8.4.4", nas.GetDNS2());

    EXPECT_EQ("2.1.0", nas.GetFirmwareVersion());
    EXPECT_EQ("HDX-4401", nas.GetModelID());
    EXPECT_EQ("http://192.168.1.2:8080", nas.GetURL());
    EXPECT_EQ("none", nas.GetTask());
    EXPECT_EQ("192.168.1.2", nas.GetIP2());
    EXPECT_EQ("12:34:56:78:9a:bc", nas.GetMAC2Text());
    EXPECT_EQ(1, nas.m_dhcp2);
    EXPECT_EQ("255.255.255.0", nas.GetMask2());
    EXPECT_EQ("192.168.1.1", nas.GetGateway2());
    EXPECT_EQ(2, nas.m_deviceNum);
    EXPECT_EQ("8080", nas.GetWebPort());
    EXPECT_EQ(3, nas.m_dualPortMode);
    EXPECT_EQ(1, nas.m_pppoeEnable);
    EXPECT_EQ("192.168.0.1", nas.GetPPPoEIP());
    EXPECT_EQ("255.255.255.255", nas.m_pppoeMask);
    EXPECT_EQ("0.0.0.0", nas.GetPPPoEDNS());
    EXPECT_EQ("dsl-user", nas.GetPPPoEUser());
    EXPECT_EQ("dsl-pw", nas.GetPPPoEPassword());
    EXPECT_EQ(1, nas.m_hddExist);
    EXPECT_EQ("00:00:00:00:00:00", nas.GetNASIDText());
    EXPECT_EQ(2, nas.m_hdAmount);
    EXPECT_EQ("931", nas.GetTotalVolSize());
    EXPECT_EQ("12", nas.GetTotalUsedSize());
    EXPECT_EQ(2121, nas.m_ftpPort);
    EXPECT_EQ("465", nas.GetDisk1Size());
    EXPECT_EQ("466", nas.GetDisk2Size());
    EXPECT_EQ("r7", nas.GetRevision());
    EXPECT_EQ(1, nas.m_isWireless);
}

TEST(ReplyPackets, DiscoverReplyWithEmptyTextKeepsDefaults)
{
    ByteString reply = DiscoverReply("");
    DiscoverRespPacket packet;
    NAS nas;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ(NAS_UNINITIALIZED, nas.m_status);
    // These are the values a fresh NAS record starts with, kept when no item sets them.
    EXPECT_EQ("80", nas.GetWebPort());
    EXPECT_EQ(21, nas.m_ftpPort);
    EXPECT_EQ(1, nas.m_deviceNum);
    EXPECT_EQ("", nas.GetModelID());
}

TEST(ReplyPackets, DiscoverReplyEdgeValues)
{
    // isWireless takes exactly Y, and keys match case-sensitively, so mod_id is ignored. A
    // repeated key lets the later value win. 65557 minus 65536 is 21, which fits the low-16-bit
    // Port action and also equals the default.
    struct Case
    {
        std::string text;
        std::function<void(const NAS&)> check;
    } cases[] = {
        {"isWireless:1", [](const NAS& n) { EXPECT_EQ(0, n.m_isWireless); }},
        {"isWireless:y", [](const NAS& n) { EXPECT_EQ(0, n.m_isWireless); }},
        {"ftpPort:65557", [](const NAS& n) { EXPECT_EQ(21, n.m_ftpPort); }},
        {"IP_2:0", [](const NAS& n) { EXPECT_EQ("0.0.0.0", n.GetIP2()); }},
        {"Mask_2:4294967295", [](const NAS& n) { EXPECT_EQ("255.255.255.255", n.GetMask2()); }},
        {"URL:http://10.0.0.1:8080/a:b",
         [](const NAS& n) { EXPECT_EQ("http://10.0.0.1:8080/a:b", n.GetURL()); }},
        {"mod_id:X", [](const NAS& n) { EXPECT_EQ("", n.GetModelID()); }},
        {"MOD_ID:A\tMOD_ID:B", [](const NAS& n) { EXPECT_EQ("B", n.GetModelID()); }},
        // The DNS-auto flag comes from the block (1 here); this reply kind has no such items.
        {"DDNS:0\tInitHDD:1",
         [](const NAS& n) {
             EXPECT_EQ(1, n.m_dnsAuto);
             EXPECT_EQ(0, n.m_initHDD);
         }},
    };
    for (const auto& c : cases) {
        ByteString reply = DiscoverReply(c.text);
        DiscoverRespPacket packet;
        NAS nas;
        ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
        SCOPED_TRACE(c.text);
        c.check(nas);
    }
}

TEST(ReplyPackets, HostNameFieldWithoutZeroByteGivesSixteenCharacters)
{
    ByteString reply = Header(0x01, 0x02);
    // Sixteen letters fill the host name field with no terminating zero, and 21 zeros complete the
    // block so the empty text starts at 57. The decoder must stop at the end of the field rather
    // than run on into the address bytes.
    reply({0, 0, 0, 0, 0, 1, 1, 0}).Text("ABCDEFGHIJKLMNOP").Zeros(21);
    reply.SetLengthField();
    DiscoverRespPacket packet;
    NAS nas;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ("ABCDEFGHIJKLMNOP", nas.GetHostname());
}

// Device texts are 8-bit: UTF-8 where the bytes are UTF-8, Latin-1 for the rest, never empty.
TEST(ReplyPackets, NonAsciiTextsSurvive)
{
    ByteString reply = Header(0x01, 0x02);
    // The host name is five bytes, the last two being the UTF-8 encoding of e-acute. Eleven zeros
    // pad it to the 16-byte field, and 21 zeros follow as the address bytes.
    reply({0, 0, 0, 0, 0, 1, 1, 0})({'c', 'a', 'f', 0xc3, 0xa9}).Zeros(11).Zeros(21);
    reply.Text("PPPoE_UserID:").bytes.push_back(0xe9); // a Latin-1 e-acute, not UTF-8
    reply.SetLengthField();
    DiscoverRespPacket packet;
    NAS nas;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ(wxString::FromUTF8("caf\xc3\xa9"), nas.GetHostname());
    EXPECT_EQ(wxString(wxUniChar(0xe9)), nas.GetPPPoEUser());
}

TEST(ReplyPackets, ConfigurationReply)
{
    // Since ReplyBlock has no DNS-auto byte, DDNS:1 is the only source of that flag here. The
    // NAS_ID halves decode as in SplitMAC.
    ByteString reply =
        ReplyBlock(0x04, "DDNS:1\tDEV_ID:3.0\tNAS_ID:1193046@7903932\tPPPoE_Enable:0");
    ConfigurationRespPacket packet;
    NAS nas;
    nas.m_isWireless = 1;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ(NAS_CONFIG_FAILED, nas.m_status);
    EXPECT_EQ("nas-two", nas.GetHostname());
    EXPECT_EQ("10.0.0.7", nas.GetIP1());
    EXPECT_EQ("255.0.0.0", nas.GetMask1());
    EXPECT_EQ("10.0.0.1", nas.GetGateway1());
    EXPECT_EQ("1.1.1.1", nas.GetDNS1());
    EXPECT_EQ("9.9.9.9", nas.GetDNS2());
    EXPECT_EQ(1, nas.m_dnsAuto);
    EXPECT_EQ("3.0", nas.GetFirmwareVersion());
    EXPECT_EQ("12:34:56:78:9a:bc", nas.GetNASIDText());
    EXPECT_EQ(1, nas.m_isWireless); // not in the reply: left as it was
}

TEST(ReplyPackets, ConfigNetworkReplyEchoesTheTask)
{
    ByteString reply = ReplyBlock(0x06, "ERROR:WizardNetworkSetting\tInitHDD:1\tDDNS\tddns:1");
    ConfigNetworkRespPacket packet;
    NAS nas;
    // Set to 1 first, so the 0 expected below shows that the bare DDNS item did write the field.
    nas.m_dnsAuto = 1;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ("WizardNetworkSetting", nas.GetTask());
    // InitHDD is read from this reply, while a discover reply ignores the same item.
    EXPECT_EQ(1, nas.m_initHDD);
    EXPECT_EQ(0, nas.m_dnsAuto); // "DDNS" alone reads as 0; "ddns" is not a key
}

TEST(ReplyPackets, AuthReply)
{
    // Auth replies carry no block, so the text follows the 12-byte header directly.
    ByteString reply = Header(0x02, 0x42);
    reply.Text("ERRCODE:2\tERRSTR:bad password\tSHARELIST:Public,rw;Music,r;\tISADMIN:Yes");
    reply.SetLengthField();
    AuthRespPacket packet;
    NAS nas;
    // Five shares go in and two come out, so a non-empty SHARELIST replaces the list rather than
    // extending it.
    for (const char* s : {"a", "b", "c", "d", "e"})
        nas.AddShare(s);
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ(AUTH_BAD_PASSWORD, nas.m_result);
    EXPECT_EQ("bad password", nas.GetTask());
    ASSERT_EQ(2u, nas.GetShares().size());
    EXPECT_EQ("Public,rw", nas.GetShares()[0]);
    EXPECT_EQ("Music,r", nas.GetShares()[1]);
    EXPECT_EQ(1, nas.m_isAdmin);
}

TEST(ReplyPackets, AuthReplyEmptyShareListKeepsShares)
{
    // An empty SHARELIST and one without a ';' both parse to no elements, which leaves the old
    // share in place. ISADMIN needs exactly Yes, so yes and YES clear the preset 1.
    for (const char* text : {"SHARELIST:\tISADMIN:yes", "SHARELIST:Public,rw\tISADMIN:YES"}) {
        ByteString reply = Header(0x02, 0x42);
        reply.Text(text).SetLengthField();
        AuthRespPacket packet;
        NAS nas;
        nas.AddShare("old");
        nas.m_isAdmin = 1;
        ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
        ASSERT_EQ(1u, nas.GetShares().size()) << text;
        EXPECT_EQ("old", nas.GetShares()[0]);
        EXPECT_EQ(0, nas.m_isAdmin) << text;
    }
}

TEST(ReplyPackets, WizConfigReplyAppendsLists)
{
    ByteString reply =
        ReplyBlock(0x4A, "AddedUsers:alice;bob;\tShareList:Public,rw;\t"
                         "DEVNODE:md0\tRAIDTYPE:raid1\tMAC_2:6699@3951966\tERR_CODE:1\t"
                         "isWireless:Y");
    WIZ_ConfigRespPacket packet;
    NAS nas;
    nas.AddShare("Music,r");
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    // The second decode is deliberate: AddedUsers and ShareList append. One Music,r plus two
    // Public,rw give 3 shares, and two alice, bob pairs give 4 users.
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ(WIZ_RESULT_VOLUME_CREATE_FAILED, nas.m_result);
    EXPECT_EQ("md0", nas.GetVolDevNode());
    EXPECT_EQ("raid1", nas.GetVolRAIDType());
    EXPECT_EQ("00:1a:2b:3c:4d:5e", nas.GetMAC2Text());
    wxArrayString shares = nas.GetShares();
    ASSERT_EQ(3u, shares.size());
    EXPECT_EQ("Public,rw", shares[1]);
    EXPECT_EQ("Public,rw", shares[2]);
    EXPECT_EQ(4u, nas.GetUsers().size());
    EXPECT_EQ(0, nas.m_isWireless); // not an item of this reply
}

TEST(ReplyPackets, Progress)
{
    ByteString reply = Header(0x02, 0x09);
    // After the MAC come the status byte and then 55 and 6, which come back as percent and stage.
    // The text starts at byte 21.
    reply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x07, 55, 6}).Text("MOD_ID:HDX-500\tERROR:x");
    reply.SetLengthField();
    ProgressPacket packet;
    // Progress also writes the status and text items into this record, not only the two out
    // values.
    NAS scratch;
    unsigned char percent = 0, stage = 0;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), scratch, percent, stage));
    EXPECT_EQ(55, percent);
    EXPECT_EQ(6, stage);
    EXPECT_EQ(NAS_INITIALIZING, scratch.m_status);
    EXPECT_EQ("HDX-500", scratch.GetModelID());
    EXPECT_EQ("x", scratch.GetTask());
}

TEST(ReplyPackets, InitSystemReply)
{
    ByteString reply = Header(0x02, 0x08);
    // The text has no InitHDD item, so m_initHDD is fed by the byte after the status byte.
    reply({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x08, 0x01}).Text("ERROR:InstallFirmware");
    reply.SetLengthField();
    InitSystemRespPacket packet;
    NAS nas;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ(NAS_INVALID_FIRMWARE, nas.m_status);
    EXPECT_EQ(1, nas.m_initHDD);
    EXPECT_EQ("InstallFirmware", nas.GetTask());
}

// The bytes decoded are the smallest of the header length, the bytes received and 4312;
// a reply that does not reach its text offset is dropped and the record left alone.
TEST(ReplyPackets, DecodeStaysInsideTheBytesReceived)
{
    ByteString full = DiscoverReply("MOD_ID:HDX-500\tDEV_ID:9");
    // MOD_ID:HDX-500 spans bytes 57 to 70. A limit of 70 bytes keeps HDX-50 and a limit of 69
    // keeps HDX-5. Rejected cases must leave the record's initial NAS_ONLINE status.
    struct Case
    {
        const char* what;
        size_t received;
        size_t lengthField;
        bool decoded;
        const char* model;
    } cases[] = {
        {"whole packet", full.size(), full.size(), true, "HDX-500"},
        {"length field shorter: text cut", full.size(), 57 + 13, true, "HDX-50"},
        {"length field says more than received", 57 + 12, full.size(), true, "HDX-5"},
        {"length field below the text offset", full.size(), 56, false, ""},
        {"fewer bytes than the text offset", 56, full.size(), false, ""},
        {"fewer bytes than a header", 11, full.size(), false, ""},
        {"length field below 12", full.size(), 5, false, ""},
    };
    for (const Case& c : cases) {
        ByteString bytes = full;
        // Only the length field changes and the buffer keeps the full text, so a value that comes
        // out cut proves the field is honoured.
        bytes.SetLengthField(c.lengthField);
        // Copy exactly the bytes "received", so a read past them is a sanitizer error.
        std::vector<unsigned char> received(bytes.bytes.begin(), bytes.bytes.begin() + c.received);
        DiscoverRespPacket packet;
        NAS nas;
        EXPECT_EQ(c.decoded, packet.Decode(received.data(), received.size(), nas)) << c.what;
        EXPECT_EQ(c.model, nas.GetModelID()) << c.what;
        if (!c.decoded) {
            EXPECT_EQ(NAS_ONLINE, nas.m_status) << c.what;
        }
    }

    // More than a packet can hold, received and claimed: only the first 4312 bytes count.
    const size_t itemStart = HPTPacket::MAX_SIZE - 4 - 7; // "MOD_ID:" then 4 bytes reach 4312
    // 4312 - 4 - 7 = 4301. X:, 4241 p's and a tab run from 57 to 4300, so MOD_ID: takes bytes 4301
    // to 4307. Only ABCD lies below 4312, and the rest of the 5000 bytes is cut off.
    ByteString big =
        DiscoverReply("X:" + std::string(itemStart - 57 - 3, 'p') + "\tMOD_ID:ABCDEFGH");
    // Pads to 5000 bytes and sets the length field to match, so both the received count and the
    // field exceed the cap.
    big.Zeros(5000 - big.size()).SetLengthField();
    std::vector<unsigned char> received(big.bytes);
    DiscoverRespPacket packet;
    NAS nas;
    ASSERT_TRUE(packet.Decode(received.data(), received.size(), nas));
    EXPECT_EQ("ABCD", nas.GetModelID());
}

// A long share list must not push later items out of reach: the whole text area is parsed.
TEST(ReplyPackets, LongTextIsParsedToTheEnd)
{
    // 200 entries such as Share0,rw; make this item 2300 bytes long. ERR_CODE follows it and must
    // still be read.
    std::string shares = "ShareList:";
    for (int i = 0; i < 200; ++i)
        shares += "Share" + std::to_string(i) + ",rw;";
    ByteString reply = ReplyBlock(0x4A, shares + "\tERR_CODE:3");
    ASSERT_GT(reply.size(), 56u + 1011u);
    ASSERT_LE(reply.size(), HPTPacket::MAX_SIZE);
    WIZ_ConfigRespPacket packet;
    NAS nas;
    // Preset so that the expected VOLUME_DELETE_FAILED shows ERR_CODE:3 at the far end was
    // reached.
    nas.m_result = WIZ_RESULT_PENDING;
    ASSERT_TRUE(packet.Decode(reply.data(), reply.size(), nas));
    EXPECT_EQ(200u, nas.GetShares().size());
    EXPECT_EQ(WIZ_RESULT_VOLUME_DELETE_FAILED, nas.m_result);
}

TEST(ReplyPackets, PeekPcode)
{
    // PeekPcode returns byte 3 of a well-formed header. It returns -1 when byte 1 is not 0x42,
    // when the length field is below 12, when fewer than 12 bytes are given, or for a null buffer.
    ByteString good = DiscoverReply("");
    EXPECT_EQ(0x02, HPTPacket::PeekPcode(good.data(), good.size()));
    ByteString badMagic = good;
    badMagic.bytes[1] = 0x43;
    EXPECT_EQ(-1, HPTPacket::PeekPcode(badMagic.data(), badMagic.size()));
    ByteString shortLength = good;
    shortLength.SetLengthField(11);
    EXPECT_EQ(-1, HPTPacket::PeekPcode(shortLength.data(), shortLength.size()));
    EXPECT_EQ(-1, HPTPacket::PeekPcode(good.data(), 11));
    EXPECT_EQ(-1, HPTPacket::PeekPcode(nullptr, 0));
}
