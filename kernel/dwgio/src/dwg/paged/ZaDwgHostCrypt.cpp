// The OpenSSL-based crypt service of hosts.
#include "dwgio/dwg/paged/ZaDwgHostCrypt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "dwg/paged/ZaDwgCryptoLibrary.h"
#include "runtime/text/ZaCharMapper.h"

namespace zadwg_hostcrypt {

// Implements ZaDbCrypt on libcrypto, with AES-256 in counter mode for pages and detached CMS
// signatures. For pages, initialize derives the key from the password, setDataPosition chooses
// where the key stream starts, and the data is then changed in place. For signatures, the bytes
// gathered by appendDataToProcessSignature are what signData or verifySignature covers. Each crypt
// copies the signing settings when it is made, so later changes reach only later crypts. Calls
// into the library go through its table of pointers, which is null when loading failed.
constexpr int kIterations = 20000;
/// Separates these keys from other uses of the same password.
constexpr char kSalt[] = "ZaDwg page key v1";

/// The password as UTF-8 bytes.
std::string utf8Of(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), 0, bytes);
  return std::string(bytes.getPtr());
}

std::mutex g_signingLock;
ZaDwgSigningSettings g_signing;

// Returns a copy made under the lock, so a signer can use its settings without holding it.
ZaDwgSigningSettings signingSettings() {
  std::lock_guard<std::mutex> lock(g_signingLock);
  return g_signing;
}

/// The library; callers ask `available()` first.
const ZaDwgCryptoLibrary& c() { return *zadwgCryptoLibrary(); }
bool available() { return zadwgCryptoLibrary() != nullptr; }

// `Free` is a pointer to a member of the library's table, so the function is looked up when the
// object is released. std::unique_ptr skips the deleter for null, so an empty owner does not touch
// the table.
template <class T, auto Free>
struct FreeThrough {
  void operator()(T* p) const { (c().*Free)(p); }
};
template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeThrough<T, Free>>;
using OwnedBio = Owned<BIO, &ZaDwgCryptoLibrary::BIO_free_all>;
using OwnedX509 = Owned<X509, &ZaDwgCryptoLibrary::X509_free>;
using OwnedKey = Owned<EVP_PKEY, &ZaDwgCryptoLibrary::EVP_PKEY_free>;
using OwnedCms = Owned<CMS_ContentInfo, &ZaDwgCryptoLibrary::CMS_ContentInfo_free>;
using OwnedStore = Owned<X509_STORE, &ZaDwgCryptoLibrary::X509_STORE_free>;
using OwnedCipher = Owned<EVP_CIPHER_CTX, &ZaDwgCryptoLibrary::EVP_CIPHER_CTX_free>;

// The length parameter is an int, hence the cap. The BIO reads the caller's memory without copying
// it, so the data must outlive it.
OwnedBio memoryOf(const void* data, std::size_t size) {
  return OwnedBio(c().BIO_new_mem_buf(data, int(std::min<std::size_t>(size, INT32_MAX))));
}

