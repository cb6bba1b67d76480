// Fuzz target of the DIESEL evaluator: the input as UTF-16 text is
// evaluated without a drawing. The output always ends within its 256
// characters, and the result is 0, -1 or a count within the input.
#include <cstdint>
#include <cwchar>
#include <string>

#include "entities/fields/ZaDiesel.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const wchar_t c = wchar_t(data[i] | (data[i + 1] << 8));
    if (c) text += c;
  }
  wchar_t out[257];
  out[256] = L'\xFFFF';
  const int result = ZaDieselEvaluate(text.c_str(), out, static_cast<ZaDieselService*>(nullptr));
  zafuzz::check(out[256] == L'\xFFFF' && std::wcslen(out) < 256, "the output passed its buffer");
  zafuzz::check(result >= -1 && result <= int(text.size()), "a count outside the input");
  return 0;
}
