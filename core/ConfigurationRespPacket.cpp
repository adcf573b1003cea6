// ConfigurationRespPacket: a device's answer to the Configuration request.
#include "ConfigurationRespPacket.h"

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
    {"DDNS", ItemAction::Flag, &NAS::m_dnsAuto},
    {"PPPoE_Enable", ItemAction::Flag, &NAS::m_pppoeEnable},
    {"PPPoE_IP", ItemAction::Address, &NAS::m_pppoeIP},
    {"PPPoE_MASK", ItemAction::Address, &NAS::m_pppoeMask},
    {"PPPoE_DNS", ItemAction::Address, &NAS::m_pppoeDNS},
    {"PPPoE_UserID", ItemAction::Text, &NAS::m_pppoeUser},
    {"PPPoE_PassWd", ItemAction::Text, &NAS::m_pppoePassword},
    {"isWireless", ItemAction::YFlag, &NAS::m_isWireless},
    {"NAS_ID", ItemAction::SplitMAC, &NAS::m_nasID},
};
}

ConfigurationRespPacket::ConfigurationRespPacket()
{
    SetPcode();
}

void ConfigurationRespPacket::SetPcode()
{
    m_pcode = PCODE_CONFIGURATION_RESP;
}

bool ConfigurationRespPacket::Decode(const unsigned char* bytes, size_t received, NAS& record)
{
    ByteReader reader(nullptr, 0);
    if (!DecodeHeader(bytes, received, TEXT_OFFSET, reader))
        return false;
    ReadReplyBlock(reader, record);
    ParseReplyItems(reader.Current(), reader.Remaining(), kItems, record);
    return true;
}
