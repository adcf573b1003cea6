// Round trips: what one side of the codec writes, the other side reads back, for every packet kind.
#include "ByteString.h"

#include "AuthPacket.h"
#include "AuthRespPacket.h"
#include "ConfigNetworkPacket.h"
#include "ConfigNetworkRespPacket.h"
#include "ConfigurationRespPacket.h"
#include "DiscoverPacket.h"
#include "DiscoverRespPacket.h"
#include "GetConfigPacket.h"
#include "InetAddress.h"
#include "InitSystemPacket.h"
#include "InitSystemRespPacket.h"
#include "NetworkBlocks.h"
#include "ProgressPacket.h"
#include "ReplyItems.h"
#include "TextItemWriter.h"
#include "WIZ_ConfigPacket.h"
#include "WIZ_ConfigRespPacket.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// Reply() writes this MAC into each reply header, and the discover test checks that GetMAC() reads
// it back from there.
const MACBytes ADAPTER_MAC = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

// Every field gets a value unlike its default so that a dropped or swapped field shows up.
// Examples are a non-ASCII hostname and PPPoE user, a PPPoE password with colons, MAC bytes 0x00,
// 0x7f, 0x80 and 0xff, and an empty added user.
NAS Source()
{
    NAS nas;
    nas.m_mac1 = {0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5};
    nas.m_mac2 = {0x01, 0x02, 0x03, 0xfd, 0xfe, 0xff};
    nas.m_nasID = {0xff, 0x00, 0x80, 0x7f, 0x01, 0x10};
    nas.m_status = NAS_NO_HARD_DISK;
    nas.m_dhcp = 1;
    nas.m_dhcp2 = 1;
    nas.m_dnsAuto = 1;
    nas.m_hostname = wxString::FromUTF8("b\xc3\xa4r-nas");
    nas.m_ip1 = "172.16.5.9";
    nas.m_mask1 = "255.255.240.0";
    nas.m_gateway1 = "172.16.0.1";
    nas.m_dns1 = "172.16.0.2";
    nas.m_dns2 = "172.16.0.3";
    nas.m_ip2 = "10.1.2.3";
    nas.m_mask2 = "255.255.0.0";
    nas.m_gateway2 = "10.1.0.1";
    nas.m_deviceNum = 2;
    nas.m_dualPortMode = 4;
    nas.m_firmwareVersion = "5.6.7";
    nas.m_modelID = "HDX-500";
    nas.m_url = "http://172.16.5.9:8080";
    nas.m_task = "InstallFirmware";
    nas.m_webPort = "8080";
    nas.m_pppoeEnable = 1;
    nas.m_pppoeIP = "100.64.0.5";
    nas.m_pppoeMask = "255.255.255.255";
    nas.m_pppoeDNS = "100.64.0.1";
    nas.m_pppoeUser = wxString::FromUTF8("us\xc3\xa9r");
    nas.m_pppoePassword = "pw:with:colons";
    nas.m_hddExist = 1;
    nas.m_initHDD = 1;
    nas.m_hdAmount = 2;
    nas.m_totalVolSize = "1862";
    nas.m_totalUsedSize = "3";
    nas.m_disk1Size = "931";
    nas.m_disk2Size = "931";
    nas.m_ftpPort = 2121;
    nas.m_isWireless = 1;
    nas.m_volDevNode = "md1";
    nas.m_volDisk = "sda,sdb";
    nas.m_volInterface = "sata";
    nas.m_volFSType = "ext4";
    nas.m_volRAIDType = "raid0";
    nas.m_tzCity = "Taipei";
    nas.m_tzData = "Asia/Taipei";
    nas.m_curDate = "2026/12/12";
    nas.m_curTime = "13:50:00";
    nas.AddUser("alice,pw1,user");
    nas.AddUser("");
    nas.AddShare("Public,rw");
    nas.AddShare("Music,r");
    nas.m_newAdminPassword = "new-admin";
    nas.m_result = WIZ_RESULT_USER_ADD_FAILED;
    nas.m_isAdmin = 1;
    nas.SetRevision("r3");
    return nas;
}

