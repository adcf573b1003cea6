// Base64 vectors, the device key formats, RSA-OAEP password encryption and the Configuration request built with it.
#include "ByteString.h"

#include "Base64.h"
#include "ConfigNetworkPacket.h"
#include "ConfigurationPacket.h"
#include "DevicePublicKey.h"
#include "ReplyItems.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <utility>
#include <vector>

namespace {
struct PkeyFree
{
    // Lets unique_ptr free keys with EVP_PKEY_free.
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
typedef std::unique_ptr<EVP_PKEY, PkeyFree> Pkey;

// Every Encode receives this adapter MAC, and its bytes appear in the expected fixed block.
const MACBytes ADAPTER_MAC = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// One 1024-bit key for the whole file; key generation is the slow part.
EVP_PKEY* TestKey()
{
    // As a function-local static, the key is generated on first use and freed at exit by Pkey.
    // Encrypt in every test and Decrypt here use the same key pair.
    static Pkey key(EVP_RSA_gen(1024));
    return key.get();
}

// i2d_PUBKEY writes the public key wrapped with its algorithm identifier. Because der starts null,
// OpenSSL allocates the buffer, which is then released with OPENSSL_free.
std::string SubjectPublicKeyInfoText(EVP_PKEY* key)
{
    unsigned char* der = nullptr;
    int size = i2d_PUBKEY(key, &der);
    std::string text = Base64Encode(der, static_cast<size_t>(size));
    OPENSSL_free(der);
    return text;
}

std::string Pkcs1Text(EVP_PKEY* key)
{
    unsigned char* der = nullptr;
    // i2d_PublicKey writes the bare RSA public key with no algorithm wrapper. This is the second
    // text format DevicePublicKey::Load must accept.
    int size = i2d_PublicKey(key, &der);
    std::string text = Base64Encode(der, static_cast<size_t>(size));
    OPENSSL_free(der);
    return text;
}

// Decrypts a Base64 OAEP (SHA-1) text with the private key; empty on failure.
std::string Decrypt(const std::string& base64)
{
    std::vector<unsigned char> cipher = Base64DecodeBytes(base64);
    // The context holds the private half of TestKey, the half that Encrypt never sees.
    std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> ctx(EVP_PKEY_CTX_new(TestKey(), nullptr),
                                                               EVP_PKEY_CTX_free);
    if (EVP_PKEY_decrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1()) <= 0)
        return std::string();
    // OAEP plaintext is never longer than the ciphertext, so this buffer is big enough.
    // EVP_PKEY_decrypt then lowers size to the real length.
    std::vector<unsigned char> plain(cipher.size());
    size_t size = plain.size();
    if (EVP_PKEY_decrypt(ctx.get(), plain.data(), &size, cipher.data(), cipher.size()) <= 0)
        return std::string();
    return std::string(plain.begin(), plain.begin() + size);
}

typedef std::vector<std::pair<std::string, std::string>> Items;

Items TextItems(const HPTPacket& packet, size_t textOffset)
{
    Items items;
    // ForEachItem walks the text part from textOffset on. Pairs are collected in order, so tests
    // can index them by position.
    ForEachItem(packet.GetBuffer() + textOffset, packet.GetLength() - textOffset,
                [&](const std::string& k, const std::string& v) { items.emplace_back(k, v); });
    return items;
}

// Encode takes the key from this selected record, so only its address and key are set.
NAS SelectedWithKey(const std::string& key)
{
    NAS selected;
    selected.m_ip1 = "192.168.1.2";
    selected.m_key = key;
    return selected;
}

// The pending record holds the settings the request carries: one port, automatic DNS and an admin
// password.
NAS Pending(const char* model)
{
    NAS pending;
    pending.m_mac1 = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    pending.m_modelID = model;
    pending.m_hostname = "newname";
    pending.m_ip1 = "192.168.1.20";
    pending.m_mask1 = "255.255.255.0";
    pending.m_gateway1 = "192.168.1.1";
    pending.m_dnsAuto = 1;
    pending.m_dns1 = "1.1.1.1";
    pending.m_dns2 = "";
    pending.m_adminPassword = "admin-pw";
    return pending;
}
} // namespace

