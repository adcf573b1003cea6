"""RSA keys of a simulated device: key making, the Base64 DER text it reports, OAEP decryption."""

import base64

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa


def make_key(bits=1024):
    return rsa.generate_private_key(public_exponent=65537, key_size=bits)


def load_key(pem_text):
    return serialization.load_pem_private_key(pem_text.encode("ascii"), password=None)


def key_pem(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                             serialization.NoEncryption()).decode("ascii")


def public_der_b64(key, fmt="spki"):
    """The public key as the device reports it: Base64 (no line breaks) of its DER form.

    fmt "spki" gives a SubjectPublicKeyInfo, "pkcs1" a bare RSAPublicKey.
    """
    pub_format = (serialization.PublicFormat.PKCS1 if fmt == "pkcs1"
                  else serialization.PublicFormat.SubjectPublicKeyInfo)
    der = key.public_key().public_bytes(serialization.Encoding.DER, pub_format)
    return base64.b64encode(der).decode("ascii")


def encrypt_b64(public_b64, data):
    """What the program sends: OAEP(SHA-1) of the bytes, Base64. Used by tests."""
    der = base64.b64decode(public_b64)
    try:
        pub = serialization.load_der_public_key(der)
    except ValueError:
        pub = _load_pkcs1(der)
    ct = pub.encrypt(data, padding.OAEP(mgf=padding.MGF1(hashes.SHA1()), algorithm=hashes.SHA1(), label=None))
    return base64.b64encode(ct).decode("ascii")


def _load_pkcs1(der):
    pem = b"-----BEGIN RSA PUBLIC KEY-----\n" + base64.encodebytes(der) + b"-----END RSA PUBLIC KEY-----\n"
    return serialization.load_pem_public_key(pem)


def decrypt_b64(key, text):
    """Base64 OAEP ciphertext -> (plain text without its terminating zero byte, error or None)."""
    try:
        ct = base64.b64decode(text, validate=False)
        plain = key.decrypt(ct, padding.OAEP(mgf=padding.MGF1(hashes.SHA1()), algorithm=hashes.SHA1(), label=None))
    except Exception as exc:  # any failure is reported, never raised into the server loop
        return None, "%s: %s" % (type(exc).__name__, exc)
    if plain.endswith(b"\0"):
        plain = plain[:-1]
    else:
        return _text(plain), "no terminating zero byte"
    return _text(plain), None


def _text(b):
    try:
        return b.decode("utf-8")
    except UnicodeDecodeError:
        return b.decode("latin-1")
