// AuthRespPacket: a device's answer to a login, with the result code, the shares and the administrator flag.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class AuthRespPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 12;

    AuthRespPacket();
    void SetPcode() override;

    // False (record untouched) when the received bytes do not hold a header.
    bool Decode(const unsigned char* bytes, size_t received, NAS& record);
};
