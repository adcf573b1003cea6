// WIZ_ConfigPacket: the wizard's one-step apply request, block A plus the volume, time, users and password groups.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class WIZ_ConfigPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 56;

    WIZ_ConfigPacket();
    void SetPcode() override;

    int Encode(const MACBytes& adapterMac, const NAS& record);
};
