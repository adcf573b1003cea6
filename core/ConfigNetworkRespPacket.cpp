// ConfigNetworkRespPacket: a device's answer to ConfigNetwork.
#include "ConfigNetworkRespPacket.h"

#include "NetworkBlocks.h"
#include "ReplyItems.h"

namespace {
// ERROR lands in m_task, the same member ConfigNetworkPacket sends as ERROR, so the echoed task
// can be compared. InitHDD and DDNS are stored as flags.
const ReplyItemTable ITEMS = {
    {"DEV_ID", ItemAction::Text, &NAS::m_firmwareVersion},
    {"MOD_ID", ItemAction::Text, &NAS::m_modelID},
    {"URL", ItemAction::Text, &NAS::m_url},
    {"ERROR", ItemAction::Text, &NAS::m_task},
    {"InitHDD", ItemAction::Flag, &NAS::m_initHDD},
    {"DDNS", ItemAction::Flag, &NAS::m_dnsAuto},
};
}

ConfigNetworkRespPacket::ConfigNetworkRespPacket()
{
    SetPcode();
}

void ConfigNetworkRespPacket::SetPcode()
{
    m_pcode = PCODE_CONFIG_NETWORK_RESP;
}

bool ConfigNetworkRespPacket::Decode(const unsigned char* bytes, size_t received, NAS& record)
{
    // The lambda reads the reply's fixed block through the same reader before the items at
    // TEXT_OFFSET, 56. It captures record by reference, so the block and the items fill the same
    // NAS.
    return DecodeReply(
        bytes, received, TEXT_OFFSET, [&](ByteReader& reader) { ReadReplyBlock(reader, record); },
        ITEMS, record);
}
