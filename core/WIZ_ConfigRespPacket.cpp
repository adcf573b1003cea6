// WIZ_ConfigRespPacket: a device's answer to WIZ_Config.
#include "WIZ_ConfigRespPacket.h"

#include "NetworkBlocks.h"
#include "ReplyItems.h"

namespace {
const ReplyItemTable& Items()
{
    // Built on the first call as a function-local static and reused afterwards. It holds the
    // device reply items plus the DNS flag, the volume fields, the user and share lists and the
    // result code this reply carries.
    static const ReplyItemTable items = JoinItems(
        DeviceReplyItems(), {
                                {"DDNS", ItemAction::Flag, &NAS::m_dnsAuto},
                                {"DEVNODE", ItemAction::Text, &NAS::m_volDevNode},
                                {"DISK", ItemAction::Text, &NAS::m_volDisk},
                                {"INTERFACE", ItemAction::Text, &NAS::m_volInterface},
                                {"FSTYPE", ItemAction::Text, &NAS::m_volFSType},
                                {"RAIDTYPE", ItemAction::Text, &NAS::m_volRAIDType},
                                {"AddedUsers", ItemAction::ListAppend, &NAS::m_addedUsers},
                                {"ShareList", ItemAction::ListAppend, &NAS::m_shares},
                                {"ERR_CODE", ItemAction::Result, &NAS::m_result},
                            });
    return items;
}
} // namespace

// No wire buffer is allocated, because Decode reads the caller's bytes.
WIZ_ConfigRespPacket::WIZ_ConfigRespPacket()
{
    SetPcode();
}

void WIZ_ConfigRespPacket::SetPcode()
{
    m_pcode = PCODE_WIZ_CONFIG_RESP;
}

bool WIZ_ConfigRespPacket::Decode(const unsigned char* bytes, size_t received, NAS& record)
{
    // ReadReplyBlock reads the fixed block into the record. The text items from TEXT_OFFSET on are
    // then matched by key against Items(); keys that are not in the table match no entry.
    return DecodeReply(
        bytes, received, TEXT_OFFSET, [&](ByteReader& reader) { ReadReplyBlock(reader, record); },
        Items(), record);
}
