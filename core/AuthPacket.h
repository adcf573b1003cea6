// AuthPacket: the login request, the target's MAC and the user name and password in clear.
#pragma once

#include "HPTPacket.h"
#include "NAS.h"

class AuthPacket : public HPTPacket
{
public:
    static constexpr size_t TEXT_OFFSET = 18;

    AuthPacket();
    void SetPcode() override;

    int Encode(const MACBytes& adapterMac, const NAS& target, const wxString& user,
               const wxString& password, unsigned char shareRequest, unsigned char ftpRequest);
};
