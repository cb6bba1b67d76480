// The password and signature sections of paged drawings.
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_security {

using Bytes = std::vector<std::uint8_t>;

// Reads and writes the password and signature sections, and settles which password opens a
// drawing. The password section holds the provider's type and name, the algorithm, the key length
// and a known block encrypted under the password. On opening, zadwgReadSecurity parses it and
// zadwgSettlePassword tries passwords by decrypting that block. The crypt that does the work comes
// from the factory set through zadwgSetCryptFactory. Sections that end too early throw eEndOfFile.
constexpr std::uint32_t kMarker = 0xABCDABCD;
constexpr std::uint32_t kSecurityFirstWord = 12;
constexpr std::size_t kTestSize = 16;
/// The password check's known block takes a position no page has, so it
/// reveals nothing of the pages' key streams.
constexpr std::uint64_t kTestPosition = ~std::uint64_t(0);
/// The block a right password decrypts the section's test data to.
constexpr std::uint8_t kTestBlock[kTestSize] = {0x5A, 0x61, 0x44, 0x77, 0x67, 0x20, 0x70, 0x61,
                                                0x73, 0x73, 0x77, 0x6F, 0x72, 0x64, 0x0D, 0x0A};

void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void checked(const ZaByteReader& in) {
  if (in.failed()) throw ZaError(eEndOfFile);
}

/// The name in UTF-16LE, characters past the basic plane as surrogate
/// pairs, without a terminating unit.
Bytes utf16Of(const ZaString& text) {
  Bytes out;
  auto unit = [&out](std::uint32_t u) {
    out.push_back(std::uint8_t(u));
    out.push_back(std::uint8_t(u >> 8));
  };
  for (int i = 0; i < text.getLength(); ++i) {
    std::uint32_t c = std::uint32_t(text.getAt(i));
    if (c < 0x10000) {
      unit(c);
      continue;
    }
    // U+1F600 leaves 0xF600 here: its upper bits, 0x3D, give the unit 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    c -= 0x10000;
    unit(0xD800 + (c >> 10));
    unit(0xDC00 + (c & 0x3FF));
  }
  return out;
}

/// UTF-16LE units up to the first zero unit or the end; surrogate pairs
/// combined, lone surrogates kept.
ZaString textOf(std::span<const std::uint8_t> bytes) {
  std::wstring text;
  // Testing i + 1 leaves out an odd last byte.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t u = std::uint32_t(bytes[i] | (bytes[i + 1] << 8));
    if (u == 0) break;
    // A pair needs four bytes from here. A high surrogate at the end, or one without a low
    // surrogate after it, falls through and is kept as a single character.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      std::uint32_t low = std::uint32_t(bytes[i + 2] | (bytes[i + 3] << 8));
      if (low >= 0xDC00 && low < 0xE000) {
        text.push_back(wchar_t(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        // Steps over the low surrogate; the loop's own step covers the high one.
        i += 2;
        continue;
      }
    }
    text.push_back(wchar_t(u));
  }
  return ZaString(text.c_str(), int(text.size()));
}

/// `count` bytes of `in`, checked against what is left.
std::span<const std::uint8_t> counted(ZaByteReader& in, std::uint32_t count) {
  if (count > in.remaining()) throw ZaError(eEndOfFile);
  return in.bytes(count);
}

}  // namespace zadwg_security

namespace zadwg_security {

// Atomic, so that one thread may set the factory while another creates a crypt.
std::atomic<ZaDbCryptFactory> g_cryptFactory{nullptr};

}  // namespace zadwg_security

void zadwgSetCryptFactory(ZaDbCryptFactory factory) { zadwg_security::g_cryptFactory.store(factory); }

std::unique_ptr<ZaDbCrypt> zadwgCreateCrypt() {
  ZaDbCryptFactory factory = zadwg_security::g_cryptFactory.load();
  // The two failures differ: no factory at all gives eDecryptionError, a factory that returns null
  // gives eDwgFileIsEncrypted.
  if (!factory) throw ZaError(eDecryptionError);
  std::unique_ptr<ZaDbCrypt> crypt = factory();
  if (!crypt) throw ZaError(eDwgFileIsEncrypted);
  return crypt;
}

