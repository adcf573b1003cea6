// The decoders that read what devices send, and the controller that hears them on a LAN of
// a few hosts, one entry per fuzz target; shared by the fuzz targets and the corpus replay test.
#pragma once

#include "AuthRespPacket.h"
#include "ConfigNetworkRespPacket.h"
#include "ConfigurationRespPacket.h"
#include "DevicePublicKey.h"
#include "DiscoverRespPacket.h"
#include "FuzzedLan.h"
#include "InitSystemRespPacket.h"
#include "ProgressPacket.h"
#include "WIZ_ConfigRespPacket.h"
#include "WireText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace hdkfuzz {
// The target names (corpus folders), in the order of the kinds below.
static const char* const DECODER_NAMES[] = {
#define HDK_FUZZ_TARGET(name) #name,
#include "FuzzTargets.def"
#undef HDK_FUZZ_TARGET
};
static const int DECODER_COUNT = int(sizeof DECODER_NAMES / sizeof DECODER_NAMES[0]);
// The kind of controller_replies, the last in the list.
static const int CONTROLLER_KIND = DECODER_COUNT - 1;

// Decodes the bytes as a reply packet of type P into the record.
template <typename P>
void DecodeReply(const uint8_t* data, size_t size, NAS& record)
{
    P p;
    p.Decode(data, size, record);
}

// Decodes the bytes as one kind; the input is exactly the bytes received. The controller's
// kind plays them as a script instead; its answer is the rule it broke (empty when none).
inline std::string DecodeAs(int kind, const uint8_t* data, size_t size)
{
    if (kind == CONTROLLER_KIND)
        return FuzzedLan().Play(data, size);
    NAS record;
    HPTPacket::PeekPcode(data, size);
    switch (kind) {
    case 0:
        DecodeReply<DiscoverRespPacket>(data, size, record);
        break;
    case 1:
        DecodeReply<ConfigurationRespPacket>(data, size, record);
        break;
    case 2:
        DecodeReply<ConfigNetworkRespPacket>(data, size, record);
        break;
    case 3:
        DecodeReply<AuthRespPacket>(data, size, record);
        break;
    case 4:
        DecodeReply<WIZ_ConfigRespPacket>(data, size, record);
        break;
    case 5: {
        ProgressPacket p;
        unsigned char percent = 0, stage = 0;
        p.Decode(data, size, record, percent, stage);
        break;
    }
    case 6:
        DecodeReply<InitSystemRespPacket>(data, size, record);
        break;
    case 7: {
        // A device's "KEY" text: Base64, then a DER public key, then an encryption with it.
        DevicePublicKey key;
        if (key.Load(FromWire(reinterpret_cast<const char*>(data), size))) {
            std::string out;
            key.Encrypt("password", out);
        }
        break;
    }
    default:
        break;
    }
    // Reading every text back makes use of whatever the decoder stored.
    wxString info;
    record.GetInfoText(info);
    (void)ToWire(info + record.GetMAC2Text() + record.GetNASIDText());
    return std::string();
}
} // namespace hdkfuzz
