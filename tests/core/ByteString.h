// ByteString: builds golden packet bytes by hand in tests (hex bytes, ASCII text, zero runs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct ByteString
{
    std::vector<unsigned char> bytes;

    ByteString& operator()(std::initializer_list<int> values)
    {
        return Append(values.begin(), values.end());
    }
    ByteString& operator()(const std::vector<int>& values)
    {
        return Append(values.begin(), values.end());
    }
    ByteString& Text(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteString& Zeros(size_t count)
    {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    // Writes the total size big-endian into bytes 10-11 (the header's length field).
    ByteString& SetLengthField() { return SetLengthField(bytes.size()); }
    ByteString& SetLengthField(size_t length)
    {
        bytes.at(10) = static_cast<unsigned char>((length >> 8) & 0xFF);
        bytes.at(11) = static_cast<unsigned char>(length & 0xFF);
        return *this;
    }
    // Overwrites the bytes from the offset on (a patched field in a golden packet).
    ByteString& Set(size_t offset, const std::vector<int>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            bytes.at(offset + i) = static_cast<unsigned char>(values[i]);
        return *this;
    }
    const unsigned char* data() const { return bytes.data(); }
    size_t size() const { return bytes.size(); }

private:
    template <typename It>
    ByteString& Append(It first, It last)
    {
        for (; first != last; ++first)
            bytes.push_back(static_cast<unsigned char>(*first));
        return *this;
    }
};

// The bytes a request packet put on the wire.
template <typename Packet>
std::vector<unsigned char> Wire(const Packet& packet)
{
    return std::vector<unsigned char>(packet.GetBuffer(), packet.GetBuffer() + packet.GetLength());
}
