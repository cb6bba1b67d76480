// Layouts of real drawings: every LAYOUT record of each corpus DXF file is
// read as a layout object whose name, tab order, paper, margins, rotation,
// plot type, scale and limits match a plain scan of the file's group codes.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbLayoutCorpusTest {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<int, std::string>>;

/// R12 files start as new drawings, which takes the tables' classes.
struct CorpusRuntime : DxfRuntime {
  // The runtime object must exist before a database is created and outlive it, which the test
  // ensures by declaring it ahead of its loop.
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
};

std::vector<std::string> corpusDxfFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string ext = it->path().extension().string();
    if (ext == ".dxf" || ext == ".DXF") files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps the bytes as they are, line ends included; the scan strips the carriage
// returns itself, while the loader gets the file unchanged.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Text made only of blanks gives an empty string, tested through `a`; `b` is then npos as well and
// must not be used.
std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// The group pairs of a text DXF; false for a binary or broken file.
bool scanPairs(const std::string& bytes, Pairs& pairs) {
  std::istringstream in(bytes);
  std::string code, value;
  // A last code line without a value line ends the loop and is not stored.
  while (std::getline(in, code) && std::getline(in, value)) {
    std::string c = trim(code);
    // Stops at the first line that cannot be a group code. `pairs` may already hold some groups by
    // then, so callers must not use it after a false result.
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return false;
    // Only the carriage return is taken off, as blanks may belong to a value such as a layout
    // name. Numbers and handles are trimmed where they are used.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    pairs.emplace_back(std::stoi(c), value);
  }
  return !pairs.empty();
}

// Nine significant digits give the file's text and the stored double the same spelling: "297.0"
// and 297 both become "297", and 210.0000000001 becomes "210".
std::string number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

/// One layout's dump line, from the values in the fixed order.
struct Dump {
  // The initial texts stand for groups that a record leaves out, so they must equal what a layout
  // object reports for values the file does not give, for example plot type 5 and a scale of 1:1.
  std::string name = "?", tab = "0", width = "0", height = "0", left = "0", bottom = "0", right = "0", top = "0";
  std::string rotation = "0", plotType = "5", paperUnits = "1", drawingUnits = "1", scaleType = "16";
  std::string limMinX = "0", limMinY = "0", limMaxX = "0", limMaxY = "0", model = "0";
  std::string line() const {
    // Both sides of the comparison are printed by this one function, so they can differ only in
    // their values, and a failed check shows the whole layout at once.
    return name + (model == "1" ? " (model)" : "") + " tab " + tab + " paper " + width + "x" + height + " margins " + left + "," + bottom + "," + right +
           "," + top + " rot " + rotation + " type " + plotType + " scale " + paperUnits + ":" + drawingUnits + "/" +
           scaleType + " limits " + limMinX + "," + limMinY + "-" + limMaxX + "," + limMaxY;
  }
};

// Brings a number from the file into the spelling that number() gives the object's values: "
// 420.0" becomes "420". Text that is no number becomes "0".
std::string num(const std::string& text) { return number(std::strtod(trim(text).c_str(), nullptr)); }
std::string integer(const std::string& text) { return std::to_string(std::atoi(trim(text).c_str())); }

/// The value of one group inside the layout's or the page setup's part.
void takeGroup(Dump& d, bool layoutPart, int code, const std::string& v) {
  if (layoutPart) {
    // Maps a group code to the field it fills. The pointers lead into `d`, so the map is built
    // anew for each call.
    std::map<int, std::string*> fields = {{1, &d.name},     {71, &d.tab},      {10, &d.limMinX},
                                          {20, &d.limMinY}, {11, &d.limMaxX}, {21, &d.limMaxY}};
    // The name is kept exactly as written, the tab order is a whole number, and the four limits
    // are doubles.
    if (auto f = fields.find(code); f != fields.end()) *f->second = code == 1 ? v : code == 71 ? integer(v) : num(v);
    // Leaving here keeps the layout part's own group 70 from overwriting the model flag, which
    // comes from the page setup's group 70.
    return;
  }
  std::map<int, std::string*> doubles = {{40, &d.left},  {41, &d.bottom},     {42, &d.right},     {43, &d.top},
                                         {44, &d.width}, {45, &d.height},     {142, &d.paperUnits}, {143, &d.drawingUnits}};
  std::map<int, std::string*> shorts = {{73, &d.rotation}, {74, &d.plotType}, {75, &d.scaleType}};
  if (auto f = doubles.find(code); f != doubles.end()) *f->second = num(v);
  if (auto f = shorts.find(code); f != shorts.end()) *f->second = integer(v);
  // Bit 0x400 (1024) marks the model tab: 1712 contains it and gives "1", 688 does not and gives
  // "0".
  if (code == 70) d.model = (std::atoi(trim(v).c_str()) & 0x400) ? "1" : "0";
}

