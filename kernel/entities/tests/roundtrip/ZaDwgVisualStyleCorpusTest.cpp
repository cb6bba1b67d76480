// Visual styles and materials of real DWG drawings read by their own
// classes: type, lighting model, edge model and display settings of each
// style, gloss and channel flags of each material, against a plain scan of
// the groups of the DXF saved beside the drawing. Skipped when the corpus
// is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiVariant.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/layout/ZaDbLayout.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"

namespace zatest_ZaDwgVisualStyleCorpusTest {

namespace fs = std::filesystem;

// The base is constructed before the members and the members in the order listed, and they are
// destroyed in reverse, so an entry that relies on another has to stand after it.
struct StyleCorpusRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbPlotSettingsValidator> validator;
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
  ScopedRxClass<ZaDbVisualStyle> visualStyle;
  ScopedRxClass<ZaDbMaterial> material;
  ScopedRxClass<ZaGiVariant> variant;
  ScopedRxClass<ZaGiMaterialTexture> texture;
  ScopedRxClass<ZaGiProceduralTexture> procedural;
  ScopedRxClass<ZaGiWoodTexture> wood;
  ScopedRxClass<ZaGiMarbleTexture> marble;
  ScopedRxClass<ZaGiGenericTexture> generic;
  ScopedRxClass<ZaGiImageFileTexture> imageFile;
};

// A file that cannot be opened gives an empty string, not an error. Binary mode leaves carriage
// returns in the text, which is why scanDxf trims every line.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text "  70\r" has a = 2 and b = 3 and gives "70". A blank line gives an empty string.
std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// Per record of `type`: its name group and the chosen groups, as text.
std::map<std::string, std::string> scanDxf(const std::string& text, const std::string& type, const char* nameCode,
                                           const std::vector<std::string>& codes) {
  std::istringstream in(text);
  std::vector<std::pair<std::string, std::string>> pairs;
  // Codes and values take alternate lines, so an empty value line still counts and keeps the pairs
  // in step. A last code without a value is dropped.
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);)
    pairs.emplace_back(trimmed(code), trimmed(value));
  std::map<std::string, std::string> out;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].first != "0" || pairs[i].second != type) continue;
    std::map<std::string, std::string> groups;
    // A record runs to the next group 0. emplace keeps the first value of a repeated code and
    // ignores later ones.
    for (std::size_t j = i + 1; j < pairs.size() && pairs[j].first != "0"; ++j) groups.emplace(pairs[j]);
    std::string facts;
    // A missing code is written as "-", so the text keeps one item per code in the order of
    // `codes`, such as "70=2 71=- 74=1 93=13 ". readDwg has to build the same order and the same
    // trailing space.
    for (const std::string& c : codes) facts += c + "=" + (groups.count(c) ? groups[c] : "-") + " ";
    // A later record of the same name replaces the earlier one.
    out[groups[nameCode]] = facts;
  }
  return out;
}

// Default stream formatting keeps six significant digits, so a value read from DXF text and one
// read from the DWG compare equal despite tiny differences.
std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

/// The same facts of the objects read from the DWG.
std::map<std::string, std::string> readDwg(const fs::path& path, bool materials) {
  // Declared ahead of the database and the stream, so the buffer is destroyed after both.
  std::string bytes = fileText(path);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zadbReadDrawing(db.get(), s.get(), nullptr);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
  std::map<std::string, std::string> out;
  if (!nod) return out;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(nod->getAt(materials ? L"ACAD_MATERIAL" : L"ACAD_VISUALSTYLE").openObject().get());
  // A missing dictionary gives a null iterator and so an empty map, which equals the DXF side only
  // if that has no such records either.
  for (auto it = dict ? dict->newIterator() : nullptr; it && !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> object = it->objectId().openObject();
    const std::string key((const char*)ZaString(it->name()));
    if (auto m = ZaDbMaterial::cast(object.get())) {
      double gloss = 0;
      // Only the gloss is compared; color and map are here to fill the call's other arguments.
      ZaGiMaterialColor color;
      ZaGiMaterialMap map;
      m->specular(color, map, gloss);
      out[key] = "44=" + number(gloss) + " 94=" + std::to_string(m->channelFlags()) + " ";
    } else if (auto v = ZaDbVisualStyle::cast(object.get())) {
      out[key] = "70=" + std::to_string(int(v->type())) + " 71=" + std::to_string(v->faceStyle().lightingModel()) +
                 " 74=" + std::to_string(v->edgeStyle().edgeModel()) +
                 " 93=" + std::to_string(v->displayStyle().displaySettings()) + " ";
    } else {
      // This text can equal no scanned facts, so the comparison fails and shows the key of the
      // record.
      out[key] = "not read by its class";
    }
  }
  return out;
}

}  // namespace zatest_ZaDwgVisualStyleCorpusTest
namespace zatest_ZaDwgVisualStyleCorpusTest {

// R2004 and R2007 pairs: their DXF files keep the groups the fixed layout
// reads (later DXF files file the property chain instead).
TEST(ZaDwgVisualStyleCorpus, StylesAndMaterialsMatchTheirDxf) {
  StyleCorpusRuntime rt;
  int compared = 0;
  std::error_code ec;
  // With the error code, an absent corpus folder ends the loop at once instead of throwing, and
  // the test reaches the skip below.
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".dwg") continue;
    fs::path dxf = it->path();
    dxf.replace_extension(".dxf");
    const std::string head = fileText(it->path()).substr(0, 6);
    if ((head != "AC1018" && head != "AC1021") || !fs::exists(dxf)) continue;
    SCOPED_TRACE(it->path().string());
    const std::string text = fileText(dxf);
    auto styles = scanDxf(text, "VISUALSTYLE", "2", {"70", "71", "74", "93"});
    // R2004 facts leave out group 94 here, since the fixed value appended below stands in for it.
    const std::vector<std::string> materialCodes =
        head == "AC1018" ? std::vector<std::string>{"44"} : std::vector<std::string>{"44", "94"};
    auto materials = scanDxf(text, "MATERIAL", "1", materialCodes);
    for (auto& [name, facts] : materials) {
      // Groups left out of a DXF leave the constructor defaults.
      std::istringstream in(facts);
      std::string out;
      // Example for R2007: "44=- 94=- " becomes "44=0.5 94=127 ".
      for (std::string item; in >> item;) {
        if (item == "44=-") item = "44=0.5";
        if (item == "94=-") item = "94=127";
        // The gloss goes through number() as in readDwg, so "44=0.50" becomes "44=0.5".
        if (item.rfind("44=", 0) == 0) item = "44=" + number(std::stod(item.substr(3)));
        out += item + " ";
      }
      if (head == "AC1018") out += "94=127 ";
      facts = out;
    }
    // Whole maps are compared, so a name found on one side only fails as well. Style facts are not
    // normalised: a "-" left by scanDxf matches nothing.
    EXPECT_EQ(readDwg(it->path(), false), styles);
    EXPECT_EQ(readDwg(it->path(), true), materials);
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "no R2004 or R2007 DWG with its DXF in " ZA_CORPUS_DIR;
}

}  // namespace zatest_ZaDwgVisualStyleCorpusTest
