// The password and signature sections: their bytes, the password check
// through a crypt service, the cache of passwords, cut-short sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgFileSecurityTest {
using Bytes = std::vector<std::uint8_t>;

/// A stand-in cipher: bytes XORed with the password's characters, so that
/// only the password used for encrypting decrypts.
class XorCrypt : public ZaDbCrypt {
 public:
  // Makes initialize report failure while still storing the password, so a test can play a crypt
  // service that cannot start with a correct password.
  bool refuse = false;
  bool initialize(const ZaSecurityParams& params) override {
    m_key = params.password;
    return !refuse;
  }
  // XOR undoes itself, so one routine serves both directions as long as the key and the starting
  // index are the same.
  bool encryptData(std::uint8_t* data, std::size_t size) override { return apply(data, size); }
  bool decryptData(std::uint8_t* data, std::size_t size) override { return apply(data, size); }

 private:
  // Works in place. Each byte is XORed with a password character plus the byte's index, cut to 8
  // bits: with "pw", byte 2 uses 'p' + 2 = 0x72. An empty key returns false with the data
  // untouched, which also keeps the modulo from dividing by zero.
  bool apply(std::uint8_t* data, std::size_t size) {
    if (m_key.isEmpty()) return false;
    for (std::size_t i = 0; i < size; ++i) data[i] ^= std::uint8_t(m_key.getAt(int(i % m_key.getLength())) + i);
    return true;
  }
  ZaString m_key;
};

ZaSecurityParams paramsWith(const wchar_t* password) {
  ZaSecurityParams params;
  params.nFlags = 1;
  params.password = password;
  params.nProvType = 24;
  params.provName = L"Prov \U0001F512 1";
  params.nAlgId = 0x6610;
  params.nKeyLength = 128;
  return params;
}

