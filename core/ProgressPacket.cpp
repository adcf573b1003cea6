// ProgressPacket: what a device streams while it applies the wizard's settings.
#include "ProgressPacket.h"

#include "ReplyItems.h"

namespace {
// No KEY row, so a key in a Progress packet is ignored; ERROR text lands in the task field.
const ReplyItemTable ITEMS = {
    {"DEV_ID", ItemAction::Text, &NAS::m_firmwareVersion},
    {"MOD_ID", ItemAction::Text, &NAS::m_modelID},
    {"URL", ItemAction::Text, &NAS::m_url},
    {"ERROR", ItemAction::Text, &NAS::m_task},
};
}

ProgressPacket::ProgressPacket()
{
    SetPcode();
}

void ProgressPacket::SetPcode()
{
    m_pcode = PCODE_PROGRESS;
}

bool ProgressPacket::Decode(const unsigned char* bytes, size_t received, NAS& scratch,
                            unsigned char& percent, unsigned char& stage)
{
    return DecodeReply(
        bytes, received, TEXT_OFFSET,
        [&](ByteReader& reader) {
            // The fixed part is nine bytes: MAC, status, percent done and stage; percent and stage
            // go to the caller, not the record.
            reader.ReadMAC(scratch.m_mac1);
            reader.ReadU8(scratch.m_status);
            reader.ReadU8(percent);
            reader.ReadU8(stage);
        },
        ITEMS, scratch);
}
