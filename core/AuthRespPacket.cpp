// AuthRespPacket: a device's answer to a login.
#include "AuthRespPacket.h"

#include "ReplyItems.h"

namespace {
// Each entry names a reply item, how its value is stored and the NAS member it fills. ERRSTR goes
// into m_task, the member the other replies use for the text the device echoes.
const ReplyItemTable ITEMS = {
    {"ERRCODE", ItemAction::Result, &NAS::m_result},
    {"ERRSTR", ItemAction::Text, &NAS::m_task},
    {"SHARELIST", ItemAction::ListReplace, &NAS::m_shares},
    {"ISADMIN", ItemAction::YesFlag, &NAS::m_isAdmin},
};
}

AuthRespPacket::AuthRespPacket()
{
    SetPcode();
}

void AuthRespPacket::SetPcode()
{
    m_pcode = PCODE_AUTH_RESP;
}

// No fixed block comes before the items in this reply, so nullptr is passed where other replies
// give a block reader, and the items are read from TEXT_OFFSET, 12.
bool AuthRespPacket::Decode(const unsigned char* bytes, size_t received, NAS& record)
{
    return DecodeReply(bytes, received, TEXT_OFFSET, nullptr, ITEMS, record);
}
