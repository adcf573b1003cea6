// DevicePublicKey: a device's RSA public key and the RSA-OAEP encryption of the passwords sent to it.
#include "DevicePublicKey.h"

#include "Base64.h"
#include "WireText.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

namespace {
struct PkeyCtxFree
{
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
} // namespace

DevicePublicKey::~DevicePublicKey()
{
    // EVP_PKEY_free does nothing for a null pointer, so a key that was never loaded needs no
    // check.
    EVP_PKEY_free(m_key);
}

bool DevicePublicKey::Load(const wxString& keyText)
{
    // The earlier key is dropped first, so a failed load leaves no key loaded rather than the old
    // one.
    EVP_PKEY_free(m_key);
    m_key = nullptr;

    std::vector<unsigned char> der = Base64DecodeBytes(ToWire(keyText));
    if (der.empty())
        return false;

    const unsigned char* cursor = der.data();
    // SubjectPublicKeyInfo is tried first; it names its algorithm, so a non-RSA key is refused
    // here rather than passed to the PKCS#1 reading below.
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size()));
    if (key && EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        return false;
    }
    if (!key) {
        // The failed attempt may have moved the cursor, so it is reset before the same bytes are
        // read as a bare PKCS#1 RSAPublicKey.
        cursor = der.data();
        key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size()));
    }
    m_key = key;
    return m_key != nullptr;
}

bool DevicePublicKey::Encrypt(const wxString& password, std::string& base64Out) const
{
    if (!m_key)
        return false;

    std::string input = ToWire(password);
    // The zero byte counts toward the length limit below.
    input.push_back('\0');
    int modulusBytes = EVP_PKEY_get_size(m_key);
    // OAEP with SHA-1 uses 2×20+2 = 42 bytes of the modulus: a 2048-bit key (256 bytes) takes at
    // most 214 bytes, the terminating zero included.
    if (modulusBytes <= 42 || input.size() > static_cast<size_t>(modulusBytes - 42))
        return false;

    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(m_key, nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha1()) <= 0)
        return false;

    // The ciphertext is never longer than the modulus; EVP_PKEY_encrypt sets outputSize to its
    // real length.
    std::vector<unsigned char> output(static_cast<size_t>(modulusBytes));
    size_t outputSize = output.size();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(input.data());
    if (EVP_PKEY_encrypt(ctx.get(), output.data(), &outputSize, in, input.size()) <= 0)
        return false;

    base64Out = Base64Encode(output.data(), outputSize);
    return true;
}
