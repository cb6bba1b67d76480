// Fuzz target of the text readers: the first byte picks the reader. 0..2:
// the single-line text's DWG fields over the bit stream of a file of one of
// three versions; 6..8: the MText's DWG fields likewise; 3..5: the MText format-code parser over the rest as UTF-16
// contents, in the full grammar, with fields, and in plain mode. A read
// either succeeds or ends in a ZaError; the parser reads nothing past the
// contents and always ends with one final run.
#include <cstdint>
#include <string>

#include "ZaDbMText.h"
#include "ZaDbText.h"
#include "ZaDwgStream.h"
#include "ZaFuzzSupport.h"
#include "ZaMTextIterator.h"

namespace {
class TextFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

void textFuzzDwg(int which, const std::uint8_t* data, std::size_t size) {
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1024};
  ZaBinaryData bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<TextFuzzStreamBase> stream;
  stream.version = versions[which % 3];
  stream.openR(&bytes);
  try {
    if (which < 3) ZaDbTextImpl().dwgInTextFields(&stream, ZaDbObjectId());
    else ZaDbMTextImpl().dwgInFields(&stream, ZaDbObjectId());
  } catch (const ZaError&) {
  }
}

void textFuzzMText(int which, const std::uint8_t* data, std::size_t size) {
  std::wstring contents;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const wchar_t c = wchar_t(data[i] | (data[i + 1] << 8));
    if (c) contents += c;
  }
  std::list<TextProps> runs;
  std::vector<TextProps> stack(1);
  std::vector<ZaTextIndent> paragraphs;
  ZaMTextIterator it(nullptr, contents.c_str(), CP_UNDEFINED, nullptr, nullptr);
  it.setDoParsePercentPercent(false);
  it.setProcessField(which == 4);
  it.process(runs, stack, paragraphs, which == 5);
  zafuzz::check(!runs.empty() && !paragraphs.empty(), "the parse ends without its final run");
  for (const TextProps& r : runs)
    zafuzz::check(r.sourceStart >= 0 && r.sourceStart + r.sourceLength <= int(contents.size()),
                  "a run stands for source beyond the contents");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  const int which = data[0] % 9;
  if (which < 3 || which > 5) textFuzzDwg(which, data + 1, size - 1);
  else textFuzzMText(which, data + 1, size - 1);
  return 0;
}
