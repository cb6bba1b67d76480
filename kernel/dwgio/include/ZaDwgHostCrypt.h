// A crypt service a host can register for password-protected drawings,
// built on the system's OpenSSL library.
#pragma once

#include <memory>

#include "ZaDwgFileSecurity.h"

/// AES-256 in counter mode under a key derived from the password with
/// PBKDF2-HMAC-SHA256; every buffer is processed from the start of the key
/// stream, so that data keep their length and any page decrypts alone.
/// The parameters' provider, cipher and key length are stored, not used.
/// `initialize` refuses an empty password.
std::unique_ptr<ZaDbCrypt> zadwgCreateHostCrypt();

/// Registers `zadwgCreateHostCrypt` as the crypt service
/// (`zadwgSetCryptFactory`).
void zadwgUseHostCrypt();
