// Fuzz target of the text readers: the first byte picks the reader. 0..2:
// the single-line text's DWG fields over the bit stream of a file of one of
// three versions; 6..8: the MText's DWG fields likewise; 3..5: the MText format-code parser over the rest as UTF-16
// contents, in the full grammar (with the code-page decoding and encoding
// of older files), with fields, and in plain mode; 9: the
// MText layout of the contents with a fixed-advance font, a reference width
// and columns; 10: the attribute text code conversions; 11: the
// attribute's own DWG fields of an R2018 file, with its embedded MText. A read either
// succeeds or ends in a ZaError; the parser reads nothing past the contents
// and always ends with one final run.
#include <cstdint>
#include <string>
#include <vector>

#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeTextCodes.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "runtime/gi/ZaFont.h"
#include "entities/text/ZaDbText.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "entities/text/ZaMTextIterator.h"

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
  stream.version = which == 11 ? ZaDb::kDHL_1032 : versions[which % 3];
  stream.openR(&bytes);
  try {
    if (which < 3) ZaDbTextImpl().dwgInTextFields(&stream, ZaDbObjectId());
    else if (which == 11) ZaDbAttributeImpl().dwgInAttributeFields(&stream);
    else ZaDbMTextImpl().dwgInFields(&stream, ZaDbObjectId());
  } catch (const ZaError&) {
  }
}

std::wstring textFuzzContents(const std::uint8_t* data, std::size_t size) {
  std::wstring contents;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const wchar_t c = wchar_t(data[i] | (data[i + 1] << 8));
    if (c) contents += c;
  }
  return contents;
}

/// Every character advances half the height.
class TextFuzzFont : public ZaFont {
 public:
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiCommonDraw*, ZaTextProperties&) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiConveyorGeometry*, ZaTextProperties&) override { return eOk; }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    a.set(0.5, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

void textFuzzLayout(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  ZaMTextRendererData d;
  d.contents = ZaString(textFuzzContents(data + 2, size - 2).c_str());
  d.textHeight = 1.0;
  d.definedWidth = data[0] % 16;
  d.definedHeight = data[1] % 8;
  d.attachment = std::uint8_t(1 + data[0] % 9);
  d.lineSpacingStyle = std::int16_t(1 + data[1] % 2);
  d.flowDirection = std::uint8_t(data[1] & 0x20 ? 3 : 1);
  ZaColumnsData columns;
  columns.type = data[1] % 3;
  columns.width = data[0] % 5;
  columns.gutter = 1.0;
  columns.heights.append(2.0);
  ZaStaticRxObject<TextFuzzFont> font;
  ZaGiTextStyle style;
  style.setFontObjects(&font, nullptr);
  const ZaDbMTextLayoutResult lay = zaDbMTextLayout(d, columns, style, nullptr);
  zafuzz::check(lay.minY <= lay.maxY, "the laid-out box is upside down");
  std::vector<ZaGePoint3d> rects, merged;
  for (const ZaDbMTextLayoutResult::Box& b : lay.columnBoxes)
    rects.insert(rects.end(), {{b.minX, b.maxY, 0}, {b.minX, b.minY, 0}, {b.maxX, b.minY, 0}, {b.maxX, b.maxY, 0},
                               {b.minX, b.maxY, 0}});
  if (mergingMultiColumsFrames(rects, merged))
    zafuzz::check(merged.size() >= 6 && merged.front() == merged.back(), "the merged frame is not closed");
}

void textFuzzAttributeCodes(const std::uint8_t* data, std::size_t size) {
  const ZaString s(textFuzzContents(data, size).c_str());
  for (bool field : {false, true}) {
    ZaDbAttributeTextCodes::convertToText(s, !field, field);
    ZaDbAttributeTextCodes::convertToMText(s, field);
  }
  ZaDbAttributeTextCodes::textCorrectPosition(s);
  ZaString w = s;
  ZaDbAttributeTextCodes::applyWidthFactor(w, 0.5);
}

void textFuzzMText(int which, const std::uint8_t* data, std::size_t size) {
  const std::wstring contents = textFuzzContents(data, size);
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
  if (which != 3) return;
  // The code-page forms of older files: what a load decodes by font, and
  // what a save writes in each run's code page.
  const ZaString text(contents.c_str());
  ZaDbMTextImpl::correctMTextCoding(text, nullptr, ZaDbObjectId());
  convertMTextToDwgCodePage(text, nullptr, ZaDbObjectId());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  const int which = data[0] % 12;
  if (which == 9) textFuzzLayout(data + 1, size - 1);
  else if (which == 10) textFuzzAttributeCodes(data + 1, size - 1);
  else if (which < 3 || which > 5) textFuzzDwg(which, data + 1, size - 1);
  else textFuzzMText(which, data + 1, size - 1);
  return 0;
}
