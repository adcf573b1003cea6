// Replies as the devices send them, built byte by byte, for the controller's core tests.
#include "ControllerPackets.h"

#include <map>
#include <memory>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "Base64.h"
#include "InetAddress.h"

// The three PC MACs share the 02:50:43:00:00 prefix that Adapter uses, so Adapter with last 1 or 2
// matches OUR_MAC or OTHER_ADAPTER_MAC; FOREIGN_MAC matches no adapter.
const std::vector<int> DEVICE_MAC = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const std::vector<int> OUR_MAC = {0x02, 0x50, 0x43, 0x00, 0x00, 0x01};
const std::vector<int> OTHER_ADAPTER_MAC = {0x02, 0x50, 0x43, 0x00, 0x00, 0x02};
const std::vector<int> FOREIGN_MAC = {0x02, 0x99, 0x99, 0x00, 0x00, 0x01};

NetAdapter Adapter(const char* name, unsigned index, unsigned char last, const char* ip)
{
    NetAdapter a;
    a.name = name;
    a.index = index;
    const unsigned char mac[6] = {0x02, 0x50, 0x43, 0x00, 0x00, last};
    std::copy(mac, mac + 6, a.mac);
    a.ip = ip;
    a.mask = "255.255.255.0";
    return a;
}

// Twelve bytes: the 0x00 0x42 marker, version, code, the six-byte MAC, and two zero bytes at
// offsets 10 and 11, where the framer tests keep the total length.
ByteString Header(int code, const std::vector<int>& mac, int version)
{
    ByteString b;
    return b({0x00, 0x42, version, code})(mac)({0x00, 0x00});
}

ByteString NetworkReply(int code, int status, const std::string& text)
{
    ByteString b = Header(code);
    // 12 header bytes, 8 here, 7 for "nas-two" and 9 zeros put the address at offset 36.
    b({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, status, 0x00}).Text("nas-two").Zeros(9);
    b({10, 77, 0, 7, 255, 255, 255, 0, 10, 77, 0, 1, 1, 1, 1, 1, 9, 9, 9, 9});
    return b.Text(text).SetLengthField();
}

ByteString InitSystemReply(int status, const std::string& task)
{
    ByteString b = Header(0x08);
    b({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, status, 0x00});
    return b.Text("ERROR:" + task).SetLengthField();
}

ByteString Progress(int percent, int stage)
{
    ByteString b = Header(0x09);
    b({0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x07, percent, stage});
    return b.Text("MOD_ID:HDX-500").SetLengthField();
}

ByteString DiscoverReply(const std::vector<int>& deviceMAC, int a, int b3, int c, int d,
                         const std::string& extra)
{
    ByteString b = Header(0x02, OUR_MAC, 1);
    b(deviceMAC)({0x05, 0x01}).Text("nas-one").Zeros(9);
    // The gateway is always a.b3.c.1, so it follows the listed address.
    b({a, b3, c, d, 255, 255, 255, 0, a, b3, c, 1, 0x01, 8, 8, 8, 8, 8, 8, 4, 4});
    return b
        .Text("MOD_ID:HDX-500\tURL:http://" + std::to_string(a) + "." + std::to_string(b3) + "." +
              std::to_string(c) + "." + std::to_string(d) + extra)
        .SetLengthField();
}

wxString DeviceKeyText(int device)
{
    // The keys are cached for each device number, so repeated calls return the same key, which
    // requests encrypted with it need. An empty entry means no key yet, so a failed encoding is
    // retried on the next call.
    static std::map<int, wxString> texts;
    wxString& text = texts[device];
    if (text.empty()) {
        std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_RSA_gen(1024), EVP_PKEY_free);
        unsigned char* der = nullptr;
        const int size = i2d_PublicKey(key.get(), &der);
        if (size > 0)
            text = Base64Encode(der, size_t(size));
        OPENSSL_free(der);
    }
    return text;
}

std::vector<int> Quad(const char* address)
{
    const uint32_t value = InetAddr(std::string(address));
    // The bytes are taken in memory order from InetAddr's value.
    const auto* b = reinterpret_cast<const unsigned char*>(&value);
    return {b[0], b[1], b[2], b[3]};
}

std::string SecondPortItem(const char* address)
{
    // The address goes out as a decimal number made by AddressToDecimal, not as a dotted quad.
    return "\tIP_2:" + std::to_string(AddressToDecimal(InetAddr(std::string(address))));
}

ByteString DiscoverListing(const char* address, const std::string& extra)
{
    const std::vector<int> q = Quad(address);
    // The KEY item always holds device 0's key and comes before any caller items.
    return DiscoverReply(DEVICE_MAC, q[0], q[1], q[2], q[3],
                         "\tKEY:" + std::string(DeviceKeyText().ToAscii()) + extra);
}

