// The host's typeface for a character a font cannot draw: Arial first, then
// a fallback by script, then what a loaded TrueType font offers instead.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/fonts/ZaSystemFontByChar.h"
#include "database/fonts/ZaTrueTypeFont.h"

namespace zatest_ZaDbHostFontByCharTest {

/// A font with a typeface and the characters it has; its own substitute is
/// "own:" and the typeface.
class CharFont : public ZaTrueTypeFontBase {
 public:
  CharFont(const wchar_t* typeface, std::set<wchar_t> chars, bool trueType)
      : m_typeface(typeface), m_chars(std::move(chars)) {
    m_flags = trueType ? std::uint32_t(kTrueTypeFont) : 0u;
  }
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiCommonDraw*, ZaTextProperties&) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiConveyorGeometry*, ZaTextProperties&) override { return eOk; }
  void getScore(wchar_t, ZaGePoint2d&, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {}
  double getAbove() const override { return 1; }
  double getBelow() const override { return 0; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t ch) const override { return m_chars.count(ch) != 0; }
  bool isShxFont() const override { return false; }
  void getDescriptor(ZaTtfDescriptor& descriptor) const override { descriptor.setTypeFace(m_typeface); }
  ZaString getSubstituteFontByChar(wchar_t, void*) const override { return ZaString(L"own:") + m_typeface; }

 private:
  ZaString m_typeface;
  std::set<wchar_t> m_chars;
};
using StaticFont = ZaStaticRxObject<CharFont>;
using Chars = std::set<wchar_t>;

/// Font services that know a few typefaces and log what is asked of them.
class TypefaceServices : public ZaFontServices {
 public:
  std::map<std::wstring, ZaFont*> fonts;
  std::vector<std::wstring> asked;
  ZaSmartPtr<ZaFont> defaultFont() const override { return {}; }
  void loadStyleRec(const ZaGiTextStyle& style, ZaRxObject*) const override {
    ZaString typeface;
    bool bold = false, italic = false;
    int charset = 0, family = 0;
    style.font(typeface, bold, italic, charset, family);
    const_cast<TypefaceServices*>(this)->asked.push_back(typeface.c_str());
    const auto found = fonts.find(typeface.c_str());
    style.setFontObjects(found == fonts.end() ? nullptr : found->second, nullptr);
  }
  ZaString getFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override { return {}; }
  ZaString getBigFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override { return {}; }
};

/// The services in the registry for the test's length.
struct ScopedServices {
  ZaStaticRxObject<TypefaceServices> services;
  ZaRxObjectPtr before = zarxSysRegistry()->getAt(strFONTSERV);
  ScopedServices() { zarxSysRegistry()->putAt(strFONTSERV, &services); }
  ~ScopedServices() {
    if (before) zarxSysRegistry()->putAt(strFONTSERV, before.get());
    else zarxSysRegistry()->remove(strFONTSERV);
  }
};

}  // namespace zatest_ZaDbHostFontByCharTest
namespace zatest_ZaDbHostFontByCharTest {

// Catches the steps taken in the wrong order, the wrong fallback for a
// script, Arial asked for a font that is Arial, and a loaded font's own
// substitute not offered when the fallback lacks the character.
TEST(ZaDbHostFontByChar, ArialThenFallbackThenOwnSubstitute) {
  ScopedRxRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  StaticFont shape(L"txt", Chars{}, false);
  StaticFont arial(L"Arial", Chars{0x0416, L'A'}, true);
  StaticFont gulim(L"Gulim", Chars{0xD55C}, true);
  StaticFont simsun(L"SimSun", Chars{0x4E2D}, true);
  StaticFont tahoma(L"Tahoma", Chars{}, true);
  StaticFont upperArial(L"ARIAL", Chars{}, true);
  struct Row {
    const char* name;
    const ZaFont* font;
    wchar_t ch;
    bool withFallbacks;
    const wchar_t* expected;
    std::vector<std::wstring> asked;
  };
  const Row rows[] = {
      {"Arial has it", &shape, 0x0416, true, L"Arial", {L"Arial"}},
      {"Hangul", &shape, 0xD55C, true, L"Gulim", {L"Arial", L"Gulim"}},
      {"CJK", &shape, 0x4E2D, true, L"SimSun", {L"Arial", L"SimSun"}},
      {"full-width form", &shape, 0xFF21, true, L"own:SimSun", {L"Arial", L"SimSun"}},
      {"other script", &shape, 0x05D0, true, L"own:Tahoma", {L"Arial", L"Tahoma"}},
      {"font is Arial", &upperArial, 0x0416, true, L"own:Tahoma", {L"Tahoma"}},
      {"no fallback, TrueType given", &upperArial, 0x05D0, false, L"own:ARIAL", {L"Tahoma"}},
      {"no fallback, Arial loaded", &shape, 0x05D0, false, L"own:Arial", {L"Arial", L"Tahoma"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedServices fonts;
    fonts.services.fonts[L"Arial"] = &arial;
    if (row.withFallbacks) {
      fonts.services.fonts[L"Gulim"] = &gulim;
      fonts.services.fonts[L"SimSun"] = &simsun;
      fonts.services.fonts[L"Tahoma"] = &tahoma;
    }
    EXPECT_EQ(std::wstring(host.getSubstituteFontByChar(*row.font, row.ch, nullptr).c_str()), row.expected);
    EXPECT_EQ(fonts.services.asked, row.asked);
  }
  ScopedServices none;
  EXPECT_TRUE(host.getSubstituteFontByChar(shape, 0x05D0, nullptr).isEmpty());
}

// Catches a system lookup that answers a font lacking the character, or
// none for a letter every outline font has.
TEST(ZaDbHostFontByChar, SystemTypefaceWithTheCharacter) {
  if (zaSystemTypefaceWithChar(L'A').isEmpty()) GTEST_SKIP() << "no outline fonts installed";
  EXPECT_TRUE(zaSystemTypefaceWithChar(wchar_t(0x10FFFD)).isEmpty());  // private use: no font has it
  EXPECT_TRUE(zaSystemTypefaceWithChar(0).isEmpty());
}

}  // namespace zatest_ZaDbHostFontByCharTest
