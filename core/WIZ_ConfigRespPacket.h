// WIZ_ConfigRespPacket: a device's answer to WIZ_Config, whose result code ends the wizard's apply wait.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class WIZ_ConfigRespPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 56;

    WIZ_ConfigRespPacket();
    void SetPcode() override;

    // False (record untouched) when the received bytes do not reach the text offset.
    bool Decode(const unsigned char* bytes, size_t received, NAS& record);
};
