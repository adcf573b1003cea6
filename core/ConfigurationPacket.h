// ConfigurationPacket: the configuration page's request, network block B plus second-port or PPPoE items and the encrypted admin password.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class ConfigurationPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 60;

    ConfigurationPacket();
    void SetPcode() override;

    // The selected record gives its current IP1 and its public key; everything else comes from
    // the pending record. Fails without building anything when the key is unusable or a
    // password cannot be encrypted.
    int Encode(const MACBytes& adapterMac, const NAS& selected, const NAS& pending);
};
