// The multilines of the corpus: every MLINE record of the DWG and DXF
// drawings reads as a multiline (never a stand-in), the DWG and DXF twins
// hold the same chains, parameters and styles, and a DWG save in the
// drawing's own version reads back the same. Skipped when the corpus is
// absent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "StyleRecordsTestSupport.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/mline/ZaDbMline.h"

namespace zatest_ZaDbMlineCorpusTest {
namespace fs = std::filesystem;

// The records can be cast to multilines only while ZaDbMline is registered, so each test builds
// this object before it opens a drawing and lets it go last.
struct MlineRuntime : DwgLoaderRuntime<DxfEntityRuntime>, StyleRecordClasses {
  ScopedRxClass<ZaDbMline> mline;
};

/// What a multiline holds, as numbers in a fixed order, and its style's name.
struct Dump {
  // Compared by position, so whatever dumpOf adds has to go in at the same place for every
  // multiline.
  std::vector<double> values;
  // More than the name: the linetype name of each element follows it, as in "STANDARD BYLAYER
  // BYLAYER" for two elements.
  std::string style;
};

void add(std::vector<double>& v, const ZaGePoint3d& p) { v.insert(v.end(), {p.x, p.y, p.z}); }
void add(std::vector<double>& v, const ZaGeVector3d& p) { v.insert(v.end(), {p.x, p.y, p.z}); }

// Flattens a multiline so that two from different drawings can be compared. With two vertices, two
// segments at each, two parameters per segment and no fills, the geometry takes 6 + 3 + 2 * (9 + 1
// + 2 * 4) = 45 values; a style of two elements adds 5 + 2 * 2 = 9 more.
Dump dumpOf(const ZaDbMline* m) {
  Dump d;
  auto& v = d.values;
  v.insert(v.end(), {m->scale(), double(m->justification()), double(m->closedMline()),
                     double(m->supressStartCaps()), double(m->supressEndCaps()), double(m->numVertices())});
  add(v, m->normal());
  for (int i = 0; i < m->numVertices(); ++i) {
    add(v, m->vertexAt(i));
    add(v, m->axisAt(i));
    add(v, m->miterAt(i));
    ZaArray<ZaMLSegment> params;
    m->getParametersAt(i, params);
    v.push_back(double(params.length()));
    for (const ZaMLSegment& s : params) {
      // Each list is preceded by its length, so values cannot slide from one list into the next
      // unnoticed: parameters {1, 2} without fill give 2, 1, 2, 0, while parameter {1} with fill
      // {2} gives 1, 1, 1, 2.
      v.push_back(double(s.params.length()));
      v.insert(v.end(), s.params.begin(), s.params.end());
      v.push_back(double(s.areaFill.length()));
      v.insert(v.end(), s.areaFill.begin(), s.areaFill.end());
    }
  }
  // Object ids differ between drawings, so the style and its linetypes are compared by name. A
  // style that does not open becomes "(none)", and the dump ends with the geometry.
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::cast(m->style().openObject(ZaDb::kForRead).get());
  d.style = style ? static_cast<const char*>(style->name()) : "(none)";
  if (!style) return d;
  // The style's switches, angles, fill colour and elements agree too.
  v.insert(v.end(), {double(style->flags()), style->startAngle(), style->endAngle(),
                     double(style->fillColor().entityColor().color()), double(style->numElements())});
  for (int k = 0; k < style->numElements(); ++k) {
    double offset = 0;
    ZaCmColor color;
    ZaDbObjectId linetype;
    style->getElementAt(k, offset, color, linetype);
    v.insert(v.end(), {offset, double(color.entityColor().color())});
    ZaSmartPtr<ZaDbSymbolTableRecord> record =
        ZaDbSymbolTableRecord::cast(linetype.openObject(ZaDb::kForRead).get());
    d.style += " " + std::string(record ? static_cast<const char*>(record->getName()) : "(none)");
  }
  return d;
}

// Returns an empty string for equal dumps, otherwise the first difference found. The sizes are
// compared before the loop, which indexes both lists with one counter.
std::string differs(const Dump& a, const Dump& b) {
  if (a.style != b.style) return "style " + a.style + " / " + b.style;
  if (a.values.size() != b.values.size()) return "value count";
  // The tolerance is relative for values above 1 and absolute below: 5000 may differ by 5e-6, 0.01
  // by 1e-9.
  for (std::size_t i = 0; i < a.values.size(); ++i)
    if (std::fabs(a.values[i] - b.values[i]) > 1e-9 * std::max(1.0, std::fabs(a.values[i])))
      return "value " + std::to_string(i);
  return "";
}

// A file that cannot be opened gives an empty string, in which mlineHandles finds nothing. Binary
// mode leaves carriage returns in the text; trimmed takes them off.
std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns a padded group code such as "  5\r" into "5", so that codes compare as plain strings; a
// blank line becomes empty.
std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// The handles of the MLINE records of a DXF text, by a plain scan.
std::vector<std::string> mlineHandles(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  bool inMline = false;
  // Code and value lines are read in pairs, so a value that happens to be "0" is not taken for the
  // start of a record.
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const std::string c = trimmed(code), v = trimmed(value);
    // Each record start sets or clears the flag, and the first handle clears it again, so one
    // MLINE yields at most one handle. MLINE with handle 2A3 followed by LINE with 2A4 gives just
    // 2A3.
    if (c == "0") inMline = v == "MLINE";
    else if (inMline && c == "5") out.push_back(v), inMline = false;
  }
  return out;
}

