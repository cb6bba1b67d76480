// Named views and tiled viewports of real drawings: VPORT records load as
// viewport records with their names, and every VIEW record's groups read
// through the view record class give the values a plain scan of the file
// finds. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"

namespace zatest_viewrecordscorpus {
namespace fs = std::filesystem;

/// One record as its group codes give it after its own subclass marker.
struct ScannedRecord {
  std::string handle;
  // Kept in file order with repeats, because fillFiler takes a point's y and z from the entries
  // right after its x.
  std::vector<std::pair<int, std::string>> groups;
  // Searches from the back, so a code that occurs twice gives its later value. An absent code and
  // an empty value both give an empty string.
  std::string last(int code) const {
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
      if (it->first == code) return it->second;
    return {};
  }
  // The fallback stands for a group the record leaves out; text that is not a number gives 0, not
  // the fallback.
  double num(int code, double fallback = 0.0) const {
    const std::string v = last(code);
    return v.empty() ? fallback : std::strtod(v.c_str(), nullptr);
  }
};

std::string trimmedLine(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// Reads the file as pairs of a code line and a value line. A record opens at group 0 with the
// wanted name, and its groups are kept only from its own subclass marker on, so those of the base
// class parts before it stay out.
std::vector<ScannedRecord> scanNamed(const std::string& path, const std::string& name, const std::string& marker) {
  std::ifstream in(path, std::ios::binary);
  std::vector<ScannedRecord> out;
  std::string code, value;
  bool inRecord = false, inSubclass = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = trimmedLine(code), v = trimmedLine(value);
    // One code line that is not a number means the pairing cannot be relied on, so the whole file
    // gives no records, even those already collected. The check also keeps plain text away from
    // std::stoi, which would throw.
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return {};
    const int g = std::stoi(c);
    if (g == 0) {
      inRecord = v == name, inSubclass = false;
      if (inRecord) out.emplace_back();
      continue;
    }
    if (!inRecord) continue;
    // Taken before the subclass test, since the handle stands ahead of the marker.
    if (g == 5) out.back().handle = v;
    if (g == 100) inSubclass = v == marker;
    // Extended data starts at 1001 and belongs to an application, so collecting stops there until
    // another matching marker.
    if (g == 1001) inSubclass = false;
    if (inSubclass && g != 100) out.back().groups.emplace_back(g, v);
  }
  return out;
}

std::vector<std::string> corpusDxfFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  // The error code overloads do not throw: a missing corpus directory gives an empty list, which
  // the test turns into a skip.
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (ext == ".dxf" || ext == ".DXF") files.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting makes each run take the files in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

std::string wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The scanned groups as result buffers of their value kinds, points
/// joined from their 10/20/30 triples.
void fillFiler(TestDxfFiler& filer, const ScannedRecord& s) {
  // scanNamed drops the 100 groups, so both markers are put back here ahead of the data.
  filer.add(100).setString(ZaDbFileLiterals::kSymbolTableRecordClassName);
  filer.add(100).setString(ZaDbFileLiterals::kViewTableRecordClassName);
  for (std::size_t i = 0; i < s.groups.size(); ++i) {
    const auto& [code, value] = s.groups[i];
    const double number = std::strtod(value.c_str(), nullptr);
    const bool point = (code >= 10 && code <= 18) || (code >= 110 && code <= 112);
    if (point) {
      // The y is taken from the next group without checking its code. The z counts only if the
      // group after that has code + 20: 11, 21, 31 gives a z, while 10, 20, 11 gives z = 0 and
      // leaves 11 to start its own point.
      const double y = i + 1 < s.groups.size() ? std::strtod(s.groups[i + 1].second.c_str(), nullptr) : 0.0;
      const bool hasZ = i + 2 < s.groups.size() && s.groups[i + 2].first == code + 20;
      const double z = hasZ ? std::strtod(s.groups[i + 2].second.c_str(), nullptr) : 0.0;
      if (code == 10)
        filer.add(code).setPoint2d(ZaGePoint2d(number, y));
      else
        filer.add(code).setPoint3d(ZaGePoint3d(number, y, z));
      // Skips the coordinates just used; the loop's own increment then moves past the x.
      i += hasZ ? 2 : 1;
    } else if (code == 2) {
      filer.add(code).setString(ZaString(value.c_str()));
    } else if (code == 281) {
      filer.add(code).setInt8(std::int8_t(std::atoi(value.c_str())));
    } else if (code >= 70 && code <= 79) {
      filer.add(code).setInt16(std::int16_t(std::atoi(value.c_str())));
    } else if (code >= 40 && code <= 50) {
      // Angles are degrees in the file and radians in the filer, so 90 becomes about 1.5708. Codes
      // that match none of these branches are not passed on.
      filer.add(code).setDouble(code == 50 ? number * 3.141592653589793 / 180.0 : number);
    }
  }
}

void expectView(const ZaDbViewTableRecord* view, const ScannedRecord& s) {
  EXPECT_EQ(view->getName(), ZaString(s.last(2).c_str()));
  EXPECT_NEAR(view->height(), s.num(40, 1.0), 1e-9);
  EXPECT_NEAR(view->width(), s.num(41, 1.0), 1e-9);
  EXPECT_NEAR(view->centerPoint().x, s.num(10), 1e-9);
  EXPECT_NEAR(view->centerPoint().y, s.num(20), 1e-9);
  EXPECT_NEAR(view->viewDirection().z, s.num(31, 1.0), 1e-9);
  EXPECT_NEAR(view->lensLength(), s.num(42, 50.0), 1e-9);
  EXPECT_EQ(view->isUcsAssociatedToView(), s.num(72) != 0.0);
  // Only the lowest bit of the flags counts: 65 means paper space, 64 does not.
  EXPECT_EQ(view->isPaperspaceView(), (int(s.num(70)) & 1) != 0);
}

// The loaded tiled viewport against its groups; sound corners only (others
// are reset on reading).
void expectViewport(const ZaDbViewportTableRecord* vp, const ScannedRecord& s) {
  EXPECT_EQ(vp->getName(), ZaString(s.last(2).c_str()));
  // The tolerance grows with the value: a height of 1000000 may differ by 0.001, one below 1 by
  // 1e-9.
  EXPECT_NEAR(vp->height(), s.num(40, 9.0), 1e-9 * std::max(1.0, s.num(40)));
  // Group 41 holds the ratio of width to height, so 41 = 2 with 40 = 9 expects a width of 18.
  EXPECT_NEAR(vp->width(), s.num(41, 1.0) * s.num(40, 9.0), 1e-6 * std::max(1.0, vp->width()));
  EXPECT_NEAR(vp->centerPoint().x, s.num(12), 1e-9 * std::max(1.0, std::fabs(s.num(12))));
  EXPECT_NEAR(vp->centerPoint().y, s.num(22), 1e-9 * std::max(1.0, std::fabs(s.num(22))));
  EXPECT_NEAR(vp->viewDirection().z, s.num(36, 1.0), 1e-9);
  EXPECT_NEAR(vp->target().x, s.num(17), 1e-9 * std::max(1.0, std::fabs(s.num(17))));
  EXPECT_NEAR(vp->snapIncrements().x, s.num(14, 0.5), 1e-9 * std::max(1.0, s.num(14)));
  EXPECT_EQ(vp->gridEnabled(), s.num(76) == 1.0);
  EXPECT_EQ(vp->circleSides(), int(s.num(72, 100)));
  const double llx = s.num(10), lly = s.num(20), urx = s.num(11, 1), ury = s.num(21, 1);
  if (llx >= 0 && lly >= 0 && urx <= 1 && ury <= 1 && llx < urx && lly < ury) {
    EXPECT_NEAR(vp->lowerLeftCorner().x, llx, 1e-9);
    EXPECT_NEAR(vp->upperRightCorner().y, ury, 1e-9);
  }
}
}  // namespace zatest_viewrecordscorpus
namespace zatest_viewrecordscorpus {

// Catches VPORT records that the loader leaves as stand-ins or names
// wrongly, and VIEW groups the view record reads into the wrong fields.
TEST(ZaDbViewRecordsCorpus, ViewportAndViewRecordsMatchTheGroupCodes) {
  // Declared first so that it is destroyed last, after the classes registered below.
  DxfRuntime rt;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  const std::vector<std::string> files = corpusDxfFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus in " << ZA_CORPUS_DIR;
  int viewports = 0, views = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::vector<ScannedRecord> vports = scanNamed(path, "VPORT", "AcDbViewportTableRecord");
    const std::vector<ScannedRecord> named = scanNamed(path, "VIEW", "AcDbViewTableRecord");
    // Avoids loading a drawing with nothing to compare, which includes files the scan gave up on.
    if (vports.empty() && named.empty()) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), wholeFile(path));
    for (const ScannedRecord& s : vports) {
      // Without a handle the loaded record cannot be looked up, so it is neither compared nor
      // counted.
      if (s.handle.empty()) continue;
      SCOPED_TRACE("vport " + s.handle);
      auto record =
          ZaDbViewportTableRecord::cast(db->getZaDbObjectId(ZaDbHandle(ZaString(s.handle.c_str()))).openObject().get());
      ASSERT_TRUE(record) << "read as a stand-in";
      expectViewport(record.get(), s);
      ++viewports;
    }
    for (const ScannedRecord& s : named) {
      SCOPED_TRACE("view " + s.handle);
      TestDxfFiler filer;
      fillFiler(filer, s);
      // This record is in no database and is filled from the scanned groups alone, so the check
      // does not depend on what the loader made of the VIEW record.
      auto record = ZaDbViewTableRecord::createObject();
      ASSERT_EQ(record->dxfInFields(&filer), eOk);
      expectView(record.get(), s);
      // Once the loader places view records, the loaded one agrees too.
      auto loaded =
          ZaDbViewTableRecord::cast(db->getZaDbObjectId(ZaDbHandle(ZaString(s.handle.c_str()))).openObject().get());
      if (loaded) expectView(loaded.get(), s);
      ++views;
    }
  }
  RecordProperty("viewports", viewports);
  RecordProperty("views", views);
  // Only viewports are required; the view count is just recorded, so a corpus without VIEW records
  // still passes.
  EXPECT_GT(viewports, 0);
}

}  // namespace zatest_viewrecordscorpus
