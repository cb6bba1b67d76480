// Fuzz target of GUID text parsing; every GUID must also read back from the
// forms its documentation says parse.
#include <cstdint>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "runtime/text/ZaGUID.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  ZaGUID fromNarrow(narrow.c_str());
  ZaGUID fromAnsi(ZaAnsiString(narrow.c_str()));
  zafuzz::check(fromNarrow == fromAnsi, "narrow forms differ");
  const std::wstring wide = zafuzz::units16(data, size);
  ZaGUID fromWide(ZaString(wide.c_str()));

  for (const ZaGUID& g : {fromNarrow, fromWide}) {
    using F = ZaGUID::StringFormat;
    for (F::Enum f : {F::kDigitsOnly, F::kHyphenated, F::kBraced, F::kParenthesized}) {
      zafuzz::check(ZaGUID(g.toString(f)) == g, "text form does not read back");
    }
    g.toString(F::kStructure);
    g.toString(F::kCompressed);
  }
  return 0;
}
