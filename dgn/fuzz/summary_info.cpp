// Fuzz target of the property-set readers: the first byte picks the summary
// information (even) or the document summary information (odd); the rest
// is the stream. What reads is written back and read again. A stream may be
// refused only with eEndOfFile, or, for a document summary whose code page
// property has another kind, with the invalid variant type (eInvalidResBuf).
#include <cstdint>

#include "dgn/fileio/ZaDgSummaryInfo.h"
#include "dgn/module/ZaDgnModule.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void moduleUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    return true;
  }();
  (void)up;
}

// What the library writes it reads back without running out of bytes.
template <class Info>
void roundTrip(const std::uint8_t* data, std::uint32_t size) {
  ZaSmartPtr<Info> info = ZaRxObjectImpl<Info>::createObject();
  try {
    ZaDgRecordReader in(data, size);
    info->readData(in);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile, eInvalidResBuf});
  }
  try {
    ZaDgRecordWriter out;
    info->writeData(out);
    ZaSmartPtr<Info> again = ZaRxObjectImpl<Info>::createObject();
    ZaDgRecordReader back(out.data().getPtr(), out.data().length());
    again->readData(back);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidResBuf});
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size < 1 || size > (1u << 24)) return 0;
  std::uint32_t n = std::uint32_t(size - 1);
  if (data[0] % 2) roundTrip<ZaDgDocumentSummaryInformationImpl>(data + 1, n);
  else roundTrip<ZaDgSummaryInformationImpl>(data + 1, n);
  return 0;
}
