// The host's typeface for a character a font cannot draw.
#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbHostAppServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"
#include "database/fonts/ZaTrueTypeFont.h"

namespace zadb_hostfontchar {
constexpr int kSwissVariable = 34;  // pitch and family of the typefaces asked for

bool isTrueType(const ZaFont& font) { return (font.flags() & ZaFont::kTrueTypeFont) != 0; }

ZaString typefaceOf(const ZaFont& font) {
  ZaTtfDescriptor descriptor;
  font.getDescriptor(descriptor);
  return descriptor.typeface();
}

// The font a text style of `typeface` loads for `db`; null when none does.
ZaSmartPtr<ZaFont> loadTypeface(const wchar_t* typeface, ZaRxObject* db) {
  try {
    ZaGiTextStyle style;
    style.setFont(typeface, false, false, 0, kSwissVariable);
    style.loadStyleRec(db);
    return ZaSmartPtr<ZaFont>(style.getFont());
  } catch (const ZaError&) {
    return {};
  }
}

// "arial" in any letter case, whatever the user's locale.
bool isArial(const ZaString& typeface) {
  static constexpr wchar_t kArial[] = L"arial";
  if (typeface.getLength() != 5) return false;
  for (int i = 0; i < 5; ++i) {
    wchar_t c = typeface.getAt(i);
    if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    if (c != kArial[i]) return false;
  }
  return true;
}

const wchar_t* fallbackFor(wchar_t ch) {
  if (ch >= 0xAC00 && ch <= 0xD7AF) return L"Gulim";
  const bool cjk = (ch >= 0x3000 && ch <= 0x9FFF) || (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFF00 && ch <= 0xFFEF);
  return cjk ? L"SimSun" : L"Tahoma";
}

// What a TrueType font offers in its place for `ch`.
ZaString ownSubstitute(const ZaFont& font, wchar_t ch) {
  const auto* trueType = dynamic_cast<const ZaTrueTypeFontBase*>(&font);
  return trueType ? trueType->getSubstituteFontByChar(ch, nullptr) : ZaString();
}
}  // namespace zadb_hostfontchar

ZaString ZaDbHostAppServices::getSubstituteFontByChar(const ZaFont& font, wchar_t ch, ZaRxObject* pDb) {
  using namespace zadb_hostfontchar;
  ZaSmartPtr<ZaFont> arial;
  if (!isTrueType(font) || !isArial(typefaceOf(font))) {
    arial = loadTypeface(L"Arial", pDb);
    if (arial && arial->hasCharacter(ch)) return typefaceOf(*arial);
  }
  const wchar_t* fallback = fallbackFor(ch);
  ZaSmartPtr<ZaFont> other = loadTypeface(fallback, pDb);
  if (other && isTrueType(*other)) return other->hasCharacter(ch) ? ZaString(fallback) : ownSubstitute(*other, ch);
  if (isTrueType(font)) return ownSubstitute(font, ch);
  return arial && isTrueType(*arial) ? ownSubstitute(*arial, ch) : ZaString();
}
