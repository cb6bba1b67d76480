// Fuzz target of the RTF to MText converter. The first byte picks the
// form of the rest: bit 0 clear, one character per byte (RTF as editors
// write it); set, UTF-16 little-endian units. Bit 1 picks height base 4
// instead of 2. The result is one of the documented codes, a finished
// conversion is one MText group, and the output stays within a bounded
// multiple of the input.
#include <cstdint>
#include <string>

#include "entities/text/ZaDbRtfConverter.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  std::wstring rtf;
  if (data[0] & 1) {
    for (std::size_t i = 1; i + 1 < size; i += 2)
      if (const wchar_t c = wchar_t(data[i] | (data[i + 1] << 8))) rtf += c;
  } else {
    for (std::size_t i = 1; i < size; ++i)
      if (data[i]) rtf += wchar_t(data[i]);
  }
  ZaString out(L"unchanged");
  const int result = zaDbConvertRtfToMText(out, rtf.c_str(), data[0] & 2 ? 4 : 2);
  zafuzz::check(result == 0 || result == eEndOfFile || result == eInvalidIndex || result == eOutOfRange,
                "an undocumented result");
  const int n = out.getLength();
  zafuzz::check(std::size_t(n) <= 64 * (rtf.size() + 1), "the output outgrew the input");
  if (result == 0 || result == eOutOfRange)
    zafuzz::check(n >= 2 && out.getAt(0) == L'{' && out.getAt(n - 1) == L'}', "a finished conversion is no group");
  return 0;
}
