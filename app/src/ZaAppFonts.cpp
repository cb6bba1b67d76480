// Font substitution: "substitution.json", the fallback lists by character
// set, and the built-in lists used without that file.
#include <iostream>
#include <iterator>


#include "app/CVXCadCommon.h"
#include "ZaAppJson.h"
#include "runtime/gi/GiTextStyle.h"
#include "app/ZaAppPaths.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaResult.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaapp_fonts {

using Value = nlohmann::json;

// Anything but an array adds nothing, and elements that are not strings are skipped, so a
// malformed entry costs only itself.
void appendStrings(const Value* array, std::vector<std::string>& out) {
  if (!array || !array->is_array()) return;
  for (const Value& e : *array)
    if (e.is_string()) out.push_back(e.get<std::string>());
}

void readLists(const Value& object, FallbackFontInfo& info) {
  appendStrings(zaAppMember(object, "monospaced"), info.monospaced);
  appendStrings(zaAppMember(object, "proportional"), info.proportional);
}

const char* charsetKey(int charset) {
  switch (charset) {
    case 2: return "symbol";
    case 128: return "japanese";
    case 129: return "korean";
    case 134: return "chineseSimplified";
    case 136: return "chineseTraditional";
    case 161: return "greek";
    case 162: return "turkish";
    case 163: return "vietnamese";
    case 177: return "hebrew";
    case 178: return "arabic";
    case 186: return "baltic";
    case 204: return "russian";
    case 222: return "thai";
    case 238: return "easteurope";
    default: return "default";
  }
}

// Only the low four bits count: 0x31 masks to 1 and is monospaced, 0x22 masks to 2 and is not.
bool isMonospaced(const ZaTtfDescriptor& d) {
  const int pitch = d.pitchAndFamily() & 0x0F;
  return pitch == 1 || pitch == 8;
}

// "symbol.ttf", "webdings.ttf" or "wingding.ttf" by the typeface's start.
std::string symbolFile(const ZaTtfDescriptor& d) {
  const std::string face = zaAppLower(zaAppUtf8(d.typeface()));
  if (face.starts_with("symbol")) return "symbol.ttf";
  if (face.starts_with("webdings")) return "webdings.ttf";
  if (face.starts_with("wingding")) return "wingding.ttf";
  return std::string();
}

using List = std::vector<std::string>;

// File names in order of preference, of which the caller takes the first it can find. Character
// set 2 arrives here only when symbolFile did not know the typeface, and then gets the Latin list.
List builtInList(int charset, bool mono, bool anyFlags) {
  const List latin = mono ? List{"cour.ttf", "NotoSansMono-Light.ttf"} : List{"arial.ttf", "NotoSans-Light.ttf"};
  switch (charset) {
    case 2: return latin;
    case 128: return {"msmincho.ttc", "msgothic.ttc", "NotoSansJP-VF.ttf"};
    case 129: return {"malgun.ttf", "NotoSansKR-VF.ttf"};
    case 134: return {"simsun.ttc", "NotoSansSC-VF.ttf"};
    case 136: return {"mingliu.ttc", "NotoSansTC-VF.ttf"};
    case 161: case 162: case 163: case 186: case 204: case 238: return latin;
    case 177: return {mono ? "cour.ttf" : "arial.ttf", "NotoSansHebrew-Light.ttf"};
    case 178: return {mono ? "cour.ttf" : "arial.ttf", "NotoNaskhArabic-Regular.ttf"};
    case 222: return {"angsana.ttc", "NotoSansThai-Light.ttf"};
    default: break;
  }
  // A descriptor with no pitch, character set or style bits gets no built-in substitute.
  if (!anyFlags) return {};
  return mono ? List{"cour.ttf", "RobotoMono-Light.ttf", "NotoSansMono-Light.ttf"}
              : List{"arial.ttf", "Roboto-Light.ttf", "NotoSans-Light.ttf"};
}

// Pitch and family fill the low byte, the character set starts at bit 8, italic is bit 24 and bold
// bit 25. Bold with character set 204 and no pitch gives 0x0200CC00. Callers only test the result
// for zero.
std::uint32_t flagsOf(const ZaTtfDescriptor& d) {
  return std::uint32_t(d.pitchAndFamily()) | (std::uint32_t(d.charSet()) << 8) | (d.isItalic() ? 1u << 24 : 0u) |
         (d.isBold() ? 1u << 25 : 0u);
}

}  // namespace zaapp_fonts

