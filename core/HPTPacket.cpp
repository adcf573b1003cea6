// HPTPacket: the 12-byte header shared by every packet of the device protocol.
#include "HPTPacket.h"

HPTPacket::HPTPacket() {}

// Fills the wire with MAX_SIZE zero bytes, so any byte an encoder skips goes out as zero; calling
// it again discards whatever was written before.
void HPTPacket::AllocateWire()
{
    m_wire.assign(MAX_SIZE, 0);
}

void HPTPacket::EncodeHeader()
{
    // Reply packets decode without a wire buffer, so the header can be written into one only after
    // this allocation.
    if (m_wire.size() < HEADER_SIZE)
        AllocateWire();
    // Layout: magic in 2 bytes big-endian, version, packet code, the 6-byte MAC, then the length
    // in 2 bytes big-endian, which makes the 12 header bytes.
    ByteWriter header(m_wire.data(), HEADER_SIZE);
    header.WriteU16BE(m_magic);
    header.WriteU8(m_version);
    header.WriteU8(m_pcode);
    header.WriteMAC(m_mac);
    header.WriteU16BE(m_length);
}

bool HPTPacket::PeekHeader(const unsigned char* bytes, size_t count, PacketHeader& header)
{
    ByteReader reader(bytes, count);
    // The chain stops at the first field that does not fit, so a 7-byte buffer fails at the MAC
    // and leaves the later fields at their defaults.
    return reader.ReadU16BE(header.magic) && reader.ReadU8(header.version) &&
           reader.ReadU8(header.pcode) && reader.ReadMAC(header.mac) &&
           reader.ReadU16BE(header.length);
}

int HPTPacket::PcodeOf(const PacketHeader& header)
{
    // A declared length below 12 cannot even hold its own header, so such a packet stands for no
    // code.
    if (header.magic != MAGIC || header.length < HEADER_SIZE)
        return -1;
    return header.pcode;
}

int HPTPacket::PeekPcode(const unsigned char* bytes, size_t count)
{
    PacketHeader header;
    if (!PeekHeader(bytes, count, header))
        return -1;
    return PcodeOf(header);
}

int HPTPacket::FinishEncode(const ByteWriter& writer, const MACBytes& adapterMac)
{
    if (!writer.Ok())
        return FailEncode(ENCODE_TOO_LONG);
    // The writer started at offset 0 and skipped the header, so its position is the whole packet's
    // size: 12 header bytes plus a 40-byte body give 52.
    m_length = static_cast<uint16_t>(writer.Position());
    m_mac = adapterMac;
    // Written last, since the header carries the length and MAC set just above.
    EncodeHeader();
    return ENCODE_OK;
}

int HPTPacket::FailEncode(int result)
{
    // A zero length is the mark that the encode failed and nothing may be sent.
    m_length = 0;
    return result;
}

bool HPTPacket::DecodeHeader(const unsigned char* bytes, size_t received, size_t textOffset,
                             ByteReader& reader)
{
    if (!bytes)
        return false;
    // Bytes past MAX_SIZE are never read, whatever received says.
    size_t available = received < MAX_SIZE ? received : MAX_SIZE;
    ByteReader header(bytes, available);
    uint16_t length = 0;
    if (!header.ReadU16BE(m_magic) || !header.ReadU8(m_version) || !header.ReadU8(m_pcode) ||
        !header.ReadMAC(m_mac) || !header.ReadU16BE(length))
        return false;
    // The fields stay set even when the offset check below then drops the reply.
    m_length = length;

    // 30 bytes received with a declared length of 24 give a 24-byte reader; a declared length of
    // 10 against a text offset of 20 drops the reply.
    size_t effective = length < available ? length : available;
    if (effective < textOffset)
        return false;
    reader = ByteReader(bytes, effective);
    // effective is at least textOffset, which lies beyond the 12 header bytes, so the skip stays
    // inside the reader.
    reader.Skip(HEADER_SIZE);
    return true;
}

bool HPTPacket::DecodeReply(const unsigned char* bytes, size_t received, size_t textOffset,
                            const std::function<void(ByteReader&)>& readBlock,
                            const ReplyItemTable& items, NAS& record)
{
    ByteReader reader(nullptr, 0);
    if (!DecodeHeader(bytes, received, textOffset, reader))
        return false;
    if (readBlock)
        readBlock(reader);
    // The items are read from wherever the fixed block left the reader, up to its end.
    ParseReplyItems(reader.Current(), reader.Remaining(), items, record);
    return true;
}
