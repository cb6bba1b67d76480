// Text styles whose shape fonts or big fonts are missing get a TrueType
// replacement: their "_fallback" file, the substitution file's list, or the
// built-in lists. Font searches are answered once per run.
#include <filesystem>

#include "app/CVXCadCommon.h"
#include "app/ZaAppPaths.h"

namespace zaapp_style_fonts {

const FindFileHint kFontHint = FindFileHint(1);

bool found(CVXPdfExport& services, const std::string& name) { return !services.findFontFile(name).empty(); }

bool isTrueTypeName(const std::string& name) {
  const std::string lower = zaAppLower(name);
  return lower.ends_with(".ttf") || lower.ends_with(".ttc") || lower.ends_with(".otf");
}

// "arial.ttf" of a bold face: "arialbd.ttf" (the suffixes of the system's
// own file names); the plain name for a regular face.
std::string faceKey(const std::string& name, bool bold, bool italic) {
  if (!bold && !italic) return name;
  std::string base, extension;
  splitFileName(name, base, extension);
  return base + (bold && italic ? "bi" : bold ? "bd" : "i") + extension;
}

// Adds the TrueType files below `folder`, keyed by lower-case file name. Directory errors go into
// `ec` instead of being thrown: a folder that cannot be opened adds nothing, and a failed step
// ends the walk with what was found so far.
void listMachineFonts(const std::string& folder, std::map<std::string, std::string>& out) {
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
  for (std::filesystem::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || !isTrueTypeName(it->path().filename().string())) continue;
    // try_emplace keeps the first file of a name, so folders listed earlier take precedence.
    out.try_emplace(zaAppLower(it->path().filename().string()), it->path().string());
  }
}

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

// The big font decides when there is one; the main font's name counts only without it. Order is
// preference, since substituteFontFromList takes the first file it finds. A big font "WHGTXT"
// becomes the key "whgtxt.shx" and yields malgun.ttf, then NotoSansKR-VF.ttf.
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

std::string CVXPdfExport::findFontFile(const std::string& fileName) {
  return findFile(fileName, zaapp_style_fonts::kFontHint);
}

std::string CVXPdfExport::machineFontFile(const std::string& fileName) {
  if (!machineFontsListed) {
    // Set before the walk, so the folders are searched once even if they hold no fonts. Changes to
    // fontFolders after that are not seen.
    machineFontsListed = true;
    for (const std::string& folder : fontFolders)
      if (folder.starts_with("/")) zaapp_style_fonts::listMachineFonts(folder, machineFonts);
  }
  auto it = machineFonts.find(zaAppLower(fileName));
  return it == machineFonts.end() ? std::string() : it->second;
}

// Tries the name as spelled and then in lower case, which matters on file systems that tell case
// apart: "Romans" is looked up as "Romans.shx", then "romans.shx". `name` changes only when a file
// is found.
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
  // The big font is the one to replace when the style has one. For "ExtFont.shx" the files tried
  // are extfont_fallback.ttf, then .ttc, then .otf.
  splitFileName(zaAppLower(big ? style.bigFontFileName : style.fileName), base, extension);
  for (const char* ext : {"ttf", "ttc", "otf"}) {
    const std::string name = base + "_fallback." + ext;
    if (!zaapp_style_fonts::found(services, name)) continue;
    // The TrueType file takes the place of both shape fonts, so the big font must go as well.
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

// A TrueType file named by a style but kept in a folder below the font
// folders (the machine's "truetype/dejavu", say) is that file.
bool machineFont(ZaAppStyleFonts& style, CVXPdfExport& services) {
  if (!style.bigFontFileName.empty() || !zaapp_style_fonts::isTrueTypeName(style.fileName)) return false;
  const std::string path = services.machineFontFile(style.fileName);
  if (path.empty()) return false;
  // The full path is stored, since the font search did not find the plain name.
  style.fileName = path;
  return true;
}

// A TrueType style that names no mapped file still draws with a TrueType
// face: the substitution's default proportional list.
bool trueTypeFallback(ZaAppStyleFonts& style, CVXPdfExport& services) {
  if (!style.bigFontFileName.empty() || !zaapp_style_fonts::isTrueTypeName(style.fileName)) return false;
  auto it = services.fallbackFonts.find("default");
  return it != services.fallbackFonts.end() && substituteFontFromList(services, style, it->second.proportional);
}

bool substituteFromMapping(CVXPdfExport& services, ZaAppStyleFonts& style) {
  const std::string key =
      zaapp_style_fonts::key(style.bigFontFileName.empty() ? style.fileName : style.bigFontFileName);
  // A bold or italic TrueType style takes the mapping of its face first.
  if (style.bigFontFileName.empty() && zaapp_style_fonts::isTrueTypeName(key)) {
    // For a bold "arial.ttf" the mapping of "arialbd.ttf" is tried first; when it is missing or
    // none of its files is found, the plain "arial.ttf" mapping below follows.
    auto face = services.fontFileMappings.find(zaapp_style_fonts::faceKey(key, style.bold, style.italic));
    if (face != services.fontFileMappings.end() && substituteFontFromList(services, style, face->second)) return true;
  }
  auto it = services.fontFileMappings.find(key);
  return it != services.fontFileMappings.end() && substituteFontFromList(services, style, it->second);
}

// Runs from the closest match to the loosest and stops at the first hit: the named font, its
// "_fallback" file, then substitutes. With a substitution file loaded these are its mapping, the
// machine's font and the default list; without one, the built-in list and the machine's font. A
// style that matches nothing gets no substitute.
void CVXPdfExport::resolveStyleFonts(ZaAppStyleFonts& style) {
  const bool mainFixed = fixFontName(style.fileName, *this);
  const bool bigFixed = fixFontName(style.bigFontFileName, *this);
  // With a big font only that one's result counts, so a missing main font beside a found big font
  // is left alone. Both names are still fixed above, to take on the spelling of the file found.
  if (style.bigFontFileName.empty() ? mainFixed : bigFixed) return;
  if (fallbackFont(style, *this)) return;
  if (!substitutionLoaded) {
    if (!substituteFontFromList(*this, style, zaapp_style_fonts::builtInList(style))) machineFont(style, *this);
    return;
  }
  if (!substituteFromMapping(*this, style) && !machineFont(style, *this)) trueTypeFallback(style, *this);
}

void overwriteShapeFontsInStyles(ZaDbDatabase* database, CVXPdfExport& services) {
  zaAppForEachTextStyle(database, [&](ZaAppStyleFonts& style) { services.resolveStyleFonts(style); });
}
