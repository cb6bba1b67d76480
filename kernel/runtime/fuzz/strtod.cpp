// Fuzz target of locale-free number reading on arbitrary narrow and wide text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "runtime/text/ZaStrToD.h"

namespace {

// The documented end: within the text, and at the start when nothing was read.
template <class Char>
void checkEnd(const Char* text, std::size_t length, const Char* end, double value) {
  zafuzz::check(end >= text && end <= text + length, "end outside the text");
  if (end == text) zafuzz::check(value == 0.0 && !std::signbit(value), "no number but not +0");
}

// The C library (classic locale, correctly rounded) reads the same prefix
// to the same value; only decimal syntax is compared, as it also reads hex,
// "inf" and "nan".
void checkAgainstLibc(const char* text, const char* end, double value) {
  const std::string used(text, end);
  if (used.empty() || used.find_first_not_of("0123456789.eE+- \t\n\v\f\r") != std::string::npos) return;
  char* libcEnd = nullptr;
  const double expected = std::strtod(used.c_str(), &libcEnd);
  zafuzz::check(libcEnd == used.c_str() + used.size(), "C library reads a different prefix");
  zafuzz::check(std::memcmp(&expected, &value, sizeof value) == 0, "value differs from the C library");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string narrow(reinterpret_cast<const char*>(data), size);  // zero-terminated copy
  const char* nend = nullptr;
  const double n = zaStrToD(narrow.c_str(), &nend);
  checkEnd(narrow.c_str(), narrow.size(), nend, n);
  checkAgainstLibc(narrow.c_str(), nend, n);

  const std::wstring wide = zafuzz::units16(data, size);
  const wchar_t* wend = nullptr;
  const double w = zaStrToD(wide.c_str(), &wend);
  checkEnd(wide.c_str(), wide.size(), wend, w);

  // The string forms read the same text.
  const double a = zaStrToD(ZaAnsiString(narrow.c_str()));
  zafuzz::check(a == n || (std::isnan(a) && std::isnan(n)), "string form differs");
  zaStrToD(ZaString(wide.c_str()));
  return 0;
}