// The device's side, built with the same cursor and item writer the requests use.
void WriteReplyBlock(ByteWriter& w, const NAS& n, bool discoverForm)
{
    w.WriteMAC(n.m_mac1);
    w.WriteU8(n.m_status);
    w.WriteU8(n.m_dhcp);
    WriteHostnameField(w, n.m_hostname);
    w.WriteAddress(n.GetIP1Addr());
    w.WriteAddress(n.GetMask1Addr());
    w.WriteAddress(n.GetGateway1Addr());
    if (discoverForm)
        w.WriteU8(n.m_dnsAuto);
    w.WriteAddress(n.GetDNS1Addr());
    w.WriteAddress(n.GetDNS2Addr());
}

// Every item any reply decoder might read is written, and each decoder picks its own keys, so the
// tests compare only the fields each kind should carry. ShareList/SHARELIST and ERR_CODE/ERRCODE
// are written twice with the same value so that either spelling is found.
void WriteItems(TextItemWriter& t, const NAS& n)
{
    t.AddText("DEV_ID", n.m_firmwareVersion);
    t.AddText("MOD_ID", n.m_modelID);
    t.AddText("URL", n.m_url);
    t.AddText("ERROR", n.m_task);
    t.AddDecimalAddress("IP_2", n.m_ip2);
    t.AddSplitMAC("MAC_2", n.m_mac2);
    t.AddFlag("DHCP_2", n.m_dhcp2);
    t.AddDecimalAddress("Mask_2", n.m_mask2);
    t.AddDecimalAddress("Gateway_2", n.m_gateway2);
    t.AddNumber("DeviceNum", n.m_deviceNum);
    t.AddText("WebGUIPort", n.m_webPort);
    t.AddNumber("DualPortMode", n.m_dualPortMode);
    t.AddFlag("DDNS", n.m_dnsAuto);
    t.AddFlag("PPPoE_Enable", n.m_pppoeEnable);
    t.AddDecimalAddress("PPPoE_IP", n.m_pppoeIP);
    t.AddDecimalAddress("PPPoE_MASK", n.m_pppoeMask);
    t.AddDecimalAddress("PPPoE_DNS", n.m_pppoeDNS);
    t.AddText("PPPoE_UserID", n.m_pppoeUser);
    t.AddText("PPPoE_PassWd", n.m_pppoePassword);
    t.AddFlag("HDD_Exist", n.m_hddExist);
    t.AddSplitMAC("NAS_ID", n.m_nasID);
    t.AddNumber("hdAmount", n.m_hdAmount);
    t.AddText("totalVolSize", n.m_totalVolSize);
    t.AddText("totalUsedSize", n.m_totalUsedSize);
    t.AddNumber("ftpPort", n.m_ftpPort);
    t.AddText("disk1Size", n.m_disk1Size);
    t.AddText("disk2Size", n.m_disk2Size);
    t.AddText("revision", n.m_revision);
    // The wireless and admin flags go out as Y/N and Yes/No text rather than digits.
    t.AddText("isWireless", n.m_isWireless ? "Y" : "N");
    t.AddFlag("InitHDD", n.m_initHDD);
    t.AddText("DEVNODE", n.m_volDevNode);
    t.AddText("DISK", n.m_volDisk);
    t.AddText("INTERFACE", n.m_volInterface);
    t.AddText("FSTYPE", n.m_volFSType);
    t.AddText("RAIDTYPE", n.m_volRAIDType);
    t.AddList("AddedUsers", n.m_addedUsers);
    t.AddList("ShareList", n.m_shares);
    t.AddList("SHARELIST", n.m_shares);
    t.AddNumber("ERR_CODE", n.m_result);
    t.AddNumber("ERRCODE", n.m_result);
    t.AddText("ERRSTR", n.m_task);
    t.AddText("ISADMIN", n.m_isAdmin ? "Yes" : "No");
}

