// DiscoverPacket: the 20-byte broadcast that every device answers.
#pragma once

#include "HPTPacket.h"

class DiscoverPacket : public HPTPacket
{
public:
    static constexpr size_t SIZE = 20;

    DiscoverPacket();
    void SetPcode() override;

    // Header, then the adapter's address and mask (values in network byte order) as 4 bytes each.
    int Encode(const MACBytes& adapterMac, uint32_t adapterAddr, uint32_t adapterMask);
};
