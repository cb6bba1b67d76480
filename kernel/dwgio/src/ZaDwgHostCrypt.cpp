// The OpenSSL-based crypt service of hosts.
#include "ZaDwgHostCrypt.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <string>

#include "ZaCharMapper.h"

namespace zadwg_hostcrypt {

constexpr int kIterations = 20000;
/// Separates these keys from other uses of the same password.
constexpr char kSalt[] = "ZaDwg page key v1";

/// The password as UTF-8 bytes.
std::string utf8Of(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), 0, bytes);
  return std::string(bytes.getPtr());
}

class AesCtrCrypt : public ZaDbCrypt {
 public:
  ~AesCtrCrypt() override { m_key.fill(0); }

  bool initialize(const ZaSecurityParams& params) override {
    m_ready = false;
    const std::string password = utf8Of(params.password);
    if (password.empty()) return false;
    m_ready = PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(kSalt),
                                int(sizeof kSalt - 1), kIterations, EVP_sha256(), int(m_key.size()), m_key.data()) == 1;
    return m_ready;
  }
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
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The buffer's position starts the counter: two pages never share a
    // key stream.
    unsigned char iv[16] = {};
    for (int i = 0; i < 8; ++i) {
      iv[i] = static_cast<unsigned char>(m_section >> (56 - 8 * i));
      iv[8 + i] = static_cast<unsigned char>(m_offset >> (56 - 8 * i));
    }
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, m_key.data(), iv) != 1) return false;
    std::size_t done = 0;
    while (done < size) {
      const int chunk = int(std::min<std::size_t>(size - done, 1u << 30));
      int written = 0;
      if (EVP_EncryptUpdate(ctx.get(), data + done, &written, data + done, chunk) != 1 || written != chunk) return false;
      done += std::size_t(chunk);
    }
    return true;
  }

  std::array<unsigned char, 32> m_key{};
  bool m_ready = false;
  std::uint64_t m_section = 0;
  std::uint64_t m_offset = 0;
};

std::unique_ptr<ZaDbCrypt> makeHostCrypt() { return zadwgCreateHostCrypt(); }

}  // namespace zadwg_hostcrypt

std::unique_ptr<ZaDbCrypt> zadwgCreateHostCrypt() { return std::make_unique<zadwg_hostcrypt::AesCtrCrypt>(); }

void zadwgUseHostCrypt() { zadwgSetCryptFactory(&zadwg_hostcrypt::makeHostCrypt); }
