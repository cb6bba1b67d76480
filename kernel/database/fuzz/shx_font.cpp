// Fuzz target of shape font files (regular, unicode and big fonts): load
// from bytes, then draw and measure every character the font lists.
#include <cstdint>
#include <vector>

#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/fonts/ZaShxBigFont.h"
#include "database/fonts/ZaShxFont.h"

namespace {

// Counts what reaches it; drawing must end, so the count stays bounded.
class CountingConveyor : public ZaGiConveyorGeometry {
 public:
  void polylineProc(std::int32_t n, const ZaGePoint3d*, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {
    zafuzz::check(n >= 0, "negative point count");
    ++calls;
  }
  void circleProc(const ZaGePoint3d&, double, const ZaGeVector3d&, const ZaGeVector3d*) override { ++calls; }
  void circularArcProc(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGePoint3d&, ZaGiArcType,
                       const ZaGeVector3d*) override {
    ++calls;
  }
  long calls = 0;
};

// Draws one character as plain text, as part of a text, and for extents.
void drawOne(ZaShxFont& font, wchar_t ch, ZaShxTextData& text, std::uint16_t flags) {
  CountingConveyor sink;
  ZaTextProperties props;
  props.m_flags = flags;
  ZaGePoint2d advance;
  font.drawCharacter(ch, advance, &sink, props);
  font.drawCharacterImp(ch, advance, &sink, props, &text);
  font.getShapeInfo(ch, props, true);
  font.shapeNameByIndex(static_cast<std::uint16_t>(ch));
}

void drawAll(ZaShxFont& font) {
  ZaShxFont::CodeArray codes;
  font.getAvailableChars(codes);
  ZaShxTextData text(true);
  const std::uint16_t flagSets[] = {0, ZaTextProperties::kUnderline | ZaTextProperties::kOverline,
                                    ZaTextProperties::kVertical | ZaTextProperties::kStrikethrough};
  unsigned i = 0;
  for (wchar_t ch : codes) {
    if (i == 512) break;  // enough to reach every program kind
    try {
      drawOne(font, ch, text, flagSets[i++ % 3]);
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eInvalidIndex, eEndOfFile});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaShxFont::desc()) ZaShxFont::rxInit();
  if (!ZaShxBigFont::desc()) ZaShxBigFont::rxInit();
  std::vector<std::uint8_t> bytes(data, data + size);
  bytes.push_back(0);  // a block even for no bytes; the stream's end excludes it
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), size);
  try {
    ZaSmartPtr<ZaShxFont> font = ZaShxFont::createFont(stream.get());
    if (font) drawAll(*font);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidIndex, eEndOfFile});
  }
  return 0;
}