// Adds to the lists already held rather than replacing them, so files named by an earlier load
// keep their precedence.
void CVXPdfExport::loadFontSubstitutionInfo(std::string_view json) {
  const nlohmann::json doc = zaAppParseJsonText(json);
  // Set as soon as the text is parsed, even if it turns out not to be an object: from then on
  // ttfFileNameByDescriptor uses the loaded lists in place of the built-in ones, except for the
  // Japanese faces.
  substitutionLoaded = true;
  if (!doc.is_object()) return;
  if (const auto* maps = zaAppMember(doc, "fontFileMappings"); maps && maps->is_object()) {
    for (const auto& [name, value] : maps->items()) {
      std::vector<std::string> files;
      zaapp_fonts::appendStrings(&value, files);
      if (files.empty()) continue;
      auto& list = fontFileMappings[name];
      list.insert(list.end(), files.begin(), files.end());
    }
  }
  const auto* fallback = zaAppMember(doc, "fallbackFonts");
  if (!fallback || !fallback->is_object()) return;
  // The lists standing directly under "fallbackFonts" become the default. In the loop below they
  // are arrays, not objects, and so are not taken for character sets.
  zaapp_fonts::readLists(*fallback, fallbackFonts["default"]);
  for (const auto& [name, value] : fallback->items())
    if (value.is_object()) zaapp_fonts::readLists(value, fallbackFonts[name]);
}

