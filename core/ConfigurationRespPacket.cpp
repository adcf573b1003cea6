// ConfigurationRespPacket: a device's answer to the Configuration request.
#include "ConfigurationRespPacket.h"

#include "NetworkBlocks.h"
#include "ReplyItems.h"

namespace {
// The table is built once, on first call, from the shared device reply items plus DDNS and
// isWireless. Being a function-local static, it is initialized on first use, so it is ready before
// Decode's first use whatever the order of static initialization.
const ReplyItemTable& Items()
{
    static const ReplyItemTable items =
        JoinItems(DeviceReplyItems(), {
                                          {"DDNS", ItemAction::Flag, &NAS::m_dnsAuto},
                                          {"isWireless", ItemAction::YFlag, &NAS::m_isWireless},
                                      });
    return items;
}
} // namespace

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
    // As in ConfigNetworkRespPacket, the reply's fixed block is read first through the same
    // reader. The items then start at TEXT_OFFSET, 56, and fill the same record.
    return DecodeReply(
        bytes, received, TEXT_OFFSET, [&](ByteReader& reader) { ReadReplyBlock(reader, record); },
        Items(), record);
}
