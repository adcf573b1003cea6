// InitSystemRespPacket: a device's answer to InitSystem.
#include "InitSystemRespPacket.h"

#include "ReplyItems.h"

namespace {
// Maps each text item's key to the record field it fills; ParseReplyItems applies it to the text
// area.
const ReplyItemTable ITEMS = {
    {"DEV_ID", ItemAction::Text, &NAS::m_firmwareVersion},
    {"MOD_ID", ItemAction::Text, &NAS::m_modelID},
    {"URL", ItemAction::Text, &NAS::m_url},
    {"ERROR", ItemAction::Text, &NAS::m_task},
};
}

InitSystemRespPacket::InitSystemRespPacket()
{
    SetPcode();
}

void InitSystemRespPacket::SetPcode()
{
    m_pcode = PCODE_INIT_SYSTEM_RESP;
}

bool InitSystemRespPacket::Decode(const unsigned char* bytes, size_t received, NAS& record)
{
    return DecodeReply(
        bytes, received, TEXT_OFFSET,
        [&](ByteReader& reader) {
            // The fixed block is 6 + 1 + 1 bytes behind the 12-byte header, hence the text offset
            // of 20; DecodeHeader has already made sure those bytes are there.
            reader.ReadMAC(record.m_mac1);
            reader.ReadU8(record.m_status);
            reader.ReadU8(record.m_initHDD);
        },
        ITEMS, record);
}