TEST(Base64, Vectors)
{
    struct Case
    {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"", ""},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    // Each case must encode to its text and decode back to the same bytes.
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, Base64Encode(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                       c.bytes.size()));
        std::vector<unsigned char> decoded = Base64DecodeBytes(c.text);
        EXPECT_EQ(c.bytes, std::string(decoded.begin(), decoded.end()));
    }
    // Decoding stops at the first character outside the alphabet and keeps the whole bytes it has
    // so far. "YW-j" keeps the 12 bits of "YW", which is 1 byte. "YWJ_" keeps 18 bits, which is 2
    // bytes. A lone "Y" keeps none.
    struct Stop
    {
        std::string text;
        size_t count;
    } stops[] = {
        {"YWJj", 3},       {"YWI=", 2}, {"YQ==", 1}, {"Y", 0},
        {"YWJj\nYWJj", 3}, {"YW-j", 1}, {"YWJ_", 2},
    };
    for (const Stop& s : stops)
        EXPECT_EQ(s.count, Base64DecodeBytes(s.text).size()) << s.text;

    unsigned char small[2];
    // The call is given a two-byte buffer and returns 2 for a text that holds three bytes.
    EXPECT_EQ(2u, Base64Decode(small, sizeof small, "YWJj")); // never past the buffer
    EXPECT_EQ(64u, g_Base64Chars.length());
}

TEST(PasswordEncryption, BothKeyFormatsEncrypt)
{
    // Both key formats must load and behave the same way.
    for (const std::string& keyText : {SubjectPublicKeyInfoText(TestKey()), Pkcs1Text(TestKey())}) {
        DevicePublicKey key;
        ASSERT_TRUE(key.Load(keyText));
        std::string first, second;
        ASSERT_TRUE(key.Encrypt("secret", first));
        ASSERT_TRUE(key.Encrypt("secret", second));
        // A 1024-bit key gives 128 bytes of ciphertext. That is 42 full groups of three plus two
        // bytes, so 43 × 4 = 172 characters, with one '=' at the end.
        EXPECT_EQ(172u, first.size());
        EXPECT_EQ('=', first.back());
        EXPECT_NE(first, second);                            // a fresh OAEP seed each time
        EXPECT_EQ(std::string("secret", 7), Decrypt(first)); // with its terminating zero byte
    }
}

TEST(PasswordEncryption, UnusableKeysAndPasswordsFail)
{
    // An EC key is valid DER but not RSA, so Load must refuse it.
    Pkey ecKey(EVP_EC_gen("P-256"));
    std::string keyText = SubjectPublicKeyInfoText(TestKey());
    struct Case
    {
        const char* what;
        std::string key;
        bool loads;
    } keys[] = {
        {"empty", "", false},
        {"not Base64", "!!!!", false},
        {"garbage DER", "AAECAwQFBgcICQ==", false},
        {"EC key", SubjectPublicKeyInfoText(ecKey.get()), false},
        {"cut in half", keyText.substr(0, keyText.size() / 2), false},
    };
    for (const Case& c : keys) {
        DevicePublicKey key;
        EXPECT_EQ(c.loads, key.Load(c.key)) << c.what;
        std::string out;
        // After a failed Load, Encrypt must fail too, never use a half-loaded key.
        EXPECT_FALSE(key.Encrypt("pw", out)) << c.what;
    }

    DevicePublicKey key;
    ASSERT_TRUE(key.Load(keyText));
    std::string out;
    // OAEP with SHA-1 on a 128-byte key leaves 128 − 2·20 − 2 = 86 bytes of message.
    EXPECT_TRUE(key.Encrypt(wxString('p', 85), out)); // 85 bytes and the zero byte: 86, the limit
    EXPECT_FALSE(key.Encrypt(wxString('p', 86), out));
    // An empty password still encrypts, and its message is the terminating zero byte alone.
    EXPECT_TRUE(key.Encrypt("", out));
    EXPECT_EQ(std::string(1, '\0'), Decrypt(out));
}

