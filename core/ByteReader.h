// ByteReader: a bounds-checked cursor over received bytes (big-endian numbers, addresses, MACs, fixed texts).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

typedef std::array<unsigned char, 6> MACBytes;

class ByteReader
{
public:
    ByteReader(const unsigned char* data, size_t size);

    // Every read fails (returns false, leaves the output as it was) when fewer bytes remain
    // than it needs; a failed read also marks the reader as failed.
    bool ReadU8(uint8_t& value);
    bool ReadU16BE(uint16_t& value);
    // Four bytes in dotted order, returned as a value in network byte order.
    bool ReadAddress(uint32_t& networkOrder);
    bool ReadMAC(MACBytes& mac);
    // A zero-filled text field: the bytes up to the first zero byte, or all of them.
    bool ReadFixedText(size_t fieldSize, std::string& text);
    bool Skip(size_t count);

    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    const unsigned char* Current() const { return m_data + m_pos; }
    bool Ok() const { return m_ok; }

private:
    bool Need(size_t count);

    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};
