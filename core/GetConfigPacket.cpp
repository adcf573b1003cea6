// GetConfigPacket: the 18-byte request that asks one device (named by its first MAC) to report.
#include "GetConfigPacket.h"

GetConfigPacket::GetConfigPacket()
{
    AllocateWire();
    SetPcode();
}

void GetConfigPacket::SetPcode()
{
    m_pcode = PCODE_GET_CONFIG;
}

int GetConfigPacket::Encode(const MACBytes& adapterMac, const NAS& target)
{
    ByteWriter writer(m_wire.data(), MAX_SIZE);
    writer.Skip(HEADER_SIZE);
    writer.WriteMAC(target.m_mac1);
    return FinishEncode(writer, adapterMac);
}