TEST(ConfigurationRequest, OnePortModelCarriesPPPoEAndPassword)
{
    ConfigurationPacket packet;
    NAS pending = Pending("HDX-500");
    ASSERT_EQ(
        ENCODE_OK,
        packet.Encode(ADAPTER_MAC, SelectedWithKey(SubjectPublicKeyInfoText(TestKey())), pending));

    ByteString block;
    // The expected fixed block: header bytes, the adapter MAC, the device MAC and address, the
    // hostname padded with zeros, then the pending network values.
    block({0x00, 0x42, 0x02, 0x03, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00, 0x00,
           0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 192,  168,  1,    2,    0x00})
        .Text("newname")
        .Zeros(9);
    block(
        {192, 168, 1, 20, 255, 255, 255, 0, 192, 168, 1, 1, 0x01, 1, 1, 1, 1, 255, 255, 255, 255});
    block.SetLengthField(packet.GetLength());
    // The fixed part is 60 bytes, the offset the text is read from below.
    ASSERT_EQ(60u, block.size());
    EXPECT_EQ(block.bytes, std::vector<unsigned char>(packet.GetBuffer(), packet.GetBuffer() + 60));

    Items items = TextItems(packet, ConfigurationPacket::TEXT_OFFSET);
    // PPPoE is off, yet its password item is still sent. It is an encrypted empty password, the
    // zero byte alone. The admin password comes last.
    ASSERT_EQ(7u, items.size());
    EXPECT_EQ((std::pair<std::string, std::string>("PPPoE_Enable", "0")), items[0]);
    EXPECT_EQ((std::pair<std::string, std::string>("PPPoE_ID", "")), items[1]);
    EXPECT_EQ("PPPoE_PW", items[2].first);
    EXPECT_EQ(std::string(1, '\0'), Decrypt(items[2].second));
    EXPECT_EQ((std::pair<std::string, std::string>("VOL_FSTYPE", "")), items[3]);
    EXPECT_EQ((std::pair<std::string, std::string>("VOL_RAIDTYPE", "")), items[4]);
    EXPECT_EQ((std::pair<std::string, std::string>("VOL_DISK", "")), items[5]);
    EXPECT_EQ("PASS", items[6].first);
    EXPECT_EQ(std::string("admin-pw", 9), Decrypt(items[6].second));

    std::string text(reinterpret_cast<const char*>(packet.GetBuffer()) + 60,
                     packet.GetLength() - 60);
    // Items are written as key:value joined by tabs, starting right at byte 60, with no tab after
    // the last one.
    EXPECT_EQ(0u, text.find("PPPoE_Enable:0\tPPPoE_ID:\tPPPoE_PW:"));
    EXPECT_NE(std::string::npos, text.find("\tVOL_FSTYPE:\tVOL_RAIDTYPE:\tVOL_DISK:\tPASS:"));
    EXPECT_NE('\t', text.back());
}

// This model name takes the second-port path, where second-port items stand in place of the PPPoE
// ones.
TEST(ConfigurationRequest, DualPortModelCarriesSecondPort)
{
    NAS pending = Pending("HDX-4401");
    pending.m_ip2 = "192.168.1.2";
    pending.m_mac2 = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    pending.m_mask2 = "255.255.255.0";
    pending.m_gateway2 = "192.168.1.1";
    pending.m_deviceNum = 2;
    pending.m_dualPortMode = 1;
    ConfigurationPacket packet;
    ASSERT_EQ(ENCODE_OK,
              packet.Encode(ADAPTER_MAC, SelectedWithKey(Pkcs1Text(TestKey())), pending));
    std::string text(reinterpret_cast<const char*>(packet.GetBuffer()) + 60,
                     packet.GetLength() - 60);
    // The second-port values are printed as plain decimal numbers, followed by the volume items
    // and PASS.
    const std::string expected = "IP_2:33663168\tMAC_2:6699@3951966\tDHCP_2:0\tMask_2:16777215\t"
                                 "Gateway_2:16885952\tDeviceNum:2\tWebGUIPort:80\tDualPortMode:1\t"
                                 "VOL_FSTYPE:\tVOL_RAIDTYPE:\tVOL_DISK:\tPASS:";
    ASSERT_EQ(expected, text.substr(0, expected.size()));
    // Everything after "PASS:" is the encrypted admin password alone.
    EXPECT_EQ(std::string("admin-pw", 9), Decrypt(text.substr(expected.size())));

    // Other letter case is another model: the PPPoE path.
    NAS lower = Pending("hdx-4401");
    ConfigurationPacket other;
    ASSERT_EQ(ENCODE_OK, other.Encode(ADAPTER_MAC, SelectedWithKey(Pkcs1Text(TestKey())), lower));
    EXPECT_EQ("PPPoE_Enable", TextItems(other, 60).front().first);
}

