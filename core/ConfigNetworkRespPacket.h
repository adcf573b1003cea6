// ConfigNetworkRespPacket: a device's answer to ConfigNetwork, echoing the task by which the controller routes it.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class ConfigNetworkRespPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 56;

    ConfigNetworkRespPacket();
    void SetPcode() override;

    // False (record untouched) when the received bytes do not reach the text offset.
    bool Decode(const unsigned char* bytes, size_t received, NAS& record);
};
