// DiscoverPacket: the 20-byte broadcast that every device answers.
#include "DiscoverPacket.h"

DiscoverPacket::DiscoverPacket()
{
    // The wire buffer is allocated here, before Encode writes into it.
    AllocateWire();
    SetPcode();
}

void DiscoverPacket::SetPcode()
{
    m_pcode = PCODE_DISCOVER;
}

int DiscoverPacket::Encode(const MACBytes& adapterMac, uint32_t adapterAddr, uint32_t adapterMask)
{
    ByteWriter writer(m_wire.data(), MAX_SIZE);
    // Header room is skipped; FinishEncode, given the adapter's MAC, completes the packet and
    // gives Encode's result.
    writer.Skip(HEADER_SIZE);
    writer.WriteAddress(adapterAddr);
    writer.WriteAddress(adapterMask);
    return FinishEncode(writer, adapterMac);
}
