// The fixed blocks that several packet kinds share: network block A of requests and the reply blocks.
#pragma once

#include "ByteReader.h"
#include "ByteWriter.h"
#include "NAS.h"

const size_t HOSTNAME_FIELD_SIZE = 16;

// First MAC, DHCP flag, host name, IP1, mask 1, gateway 1, DNS-auto flag, DNS1, DNS2 (44 bytes).
void WriteNetworkBlockA(ByteWriter& writer, const NAS& record);
// The host name field: UTF-8 cut at 16 bytes on a character boundary, zero-filled.
void WriteHostnameField(ByteWriter& writer, const wxString& hostname);

// Discover reply block: MAC, status, DHCP, host name, IP1, mask 1, gateway 1, DNS-auto, DNS1, DNS2.
void ReadDiscoverReplyBlock(ByteReader& reader, NAS& record);
// Reply block of the Configuration, ConfigNetwork and WIZ_Config replies: as above without DNS-auto.
void ReadReplyBlock(ByteReader& reader, NAS& record);
