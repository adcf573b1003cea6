// ConfigurationRespPacket: a device's answer to the Configuration request.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class ConfigurationRespPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 56;

    ConfigurationRespPacket();
    void SetPcode() override;

    // False (record untouched) when the received bytes do not reach the text offset.
    bool Decode(const unsigned char* bytes, size_t received, NAS& record);
};
