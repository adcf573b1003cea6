// ProgressPacket: what a device streams while it applies the wizard's settings (percent done and stage).
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class ProgressPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 21;

    ProgressPacket();
    void SetPcode() override;

    // False (nothing written) when the received bytes do not reach the text offset.
    bool Decode(const unsigned char* bytes, size_t received, NAS& scratch, unsigned char& percent,
                unsigned char& stage);
};
