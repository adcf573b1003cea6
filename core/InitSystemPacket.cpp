// InitSystemPacket: the older install flow's request over TCP.
#include "InitSystemPacket.h"

#include "TextItemWriter.h"

InitSystemPacket::InitSystemPacket()
{
    // The wire must exist before Encode writes through m_wire.data().
    AllocateWire();
    SetPcode();
}

void InitSystemPacket::SetPcode()
{
    m_pcode = PCODE_INIT_SYSTEM;
}

int InitSystemPacket::Encode(const MACBytes& adapterMac, const NAS& record)
{
    TextItemWriter text;
    text.AddText("VOL_FSTYPE", wxString());
    text.AddText("VOL_RAIDTYPE", wxString());
    text.AddText("VOL_DISK", wxString());
    text.AddText("ERROR", record.m_task);
    // A value the text writer refused fails the encode before anything reaches the wire.
    if (!text.Ok())
        return FailEncode(ENCODE_BAD_VALUE);

    ByteWriter writer(m_wire.data(), MAX_SIZE);
    // The fixed block follows the header, a 6-byte MAC and one flag byte, so the text starts at 12
    // + 6 + 1 = 19.
    writer.Skip(HEADER_SIZE);
    writer.WriteMAC(record.m_mac1);
    writer.WriteU8(record.m_initHDD ? 1 : 0);
    writer.WriteBytes(text.Text().data(), text.Text().size());
    return FinishEncode(writer, adapterMac);
}
