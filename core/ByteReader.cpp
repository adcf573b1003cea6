// ByteReader: a bounds-checked cursor over received bytes.
#include "ByteReader.h"

#include <cstring>

// A null data pointer is treated as an empty buffer, so every read that needs bytes fails instead
// of reading through null.
ByteReader::ByteReader(const unsigned char* data, size_t size)
    : m_data(data), m_size(data ? size : 0)
{}

bool ByteReader::Need(size_t count)
{
    // The check is count > m_size - m_pos rather than m_pos + count > m_size, so a huge count
    // cannot overflow the sum. m_pos never passes m_size, so the subtraction cannot wrap. Once
    // m_ok is false, every later read fails even when bytes remain.
    if (!m_ok || count > m_size - m_pos) {
        m_ok = false;
        return false;
    }
    return true;
}

bool ByteReader::ReadU8(uint8_t& value)
{
    if (!Need(1))
        return false;
    value = m_data[m_pos++];
    return true;
}

bool ByteReader::ReadU16BE(uint16_t& value)
{
    if (!Need(2))
        return false;
    // Big-endian: the bytes 0x01 0x02 give 0x0102 = 258.
    value = static_cast<uint16_t>((m_data[m_pos] << 8) | m_data[m_pos + 1]);
    m_pos += 2;
    return true;
}

bool ByteReader::ReadAddress(uint32_t& networkOrder)
{
    if (!Need(4))
        return false;
    // The four bytes are copied as they lie, with no byte-order conversion, so the value stays in
    // network order.
    std::memcpy(&networkOrder, m_data + m_pos, 4);
    m_pos += 4;
    return true;
}

bool ByteReader::ReadMAC(MACBytes& mac)
{
    if (!Need(6))
        return false;
    std::memcpy(mac.data(), m_data + m_pos, 6);
    m_pos += 6;
    return true;
}

bool ByteReader::ReadFixedText(size_t fieldSize, std::string& text)
{
    if (!Need(fieldSize))
        return false;
    const unsigned char* field = m_data + m_pos;
    size_t used = 0;
    // A field with no zero byte gives all fieldSize bytes. Either way the cursor moves past the
    // whole field, not just the text.
    while (used < fieldSize && field[used] != 0)
        ++used;
    text.assign(reinterpret_cast<const char*>(field), used);
    m_pos += fieldSize;
    return true;
}

bool ByteReader::Skip(size_t count)
{
    if (!Need(count))
        return false;
    m_pos += count;
    return true;
}