// Builds a device reply of one of five forms. Block 0 is items right after the header, 1 is the
// discover block, 2 is the block without the DNS-auto byte, 3 is MAC, status and init-HDD, and 4
// is MAC, status, percent and stage.
std::vector<unsigned char> Reply(int code, const NAS& n, int block)
{
    // The buffer starts at MAX_SIZE so the writer can report overflow through Ok() instead of
    // writing past the end.
    std::vector<unsigned char> bytes(HPTPacket::MAX_SIZE);
    ByteWriter w(bytes.data(), bytes.size());
    w.Skip(HPTPacket::HEADER_SIZE);
    if (block == 1)
        WriteReplyBlock(w, n, true);
    else if (block == 2)
        WriteReplyBlock(w, n, false);
    else if (block == 3) {
        w.WriteMAC(n.m_mac1);
        w.WriteU8(n.m_status);
        w.WriteU8(n.m_initHDD);
    } else if (block == 4) {
        w.WriteMAC(n.m_mac1);
        w.WriteU8(n.m_status);
        w.WriteU8(42); // percent
        w.WriteU8(5);  // stage
    }
    TextItemWriter t;
    WriteItems(t, n);
    w.WriteBytes(t.Text().data(), t.Text().size());
    // If the items overflowed, the reply below would be cut short and the decode checks could fail
    // for the wrong reason.
    EXPECT_TRUE(w.Ok() && t.Ok());
    // Trimming to the writer position first lets bytes.size() become the total-length field
    // written next.
    bytes.resize(w.Position());
    // The header is written last because its length field is only known once the body is complete.
    ByteWriter header(bytes.data(), HPTPacket::HEADER_SIZE);
    header.WriteU16BE(HPTPacket::MAGIC);
    header.WriteU8(2);
    header.WriteU8(static_cast<uint8_t>(code));
    header.WriteMAC(ADAPTER_MAC);
    header.WriteU16BE(static_cast<uint16_t>(bytes.size()));
    return bytes;
}

// Every call passes true, and for block-2 replies m_dnsAuto can only have come from the DDNS item.
void ExpectNetworkBlock(const NAS& a, const NAS& b, bool dnsAuto)
{
    EXPECT_EQ(a.m_mac1, b.m_mac1);
    EXPECT_EQ(a.m_dhcp, b.m_dhcp);
    EXPECT_EQ(a.m_hostname, b.m_hostname);
    EXPECT_EQ(a.m_ip1, b.m_ip1);
    EXPECT_EQ(a.m_mask1, b.m_mask1);
    EXPECT_EQ(a.m_gateway1, b.m_gateway1);
    EXPECT_EQ(a.m_dns1, b.m_dns1);
    EXPECT_EQ(a.m_dns2, b.m_dns2);
    if (dnsAuto) {
        EXPECT_EQ(a.m_dnsAuto, b.m_dnsAuto);
    }
}

// These are the DEV_ID, MOD_ID, URL and ERROR items that every reply kind written by WriteItems
// carries.
void ExpectCommonItems(const NAS& a, const NAS& b)
{
    EXPECT_EQ(a.m_firmwareVersion, b.m_firmwareVersion);
    EXPECT_EQ(a.m_modelID, b.m_modelID);
    EXPECT_EQ(a.m_url, b.m_url);
    EXPECT_EQ(a.m_task, b.m_task);
}

void ExpectSecondPortAndPPPoE(const NAS& a, const NAS& b)
{
    EXPECT_EQ(a.m_ip2, b.m_ip2);
    EXPECT_EQ(a.m_mac2, b.m_mac2);
    EXPECT_EQ(a.m_dhcp2, b.m_dhcp2);
    EXPECT_EQ(a.m_mask2, b.m_mask2);
    EXPECT_EQ(a.m_gateway2, b.m_gateway2);
    EXPECT_EQ(a.m_deviceNum, b.m_deviceNum);
    EXPECT_EQ(a.m_webPort, b.m_webPort);
    EXPECT_EQ(a.m_dualPortMode, b.m_dualPortMode);
    EXPECT_EQ(a.m_pppoeEnable, b.m_pppoeEnable);
    EXPECT_EQ(a.m_pppoeIP, b.m_pppoeIP);
    EXPECT_EQ(a.m_pppoeMask, b.m_pppoeMask);
    EXPECT_EQ(a.m_pppoeDNS, b.m_pppoeDNS);
    EXPECT_EQ(a.m_pppoeUser, b.m_pppoeUser);
    EXPECT_EQ(a.m_pppoePassword, b.m_pppoePassword);
    EXPECT_EQ(a.m_nasID, b.m_nasID);
}

