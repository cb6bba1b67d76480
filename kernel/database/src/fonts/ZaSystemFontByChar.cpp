// Looks a character up among the system's outline fonts through fontconfig.
#include "database/fonts/ZaSystemFontByChar.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace zadb_sysfontchar {
struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetFree {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ConfigFree {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

// The library's own configuration with the system's fonts, loaded on first
// use and given back at exit (the shared current one never is).
FcConfig* configuration() {
  static const std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
  return config.get();
}

// The outline fonts that cover `ch`, best first.
std::unique_ptr<FcFontSet, FontSetFree> candidates(FcConfig* config, FcChar32 ch) {
  PatternPtr pattern(FcPatternCreate());
  std::unique_ptr<FcCharSet, CharSetFree> chars(FcCharSetCreate());
  if (!pattern || !chars || !FcCharSetAddChar(chars.get(), ch)) return nullptr;
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return std::unique_ptr<FcFontSet, FontSetFree>(FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
}

bool covers(FcPattern* font, FcChar32 ch) {
  FcCharSet* chars = nullptr;
  FcBool outline = FcFalse;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, ch))
    return false;
  return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || outline;
}
}  // namespace zadb_sysfontchar

ZaString zaSystemTypefaceWithChar(wchar_t ch) {
  using namespace zadb_sysfontchar;
  if (ch <= 0) return {};
  FcConfig* config = configuration();
  if (!config) return {};
  const auto fonts = candidates(config, FcChar32(ch));
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (!covers(fonts->fonts[i], FcChar32(ch))) continue;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
      return ZaString(reinterpret_cast<const char*>(family), CP_UTF_8);
  }
  return {};
}
