// Replies as the devices send them, built byte by byte, for the controller's core tests.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "ByteString.h"
#include "NetAdapterList.h"

// The MAC of the PC adapter the replies are addressed to, of another adapter of ours, and of
// another PC.
extern const std::vector<int> OUR_MAC;
extern const std::vector<int> OTHER_ADAPTER_MAC;
extern const std::vector<int> FOREIGN_MAC;
// The device the replies speak for.
extern const std::vector<int> DEVICE_MAC;

// A PC adapter of our own, MAC 02:50:43:00:00:<last>, mask 255.255.255.0.
NetAdapter Adapter(const char* name, unsigned index, unsigned char last, const char* ip);

ByteString Header(int code, const std::vector<int>& mac = OUR_MAC, int version = 2);
// The fixed block shared by the Configuration, ConfigNetwork and WIZ_Config replies: device
// MAC, status, DHCP flag, host name, address (10.77.0.7; offset 36), mask, gateway, DNS flag
// and two DNS servers; then the text.
ByteString NetworkReply(int code, int status, const std::string& text);
// InitSystem reply: device MAC, status, initialise-disk flag, then the text.
ByteString InitSystemReply(int status, const std::string& task);
// Progress: device MAC, status, percentage and stage.
ByteString Progress(int percent, int stage);
// Discover reply of header version 1: device MAC, status 5, DHCP, host name, address, mask,
// gateway, DNS flag and servers, then the text (with the extra items).
ByteString DiscoverReply(const std::vector<int>& deviceMAC, int a, int b3, int c, int d,
                         const std::string& extra = "");
// A device key as the devices report it (Base64 DER), made once for each device number:
// requests that carry a password are encrypted with it.
wxString DeviceKeyText(int device = 0);

// The four bytes of a dotted quad.
std::vector<int> Quad(const char* address);
// The text item that gives a second port's address.
std::string SecondPortItem(const char* address);
// DEVICE_MAC's Discover reply listing the address (and its key, so settings can be sent).
ByteString DiscoverListing(const char* address, const std::string& extra = "");