// Reads a request's block A back into a record, and its items into a key-to-value map.
NAS ReadBlockA(const HPTPacket& packet)
{
    NAS n;
    ByteReader r(packet.GetBuffer(), packet.GetLength());
    r.Skip(HPTPacket::HEADER_SIZE);
    r.ReadMAC(n.m_mac1);
    r.ReadU8(n.m_dhcp);
    std::string name;
    r.ReadFixedText(HOSTNAME_FIELD_SIZE, name);
    n.m_hostname = wxString::FromUTF8(name.c_str());
    uint32_t a;
    r.ReadAddress(a);
    n.m_ip1 = InetNtoa(a);
    r.ReadAddress(a);
    n.m_mask1 = InetNtoa(a);
    r.ReadAddress(a);
    n.m_gateway1 = InetNtoa(a);
    r.ReadU8(n.m_dnsAuto);
    r.ReadAddress(a);
    n.m_dns1 = InetNtoa(a);
    r.ReadAddress(a);
    n.m_dns2 = InetNtoa(a);
    EXPECT_TRUE(r.Ok());
    return n;
}

// If a key appears more than once, the later value replaces the earlier one in the map.
std::map<std::string, std::string> ItemsOf(const HPTPacket& packet, size_t offset)
{
    std::map<std::string, std::string> items;
    ForEachItem(packet.GetBuffer() + offset, packet.GetLength() - offset,
                [&](const std::string& k, const std::string& v) { items[k] = v; });
    return items;
}
} // namespace

// The discover form is the only one that carries disk sizes, FTP port and revision. GetMAC() comes
// from the header, so it must equal the adapter MAC and not the device's m_mac1.
TEST(RoundTrip, DiscoverReply)
{
    const NAS source = Source();
    std::vector<unsigned char> bytes = Reply(PCODE_DISCOVER_RESP, source, 1);
    DiscoverRespPacket packet;
    NAS nas;
    ASSERT_TRUE(packet.Decode(bytes.data(), bytes.size(), nas));
    EXPECT_EQ(source.m_status, nas.m_status);
    ExpectNetworkBlock(source, nas, true);
    ExpectCommonItems(source, nas);
    ExpectSecondPortAndPPPoE(source, nas);
    EXPECT_EQ(source.m_hddExist, nas.m_hddExist);
    EXPECT_EQ(source.m_hdAmount, nas.m_hdAmount);
    EXPECT_EQ(source.m_totalVolSize, nas.m_totalVolSize);
    EXPECT_EQ(source.m_totalUsedSize, nas.m_totalUsedSize);
    EXPECT_EQ(source.m_disk1Size, nas.m_disk1Size);
    EXPECT_EQ(source.m_disk2Size, nas.m_disk2Size);
    EXPECT_EQ(source.m_ftpPort, nas.m_ftpPort);
    EXPECT_EQ(source.GetRevision(), nas.GetRevision());
    EXPECT_EQ(source.m_isWireless, nas.m_isWireless);
    EXPECT_EQ(ADAPTER_MAC, packet.GetMAC());
}

// The same block-2 bytes are fed to two decoders with different codes. Configuration also reads
// the second port, PPPoE and wireless items, while config-network reads InitHDD.
TEST(RoundTrip, ConfigurationAndConfigNetworkReplies)
{
    const NAS source = Source();
    std::vector<unsigned char> bytes = Reply(PCODE_CONFIGURATION_RESP, source, 2);
    ConfigurationRespPacket configuration;
    NAS nas;
    ASSERT_TRUE(configuration.Decode(bytes.data(), bytes.size(), nas));
    ExpectNetworkBlock(source, nas, true);
    ExpectCommonItems(source, nas);
    ExpectSecondPortAndPPPoE(source, nas);
    EXPECT_EQ(source.m_isWireless, nas.m_isWireless);

    bytes = Reply(PCODE_CONFIG_NETWORK_RESP, source, 2);
    ConfigNetworkRespPacket network;
    NAS other;
    ASSERT_TRUE(network.Decode(bytes.data(), bytes.size(), other));
    ExpectNetworkBlock(source, other, true);
    ExpectCommonItems(source, other);
    EXPECT_EQ(source.m_initHDD, other.m_initHDD);
}

