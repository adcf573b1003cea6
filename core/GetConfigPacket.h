// GetConfigPacket: the 18-byte request that asks one device (named by its first MAC) to report.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class GetConfigPacket : public HPTPacket
{
public:
    static constexpr size_t SIZE = 18;

    GetConfigPacket();
    void SetPcode() override;

    int Encode(const MACBytes& adapterMac, const NAS& target);
};
