// HPTPacket: the 12-byte header shared by every packet of the device protocol, and the packet codes.
#pragma once

#include "ByteReader.h"
#include "ReplyItems.h"
#include "ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

enum HPTPcode {
    PCODE_DISCOVER = 0x01,
    PCODE_DISCOVER_RESP = 0x02,
    PCODE_CONFIGURATION = 0x03,
    PCODE_CONFIGURATION_RESP = 0x04,
    PCODE_CONFIG_NETWORK = 0x05,
    PCODE_CONFIG_NETWORK_RESP = 0x06,
    PCODE_INIT_SYSTEM = 0x07,
    PCODE_INIT_SYSTEM_RESP = 0x08,
    PCODE_PROGRESS = 0x09,
    PCODE_AUTH = 0x41,
    PCODE_AUTH_RESP = 0x42,
    PCODE_WIZ_CONFIG = 0x49,
    PCODE_WIZ_CONFIG_RESP = 0x4A,
    PCODE_GET_CONFIG = 0x91
};

// Outcome of a request encoder; on anything but ENCODE_OK the packet's length is 0 and
// nothing may be sent.
enum EncodeResult {
    ENCODE_OK = 0,
    ENCODE_TOO_LONG = 1,       // block and text would exceed the packet size
    ENCODE_BAD_VALUE = 2,      // a value holds a TAB or NUL, or a list item a ';'
    ENCODE_NO_KEY = 3,         // the device's public key is missing or not an RSA key
    ENCODE_ENCRYPT_FAILED = 4, // the PPPoE password is too long for the key
    // The admin password is too long for the key (5 is the controller's SEND_NO_CONNECTION).
    ENCODE_ADMIN_ENCRYPT_FAILED = 6
    // 7 is the controller's SEND_CONTESTED.
};

// The 12 header bytes of a received packet, as they stand.
struct PacketHeader
{
    uint16_t magic = 0;
    uint8_t version = 0;
    uint8_t pcode = 0;
    MACBytes mac{};
    uint16_t length = 0; // what the header declares, header included
};

class HPTPacket
{
public:
    static constexpr size_t MAX_SIZE = 4312;
    static constexpr size_t HEADER_SIZE = 12;
    static constexpr uint16_t MAGIC = 0x0042;
    static constexpr uint8_t VERSION = 2;

    virtual void SetPcode() = 0;

    // Writes the 12 header bytes from the fields; called last, once the length is final.
    void EncodeHeader();

    // The code of a received packet: byte 3 when the magic is 0x0042 and the header length is at
    // least 12, otherwise -1.
    static int PeekPcode(const unsigned char* bytes, size_t count);
    // Reads the header fields; false when fewer than 12 bytes are there.
    static bool PeekHeader(const unsigned char* bytes, size_t count, PacketHeader& header);
    // The code a header stands for: its packet code when the magic is 0x0042 and the length
    // at least 12, otherwise -1.
    static int PcodeOf(const PacketHeader& header);

    const unsigned char* GetBuffer() const { return m_wire.data(); }
    uint16_t GetLength() const { return m_length; }
    uint8_t GetVersion() const { return m_version; }
    uint8_t GetPcode() const { return m_pcode; }
    const MACBytes& GetMAC() const { return m_mac; }

protected:
    HPTPacket();
    ~HPTPacket() = default; // packets are never deleted through the base

    // Requests: a zeroed wire buffer of MAX_SIZE bytes.
    void AllocateWire();
    // Requests: writes the block and text through the writer, which starts right behind the
    // header, then the header. Returns ENCODE_TOO_LONG when they did not fit.
    int FinishEncode(const ByteWriter& writer, const MACBytes& adapterMac);
    int FailEncode(int result);

    // Replies: reads the header and returns a reader over the packet's bytes, limited to the
    // smallest of the header length, the bytes received and MAX_SIZE, positioned behind the
    // header. False (drop the reply) when those bytes do not reach the kind's text offset.
    bool DecodeHeader(const unsigned char* bytes, size_t received, size_t textOffset,
                      ByteReader& reader);
    // Replies: the header, then the kind's fixed block (readBlock, which may be empty), then
    // every item of the text area by the kind's table.
    bool DecodeReply(const unsigned char* bytes, size_t received, size_t textOffset,
                     const std::function<void(ByteReader&)>& readBlock, const ReplyItemTable& items,
                     NAS& record);

    std::vector<unsigned char> m_wire;
    uint16_t m_length = HEADER_SIZE;
    uint16_t m_magic = MAGIC;
    uint8_t m_version = VERSION;
    uint8_t m_pcode = 0;
    MACBytes m_mac{};
};