TEST(ConfigurationRequest, CopiedOnePortRecordSendsZeroSecondMAC)
{
    NAS source = Pending("QR-HUB4");
    source.m_mac2 = {1, 2, 3, 4, 5, 6};
    // The one-port copy zeroes the second MAC, and the encoder sends that zero as "0@0".
    NAS pending(source); // one port: the copy's second MAC is zero
    ConfigurationPacket packet;
    ASSERT_EQ(ENCODE_OK,
              packet.Encode(ADAPTER_MAC, SelectedWithKey(Pkcs1Text(TestKey())), pending));
    EXPECT_EQ((std::pair<std::string, std::string>("MAC_2", "0@0")), TextItems(packet, 60)[1]);
}

// Without a usable key, or with a password the key cannot carry, nothing is built.
TEST(ConfigurationRequest, RefusedWithoutUsableKeyOrWithTooLongPassword)
{
    ConfigurationPacket noKey;
    EXPECT_EQ(ENCODE_NO_KEY, noKey.Encode(ADAPTER_MAC, SelectedWithKey(""), Pending("HDX-500")));
    // A refused request leaves the length at 0, so nothing partial is left to send.
    EXPECT_EQ(0, noKey.GetLength());

    NAS pending = Pending("HDX-500");
    // 200 bytes is far past the 86-byte limit, and this is reported as an admin-password failure.
    pending.m_adminPassword = wxString('x', 200);
    ConfigurationPacket tooLong;
    EXPECT_EQ(ENCODE_ADMIN_ENCRYPT_FAILED,
              tooLong.Encode(ADAPTER_MAC, SelectedWithKey(Pkcs1Text(TestKey())), pending));
    EXPECT_EQ(0, tooLong.GetLength());

    NAS pppoe = Pending("HDX-500");
    pppoe.m_pppoeEnable = 1;
    // With PPPoE enabled, a 100-byte PPPoE password fails with its own code, separate from the
    // admin-password one.
    pppoe.m_pppoePassword = wxString('x', 100);
    ConfigurationPacket badPppoe;
    EXPECT_EQ(ENCODE_ENCRYPT_FAILED,
              badPppoe.Encode(ADAPTER_MAC, SelectedWithKey(Pkcs1Text(TestKey())), pppoe));
}

TEST(ConfigNetworkRequest, PPPoEPasswordEncryptedWithTheRecordsKey)
{
    NAS record = Pending("HDX-500");
    // ConfigNetworkPacket takes the key from the record it encodes; there is no separate selected
    // record.
    record.m_key = SubjectPublicKeyInfoText(TestKey());
    record.m_pppoeEnable = 1;
    record.m_pppoeUser = "dsl";
    record.m_pppoePassword = "dsl-pw";
    record.m_task = "WizardNetworkSetting";
    ConfigNetworkPacket packet;
    ASSERT_EQ(ENCODE_OK, packet.Encode(ADAPTER_MAC, record));
    Items items = TextItems(packet, ConfigNetworkPacket::TEXT_OFFSET);
    // Eight items: the three PPPoE items first, DEV_ID fourth, and DDNS last with 1.
    ASSERT_EQ(8u, items.size());
    EXPECT_EQ((std::pair<std::string, std::string>("PPPoE_Enable", "1")), items[0]);
    EXPECT_EQ((std::pair<std::string, std::string>("PPPoE_ID", "dsl")), items[1]);
    EXPECT_EQ(std::string("dsl-pw", 7), Decrypt(items[2].second));
    EXPECT_EQ("DEV_ID", items[3].first);
    EXPECT_EQ((std::pair<std::string, std::string>("DDNS", "1")), items[7]);
}
