// WIZ_ConfigPacket: the wizard's one-step apply request.
#include "WIZ_ConfigPacket.h"

#include "NetworkBlocks.h"
#include "TextItemWriter.h"

WIZ_ConfigPacket::WIZ_ConfigPacket()
{
    // The wire buffer has to exist before Encode writes into m_wire.
    AllocateWire();
    SetPcode();
}

void WIZ_ConfigPacket::SetPcode()
{
    m_pcode = PCODE_WIZ_CONFIG;
}

int WIZ_ConfigPacket::Encode(const MACBytes& adapterMac, const NAS& record)
{
    // Every group begins with a TAB and items inside a group are TAB-separated, so every item
    // is preceded by one.
    TextItemWriter text(true);
    // The five volume items are sent together, and only when a device node was chosen.
    if (!record.m_volDevNode.empty()) {
        text.AddText("DEVNODE", record.m_volDevNode);
        text.AddText("DISK", record.m_volDisk);
        text.AddText("INTERFACE", record.m_volInterface);
        text.AddText("FSTYPE", record.m_volFSType);
        text.AddText("RAIDTYPE", record.m_volRAIDType);
    }
    text.AddText("TZCITY", record.m_tzCity);
    text.AddText("TZDATA", record.m_tzData);
    text.AddText("CURDATE", record.m_curDate);
    text.AddText("CURTIME", record.m_curTime);
    // An empty list or an empty admin password sends no item at all.
    if (!record.m_addedUsers.IsEmpty())
        text.AddList("AddedUsers", record.m_addedUsers);
    if (!record.m_newAdminPassword.empty())
        text.AddText("ADMIN_PW", record.m_newAdminPassword);
    // Checked once after every item is added, so a single bad value anywhere refuses the whole
    // request before anything is written to the wire buffer.
    if (!text.Ok())
        return FailEncode(ENCODE_BAD_VALUE);

    ByteWriter writer(m_wire.data(), MAX_SIZE);
    // Skips the header bytes. Block A and then the text items follow in that order, and the
    // finished writer goes to FinishEncode together with the adapter's MAC.
    writer.Skip(HEADER_SIZE);
    WriteNetworkBlockA(writer, record);
    writer.WriteBytes(text.Text().data(), text.Text().size());
    return FinishEncode(writer, adapterMac);
}