TEST(RoundTrip, WizConfigReply)
{
    const NAS source = Source();
    std::vector<unsigned char> bytes = Reply(PCODE_WIZ_CONFIG_RESP, source, 2);
    WIZ_ConfigRespPacket packet;
    NAS nas;
    // Users and shares are rebuilt from the ';' lists, including the empty user Source() added.
    ASSERT_TRUE(packet.Decode(bytes.data(), bytes.size(), nas));
    ExpectNetworkBlock(source, nas, true);
    ExpectCommonItems(source, nas);
    ExpectSecondPortAndPPPoE(source, nas);
    EXPECT_EQ(source.GetVolDevNode(), nas.GetVolDevNode());
    EXPECT_EQ(source.GetVolDisk(), nas.GetVolDisk());
    EXPECT_EQ(source.GetVolInterface(), nas.GetVolInterface());
    EXPECT_EQ(source.GetVolFSType(), nas.GetVolFSType());
    EXPECT_EQ(source.GetVolRAIDType(), nas.GetVolRAIDType());
    EXPECT_EQ(source.GetUsers(), nas.GetUsers());
    EXPECT_EQ(source.GetShares(), nas.GetShares());
    EXPECT_EQ(source.m_result, nas.m_result);
}

TEST(RoundTrip, AuthReplyProgressAndInitSystemReply)
{
    const NAS source = Source();
    // Block 0 means items start right after the header. Auth fills m_task from ERROR or ERRSTR,
    // both of which hold the same task text here.
    std::vector<unsigned char> bytes = Reply(PCODE_AUTH_RESP, source, 0);
    AuthRespPacket auth;
    NAS nas;
    ASSERT_TRUE(auth.Decode(bytes.data(), bytes.size(), nas));
    EXPECT_EQ(source.m_result, nas.m_result);
    EXPECT_EQ(source.GetShares(), nas.GetShares());
    EXPECT_EQ(source.m_isAdmin, nas.m_isAdmin);
    EXPECT_EQ(source.m_task, nas.m_task);

    // 42 and 5 are just two distinct bytes, so a swap of percent and stage would fail.
    bytes = Reply(PCODE_PROGRESS, source, 4);
    ProgressPacket progress;
    NAS scratch;
    unsigned char percent = 0, stage = 0;
    ASSERT_TRUE(progress.Decode(bytes.data(), bytes.size(), scratch, percent, stage));
    EXPECT_EQ(source.m_mac1, scratch.m_mac1);
    EXPECT_EQ(source.m_status, scratch.m_status);
    EXPECT_EQ(42, percent);
    EXPECT_EQ(5, stage);
    ExpectCommonItems(source, scratch);

    bytes = Reply(PCODE_INIT_SYSTEM_RESP, source, 3);
    InitSystemRespPacket init;
    NAS initRecord;
    ASSERT_TRUE(init.Decode(bytes.data(), bytes.size(), initRecord));
    EXPECT_EQ(source.m_mac1, initRecord.m_mac1);
    EXPECT_EQ(source.m_status, initRecord.m_status);
    EXPECT_EQ(source.m_initHDD, initRecord.m_initHDD);
    ExpectCommonItems(source, initRecord);
}

