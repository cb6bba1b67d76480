// Fuzz target of drawing-text control codes and escapes: "%%" codes with
// their toggle ranges, "\U+" and "\M+" escapes, full-width forms, checksums.
#include <cstdint>
#include <string>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

// A font that has the diameter sign, which changes how "%%c" is written.
class DiameterFont : public ZaFont {
 public:
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiCommonDraw*, ZaTextProperties&) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiConveyorGeometry*, ZaTextProperties&) override { return eOk; }
  double getAbove() const override { return 0.0; }
  double getBelow() const override { return 0.0; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t ch) const override { return ch == L'\u2205'; }
  void addRef() override {}
  void release() override {}
};

// The generated data file, so the double-byte code pages convert too.
void dataFileLoaded() {
#ifdef ZA_VORUVO_DAT
  static const ZaResult loaded = ZaCharMapper::initialize(ZaString(ZA_VORUVO_DAT));
  (void)loaded;
#endif
}

void controlCodes(const std::wstring& source, const ZaFont* font) {
  ZaString text(source.c_str(), static_cast<int>(source.size()));
  ZaInt32Array ranges;
  ZaCharMapper::containsSpecialSequence(text, font, ranges);
  zafuzz::check(ranges.length() % 2 == 0, "toggle ranges come in pairs");
  int length = 0;
  bool flag = false;
  ZaCharMapper::embedTextRawData(text, ranges, &length, &flag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dataFileLoaded();
  // Bytes as ASCII-heavy wide text (each byte one character), and the same
  // bytes as 16-bit units, so both the codes and any character are reached.
  const std::wstring bytes(data, data + size);
  const std::wstring units = zafuzz::units16(data, size);
  static DiameterFont font;
  for (const std::wstring* source : {&bytes, &units}) {
    try {
      controlCodes(*source, nullptr);
      controlCodes(*source, &font);
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eEndOfFile});  // only from a damaged data file
    }
    const ZaString text(source->c_str(), static_cast<int>(source->size()));
    ZaCharMapper::convertCIFcoding(text);
    ZaCharMapper::convertAlphaNumJapanese(text);
    ZaCharMapper::getCheckSumUnicode(text);
  }
  const ZaAnsiString narrow(reinterpret_cast<const char*>(data), static_cast<int>(size));
  ZaCharMapper::convertAlphaNumJapanese(narrow);
  ZaCharMapper::getCheckSumAnsi(narrow);
  return 0;
}
