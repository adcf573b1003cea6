// Cuts a TCP byte stream of the device protocol into whole packets.
#pragma once

#include <cstddef>
#include <vector>

// Bytes are appended as they are read; whole packets come out one at a time, each as long
// as its header says. A stream whose header is broken (wrong magic, a length below 12 or
// above 4312) cannot be framed any further and is thrown away.
class PacketFramer
{
public:
    // Appends what one read returned.
    void Append(const unsigned char* bytes, size_t count);

    // Moves the next whole packet into packet and returns true; false while the packet at
    // the front is still incomplete (fewer than 12 bytes, or fewer than its length).
    // When the front does not start a valid header, sets broken, drops everything buffered
    // and returns false.
    bool Next(std::vector<unsigned char>& packet, bool& broken);

    size_t Buffered() const { return m_bytes.size(); }
    void Clear() { m_bytes.clear(); }

private:
    std::vector<unsigned char> m_bytes;
};