// Reads four bytes at `at`, lowest first, with no bounds check, so callers must know the bytes
// exist. The top byte is widened before the shift because a value of 0x80 or more would otherwise
// move into an int's sign bit.
std::uint32_t word(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24));
}

}  // namespace zatest_ZaDwgFileSecurityTest
namespace zatest_ZaDwgFileSecurityTest {

TEST(DwgFileSecurity, SectionBytesAndRoundTrip) {
  XorCrypt crypt;
  Bytes bytes = zadwgWriteSecurity(paramsWith(L"open sesame"), crypt);
  // 12, 0, marker, provider type, then the name: 7 basic characters and
  // one surrogate pair, 18 bytes.
  ASSERT_GE(bytes.size(), 20u);
  EXPECT_EQ(word(bytes, 0), 12u);
  EXPECT_EQ(word(bytes, 4), 0u);
  EXPECT_EQ(word(bytes, 8), 0xABCDABCDu);
  EXPECT_EQ(word(bytes, 12), 24u);
  EXPECT_EQ(word(bytes, 16), 18u);
  EXPECT_EQ(bytes.size(), 20u + 18 + 12 + 16);
  // The name ends at 20 + 18 = 38 and three words follow; the third, at 46, equals the 16 bytes of
  // test data that close the section.
  EXPECT_EQ(word(bytes, 20 + 18 + 8), 16u);
  ZaDwgSecuritySection section = zadwgReadSecurity(bytes);
  EXPECT_EQ(section.providerType, 24u);
  EXPECT_EQ(section.providerName, ZaString(L"Prov \U0001F512 1"));
  EXPECT_EQ(section.algorithmId, 0x6610u);
  EXPECT_EQ(section.keyLength, 128u);
  ASSERT_EQ(section.testData.size(), 16u);
}

TEST(DwgFileSecurity, PasswordSettledFromParameterOrCache) {
  XorCrypt crypt;
  const ZaDwgSecuritySection section = zadwgReadSecurity(zadwgWriteSecurity(paramsWith(L"right"), crypt));
  ZaSecurityParams given;
  given.password = L"right";
  EXPECT_NO_THROW(zadwgSettlePassword(crypt, given, section, nullptr));
  // Only the password was set in `given`; settling it also copies the provider fields over from
  // the section.
  EXPECT_EQ(given.provName, ZaString(L"Prov \U0001F512 1"));
  EXPECT_EQ(given.nKeyLength, 128u);
  ZaSecurityParams wrong;
  wrong.password = L"wrong";
  // A password that was supplied but does not fit has its own error, distinct from the one for
  // having no usable password.
  EXPECT_ZA_ERROR(zadwgSettlePassword(crypt, wrong, section, nullptr), eInvalidPassword);
  // Without a password the cache is tried in order.
  ZaSmartPtr<ZaPwdCache> cache = ZaPwdCacheImpl::createObject();
  cache->add(L"first");
  cache->add(L"right");
  cache->add(L"right");
  ZaSecurityParams none;
  // "first" does not fit, so the search has to go on to "right" and store it in the parameters.
  zadwgSettlePassword(crypt, none, section, cache.get());
  EXPECT_EQ(none.password, ZaString(L"right"));
  ZaSmartPtr<ZaPwdCache> useless = ZaPwdCacheImpl::createObject();
  useless->add(L"nope");
  ZaSecurityParams still;
  EXPECT_ZA_ERROR(zadwgSettlePassword(crypt, still, section, useless.get()), eDwgFileIsEncrypted);
  // Reusing `still` also shows that the failed search left no password behind: a leftover "nope"
  // would give eInvalidPassword here.
  EXPECT_ZA_ERROR(zadwgSettlePassword(crypt, still, section, nullptr), eDwgFileIsEncrypted);
  crypt.refuse = true;
  // The password in `given` is right, so this error can only come from the refused initialize.
  EXPECT_ZA_ERROR(zadwgSettlePassword(crypt, given, section, nullptr), eDecryptionError);
  EXPECT_ZA_ERROR(zadwgWriteSecurity(paramsWith(L"x"), crypt), eDecryptionError);
  // The check works on a copy: the section's test data stay as read.
  crypt.refuse = false;
  const Bytes before = section.testData;
  zadwgCheckPassword(crypt, given, section);
  EXPECT_EQ(section.testData, before);
}

TEST(DwgFileSecurity, SignatureRoundTrip) {
  ZaDwgDigitalSignature signature;
  // A negative value and one above 16 bits show that the list holds signed 32-bit values.
  signature.signedSections = {3, -1, 70000};
  signature.signature = {1, 2, 3, 4, 5};
  Bytes bytes = zadwgWriteSignature(signature);
  ASSERT_EQ(bytes.size(), 12u + 12 + 5);
  // The first word is where the value list ends: 12 header bytes plus 3 * 4 = 24.
  EXPECT_EQ(word(bytes, 0), 24u);
  EXPECT_EQ(word(bytes, 4), 5u);
  EXPECT_EQ(word(bytes, 8), 0xABCDABCDu);
  ZaDwgDigitalSignature back = zadwgReadSignature(bytes);
  EXPECT_EQ(back.signedSections, signature.signedSections);
  EXPECT_EQ(back.signature, signature.signature);
  EXPECT_EQ(back.marker, 0xABCDABCDu);
  // An end within three bytes of the marker lists no value.
  Bytes short12 = {15, 0, 0, 0, 1, 0, 0, 0, 7, 7, 7, 7, 9};
  ZaDwgDigitalSignature few = zadwgReadSignature(short12);
  EXPECT_TRUE(few.signedSections.empty());
  // The list end of 15 leaves 3 bytes after the header, too few for a value, so the signature
  // starts at 12 and not at 15. The marker is returned as read, without being compared to the
  // usual one.
  EXPECT_EQ(few.signature, Bytes({9}));
  EXPECT_EQ(few.marker, 0x07070707u);
}

// Counts and sizes past the section's end are refused, never trusted.
TEST(DwgFileSecurity, CutAndOversizedSectionsRefused) {
  XorCrypt crypt;
  const Bytes security = zadwgWriteSecurity(paramsWith(L"pw"), crypt);
  ZaDwgDigitalSignature signature;
  signature.signedSections = {1, 2};
  signature.signature = Bytes(8, 0x55);
  const Bytes signed_ = zadwgWriteSignature(signature);
  // The loop stops before the full size, so each length tried is a strict prefix and has to fail.
  for (std::size_t cut = 0; cut < security.size(); ++cut) {
    SCOPED_TRACE("security cut at " + std::to_string(cut));
    EXPECT_ZA_ERROR(zadwgReadSecurity(Bytes(security.begin(), security.begin() + std::ptrdiff_t(cut))), eEndOfFile);
  }
  for (std::size_t cut = 0; cut < signed_.size(); ++cut) {
    SCOPED_TRACE("signature cut at " + std::to_string(cut));
    EXPECT_ZA_ERROR(zadwgReadSignature(Bytes(signed_.begin(), signed_.begin() + std::ptrdiff_t(cut))), eEndOfFile);
  }
  struct Row {
    const char* what;
    Bytes bytes;
    bool security;
  };
  Bytes hugeName = security;
  // Bytes 16 to 19 hold the name's byte count, which becomes 0xFFFFFFFF.
  hugeName[16] = hugeName[17] = hugeName[18] = hugeName[19] = 0xFF;
  Bytes hugeList = signed_;
  hugeList[0] = hugeList[1] = hugeList[2] = hugeList[3] = 0xFF;
  Bytes hugeSignature = signed_;
  // Byte 7 is the top byte of the signature count, so 8 turns into 0x7F000008, still positive as a
  // signed number.
  hugeSignature[7] = 0x7F;
  const Row rows[] = {{"name count", hugeName, true}, {"value list end", hugeList, false},
                      {"signature count", hugeSignature, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.security) EXPECT_ZA_ERROR(zadwgReadSecurity(row.bytes), eEndOfFile);
    else EXPECT_ZA_ERROR(zadwgReadSignature(row.bytes), eEndOfFile);
  }
}

}  // namespace zatest_ZaDwgFileSecurityTest
