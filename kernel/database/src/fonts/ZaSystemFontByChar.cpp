// Looks a character up among the system's outline fonts through fontconfig.
#include "database/fonts/ZaSystemFontByChar.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "runtime/base/ZaSharedLibrary.h"

namespace zadb_sysfontchar {
// fontconfig, opened on first use: only text with characters its own font
// lacks asks for it, and with it the loader would map it and the XML
// parser it brings at every start.
#define ZA_DB_FONTCONFIG_FUNCTIONS(X)                                                                      \
  X(FcPatternDestroy) X(FcCharSetDestroy) X(FcFontSetDestroy) X(FcConfigDestroy) X(FcInitLoadConfigAndFonts) \
  X(FcPatternCreate) X(FcCharSetCreate) X(FcCharSetAddChar) X(FcPatternAddCharSet) X(FcPatternAddBool)        \
  X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontSort) X(FcPatternGetCharSet) X(FcCharSetHasChar)      \
  X(FcPatternGetBool) X(FcPatternGetString)

struct Fontconfig {
#define ZA_DB_FONTCONFIG_POINTER(name) decltype(&::name) name = nullptr;
  ZA_DB_FONTCONFIG_FUNCTIONS(ZA_DB_FONTCONFIG_POINTER)
#undef ZA_DB_FONTCONFIG_POINTER
};

// The process's one table; null when the library cannot be opened.
const Fontconfig* fontconfig() {
  static const std::unique_ptr<Fontconfig> library = zaLoadSharedLibrary<Fontconfig>(
      ZA_FONTCONFIG_SONAME, ZA_FONTCONFIG_PATH, [](void* handle, Fontconfig& table) {
        bool all = true;
#define ZA_DB_FONTCONFIG_RESOLVE(name) all = zaResolveEntry(handle, #name, table.name) && all;
        ZA_DB_FONTCONFIG_FUNCTIONS(ZA_DB_FONTCONFIG_RESOLVE)
#undef ZA_DB_FONTCONFIG_RESOLVE
        return all;
      });
  return library.get();
}

struct PatternFree {
  void operator()(FcPattern* p) const { fontconfig()->FcPatternDestroy(p); }
};
struct CharSetFree {
  void operator()(FcCharSet* c) const { fontconfig()->FcCharSetDestroy(c); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { fontconfig()->FcFontSetDestroy(s); }
};
struct ConfigFree {
  void operator()(FcConfig* c) const { fontconfig()->FcConfigDestroy(c); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

// The library's own configuration with the system's fonts, loaded on first
// use and given back at exit (the shared current one never is).
FcConfig* configuration(const Fontconfig& fc) {
  static const std::unique_ptr<FcConfig, ConfigFree> config(fc.FcInitLoadConfigAndFonts());
  return config.get();
}

// The outline fonts that cover `ch`, best first.
std::unique_ptr<FcFontSet, FontSetFree> candidates(const Fontconfig& fc, FcConfig* config, FcChar32 ch) {
  PatternPtr pattern(fc.FcPatternCreate());
  std::unique_ptr<FcCharSet, CharSetFree> chars(fc.FcCharSetCreate());
  if (!pattern || !chars || !fc.FcCharSetAddChar(chars.get(), ch)) return nullptr;
  fc.FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
  fc.FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  fc.FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  fc.FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return std::unique_ptr<FcFontSet, FontSetFree>(fc.FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
}

bool covers(const Fontconfig& fc, FcPattern* font, FcChar32 ch) {
  FcCharSet* chars = nullptr;
  FcBool outline = FcFalse;
  if (fc.FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !fc.FcCharSetHasChar(chars, ch))
    return false;
  return fc.FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || outline;
}
}  // namespace zadb_sysfontchar

ZaString zaSystemTypefaceWithChar(wchar_t ch) {
  using namespace zadb_sysfontchar;
  if (ch <= 0) return {};
  const Fontconfig* fc = fontconfig();
  if (!fc) return {};
  FcConfig* config = configuration(*fc);
  if (!config) return {};
  const auto fonts = candidates(*fc, config, FcChar32(ch));
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (!covers(*fc, fonts->fonts[i], FcChar32(ch))) continue;
    if (fc->FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
      return ZaString(reinterpret_cast<const char*>(family), CP_UTF_8);
  }
  return {};
}
