// ConfigNetworkPacket: the wizard's and older install pages' network request, block A plus items and the task the device echoes.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class ConfigNetworkPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 56;

    ConfigNetworkPacket();
    void SetPcode() override;

    // With PPPoE on, the PPPoE password is encrypted with the record's own key; an unusable key
    // fails the request.
    int Encode(const MACBytes& adapterMac, const NAS& record);
};