// A failed load does not reach the caller: a file that is not found passes silently, other errors
// are printed, and the lists stay as they were before the failure or as far as they were filled.
void CVXPdfExport::loadFontSubstitutionInfoFromJsonFile(const std::string& path) {
  try {
    ZaSmartPtr<ZaStreamBuf> file =
        zarxSystemServices()->createFile(zaAppWide(path), Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
    if (file.isNull()) return;
    const std::uint64_t length = file->length();
    // The limit of 64 MiB also keeps the length within the 32 bits that getBytes is given below.
    // The error thrown here is caught and printed by this same method.
    if (length > (64u << 20)) throw ZaError(eOutOfMemory);
    std::string bytes(std::size_t(length), '\0');
    if (length) file->getBytes(bytes.data(), std::uint32_t(length));
    loadFontSubstitutionInfo(bytes);
  } catch (const ZaError& e) {
    if (e.code() != eFileNotFound)
      std::cout << "Error while reading font substitution config file: " << zaAppUtf8(e.description()) << "\n\n";
  } catch (...) {
    std::cout << "Error while reading font substitution config file.\n\n";
  }
}

// The typeface must match a listed name exactly, letter case included.
bool CVXPdfExport::isGothicJP(const std::wstring& typeface) {
  static const std::vector<std::wstring> gothic_fonts = {L"MS Gothic", L"MS PGothic", L"\xFF2D\xFF33\x3000\x30B4\x30B7\x30C3\x30AF",
                                                         L"\xFF2D\xFF33\x3000\xFF30\x30B4\x30B7\x30C3\x30AF"};
  return std::find(gothic_fonts.begin(), gothic_fonts.end(), typeface) != gothic_fonts.end();
}

bool CVXPdfExport::isMinchoJP(const std::wstring& typeface) {
  static const std::vector<std::wstring> mincho_fonts = {L"MS Mincho", L"MS PMincho", L"\xFF2D\xFF33\x3000\x660E\x671D",
                                                         L"\xFF2D\xFF33\x3000\xFF30\x660E\x671D"};
  return std::find(mincho_fonts.begin(), mincho_fonts.end(), typeface) != mincho_fonts.end();
}

bool CVXPdfExport::findFallbackFontFromMap(const ZaTtfDescriptor& d, std::string& fileName) {
  std::string key = zaapp_fonts::charsetKey(d.charSet());
  // A bare descriptor asks for nothing; a typeface with no flags still
  // names a TrueType face and takes the default list.
  if (key == "default" && zaapp_fonts::flagsOf(d) == 0 && d.typeface().isEmpty()) return false;
  if (key == "symbol") {
    const std::string file = zaapp_fonts::symbolFile(d);
    // A recognised symbol typeface is settled here: if its file cannot be found the search fails
    // at once, as a text font from the lists would show the wrong glyphs.
    if (!file.empty()) {
      fileName = findFontFile(file);
      return !fileName.empty();
    }
  }
  const bool mono = zaapp_fonts::isMonospaced(d);
  auto listOf = [&](const std::string& k) -> const std::vector<std::string>* {
    auto it = fallbackFonts.find(k);
    if (it == fallbackFonts.end()) return nullptr;
    const auto& l = mono ? it->second.monospaced : it->second.proportional;
    // An empty list counts as none, so a character set that lists only proportional fonts sends a
    // monospaced request on to "default".
    return l.empty() ? nullptr : &l;
  };
  // The default list replaces a missing list, not a fruitless one: when none of the files named
  // for the character set is found, the search ends without trying the default.
  const std::vector<std::string>* list = listOf(key);
  if (!list) list = listOf("default");
  if (!list) return false;
  for (const std::string& file : *list) {
    fileName = findFontFile(file);
    if (!fileName.empty()) return true;
  }
  return false;
}

// Looks the typeface up as a file name, in lower case and without spaces. Bold "Times New Roman"
// tries "timesnewromanbd.ttf" first and then "timesnewroman.ttf", moving on when a name has no
// mapping or none of its files is found.
std::string CVXPdfExport::typefaceSubstitute(const ZaTtfDescriptor& d) {
  std::string key;
  for (char c : zaAppLower(zaAppUtf8(d.typeface())))
    if (c != ' ') key += c;
  if (key.empty()) return std::string();
  const char* suffix = d.isBold() && d.isItalic() ? "bi" : d.isBold() ? "bd" : d.isItalic() ? "i" : "";
  for (const std::string& name : {key + suffix + ".ttf", key + ".ttf"}) {
    auto it = fontFileMappings.find(name);
    if (it == fontFileMappings.end()) continue;
    for (const std::string& file : it->second)
      if (std::string found = findFontFile(file); !found.empty()) return found;
  }
  return std::string();
}

// The Japanese faces are tested before the character set, so they get their own lists whatever set
// the descriptor carries.
std::vector<std::string> CVXPdfExport::candidatesFor(const ZaTtfDescriptor& d) {
  const std::wstring face = d.typeface().c_str();
  if (isGothicJP(face)) return {"msgothic.ttc", "NotoSansJP-VF.ttf"};
  if (isMinchoJP(face)) return {"msmincho.ttc", "NotoSerifJP-VF.ttf"};
  if (d.charSet() == 2) {
    const std::string file = zaapp_fonts::symbolFile(d);
    if (!file.empty()) return {file};
  }
  return zaapp_fonts::builtInList(d.charSet(), zaapp_fonts::isMonospaced(d), zaapp_fonts::flagsOf(d) != 0);
}

// The base class's lookup goes first; substitution starts only when it finds nothing. Errors
// thrown on the way are printed, added to out_pipe_data and turned into a plain false.
bool CVXPdfExport::ttfFileNameByDescriptor(const ZaTtfDescriptor& d, ZaString& fileName) {
  std::string name;
  try {
    if (ZaDbHostAppServices::ttfFileNameByDescriptor(d, fileName)) return true;
    const std::wstring face = d.typeface().c_str();
    if (substitutionLoaded && !isGothicJP(face) && !isMinchoJP(face)) {
      name = typefaceSubstitute(d);
      // A mapping for the typeface itself wins, and the character set lists are searched only when
      // it gives no file. There is no step from here to the built-in lists.
      const bool found = !name.empty() || findFallbackFontFromMap(d, name);
      fileName = zaAppWide(name);
      return found;
    }
    for (const std::string& candidate : candidatesFor(d)) {
      name = findFontFile(candidate);
      fileName = zaAppWide(name);
      // A found name must be longer than three characters to count. Otherwise the next candidate
      // is tried, and fileName keeps the last result even when the method returns false.
      if (name.size() > 3) return true;
    }
  } catch (const ZaError& e) {
    const std::string text = zaAppUtf8(e.description());
    std::cout << "Warning: " << text << "\n\n";
    out_pipe_data += "Morvik Warning: " + text;
  } catch (...) {
    const std::string text = "Warning: Unknown Error while processing font file: " + zaAppUtf8(fileName);
    std::cout << text << "\n\n";
    out_pipe_data += "Morvik Warning: " + text;
  }
  return false;
}