/// Every LAYOUT record without extended data, by handle, read from the pairs.
std::map<std::string, Dump> scanLayouts(const Pairs& pairs) {
  std::map<std::string, Dump> out;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Only a group 0 counts as the start of a record; the word LAYOUT as the value of another
    // group is ignored.
    if (pairs[i].first != 0 || trim(pairs[i].second) != "LAYOUT") continue;
    Dump d;
    std::string handle;
    bool layoutPart = false, xdata = false;
    for (std::size_t j = i + 1; j < pairs.size() && pairs[j].first != 0; ++j) {
      const auto& [code, value] = pairs[j];
      // The first group 5 is the record's handle; later ones are ignored.
      if (code == 5 && handle.empty()) handle = trim(value);
      // Set anew at each subclass marker, so only groups directly under AcDbLayout count as the
      // layout part.
      if (code == 100) layoutPart = trim(value) == "AcDbLayout";
      xdata = xdata || code == 1001;
      if (code != 100 && code != 5) takeGroup(d, layoutPart, code, value);
    }
    // One group 1001 drops the whole record, not just the groups after it, since extended data may
    // reuse none of the expected fields but still goes through takeGroup.
    if (!xdata && !handle.empty()) out[handle] = d;
  }
  return out;
}

// Builds the same Dump as the file scan, but from the object's getters, so the two lines can be
// compared as text.
std::string dumpOf(ZaDbLayout* layout) {
  auto text = [](const ZaString& s) {
    std::string out;
    for (const wchar_t* c = s.c_str(); *c; ++c) out += char(*c);
    return out;
  };
  Dump d;
  d.name = text(layout->getLayoutName());
  d.tab = std::to_string(layout->getTabOrder());
  d.model = layout->modelType() ? "1" : "0";
  double w = 0, h = 0, l = 0, b = 0, r = 0, t = 0, num = 0, den = 0;
  layout->getPlotPaperSize(w, h);
  // The getter's order of left, bottom, right and top matches groups 40 to 43 in the scan.
  layout->getPlotPaperMargins(l, b, r, t);
  layout->getCustomPrintScale(num, den);
  d.width = number(w), d.height = number(h), d.left = number(l), d.bottom = number(b), d.right = number(r);
  d.top = number(t), d.paperUnits = number(num), d.drawingUnits = number(den);
  // The enum values are printed as numbers, so they must equal those the file keeps in groups 73,
  // 74 and 75.
  d.rotation = std::to_string(int(layout->plotRotation()));
  d.plotType = std::to_string(int(layout->plotType()));
  d.scaleType = std::to_string(int(layout->stdScaleType()));
  ZaGePoint2d lo = layout->getLIMMIN(), hi = layout->getLIMMAX();
  d.limMinX = number(lo.x), d.limMinY = number(lo.y), d.limMaxX = number(hi.x), d.limMaxY = number(hi.y);
  return d.line();
}

// A LAYOUT record left a stand-in, or a field of the page setup or the
// layout read into the wrong place (the dump differs from the file's groups).
TEST(ZaDbLayoutCorpus, EveryLayoutMatchesTheFile) {
  std::vector<std::string> files = corpusDxfFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  CorpusRuntime rt;
  int layouts = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = fileBytes(path);
    Pairs pairs;
    // Binary files cannot be scanned for expected values and are passed over.
    if (!scanPairs(bytes, pairs)) continue;
    std::map<std::string, Dump> expected = scanLayouts(pairs);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    // The file is loaded even when the scan expects no layouts, so an error thrown by the read
    // still fails the test.
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    for (const auto& [handle, want] : expected) {
      SCOPED_TRACE(handle);
      // Handles are hexadecimal text: "2A" is object 42.
      ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(std::strtoull(handle.c_str(), nullptr, 16)));
      ZaSmartPtr<ZaDbObject> object;
      // Unlike the EXPECT below, a failure here ends the whole test, because the cast needs an
      // opened object.
      ASSERT_EQ(id.openObject(object, ZaDb::kForRead), eOk);
      ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
      ASSERT_TRUE(layout.get() != nullptr) << "read as a stand-in";
      EXPECT_EQ(dumpOf(layout.get()), want.line());
      ++layouts;
    }
  }
  // Without this the test would pass on a corpus from which no layout was compared.
  EXPECT_GT(layouts, 0);
  RecordProperty("layouts", layouts);
}

}  // namespace zatest_ZaDbLayoutCorpusTest
