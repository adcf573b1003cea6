// Cuts a TCP byte stream of the device protocol into whole packets.
#include "PacketFramer.h"

namespace {
const size_t HEADER_SIZE = 12;
const size_t MAX_PACKET = 4312;
} // namespace

void PacketFramer::Append(const unsigned char* bytes, size_t count)
{
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

bool PacketFramer::Next(std::vector<unsigned char>& packet, bool& broken)
{
    broken = false;
    if (m_bytes.size() < HEADER_SIZE)
        return false;
    // The length is big-endian in header bytes 10 and 11 and counts the whole packet, header
    // included; bytes 0x01, 0x0C give 268.
    const size_t length = (static_cast<size_t>(m_bytes[10]) << 8) | m_bytes[11];
    // The header is checked before waiting for the body, so a broken stream is noticed as soon as
    // 12 bytes are buffered.
    if (m_bytes[0] != 0x00 || m_bytes[1] != 0x42 || length < HEADER_SIZE || length > MAX_PACKET) {
        broken = true;
        m_bytes.clear();
        return false;
    }
    if (m_bytes.size() < length)
        return false;
    packet.assign(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(length));
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}
