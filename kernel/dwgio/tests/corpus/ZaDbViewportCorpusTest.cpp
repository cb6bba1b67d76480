// Viewports of real drawings: every VIEWPORT record of each corpus DXF file
// that the loader reads through the viewport class carries the centre,
// size, view, lens, scale, frozen layers, clip entity and status that an
// independent reading of the file's group codes finds. Skipped when the
// corpus is absent. (Its own binary: the DXF loader stands above this
// library.)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/annotation/ZaDbScale.h"
#include "database/viewport/ZaDbViewport.h"

namespace zatest_ZaDbViewportCorpusTest {
namespace fs = std::filesystem;

/// One VIEWPORT record as its group codes give it: the last value of each
/// code after the viewport's subclass marker, the handle and every frozen
/// layer handle in order.
struct ScannedViewport {
  std::string handle;
  std::map<int, std::string> values;
  std::vector<std::string> frozen;
  bool hasXData = false;
  double num(int code, double fallback = 0.0) const {
    auto it = values.find(code);
    return it == values.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
  }
};

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

/// The records of one DXF name, with the values after `marker`.
std::vector<ScannedViewport> scanRecords(const std::string& path, const std::string& name, const std::string& marker) {
  std::ifstream in(path, std::ios::binary);
  std::vector<ScannedViewport> out;
  std::string code, value;
  bool inViewport = false, inSubclass = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = trimmed(code), v = trimmed(value);
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return {};
    const int g = std::stoi(c);
    if (g == 0) {
      inViewport = v == name, inSubclass = false;
      if (inViewport) out.emplace_back();
      continue;
    }
    if (!inViewport) continue;
    ScannedViewport& vp = out.back();
    if (g == 5) vp.handle = v;
    if (g == 1001) vp.hasXData = true, inSubclass = false;
    if (g == 100) inSubclass = v == marker;
    if (!inSubclass || g == 100) continue;
    if (g == 331 || g == 341) vp.frozen.push_back(v);
    else vp.values[g] = v;
  }
  return out;
}