OwnedX509 certificateOf(const std::string& pem) {
  OwnedBio bio = memoryOf(pem.data(), pem.size());
  return OwnedX509(bio ? c().PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

OwnedKey privateKeyOf(const std::string& pem) {
  OwnedBio bio = memoryOf(pem.data(), pem.size());
  return OwnedKey(bio ? c().PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

/// A store of every certificate of the PEM text; null when none reads.
OwnedStore storeOf(const std::string& pem) {
  OwnedStore store(c().X509_STORE_new());
  OwnedBio bio = memoryOf(pem.data(), pem.size());
  std::size_t added = 0;
  while (store && bio) {
    OwnedX509 cert(c().PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    // The end of the text also arrives here as a null certificate, so this is the normal way out
    // of the loop.
    if (!cert) break;
    // The store takes its own reference, so `cert` can be released at the end of each round.
    if (c().X509_STORE_add_cert(store.get(), cert.get()) == 1) ++added;
  }
  // Reading past the last certificate leaves an error queued. It must go, because verify takes its
  // verdict from the first error in the queue.
  c().ERR_clear_error();
  return added ? std::move(store) : OwnedStore();
}

ZaString textOf(const std::string& text) { return ZaString(text.c_str()); }

std::string nameText(X509_NAME* name) {
  char buffer[256] = "n/a";
  // The organizational unit wins and ends the search. Otherwise the common name, tried last,
  // overwrites the organization; a name that is absent leaves the buffer as it was.
  for (int nid : {NID_organizationalUnitName, NID_organizationName, NID_commonName})
    if (c().X509_NAME_get_text_by_NID(name, nid, buffer, sizeof buffer) > 0 && nid == NID_organizationalUnitName) break;
  return std::string(buffer) == "n/a" ? std::string() : std::string(buffer);
}

std::string timeText(const ASN1_TIME* time) {
  OwnedBio bio(c().BIO_new(c().BIO_s_mem()));
  char line[256] = "n/a";
  if (bio && c().ASN1_TIME_print(bio.get(), time) == 1) {
    const int n = c().BIO_read(bio.get(), line, sizeof line - 1);
    // BIO_read adds no terminator; reading at most 255 bytes leaves room for it. An empty read
    // gives an empty text, while a time that cannot be printed stays "n/a".
    line[n > 0 ? n : 0] = 0;
  }
  return line;
}

/// The certificate's names, serial number (lower-case hexadecimal) and
/// validity.
void describe(X509* cert, ZaDwgSignatureCheck& check) {
  check.subject = textOf(nameText(c().X509_get_subject_name(cert)));
  check.issuer = textOf(nameText(c().X509_get_issuer_name(cert)));
  // This pointer, like the names and times read here, belongs to the certificate and must not be
  // freed.
  const ASN1_INTEGER* serial = c().X509_get0_serialNumber(cert);
  std::string hex;
  for (int i = 0; serial && i < serial->length; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", serial->data[i]);
    hex += two;
  }
  check.serialNumber = textOf(hex);
  check.validFrom = textOf(timeText(c().X509_get0_notBefore(cert)));
  check.validTo = textOf(timeText(c().X509_get0_notAfter(cert)));
}

/// The verdict of the first error OpenSSL queued.
std::int32_t verdictOfError(unsigned long error) {
  if (error == 0 || ERR_SYSTEM_ERROR(error)) return ZaDwgSignatureCheck::kFailed;
  const int reason = ERR_GET_REASON(error);
  // Reason codes are unique only within one OpenSSL library, so the library is compared before the
  // reason.
  if (ERR_GET_LIB(error) == ERR_LIB_RSA)
    return reason == RSA_R_BAD_SIGNATURE ? ZaDwgSignatureCheck::kBadSignature : ZaDwgSignatureCheck::kFailed;
  if (ERR_GET_LIB(error) != ERR_LIB_CMS) return ZaDwgSignatureCheck::kFailed;
  switch (reason) {
    case CMS_R_CERTIFICATE_VERIFY_ERROR:
      return ZaDwgSignatureCheck::kCertificateNotVerified;
    case CMS_R_CONTENT_TYPE_NOT_SIGNED_DATA:
    case CMS_R_CONTENT_TYPE_MISMATCH:
      return ZaDwgSignatureCheck::kNotSignedData;
    case CMS_R_NO_SIGNERS:
      return ZaDwgSignatureCheck::kNoSigners;
    case CMS_R_UNKNOWN_DIGEST_ALGORITHM:
    case CMS_R_UNSUPPORTED_KEY_ENCRYPTION_ALGORITHM:
      return ZaDwgSignatureCheck::kUnsupportedAlgorithm;
    default:
      return ZaDwgSignatureCheck::kFailed;
  }
}

// CMS_PARTIAL keeps the structure open until a signer is added and CMS_final runs. CMS_BINARY
// stops line-ending conversion, which would change the signed bytes, and CMS_DETACHED leaves the
// content out of the signature.
constexpr unsigned kSignFlags = CMS_PARTIAL | CMS_NOATTR | CMS_BINARY | CMS_DETACHED;
constexpr unsigned kVerifyFlags = CMS_BINARY | CMS_DETACHED;

/// Detached CMS signatures over the bytes taken, with the host's settings.
class CmsSigner {
 public:
  CmsSigner() : m_settings(signingSettings()) {}
  ~CmsSigner() { std::fill(m_settings.privateKeyPem.begin(), m_settings.privateKeyPem.end(), '\0'); }
  // Signing needs both the certificate and its key; the root certificates matter only to verify.
  bool launched() const { return !m_settings.certificatePem.empty() && !m_settings.privateKeyPem.empty(); }
  void take(std::span<const std::uint8_t> data) { m_data.insert(m_data.end(), data.begin(), data.end()); }
  bool sign(std::vector<std::uint8_t>& out) {
    if (!available()) return false;
    OwnedX509 cert = certificateOf(m_settings.certificatePem);
    OwnedKey key = privateKeyOf(m_settings.privateKeyPem);
    OwnedBio data = memoryOf(m_data.data(), m_data.size());
    // The order matters: the null tests guard the dereferences after them, and a key that does not
    // belong to the certificate stops the chain before anything is signed.
    bool done = cert && key && data && c().X509_check_private_key(cert.get(), key.get()) == 1 && make(*cert, *key, *data, out);
    c().ERR_clear_error();
    return done;
  }
  // The return value is true in each case; the outcome is in check.result. That keeps the value
  // the caller passed in when the signature does not parse or no root certificate reads.
  bool verify(std::span<const std::uint8_t> signature, ZaDwgSignatureCheck& check) {
    if (!available()) {
      check.result = ZaDwgSignatureCheck::kFailed;
      return true;
    }
    // Errors left by earlier calls would otherwise be taken for the verdict of this one.
    c().ERR_clear_error();
    // d2i_CMS_ContentInfo moves the pointer it is given, so it gets a copy.
    const unsigned char* at = signature.data();
    OwnedCms cms(signature.empty() ? nullptr : c().d2i_CMS_ContentInfo(nullptr, &at, long(signature.size())));
    if (cms) describeSigner(*cms, check);
    OwnedStore store = storeOf(m_settings.trustedRootsPem);
    OwnedBio data = memoryOf(m_data.data(), m_data.size());
    if (cms && store && data) {
      const bool valid = c().CMS_verify(cms.get(), nullptr, store.get(), data.get(), nullptr, kVerifyFlags) == 1;
      check.result = valid ? std::int32_t(ZaDwgSignatureCheck::kValid) : verdictOfError(c().ERR_peek_error());
    }
    c().ERR_clear_error();
    return true;
  }

 private:
  static bool make(X509& cert, EVP_PKEY& key, BIO& data, std::vector<std::uint8_t>& out) {
    // No signer is given yet, which CMS_PARTIAL allows; CMS_add1_signer adds it with its own
    // references, so the caller still owns certificate and key.
    OwnedCms cms(c().CMS_sign(nullptr, nullptr, nullptr, &data, kSignFlags));
    if (!cms || !c().CMS_add1_signer(cms.get(), &cert, &key, nullptr, kSignFlags)) return false;
    // This is where the content is read, digested and signed.
    if (c().CMS_final(cms.get(), &data, nullptr, kSignFlags) != 1) return false;
    // A null pointer makes i2d_CMS_ContentInfo allocate the buffer, which then has to be freed
    // through the library.
    unsigned char* der = nullptr;
    const int size = c().i2d_CMS_ContentInfo(cms.get(), &der);
    if (size <= 0 || !der) return false;
    out.assign(der, der + size);
    // OPENSSL_free is a macro over CRYPTO_free, so the table holds the real function and the file
    // and line are passed by hand.
    c().CRYPTO_free(der, OPENSSL_FILE, OPENSSL_LINE);
    return true;
  }
  static void describeSigner(CMS_ContentInfo& cms, ZaDwgSignatureCheck& check) {
    // The typed stack calls are only wrappers in the headers, so the generic OPENSSL_sk functions
    // are used with casts. The call hands over a reference to each certificate, so both these and
    // the stack are freed below.
    auto* certs = reinterpret_cast<OPENSSL_STACK*>(c().CMS_get1_certs(&cms));
    if (!certs) return;
    const int count = c().OPENSSL_sk_num(certs);
    // Only the first certificate is described, even when the signature carries several.
    if (count > 0) describe(static_cast<X509*>(c().OPENSSL_sk_value(certs, 0)), check);
    for (int i = 0; i < count; ++i) c().X509_free(static_cast<X509*>(c().OPENSSL_sk_value(certs, i)));
    c().OPENSSL_sk_free(certs);
  }

  ZaDwgSigningSettings m_settings;
  std::vector<std::uint8_t> m_data;
};

class AesCtrCrypt : public ZaDbCrypt {
 public:
  ~AesCtrCrypt() override { m_key.fill(0); }

  bool digitalSignatureModeLaunched() override { return m_signer.launched(); }
  void appendDataToProcessSignature(std::span<const std::uint8_t> data) override { m_signer.take(data); }
  bool signData(const ZaSecurityParams&, std::vector<std::uint8_t>& out) override { return m_signer.sign(out); }
  bool verifySignature(std::span<const std::uint8_t> signature, ZaDwgSignatureCheck& check) override {
    return m_signer.verify(signature, check);
  }

  bool initialize(const ZaSecurityParams& params) override {
    // Cleared first, so that a failed call cannot leave the previous key in use.
    m_ready = false;
    const std::string password = utf8Of(params.password);
    if (password.empty() || !available()) return false;
    // The salt is taken without its closing zero. Salt, iteration count and digest all shape the
    // 32-byte key: changing one makes drawings already saved with a password unreadable.
    m_ready = c().PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(kSalt),
                                int(sizeof kSalt - 1), kIterations, c().EVP_sha256(), int(m_key.size()), m_key.data()) == 1;
    return m_ready;
  }
  // The position has to be set before each buffer, because apply starts from it and does not move
  // it forward.
  void setDataPosition(std::uint64_t section, std::uint64_t offset) override {
    m_section = section;
    m_offset = offset;
  }
  bool encryptData(std::uint8_t* data, std::size_t size) override { return apply(data, size); }
  bool decryptData(std::uint8_t* data, std::size_t size) override { return apply(data, size); }

 private:
  /// Counter mode is its own inverse.
  bool apply(std::uint8_t* data, std::size_t size) {
    if (!m_ready) return false;
    if (size == 0) return true;
    OwnedCipher ctx(c().EVP_CIPHER_CTX_new());
    // The buffer's position starts the counter: two pages never share a
    // key stream.
    unsigned char iv[16] = {};
    // Both halves are stored high byte first: section 1 with offset 0x20 sets iv[7] to 1 and
    // iv[15] to 0x20.
    for (int i = 0; i < 8; ++i) {
      iv[i] = static_cast<unsigned char>(m_section >> (56 - 8 * i));
      iv[8 + i] = static_cast<unsigned char>(m_offset >> (56 - 8 * i));
    }
    if (!ctx || c().EVP_EncryptInit_ex(ctx.get(), c().EVP_aes_256_ctr(), nullptr, m_key.data(), iv) != 1) return false;
    std::size_t done = 0;
    while (done < size) {
      // The length parameter is an int, so large buffers go in pieces of at most 1 GiB; the
      // context carries the counter from one piece to the next.
      const int chunk = int(std::min<std::size_t>(size - done, 1u << 30));
      int written = 0;
      // Input and output are the same address, which the cipher allows. Counter mode gives as many
      // bytes as it takes, so any other count is a failure.
      if (c().EVP_EncryptUpdate(ctx.get(), data + done, &written, data + done, chunk) != 1 || written != chunk) return false;
      done += std::size_t(chunk);
    }
    return true;
  }

  std::array<unsigned char, 32> m_key{};
  CmsSigner m_signer;
  bool m_ready = false;
  std::uint64_t m_section = 0;
  std::uint64_t m_offset = 0;
};

std::unique_ptr<ZaDbCrypt> makeHostCrypt() { return zadwgCreateHostCrypt(); }

}  // namespace zadwg_hostcrypt

std::unique_ptr<ZaDbCrypt> zadwgCreateHostCrypt() { return std::make_unique<zadwg_hostcrypt::AesCtrCrypt>(); }

// Has to run before zadwgCreateCrypt, which throws while no factory is set.
void zadwgUseHostCrypt() { zadwgSetCryptFactory(&zadwg_hostcrypt::makeHostCrypt); }

void zadwgSetHostSigning(const ZaDwgSigningSettings& settings) {
  std::lock_guard<std::mutex> lock(zadwg_hostcrypt::g_signingLock);
  zadwg_hostcrypt::g_signing = settings;
}
