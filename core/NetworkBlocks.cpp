// The fixed blocks that several packet kinds share: network block A of requests and the reply blocks.
#include "NetworkBlocks.h"

#include "InetAddress.h"
#include "WireText.h"

namespace {
wxString ReadAddressText(ByteReader& reader)
{
    // Starts at 0, so when the read fails the field gets the text of address 0 rather than keeping
    // its old value.
    uint32_t address = 0;
    reader.ReadAddress(address);
    return InetNtoa(address);
}

void ReadBlockStart(ByteReader& reader, NAS& record)
{
    // Reads in wire order. The host name keeps its old value when its fixed field cannot be read.
    reader.ReadMAC(record.m_mac1);
    reader.ReadU8(record.m_status);
    reader.ReadU8(record.m_dhcp);
    std::string hostname;
    if (reader.ReadFixedText(HOSTNAME_FIELD_SIZE, hostname))
        record.m_hostname = FromWire(hostname);
    record.m_ip1 = ReadAddressText(reader);
    record.m_mask1 = ReadAddressText(reader);
    record.m_gateway1 = ReadAddressText(reader);
}
} // namespace

void WriteHostnameField(ByteWriter& writer, const wxString& hostname)
{
    writer.WriteFixedText(CutOnCharBoundary(ToWire(hostname), HOSTNAME_FIELD_SIZE),
                          HOSTNAME_FIELD_SIZE);
}

void WriteNetworkBlockA(ByteWriter& writer, const NAS& record)
{
    // Flags are written as exactly 1 or 0 whatever non-zero value the record holds; unlike the
    // reply blocks this block carries no status byte.
    writer.WriteMAC(record.m_mac1);
    writer.WriteU8(record.m_dhcp ? 1 : 0);
    WriteHostnameField(writer, record.m_hostname);
    writer.WriteAddress(record.GetIP1Addr());
    writer.WriteAddress(record.GetMask1Addr());
    writer.WriteAddress(record.GetGateway1Addr());
    writer.WriteU8(record.m_dnsAuto ? 1 : 0);
    writer.WriteAddress(record.GetDNS1Addr());
    writer.WriteAddress(record.GetDNS2Addr());
}

void ReadDiscoverReplyBlock(ByteReader& reader, NAS& record)
{
    ReadBlockStart(reader, record);
    reader.ReadU8(record.m_dnsAuto);
    record.m_dns1 = ReadAddressText(reader);
    record.m_dns2 = ReadAddressText(reader);
}

void ReadReplyBlock(ByteReader& reader, NAS& record)
{
    // No DNS-auto byte here, so using this reader on a Discover reply would shift DNS1 and DNS2 by
    // one byte.
    ReadBlockStart(reader, record);
    record.m_dns1 = ReadAddressText(reader);
    record.m_dns2 = ReadAddressText(reader);
}
