// Fuzz target of handle text: any narrow or wide text parses to a handle or
// to 0, and a handle's own text parses back to it.
#include <cctype>
#include <cstdint>
#include <string>

#include "database/root/ZaDbHandle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

// The documented reading: blanks and tabs trimmed, then hexadecimal digits
// only (the last 16 count), anything else 0.
std::uint64_t expectedValue(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  const std::string digits = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::uint64_t value = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    value = value << 4 | std::uint64_t(std::stoi(std::string(1, c), nullptr, 16));
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  ZaDbHandle fromNarrow;
  fromNarrow = narrow.c_str();
  const std::wstring wide = zafuzz::units16(data, size);
  const ZaDbHandle fromWide(wide.c_str());
  const std::wstring bytesAsChars(data, data + size);
  const ZaDbHandle fromBytes(bytesAsChars.c_str());
  // One byte per character: the narrow and wide readings agree.
  zafuzz::check(fromNarrow == fromBytes, "narrow and wide parses differ");
  zafuzz::check(fromNarrow == expectedValue(narrow.c_str()), "handle differs from the documented reading");

  for (const ZaDbHandle& h : {fromNarrow, fromWide}) {
    wchar_t buffer[17];
    h.getIntoAsciiBuffer(buffer);
    zafuzz::check(ZaDbHandle(buffer) == h, "text form does not read back");
    zafuzz::check(ZaDbHandle(h.ascii()) == h, "ascii does not read back");
  }
  return 0;
}
