// A crypt service a host can register for password-protected drawings,
// built on the system's OpenSSL library.
#pragma once

#include <memory>
#include <string>

#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"

/// AES-256 in counter mode under a key derived from the password with
/// PBKDF2-HMAC-SHA256; each buffer's key stream starts at a counter made of
/// its position (`setDataPosition`), so data keep their length, any page
/// decrypts alone and no two pages share a key stream.
/// The parameters' provider, cipher and key length are stored, not used.
/// `initialize` refuses an empty password.
/// Signing: with a certificate and its private key set
/// (`zadwgSetHostSigning`), saves that ask for a signature get a detached
/// CMS signature (DER) of the bytes taken, made with them; checks verify
/// such a signature against the roots set, the signer's certificate
/// described from the signature.
std::unique_ptr<ZaDbCrypt> zadwgCreateHostCrypt();

/// What the host signs with and trusts, all PEM texts: the signer's
/// certificate and private key (both needed to sign) and the root
/// certificates signatures are checked against (none: no signature checks
/// as valid). The system holds no key of its own.
struct ZaDwgSigningSettings {
  std::string certificatePem;
  std::string privateKeyPem;
  std::string trustedRootsPem;
};

/// The settings of the crypt services made from now on (empty texts: none).
void zadwgSetHostSigning(const ZaDwgSigningSettings& settings);

/// Registers `zadwgCreateHostCrypt` as the crypt service
/// (`zadwgSetCryptFactory`).
void zadwgUseHostCrypt();
