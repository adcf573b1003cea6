// ByteWriter: a bounds-checked cursor that writes a packet into a fixed-size buffer.
#pragma once

#include "ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ByteWriter
{
public:
    ByteWriter(unsigned char* buffer, size_t capacity);

    // Every write fails (writes nothing) when it would pass the end of the buffer;
    // a failed write marks the writer as failed, and every later write fails too.
    bool WriteU8(uint8_t value);
    bool WriteU16BE(uint16_t value);
    // A value in network byte order, written as four bytes in dotted order.
    bool WriteAddress(uint32_t networkOrder);
    bool WriteMAC(const MACBytes& mac);
    // A text field of exactly fieldSize bytes: the text cut at fieldSize, the rest zero bytes.
    bool WriteFixedText(const std::string& text, size_t fieldSize);
    bool WriteBytes(const void* bytes, size_t count);
    // Moves past bytes that are written later (the header).
    bool Skip(size_t count);

    size_t Position() const { return m_pos; }
    bool Ok() const { return m_ok; }

private:
    bool Need(size_t count);

    unsigned char* m_buffer;
    size_t m_capacity;
    size_t m_pos = 0;
    bool m_ok = true;
};
