// InitSystemRespPacket: a device's answer to InitSystem, with its status and the echoed task.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class InitSystemRespPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 20;

    InitSystemRespPacket();
    void SetPcode() override;

    // False (record untouched) when the received bytes do not reach the text offset.
    bool Decode(const unsigned char* bytes, size_t received, NAS& record);
};
