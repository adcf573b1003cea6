// DiscoverRespPacket: a device's answer to Discover.
#include "DiscoverRespPacket.h"

#include "NetworkBlocks.h"
#include "ReplyItems.h"

namespace
{
const ReplyItemTable kItems = {
    {"DEV_ID", ItemAction::Text, &NAS::m_firmwareVersion},
    {"MOD_ID", ItemAction::Text, &NAS::m_modelID},
    {"URL", ItemAction::Text, &NAS::m_url},
    {"KEY", ItemAction::Key, {}},
    {"ERROR", ItemAction::Text, &NAS::m_task},
    {"IP_2", ItemAction::Address, &NAS::m_ip2},
    {"MAC_2", ItemAction::SplitMAC, &NAS::m_mac2},
    {"DHCP_2", ItemAction::Flag, &NAS::m_dhcp2},
    {"Mask_2", ItemAction::Address, &NAS::m_mask2},
    {"Gateway_2", ItemAction::Address, &NAS::m_gateway2},
    {"DeviceNum", ItemAction::Byte, &NAS::m_deviceNum},
    {"WebGUIPort", ItemAction::Text, &NAS::m_webPort},
    {"DualPortMode", ItemAction::Byte, &NAS::m_dualPortMode},
    {"PPPoE_Enable", ItemAction::Flag, &NAS::m_pppoeEnable},
    {"PPPoE_IP", ItemAction::Address, &NAS::m_pppoeIP},
    {"PPPoE_MASK", ItemAction::Address, &NAS::m_pppoeMask},
    {"PPPoE_DNS", ItemAction::Address, &NAS::m_pppoeDNS},
    {"PPPoE_UserID", ItemAction::Text, &NAS::m_pppoeUser},
    {"PPPoE_PassWd", ItemAction::Text, &NAS::m_pppoePassword},
    {"HDD_Exist", ItemAction::Flag, &NAS::m_hddExist},
    {"NAS_ID", ItemAction::SplitMAC, &NAS::m_nasID},
    {"hdAmount", ItemAction::Integer, &NAS::m_hdAmount},
    {"totalVolSize", ItemAction::Text, &NAS::m_totalVolSize},
    {"totalUsedSize", ItemAction::Text, &NAS::m_totalUsedSize},
    {"ftpPort", ItemAction::Port, &NAS::m_ftpPort},
    {"disk1Size", ItemAction::Text, &NAS::m_disk1Size},
    {"disk2Size", ItemAction::Text, &NAS::m_disk2Size},
    {"revision", ItemAction::Text, &NAS::m_revision},
    {"isWireless", ItemAction::YFlag, &NAS::m_isWireless},
    {"PACKET_VER", ItemAction::Ignore, {}},
    {"TZ", ItemAction::Ignore, {}},
    {"IVOLUME", ItemAction::Ignore, {}},
};
}

DiscoverRespPacket::DiscoverRespPacket()
{
    SetPcode();
}

void DiscoverRespPacket::SetPcode()
{
    m_pcode = PCODE_DISCOVER_RESP;
}

bool DiscoverRespPacket::Decode(const unsigned char* bytes, size_t received, NAS& record)
{
    ByteReader reader(nullptr, 0);
    if (!DecodeHeader(bytes, received, TEXT_OFFSET, reader))
        return false;
    ReadDiscoverReplyBlock(reader, record);
    ParseReplyItems(reader.Current(), reader.Remaining(), kItems, record);
    return true;
}
