// The password and signature sections of paged drawings: their file form,
// the password check through a crypt service the host supplies, and the
// host's cache of passwords that proved right.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "database/database/ZaDbSecurityParams.h"
#include "database/root/ZaPwdCache.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaDwgR18FileController;

/// What a check of a drawing's signature found: the service's verdict
/// (kValid, kNoSignature when the drawing has none, else the reason the
/// service gives) and the signer's certificate as the signature names it.
struct ZaDwgSignatureCheck {
  enum Result : std::int32_t {
    kValid = 0,
    kNoSignature = 1,
    kBadSignature = 2,
    kCertificateNotVerified = 3,
    kUnsupportedAlgorithm = 4,
    kNoSigners = 5,
    kNotSignedData = 6,
    kFailed = 8,
  };
  std::int32_t result = kFailed;
  ZaString subject;
  ZaString issuer;
  ZaString serialNumber;
  ZaString validFrom;
  ZaString validTo;
};

/// The cryptographic service of a host: the system holds none. Every
/// password and key reaches it through the security parameters.
class ZaDbCrypt {
 public:
  virtual ~ZaDbCrypt() = default;
  /// True when the provider the parameters name is usable with them.
  virtual bool initialize(const ZaSecurityParams& params) = 0;
  /// Where the next buffer lies in the drawing's content (its section and
  /// offset there), given before each page is encrypted or decrypted, so a
  /// service never uses one key stream for two pages.
  virtual void setDataPosition(std::uint64_t /*section*/, std::uint64_t /*offset*/) {}
  /// Encrypt or decrypt `size` bytes in place; false on refusal.
  virtual bool encryptData(std::uint8_t* data, std::size_t size) = 0;
  virtual bool decryptData(std::uint8_t* data, std::size_t size) = 0;
  /// Whether a signature is to be made during this save.
  virtual bool digitalSignatureModeLaunched() { return false; }
  /// Bytes the signature being made or checked covers.
  virtual void appendDataToProcessSignature(std::span<const std::uint8_t>) {}
  /// The signature of every byte taken so far; false when none is made.
  virtual bool signData(const ZaSecurityParams&, std::vector<std::uint8_t>&) { return false; }
  /// Checks `signature` against every byte taken so far and fills `check`;
  /// false when the service cannot check signatures.
  virtual bool verifySignature(std::span<const std::uint8_t> /*signature*/, ZaDwgSignatureCheck& /*check*/) {
    return false;
  }
};

/// Makes the host's crypt service; registered by the host.
using ZaDbCryptFactory = std::unique_ptr<ZaDbCrypt> (*)();

/// Registers the host's crypt service for every later read and save
/// (null: none). The system registers none of its own.
void zadwgSetCryptFactory(ZaDbCryptFactory factory);

/// A new crypt service of the host: without a registered service
/// ZaError(eDecryptionError) ("HostApp cannot decrypt data"); a service
/// that makes nothing ZaError(eDwgFileIsEncrypted).
std::unique_ptr<ZaDbCrypt> zadwgCreateCrypt();


/// What the security section holds: provider, cipher, key length and the
/// test block encrypted with the drawing's password.
struct ZaDwgSecuritySection {
  std::uint32_t providerType = 0;
  ZaString providerName;
  std::uint32_t algorithmId = 0x6801;
  std::uint32_t keyLength = 40;
  std::vector<std::uint8_t> testData;
};

/// The signature record: the marker, the 32-bit values the container
/// writer lists beside it and the signature bytes.
struct ZaDwgDigitalSignature {
  std::uint32_t marker = 0xABCDABCD;
  std::vector<std::int32_t> signedSections;
  std::vector<std::uint8_t> signature;
};

/// The security section for `params`: three fixed words, provider type,
/// provider name (UTF-16LE, its byte count first), algorithm, key length
/// and the 16-byte test block encrypted by `crypt`. A crypt service that
/// refuses (initialize or encryptData) throws ZaError(eDecryptionError).
std::vector<std::uint8_t> zadwgWriteSecurity(const ZaSecurityParams& params, ZaDbCrypt& crypt);

/// Reads the section; a byte count past the section's end throws
/// ZaError(eEndOfFile).
ZaDwgSecuritySection zadwgReadSecurity(std::span<const std::uint8_t> bytes);

/// Whether `params` (its password among them) decrypts the section's test
/// block to the fixed block. The section's data stay as they are. A crypt
/// service that refuses throws ZaError(eDecryptionError).
bool zadwgCheckPassword(ZaDbCrypt& crypt, const ZaSecurityParams& params, const ZaDwgSecuritySection& section);

/// Settles the password of a protected drawing: the section's provider
/// and cipher go into `params`; a password already in `params` must match
/// (else ZaError(eInvalidPassword)); without one, the passwords of `cache`
/// (may be null) are tried in order and the first that matches is kept.
/// No match: ZaError(eDwgFileIsEncrypted).
void zadwgSettlePassword(ZaDbCrypt& crypt, ZaSecurityParams& params, const ZaDwgSecuritySection& section,
                         ZaPwdCache* cache);

/// The signature section: the end of the value list, the signature's byte
/// count, the marker, the values and the signature.
std::vector<std::uint8_t> zadwgWriteSignature(const ZaDwgDigitalSignature& signature);

/// Reads the section; a value list or signature past the section's end
/// throws ZaError(eEndOfFile).
ZaDwgDigitalSignature zadwgReadSignature(std::span<const std::uint8_t> bytes);

/// Signs `file`, a paged R2004-family drawing without a signature section
/// that `writeSigned` lays out again with the section `signature` added:
/// the stored page data of its sections go to `crypt`, and when it signs,
/// the signature record lists the number of sections and their positions.
/// False (and nothing written) when `crypt` makes no signature.
bool zadwgSignPaged(ZaDbCrypt& crypt, const ZaSecurityParams& params, std::span<const std::uint8_t> file,
                    ZaDwgDigitalSignature& signature);

/// Whether the paged R2004-family drawing `file` stores, section after
/// section, the same page data as `read` does, the signature sections
/// left out: then a signature of `read` holds for `file` too. A damaged
/// `file` throws its ZaError.
bool zadwgSameSignedData(const ZaDwgR18FileController& read, std::span<const std::uint8_t> file);

/// Checks the signature of the paged R2004-family drawing `file` with the
/// host's crypt service: kNoSignature when it has no signature section;
/// the stored page data of every other section, in section-map order, go
/// to the service, which gives the verdict. No crypt service, or one that
/// cannot check signatures: ZaError "No service initialized to process
/// digital signature!". A damaged container throws its ZaError.
ZaDwgSignatureCheck zadwgVerifyPagedSignature(std::span<const std::uint8_t> file);

/// The signature check of the drawing file at `path`: eCantOpenFile when
/// it cannot be read, eInvalidInput when it is not an R2004-family drawing
/// ("AC1018", "AC1024", "AC1027", "AC1032"; only these carry signatures),
/// else eOk with the verdict in `check`.
ZaResult zadwgValidateDrawingSignature(const ZaString& path, ZaDwgSignatureCheck& check);
