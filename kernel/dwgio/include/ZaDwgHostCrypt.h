// A crypt service a host can register for password-protected drawings,
// built on the system's OpenSSL library.
#pragma once

#include <memory>

#include "ZaDwgFileSecurity.h"

/// AES-256 in counter mode under a key derived from the password with
/// PBKDF2-HMAC-SHA256; each buffer's key stream starts at a counter made of
/// its position (`setDataPosition`), so data keep their length, any page
/// decrypts alone and no two pages share a key stream.
/// The parameters' provider, cipher and key length are stored, not used.
/// `initialize` refuses an empty password.
std::unique_ptr<ZaDbCrypt> zadwgCreateHostCrypt();

/// Registers `zadwgCreateHostCrypt` as the crypt service
/// (`zadwgSetCryptFactory`).
void zadwgUseHostCrypt();
