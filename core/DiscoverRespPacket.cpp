// DiscoverRespPacket: a device's answer to Discover.
#include "DiscoverRespPacket.h"

#include "NetworkBlocks.h"
#include "ReplyItems.h"

namespace {
const ReplyItemTable& Items()
{
    // Built once on the first call and shared afterwards: the items every device reply carries,
    // joined with those only Discover gives. Ignore entries have no field, so those names are
    // recognized without anything being stored.
    static const ReplyItemTable items = JoinItems(
        DeviceReplyItems(), {
                                {"HDD_Exist", ItemAction::Flag, &NAS::m_hddExist},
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
                            });
    return items;
}
} // namespace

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
    // The lambda reads the reply's binary block through ReadDiscoverReplyBlock, and the item table
    // maps the text from TEXT_OFFSET on; both write into the same record.
    return DecodeReply(
        bytes, received, TEXT_OFFSET,
        [&](ByteReader& reader) { ReadDiscoverReplyBlock(reader, record); }, Items(), record);
}