/// The multilines of a DWG drawing by handle; MLINE stand-ins are counted.
std::map<std::uint64_t, Dump> dwgMlines(const DwgDrawing& dwg, int& standIns) {
  // The caller has to check that the drawing has a loader, and starts standIns at zero, as it is
  // only added to here.
  std::map<std::uint64_t, Dump> out;
  for (const auto& [handle, offset] : dwg.loader()->objectMap()) {
    ZaSmartPtr<ZaDbObject> object;
    if (dwg.db->getZaDbObjectId(ZaDbHandle(handle)).openObject(object, ZaDb::kForRead) != eOk) continue;
    if (auto standIn = dynamic_cast<ZaDbDwgStandIn*>(object.get())) {
      if (standIn->dxfName() == L"MLINE") ++standIns;
    } else if (ZaSmartPtr<ZaDbMline> m = ZaDbMline::cast(object.get())) {
      out[handle] = dumpOf(m.get());
    }
  }
  return out;
}

}  // namespace zatest_ZaDbMlineCorpusTest
namespace zatest_ZaDbMlineCorpusTest {

TEST(ZaDbMlineCorpus, DwgRecordsReadAsMultilinesAndSaveBackEqual) {
  MlineRuntime rt;
  std::vector<std::string> files =
      dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) { return head.rfind("AC10", 0) == 0; });
  int read = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    DwgDrawing first(dwgFileBytes(path));
    if (!first.loader()) continue;
    int standIns = 0;
    const std::map<std::uint64_t, Dump> before = dwgMlines(first, standIns);
    EXPECT_EQ(standIns, 0);
    read += int(before.size());
    // A corpus file known to hold multilines: reading none from it is a failure, not a reason to
    // pass over the file.
    if (fs::path(path).filename() == "Multiline.dwg") {
      EXPECT_FALSE(before.empty());
    }
    // Files older than R2000 are checked for reading only; their multilines already count in the
    // total.
    if (before.empty() || first.loader()->getDwgVer(nullptr) < ZaDb::kDHL_1015) continue;
    std::vector<std::uint8_t> written;
    zadwgSaveAs(first.db.get(), first.loader()->getDwgVer(nullptr), written, first.loader(), 0x5EED);
    DwgDrawing second(std::string(written.begin(), written.end()));
    ASSERT_TRUE(second.loader());
    int none = 0;
    const std::map<std::uint64_t, Dump> after = dwgMlines(second, none);
    // Handles are kept by the save, so each multiline is looked up under its old one; a record
    // that was lost or came back as another class is missing from the second map.
    for (const auto& [handle, dump] : before) {
      auto found = after.find(handle);
      ASSERT_TRUE(found != after.end()) << std::hex << handle;
      EXPECT_EQ(differs(dump, found->second), "") << std::hex << handle;
    }
  }
  if (read == 0) GTEST_SKIP() << "no multilines in " ZA_CORPUS_DIR;
  std::cout << read << " DWG multilines\n";
}

// Each DXF file's multilines read as such, and where a DWG twin of the same
// name lies beside it, its records by handle hold the same data.
TEST(ZaDbMlineCorpus, DxfRecordsReadAsMultilinesAndAgreeWithTheirDwgTwins) {
  MlineRuntime rt;
  int compared = 0, read = 0;
  std::error_code ec;
  // With the error code form, a missing corpus folder ends the loop instead of throwing, and the
  // test is then skipped below.
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".dxf") continue;
    SCOPED_TRACE(it->path().string());
    const std::string text = fileText(it->path());
    // The handles come from the text and not from the loader, so a record the loader drops or
    // reads as another class fails the cast below.
    const std::vector<std::string> handles = mlineHandles(text);
    if (handles.empty()) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), text);
    fs::path twinPath = it->path();
    twinPath.replace_extension(".dwg");
    std::unique_ptr<DwgDrawing> twin;
    if (fs::exists(twinPath)) twin = std::make_unique<DwgDrawing>(dwgFileBytes(twinPath));
    for (const std::string& handle : handles) {
      const ZaDbHandle h{ZaString(handle.c_str())};
      ZaSmartPtr<ZaDbMline> m = ZaDbMline::cast(db->getZaDbObjectId(h).openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(m) << handle;
      ++read;
      // Without a readable twin the record has still been checked for its class, which is why it
      // is counted as read before this line.
      if (!twin || !twin->loader()) continue;
      ZaSmartPtr<ZaDbMline> t = ZaDbMline::cast(twin->db->getZaDbObjectId(h).openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(t) << "twin " << handle;
      EXPECT_EQ(differs(dumpOf(m.get()), dumpOf(t.get())), "") << handle;
      ++compared;
    }
  }
  if (read == 0) GTEST_SKIP() << "no DXF multilines in " ZA_CORPUS_DIR;
  std::cout << read << " DXF multilines, " << compared << " compared with their DWG twins\n";
}

}  // namespace zatest_ZaDbMlineCorpusTest
