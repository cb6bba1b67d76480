// Fuzz target of narrow text to wide text: any bytes in any code page, and
// UTF-8; the wide result must convert back without failing.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

// The generated data file, so the double-byte code pages convert too.
void dataFileLoaded() {
#ifdef ZA_VORUVO_DAT
  static const ZaResult loaded = ZaCharMapper::initialize(ZaString(ZA_VORUVO_DAT));
  (void)loaded;
#endif
}

// Checks the documented shape of a conversion result: one zero at the end.
void checkTerminated(const ZaArray<wchar_t>& out) {
  zafuzz::check(out.length() >= 1 && out[out.length() - 1] == L'\0', "result not zero-terminated");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dataFileLoaded();
  if (size < 1) return 0;
  // The first byte picks the code page (0..46, 46 the system one).
  const auto cp = static_cast<ZaCodePageId>(data[0] % (CP_CNT + 1));
  const char* text = reinterpret_cast<const char*>(data + 1);
  const int length = static_cast<int>(size - 1);

  ZaArray<wchar_t> wide;
  ZaCharMapper::multiByteToWideChar(cp, text, length, wide);
  checkTerminated(wide);
  ZaArray<char> back;
  ZaCharMapper::wideCharToMultiByte(cp, wide.asArrayPtr(), static_cast<int>(wide.length()) - 1, back);

  ZaArray<wchar_t> fromUtf8;
  if (length > 0) {
    ZaCharMapper::utf8ToUnicode(text, length, fromUtf8);
    checkTerminated(fromUtf8);
    ZaArray<char> utf8;
    ZaCharMapper::unicodeToUtf8(fromUtf8.asArrayPtr(), static_cast<int>(fromUtf8.length()) - 1, utf8);
  }
  // The same bytes as 16-bit text (lone surrogates included) to narrow text.
  const std::wstring units = zafuzz::units16(data + 1, size - 1);
  ZaArray<char> narrow;
  ZaCharMapper::wideCharToMultiByte(cp, units.c_str(), static_cast<int>(units.size()), narrow);
  zafuzz::check(narrow.length() >= 1 && narrow[narrow.length() - 1] == '\0', "narrow not zero-terminated");
  if (!units.empty()) {
    ZaArray<char> utf8;
    ZaCharMapper::unicodeToUtf8(units.c_str(), static_cast<int>(units.size()), utf8);
  }
  return 0;
}
