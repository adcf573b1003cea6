// DiscoverRespPacket: a device's answer to Discover, the fullest description of a device.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class DiscoverRespPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 57;

    DiscoverRespPacket();
    void SetPcode() override;

    // False (record untouched) when the received bytes do not reach the text offset.
    bool Decode(const unsigned char* bytes, size_t received, NAS& record);
};
