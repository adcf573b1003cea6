// InitSystemPacket: the older install flow's request over TCP, with the initialise-disk flag and the task to run.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class InitSystemPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 19;

    InitSystemPacket();
    void SetPcode() override;

    int Encode(const MACBytes& adapterMac, const NAS& record);
};
