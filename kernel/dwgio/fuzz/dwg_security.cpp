// Fuzz target of the security and signature section readers. The first
// byte picks the section (security when even); the rest is the section.
// Only the documented error may come out; a section that reads is written
// and read again, which must give the same values.
#include <cstdint>

#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_dwg_security {

/// A cipher that changes nothing: the test data round trip as read.
class PlainCrypt : public ZaDbCrypt {
 public:
  bool initialize(const ZaSecurityParams&) override { return true; }
  bool encryptData(std::uint8_t*, std::size_t) override { return true; }
  bool decryptData(std::uint8_t*, std::size_t) override { return true; }
};

void security(std::span<const std::uint8_t> bytes) {
  ZaDwgSecuritySection section = zadwgReadSecurity(bytes);
  ZaSecurityParams params;
  params.nProvType = section.providerType;
  params.provName = section.providerName;
  params.nAlgId = section.algorithmId;
  params.nKeyLength = section.keyLength;
  PlainCrypt crypt;
  ZaDwgSecuritySection again = zadwgReadSecurity(zadwgWriteSecurity(params, crypt));
  zafuzz::check(again.keyLength == section.keyLength && again.algorithmId == section.algorithmId,
                "security values changed in a round trip");
  zafuzz::check(again.testData.size() == 16, "test block of another size");
}

void signature(std::span<const std::uint8_t> bytes) {
  ZaDwgDigitalSignature read = zadwgReadSignature(bytes);
  ZaDwgDigitalSignature again = zadwgReadSignature(zadwgWriteSignature(read));
  zafuzz::check(again.signedSections == read.signedSections && again.signature == read.signature,
                "signature changed in a round trip");
}

}  // namespace zafuzz_dwg_security

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  std::span<const std::uint8_t> bytes(data + 1, size - 1);
  try {
    if (data[0] % 2 == 0) zafuzz_dwg_security::security(bytes);
    else zafuzz_dwg_security::signature(bytes);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile});
  }
  return 0;
}
