// DevicePublicKey: a device's RSA public key and the RSA-OAEP encryption of the passwords sent to it.
#pragma once

#include <string>

#include <wx/string.h>

struct evp_pkey_st;

class DevicePublicKey
{
public:
    DevicePublicKey() = default;
    ~DevicePublicKey();
    DevicePublicKey(const DevicePublicKey&) = delete;
    DevicePublicKey& operator=(const DevicePublicKey&) = delete;

    // Decodes the Base64 key text of a device record: a DER SubjectPublicKeyInfo or a DER
    // PKCS#1 RSAPublicKey. False when the text gives no RSA public key.
    bool Load(const wxString& keyText);

    // Encrypts the password's 8-bit bytes and a terminating zero byte with OAEP (SHA-1,
    // MGF1-SHA-1, empty label) and returns the Base64 text of the result. False when no key
    // is loaded or the password is too long for the key (modulus size minus 42 bytes).
    bool Encrypt(const wxString& password, std::string& base64Out) const;

private:
    evp_pkey_st* m_key = nullptr;
};