TEST(RoundTrip, Requests)
{
    NAS source = Source();
    // PPPoE is switched off because ConfigNetworkPacket refuses PPPoE without a key with
    // ENCODE_NO_KEY.
    source.m_pppoeEnable = 0;

    DiscoverPacket discover;
    ASSERT_EQ(ENCODE_OK, discover.Encode(ADAPTER_MAC, source.GetIP1Addr(), source.GetMask1Addr()));
    // PeekPcode reads only the code byte from the header, which is enough for the two requests
    // that carry no item text.
    EXPECT_EQ(PCODE_DISCOVER, HPTPacket::PeekPcode(discover.GetBuffer(), discover.GetLength()));

    GetConfigPacket getConfig;
    ASSERT_EQ(ENCODE_OK, getConfig.Encode(ADAPTER_MAC, source));
    EXPECT_EQ(PCODE_GET_CONFIG, HPTPacket::PeekPcode(getConfig.GetBuffer(), getConfig.GetLength()));

    ConfigNetworkPacket network;
    ASSERT_EQ(ENCODE_OK, network.Encode(ADAPTER_MAC, source));
    ExpectNetworkBlock(source, ReadBlockA(network), true);
    std::map<std::string, std::string> items = ItemsOf(network, ConfigNetworkPacket::TEXT_OFFSET);
    EXPECT_EQ("5.6.7", items["DEV_ID"]);
    EXPECT_EQ("InstallFirmware", items["ERROR"]);
    // DDNS is "1" because Source() sets m_dnsAuto to 1.
    EXPECT_EQ("1", items["DDNS"]);

    WIZ_ConfigPacket wiz;
    ASSERT_EQ(ENCODE_OK, wiz.Encode(ADAPTER_MAC, source));
    ExpectNetworkBlock(source, ReadBlockA(wiz), true);
    NAS back;
    // The wizard-config items are decoded with the same table-driven parser the replies use.
    // ListAppend rebuilds the user list from the ';'-terminated entries, so the empty user must
    // survive the round trip too.
    const ReplyItemTable table = {
        {"DEVNODE", ItemAction::Text, &NAS::m_volDevNode},
        {"DISK", ItemAction::Text, &NAS::m_volDisk},
        {"INTERFACE", ItemAction::Text, &NAS::m_volInterface},
        {"FSTYPE", ItemAction::Text, &NAS::m_volFSType},
        {"RAIDTYPE", ItemAction::Text, &NAS::m_volRAIDType},
        {"TZCITY", ItemAction::Text, &NAS::m_tzCity},
        {"TZDATA", ItemAction::Text, &NAS::m_tzData},
        {"CURDATE", ItemAction::Text, &NAS::m_curDate},
        {"CURTIME", ItemAction::Text, &NAS::m_curTime},
        {"AddedUsers", ItemAction::ListAppend, &NAS::m_addedUsers},
        {"ADMIN_PW", ItemAction::Text, &NAS::m_newAdminPassword},
    };
    ParseReplyItems(wiz.GetBuffer() + WIZ_ConfigPacket::TEXT_OFFSET,
                    wiz.GetLength() - WIZ_ConfigPacket::TEXT_OFFSET, table, back);
    EXPECT_EQ(source.GetVolDevNode(), back.GetVolDevNode());
    EXPECT_EQ(source.GetVolRAIDType(), back.GetVolRAIDType());
    EXPECT_EQ(source.GetCurTime(), back.GetCurTime());
    EXPECT_EQ(source.GetUsers(), back.GetUsers());
    EXPECT_EQ(source.GetNewAdminPassword(), back.GetNewAdminPassword());

    AuthPacket auth;
    ASSERT_EQ(ENCODE_OK,
              auth.Encode(ADAPTER_MAC, source, wxString::FromUTF8("j\xc3\xb6rg"), "p:w", 1, 1));
    items = ItemsOf(auth, AuthPacket::TEXT_OFFSET);
    // The name's UTF-8 bytes appear in the item unchanged, and "p:w" comes back whole, so only the
    // first ':' splits key from value.
    EXPECT_EQ("j\xc3\xb6rg", items["USERNAME"]);
    EXPECT_EQ("p:w", items["PASSWORD"]);
    EXPECT_EQ("1", items["FTP_REQ"]);

    InitSystemPacket init;
    ASSERT_EQ(ENCODE_OK, init.Encode(ADAPTER_MAC, source));
    EXPECT_EQ("InstallFirmware", ItemsOf(init, InitSystemPacket::TEXT_OFFSET)["ERROR"]);
    // Byte 18 follows the 12-byte header and the 6-byte device MAC; it holds m_initHDD, which is 1
    // in Source().
    EXPECT_EQ(1, init.GetBuffer()[18]);
}