std::vector<std::uint8_t> zadwgWriteSecurity(const ZaSecurityParams& params, ZaDbCrypt& crypt) {
  using namespace zadwg_security;
  if (!crypt.initialize(params)) throw ZaError(eDecryptionError);
  // A copy, because encryptData works in place and the known block must stay as it is for later
  // checks.
  Bytes test(kTestBlock, kTestBlock + kTestSize);
  // zadwgCheckPassword has to set the same position, or even the right password would not give the
  // block back.
  crypt.setDataPosition(kTestPosition, 0);
  if (!crypt.encryptData(test.data(), test.size())) throw ZaError(eDecryptionError);
  Bytes out;
  // Four words, 16 bytes. zadwgReadSecurity skips the first three without looking at them and
  // starts at the provider type.
  for (std::uint32_t v : {kSecurityFirstWord, 0u, kMarker, params.nProvType}) put32(out, v);
  Bytes name = utf16Of(params.provName);
  // The length counts bytes, not characters: a name of 5 basic-plane letters is stored as 10.
  put32(out, std::uint32_t(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  for (std::uint32_t v : {params.nAlgId, params.nKeyLength, std::uint32_t(test.size())}) put32(out, v);
  out.insert(out.end(), test.begin(), test.end());
  return out;
}

ZaDwgSecuritySection zadwgReadSecurity(std::span<const std::uint8_t> bytes) {
  using namespace zadwg_security;
  ZaByteReader in(bytes);
  in.skip(12);
  ZaDwgSecuritySection section;
  section.providerType = in.u32le();
  std::uint32_t nameBytes = in.u32le();
  // Checked before the count is used, so that a value from a failed read does not decide how much
  // is taken.
  checked(in);
  section.providerName = textOf(counted(in, nameBytes));
  section.algorithmId = in.u32le();
  section.keyLength = in.u32le();
  std::uint32_t testBytes = in.u32le();
  checked(in);
  std::span<const std::uint8_t> test = counted(in, testBytes);
  section.testData.assign(test.begin(), test.end());
  return section;
}

bool zadwgCheckPassword(ZaDbCrypt& crypt, const ZaSecurityParams& params, const ZaDwgSecuritySection& section) {
  using namespace zadwg_security;
  if (!crypt.initialize(params)) throw ZaError(eDecryptionError);
  // Decryption overwrites its buffer, and the section's data is needed again for the next
  // candidate.
  Bytes copy = section.testData;
  crypt.setDataPosition(kTestPosition, 0);
  if (!crypt.decryptData(copy.data(), copy.size())) throw ZaError(eDecryptionError);
  // The size test comes first to keep std::equal from running past shorter data. Longer data is
  // judged by its first 16 bytes. A wrong password gives false here, while the exceptions above
  // mean that the crypt itself failed.
  return copy.size() >= kTestSize && std::equal(kTestBlock, kTestBlock + kTestSize, copy.begin());
}

void zadwgSettlePassword(ZaDbCrypt& crypt, ZaSecurityParams& params, const ZaDwgSecuritySection& section,
                         ZaPwdCache* cache) {
  // The file's provider settings replace the caller's before the first try, since initialize takes
  // them together with the password.
  params.nProvType = section.providerType;
  params.provName = section.providerName;
  params.nAlgId = section.algorithmId;
  params.nKeyLength = section.keyLength;
  // A password given by the caller is the only one tried; the cache is not asked when it is wrong.
  if (!params.password.isEmpty()) {
    if (!zadwgCheckPassword(crypt, params, section)) throw ZaError(eInvalidPassword);
    return;
  }
  ZaSmartPtr<ZaPwdIterator> it = cache ? cache->newIterator() : ZaSmartPtr<ZaPwdIterator>();
  for (; it && !it->done(); it->next()) {
    it->get(params.password);
    // Returning on the first match leaves the password in `params` and the crypt initialized with
    // it, ready for the pages.
    if (zadwgCheckPassword(crypt, params, section)) return;
  }
  // Removes the last candidate, so the caller does not keep a password that failed.
  params.password = ZaString();
  throw ZaError(eDwgFileIsEncrypted);
}

std::vector<std::uint8_t> zadwgWriteSignature(const ZaDwgDigitalSignature& signature) {
  using namespace zadwg_security;
  Bytes out;
  // The first word is the offset at which the section numbers end: 12 bytes of header and 4 for
  // each number, so three numbers give 24.
  put32(out, std::uint32_t(12 + 4 * signature.signedSections.size()));
  put32(out, std::uint32_t(signature.signature.size()));
  put32(out, kMarker);
  for (std::int32_t v : signature.signedSections) put32(out, std::uint32_t(v));
  out.insert(out.end(), signature.signature.begin(), signature.signature.end());
  return out;
}

ZaDwgDigitalSignature zadwgReadSignature(std::span<const std::uint8_t> bytes) {
  using namespace zadwg_security;
  ZaByteReader in(bytes);
  std::uint32_t end = in.u32le();
  std::uint32_t size = in.u32le();
  ZaDwgDigitalSignature signature;
  signature.marker = in.u32le();
  checked(in);
  // The values run from here to the end the section gives.
  std::uint64_t here = in.position();
  // With the three words read, `here` is 12: an end of 24 gives (24 - 12) / 4 = 3 numbers, and an
  // end below 16 gives none.
  if (end > here + 3) {
    std::uint64_t count = (end - here) / 4;
    // Tested before the loop, so an oversized end throws instead of growing the list.
    if (count > in.remaining() / 4) throw ZaError(eEndOfFile);
    for (std::uint64_t i = 0; i < count; ++i) signature.signedSections.push_back(in.i32le());
  }
  std::span<const std::uint8_t> data = counted(in, size);
  signature.signature.assign(data.begin(), data.end());
  return signature;
}
