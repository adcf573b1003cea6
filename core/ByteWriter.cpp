// ByteWriter: a bounds-checked cursor that writes a packet into a fixed-size buffer.
#include "ByteWriter.h"

#include <cstring>

// A null buffer gets capacity zero, so every write of one byte or more fails instead of writing
// through null.
ByteWriter::ByteWriter(unsigned char* buffer, size_t capacity)
    : m_buffer(buffer), m_capacity(buffer ? capacity : 0)
{}

bool ByteWriter::Need(size_t count)
{
    // The sticky m_ok lets a caller chain writes and check Ok() once at the end: a failure
    // anywhere stays visible. The subtraction form avoids overflow, as in ByteReader.
    if (!m_ok || count > m_capacity - m_pos) {
        m_ok = false;
        return false;
    }
    return true;
}

bool ByteWriter::WriteU8(uint8_t value)
{
    if (!Need(1))
        return false;
    m_buffer[m_pos++] = value;
    return true;
}

bool ByteWriter::WriteU16BE(uint16_t value)
{
    if (!Need(2))
        return false;
    // High byte first: 0x0102 is written as 0x01, 0x02.
    m_buffer[m_pos] = static_cast<unsigned char>(value >> 8);
    m_buffer[m_pos + 1] = static_cast<unsigned char>(value & 0xFF);
    m_pos += 2;
    return true;
}

bool ByteWriter::WriteAddress(uint32_t networkOrder)
{
    // The value's bytes are copied as they lie in memory, which for a value in network order is
    // dotted order.
    return WriteBytes(&networkOrder, 4);
}

bool ByteWriter::WriteMAC(const MACBytes& mac)
{
    return WriteBytes(mac.data(), mac.size());
}

bool ByteWriter::WriteFixedText(const std::string& text, size_t fieldSize)
{
    if (!Need(fieldSize))
        return false;
    // A longer text is cut to fieldSize with no terminating zero. A shorter one is zero-filled:
    // "ab" in a 4-byte field gives 'a', 'b', 0, 0.
    size_t used = text.size() < fieldSize ? text.size() : fieldSize;
    std::memcpy(m_buffer + m_pos, text.data(), used);
    std::memset(m_buffer + m_pos + used, 0, fieldSize - used);
    m_pos += fieldSize;
    return true;
}

bool ByteWriter::WriteBytes(const void* bytes, size_t count)
{
    if (!Need(count))
        return false;
    // memcpy is skipped for zero bytes, so a null source with count 0 is never handed to it.
    if (count)
        std::memcpy(m_buffer + m_pos, bytes, count);
    m_pos += count;
    return true;
}

bool ByteWriter::Skip(size_t count)
{
    if (!Need(count))
        return false;
    // Skipped bytes keep whatever the buffer already held; they are not zeroed.
    m_pos += count;
    return true;
}
