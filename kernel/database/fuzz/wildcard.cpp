// Fuzz target of wildcard matching and replacement with arbitrary pattern
// and text: the cost must stay near text length times pattern length.
#include <cstdint>
#include <string>

#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/root/ZaWildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes as characters; the first zero byte separates pattern and text, a
  // second one the target pattern of a replacement.
  const std::wstring all(data, data + size);
  const std::size_t cut = all.find(L'\0');
  const std::wstring pattern = all.substr(0, cut);
  const std::wstring rest = cut == std::wstring::npos ? L"" : all.substr(cut + 1);
  const std::size_t cut2 = rest.find(L'\0');
  const std::wstring text = rest.substr(0, cut2);
  const std::wstring target = cut2 == std::wstring::npos ? L"*" : rest.substr(cut2 + 1);

  const bool whole = zautWcMatch(text.c_str(), pattern.c_str());
  zautWcMatchNoCase(text.c_str(), pattern.c_str());
  ZaString remainder;
  zautWcMatch(text.c_str(), ZaString(pattern.c_str()), &remainder);
  zafuzz::check(remainder.getLength() <= int(text.size()), "remainder longer than the text");
  if (whole) {
    ZaString result;
    zautWcReplace(ZaString(text.c_str()), ZaString(pattern.c_str()), ZaString(target.c_str()), result);
  }
  return 0;
}
