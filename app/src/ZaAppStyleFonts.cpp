// Text styles whose shape fonts or big fonts are missing get a TrueType
// replacement: their "_fallback" file, the substitution file's list, or the
// built-in lists.
#include "CVXCadCommon.h"
#include "ZaAppPaths.h"

namespace zaapp_style_fonts {

const FindFileHint kFontHint = FindFileHint(1);

bool found(CVXPdfExport& services, const std::string& name) { return !services.findFile(name, kFontHint).empty(); }

// Lower case with ".shx" added when there is no extension.
std::string key(std::string name) {
  name = zaAppLower(name);
  addExtensionIfNotExist(name, ".shx");
  return name;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

std::vector<std::string> builtInList(const ZaAppStyleFonts& style) {
  const std::string big = style.bigFontFileName.empty() ? std::string() : key(style.bigFontFileName);
  if (big.empty() && isOneOf(key(style.fileName), {"isocp.shx", "simplex.shx", "romans.shx"}))
    return {"arial.ttf", "Roboto-Light.ttf", "NotoSans-Light.ttf"};
  if (isOneOf(big, {"whgdtxt.shx", "whgtxt.shx", "whtgtxt.shx", "whtmtxt.shx"})) return {"malgun.ttf", "NotoSansKR-VF.ttf"};
  if (big == "gbcbig.shx") return {"simsun.ttc", "NotoSansSC-VF.ttf"};
  if (big == "chineset.shx") return {"mingliu.ttc", "NotoSansTC-VF.ttf"};
  if (isOneOf(big, {"extfont.shx", "extfont2.shx", "bigfont.shx", "@extfont2.shx"}))
    return {"msmincho.ttc", "msgothic.ttc", "NotoSansJP-VF.ttf"};
  return {};
}

}  // namespace zaapp_style_fonts

bool fixFontName(std::string& name, CVXPdfExport& services) {
  if (name.empty()) return false;
  std::string candidate = name;
  addExtensionIfNotExist(candidate, ".shx");
  if (!zaapp_style_fonts::found(services, candidate)) {
    candidate = zaAppLower(candidate);
    if (!zaapp_style_fonts::found(services, candidate)) return false;
  }
  name = candidate;
  return true;
}

bool fallbackFont(ZaAppStyleFonts& style, CVXPdfExport& services) {
  const bool big = !style.bigFontFileName.empty();
  std::string base, extension;
  splitFileName(zaAppLower(big ? style.bigFontFileName : style.fileName), base, extension);
  for (const char* ext : {"ttf", "ttc", "otf"}) {
    const std::string name = base + "_fallback." + ext;
    if (!zaapp_style_fonts::found(services, name)) continue;
    if (big) style.bigFontFileName.clear();
    style.fileName = name;
    return true;
  }
  return false;
}

bool substituteFontFromList(CVXPdfExport& services, ZaAppStyleFonts& style, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!zaapp_style_fonts::found(services, file)) continue;
    style.bigFontFileName.clear();
    style.fileName = file;
    return true;
  }
  return false;
}

void CVXPdfExport::resolveStyleFonts(ZaAppStyleFonts& style) {
  const bool mainFixed = fixFontName(style.fileName, *this);
  const bool bigFixed = fixFontName(style.bigFontFileName, *this);
  if (style.bigFontFileName.empty() ? mainFixed : bigFixed) return;
  if (fallbackFont(style, *this)) return;
  if (!substitutionLoaded) {
    substituteFontFromList(*this, style, zaapp_style_fonts::builtInList(style));
    return;
  }
  const std::string key =
      zaapp_style_fonts::key(style.bigFontFileName.empty() ? style.fileName : style.bigFontFileName);
  auto it = fontFileMappings.find(key);
  if (it != fontFileMappings.end()) substituteFontFromList(*this, style, it->second);
}

void overwriteShapeFontsInStyles(ZaDbDatabase* database, CVXPdfExport& services) {
  zaAppForEachTextStyle(database, [&](ZaAppStyleFonts& style) { services.resolveStyleFonts(style); });
}