std::vector<std::string> corpusDxf() {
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

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string hexOf(const ZaDbObjectId& id) {
  if (id.isNull()) return "0";
  std::string out;
  for (wchar_t ch : std::wstring(id.getHandle().ascii().c_str())) out += char(std::toupper(int(ch)));
  return out;
}

/// Compares one loaded viewport with its scanned record. A status of 0
/// is not written back (the off bit of group 90 carries it), so the value
/// of group 68 is compared on the first reading only.
void expectSame(const ZaDbViewport* vp, const ScannedViewport& s, bool firstRead) {
  const double eps = 1e-9;
  const ZaGePoint3d c = vp->centerPoint();
  EXPECT_NEAR(c.x, s.num(10), eps);
  EXPECT_NEAR(c.y, s.num(20), eps);
  EXPECT_NEAR(vp->width(), s.num(40), eps);
  EXPECT_NEAR(vp->height(), s.num(41), eps);
  EXPECT_NEAR(vp->viewCenter().x, s.num(12), eps);
  EXPECT_NEAR(vp->viewCenter().y, s.num(22), eps);
  const ZaGePoint3d t = vp->viewTarget();
  EXPECT_NEAR(t.x, s.num(17), eps);
  EXPECT_NEAR(t.z, s.num(37), eps);
  const ZaGeVector3d d = vp->viewDirection();
  EXPECT_NEAR(d.x, s.num(16), eps);
  EXPECT_NEAR(d.z, s.num(36, 1.0), eps);
  EXPECT_NEAR(vp->twistAngle(), s.num(51) * 3.141592653589793 / 180.0, 1e-12);
  EXPECT_NEAR(vp->lensLength(), s.num(42, 50.0), eps);
  if (s.num(45) != 0.0) {
    EXPECT_NEAR(vp->customScale(), s.num(41) / s.num(45), 1e-12);
  }
  ZaDbObjectIdArray frozen;
  vp->getFrozenLayerList(frozen);
  std::vector<std::string> handles;
  for (const ZaDbObjectId& id : frozen) handles.push_back(hexOf(id));
  EXPECT_EQ(handles, s.frozen);
  EXPECT_EQ(hexOf(vp->nonRectClipEntityId()), s.values.count(340) ? s.values.at(340) : std::string("0"));
  // The off bit may be set by the read (status 0 in paper space).
  if (s.values.count(90)) {
    EXPECT_EQ(ZaDbViewportImpl::getImpl(vp)->m_status & ~0x20000u,
              std::uint32_t(std::stoul(s.values.at(90))) & ~0x20000u);
  }
  if (firstRead) {
    EXPECT_EQ(ZaDbViewportImpl::getImpl(vp)->m_loadedStatus, std::int16_t(s.num(68, -1)));
  }
}

}  // namespace zatest_ZaDbViewportCorpusTest
namespace zatest_ZaDbViewportCorpusTest {

/// The record of `handle` in the loaded database as `T`; null when it is
/// missing or a stand-in.
template <class T>
ZaSmartPtr<T> loaded(ZaDbDatabase* db, const std::string& handle) {
  return T::cast(db->getZaDbObjectId(ZaDbHandle(ZaString(handle.c_str()))).openObject().get());
}

// Every viewport that the loader reads through its class matches the
// scan; at least one of the corpus is read so.
TEST(ZaDbViewportCorpus, ViewportsMatchTheGroupCodes) {
  DxfRuntime rt;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbObjectIterator> iterator;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbViewport> viewport;
  std::vector<std::string> files = corpusDxf();
  if (files.empty()) GTEST_SKIP() << "no corpus in " << ZA_CORPUS_DIR;
  int compared = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::vector<ScannedViewport> scanned = scanRecords(path, "VIEWPORT", "AcDbViewport");
    if (scanned.empty()) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), fileText(path));
    for (const ScannedViewport& s : scanned) {
      SCOPED_TRACE("viewport " + s.handle);
      ZaDbHandle handle(ZaString(s.handle.c_str()));
      ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(db->getZaDbObjectId(handle).openObject().get());
      if (s.hasXData) continue;
      ASSERT_TRUE(vp) << "read as a stand-in";
      expectSame(vp.get(), s, true);
      ++compared;
      // Written back and read again, the viewport keeps what it read.
      ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
      ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
      ZaSmartPtr<ZaDbViewport> back = ZaDbViewport::cast(db2->getZaDbObjectId(handle).openObject().get());
      ASSERT_TRUE(back) << "lost on write-back";
      expectSame(back.get(), s, false);
    }
  }
  RecordProperty("viewports", compared);
  EXPECT_GT(compared, 0);
}

// Every scale list entry of the corpus reads through its class with the
// name, units and unit flag of its group codes.
TEST(ZaDbViewportCorpus, ScalesMatchTheGroupCodes) {
  DxfRuntime rt;
  ScopedRxClass<ZaDbScale> scaleClass;
  std::vector<std::string> files = corpusDxf();
  if (files.empty()) GTEST_SKIP() << "no corpus in " << ZA_CORPUS_DIR;
  int compared = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::vector<ScannedViewport> scanned = scanRecords(path, "SCALE", "AcDbScale");
    if (scanned.empty()) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), fileText(path));
    for (const ScannedViewport& s : scanned) {
      if (s.hasXData) continue;
      SCOPED_TRACE("scale " + s.handle);
      ZaSmartPtr<ZaDbScale> scale = loaded<ZaDbScale>(db.get(), s.handle);
      ASSERT_TRUE(scale) << "read as a stand-in";
      EXPECT_EQ(std::wstring(scale->scaleName().c_str()), std::wstring(ZaString(s.values.at(300).c_str()).c_str()));
      EXPECT_EQ(scale->paperUnits(), s.num(140));
      EXPECT_EQ(scale->drawingUnits(), s.num(141));
      EXPECT_EQ(scale->isUnitScale(), s.num(290) != 0.0);
      ++compared;
    }
  }
  RecordProperty("scales", compared);
  EXPECT_GT(compared, 0);
}

}  // namespace zatest_ZaDbViewportCorpusTest
