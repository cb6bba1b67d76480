// Fuzz target of handle text: any narrow or wide text parses to a handle or
// to 0, and a handle's own text parses back to it.
#include <cstdint>
#include <string>

#include "ZaDbHandle.h"
#include "ZaFuzzSupport.h"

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

  for (const ZaDbHandle& h : {fromNarrow, fromWide}) {
    wchar_t buffer[17];
    h.getIntoAsciiBuffer(buffer);
    zafuzz::check(ZaDbHandle(buffer) == h, "text form does not read back");
    zafuzz::check(ZaDbHandle(h.ascii()) == h, "ascii does not read back");
  }
  return 0;
}
