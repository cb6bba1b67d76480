// The V7 files of the real-world drawings (format "DGN-V7" in MANIFEST.tsv)
// read into V8 databases through the database's read: the elements per
// type, walked from the model through every complex element (and the
// shared cell definitions outside the model), equal the records of the
// converted kinds that a plain scan of the record headers written here
// finds (type from bits 8 to 14 of word 0, words to follow from word 1, end
// at the word 0xFFFF; a record with bit 7 set belongs to the last header
// without it); the scan's other records are printed as left out. The seeds
// give their model their units and dimension, and a line's length and a
// text's sizes in master units are the ones the test computes from their
// records. Skipped without the files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgV7ConvertRealWorldTest {
using namespace zatest_DgTestModule;
#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

using Bytes = std::vector<std::uint8_t>;
using Counts = std::map<unsigned, int>;

/// The record kinds the conversion makes elements of.
const std::set<unsigned> kConverted = {2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 22, 27, 34};
/// The kinds whose components follow them.
const std::set<unsigned> kComplex = {1, 2, 7, 12, 14, 18, 19, 34, 87};

std::vector<std::string> v7Files() {
  std::vector<std::string> out;
  std::ifstream manifest(std::string(kRoot) + "/MANIFEST.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
    if (cols.size() >= 6 && cols[5] == "DGN-V7") out.push_back(std::string(kRoot) + "/" + cols[0]);
  }
  return out;
}

Bytes readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

unsigned word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::int32_t int32(const Bytes& b, std::size_t at) {
  return std::int32_t(std::uint32_t(word(b, at)) << 16 | word(b, at + 2));
}

/// Whether the record carries the linkage of vertex fractions (20905),
/// which moves its points by less than a unit of resolution.
bool hasVertexLinkage(const Bytes& b, std::size_t p, std::size_t next) {
  if (next < p + 36 || !(word(b, p + 32) & 0x0800)) return false;
  for (std::size_t d = p + 32 + 2 * std::size_t(word(b, p + 30)); d + 4 <= next;) {
    const unsigned wtf = b[d], flags = b[d + 1];
    if ((flags & 0x10) && word(b, d + 2) == 20905) return true;
    d += 2 * std::size_t((flags & 0x10) && wtf == 0 ? 4 : wtf) + 2;
  }
  return false;
}

/// A VAX D_floating double (sign, exponent biased by 128, a hidden bit and
/// 55 fraction bits, words most significant first).
double vax(const Bytes& b, std::size_t at) {
  const std::uint64_t w0 = word(b, at);
  const int e = int(w0 >> 7 & 0xFF);
  if (e == 0) return 0.0;
  const std::uint64_t fraction = (w0 & 0x7F) << 48 | std::uint64_t(word(b, at + 2)) << 32 |
                                 std::uint64_t(word(b, at + 4)) << 16 | word(b, at + 6);
  const double v = std::ldexp(double(fraction | 1ull << 55), e - 128 - 56);
  return (w0 & 0x8000) ? -v : v;
}

struct Scan {
  Counts converted;  // live records of converted kinds under converted headers
  Counts leftOut;    // every other live record but those the design takes up
  // Offsets of the top-level ellipses and arcs.
  std::vector<std::size_t> conics;
  // Top-level lines: offset and whether vertex fractions move them.
  std::vector<std::pair<std::size_t, bool>> lines;
  // Converted texts (in nodes and cells too), in file order.
  std::vector<std::size_t> texts;
  bool is3d = false;
};

/// The plain walk over the record headers.
Scan scan(const Bytes& b) {
  Scan s;
  std::size_t p = 0;
  unsigned owner = 0;
  bool first = true;
  // A B-spline curve's knot, pole and weight records (26, 21, 28) are part
  // of its header record (27).
  bool inCurve = false;
  while (p + 4 <= b.size() && word(b, p) != 0xFFFF) {
    const unsigned w0 = word(b, p);
    const std::size_t next = p + 4 + 2 * std::size_t(word(b, p + 2));
    if (next > b.size()) break;
    const unsigned type = w0 >> 8 & 0x7F, level = w0 & 0x3F;
    const bool curvePart = inCurve && !(w0 & 0x8000) && (type == 21 || type == 26 || type == 28);
    inCurve = curvePart || (type == 27 && !(w0 & 0x8000));
    if (curvePart) {
      p = next;
      continue;
    }
    const bool component = (w0 & 0x80) != 0 && type != 9;
    if (!(w0 & 0x8000)) {
      if (first && type == 9) s.is3d = (w0 & 0x80) != 0;
      // A component after a record that takes none stands on its own.
      if (!component || !kComplex.count(owner)) owner = type;
      // The settings, colour map, level symbology, named levels and line
      // style names make the design, the control block, views layout and
      // named views (class 1) the views, not elements.
      const bool namedView = type == 5 && level == 3 && next >= p + 34 && (word(b, p + 32) & 0xF) == 1;
      const bool consumed = type == 9 || type == 10 || (type == 5 && level == 1) || namedView ||
                            (type == 66 && (level == 6 || level == 7 || level == 9 || level == 23));
      if (kConverted.count(type) && kConverted.count(owner)) ++s.converted[type];
      else if (!consumed) ++s.leftOut[type];
      if (type == 3 && owner == 3) s.lines.push_back({p, hasVertexLinkage(b, p, next)});
      if ((type == 15 || type == 16) && owner == type) s.conics.push_back(p);
      if (type == 17 && kConverted.count(owner)) s.texts.push_back(p);
      first = false;
    }
    p = next;
  }
  return s;
}

void countElements(const ZaDgElementId& id, Counts& out) {
  ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
  if (e.isNull()) return;
  ++out[e->getElementType()];
  // A B-spline curve's poles, knots and weights are its own data, as in
  // the scan.
  if (e->getElementType() == 27 || !dynamic_cast<CDGComplexGeneral*>(e->impl())) return;
  for (ZaDgElementIteratorPtr it = e->impl()->createIterator(true, true); !it->done(); it->step())
    countElements(it->item(), out);
}

std::string census(const Counts& c) {
  std::string out;
  for (const auto& [type, n] : c) out += " " + std::to_string(type) + ":" + std::to_string(n);
  return out;
}

class DgV7ConvertRealWorld : public DgModuleTest {
 protected:
  void SetUp() override { zarxLoadModuleInternal(L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl); }
  void TearDown() override { zarxDynamicLinker()->unloadModule(L"VN_Dgn7IO"); }

  ZaSmartPtr<ZaDgDatabase> read(const std::string& path) {
    ZaSmartPtr<ZaDgDatabase> db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    db->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()), 0, false);
    return db;
  }
};

TEST_F(DgV7ConvertRealWorld, ElementsPerTypeEqualTheConvertedKindsOfAPlainScan) {
  const std::vector<std::string> files = v7Files();
  if (files.empty()) GTEST_SKIP() << "no V7 files under " << kRoot;
  int converted = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    const Bytes bytes = readAll(path);
    const Scan expected = scan(bytes);
    ZaSmartPtr<ZaDgDatabase> db;
    try {
      db = read(path);
    } catch (const ZaError& e) {
      // The deliberately malformed file may end with a clear error.
      EXPECT_EQ(name, "knot_oob.dgn") << e.code();
      std::printf("%s: error %d\n", name.c_str(), int(e.code()));
      continue;
    }
    ++converted;
    ZaDgModelPtr model = ZaDgModel::cast(db->getActiveModelId().openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(model.isNull());
    EXPECT_EQ(model->getModelIs3dFlag(), expected.is3d);
    Counts got;
    for (const ZaDgElementId& id : model->graphicElementIds()) countElements(id, got);
    for (const ZaDgElementId& id : db->getNonModelElementCollection()->collection()->ids()) countElements(id, got);
    for (const ZaDgElementId& id : db->getSharedCellDefinitionTable()->list()->ids()) countElements(id, got);
    EXPECT_EQ(got, expected.converted);
    EXPECT_EQ(db->getOriginalFileVersion(), 7u);
    // 63 levels and the default one.
    ZaSmartPtr<ZaDgLevelTable> levels = db->getLevelTable(ZaDg::kForRead);
    ASSERT_FALSE(levels.isNull());
    EXPECT_EQ(levels->getItemCount(), 64u);
    std::printf("%s: made%s; left out%s\n", name.c_str(), census(got).c_str(), census(expected.leftOut).c_str());
  }
  EXPECT_GE(converted, 9);
}

/// Units and dimension of the two seeds, from their type 9 headers.
TEST_F(DgV7ConvertRealWorld, SeedsGiveTheirModelUnitsOriginAndDimension) {
  struct Seed {
    const char* name;
    bool is3d;
  } seeds[] = {{"V7-Imperial-Arch-01-Seed2D.dgn", false}, {"V7-Imperial-Arch-02-Seed3D.dgn", true}};
  int seen = 0;
  for (const std::string& path : v7Files()) {
    for (const Seed& seed : seeds) {
      if (path.substr(path.rfind('/') + 1) != seed.name) continue;
      SCOPED_TRACE(path);
      ++seen;
      const Bytes b = readAll(path);
      // The settings record's fields at their stored offsets.
      const std::int32_t subPerMaster = int32(b, 1112), uorPerSub = int32(b, 1116);
      const std::string master{char(b[1120]), char(b[1121])}, sub{char(b[1122]), char(b[1123])};
      ZaSmartPtr<ZaDgDatabase> db = read(path);
      ZaDgModelPtr model = ZaDgModel::cast(db->getActiveModelId().openObject(ZaDg::kForRead).get());
      ASSERT_FALSE(model.isNull());
      EXPECT_EQ(model->getModelIs3dFlag(), seed.is3d);
      EXPECT_EQ(word(b, 0) >> 7 & 1, seed.is3d ? 1u : 0u);
      EXPECT_EQ(model->getUorPerStorage(), double(subPerMaster) * uorPerSub);
      const std::string masterName = std::string(master.c_str()), subName = std::string(sub.c_str());
      EXPECT_EQ(model->getMasterUnit().name, ZaString(std::wstring(masterName.begin(), masterName.end()).c_str()));
      EXPECT_EQ(model->getSubUnit().name, ZaString(std::wstring(subName.begin(), subName.end()).c_str()));
      EXPECT_DOUBLE_EQ(model->getSubUnit().numerator / model->getMasterUnit().numerator, double(subPerMaster));
      EXPECT_EQ(model->getName(), ZaString(L"Default"));
      // Level names of the named-level records (read once with a byte dump;
      // level 25 repeats the name of level 10).
      ZaSmartPtr<ZaDgLevelTable> levels = db->getLevelTable(ZaDg::kForRead);
      ASSERT_FALSE(levels.isNull());
      const struct {
        std::uint32_t number;
        const wchar_t* name;
      } named[] = {{1, L"A-WALL"},   {9, L"A-AREA"},  {10, L"A-ELEV"},
                   {25, L"A-ELEV-0"}, {28, L"A-SCHD"}, {29, L"Level 29"}};
      if (!seed.is3d)
        for (const auto& n : named) {
          ZaDgLevelTableRecordPtr level =
              ZaDgLevelTableRecord::cast(levels->getAtNumber(n.number).openObject(ZaDg::kForRead).get());
          ASSERT_FALSE(level.isNull());
          EXPECT_STREQ(level->getName().c_str(), n.name) << n.number;
        }
      // The global origin, in units of resolution.
      const ZaGePoint3d origin = model->getGlobalOrigin();
      EXPECT_EQ(origin.x, vax(b, 1240));
      EXPECT_EQ(origin.y, vax(b, 1248));
      EXPECT_EQ(origin.z, vax(b, 1256));
      std::printf("%s: %s/%s, %d x %d, origin (%g, %g, %g)\n", seed.name, masterName.c_str(), subName.c_str(),
                  subPerMaster, uorPerSub, origin.x, origin.y, origin.z);
      // One UOR is 1 / (sub units per master x UORs per sub unit) master unit.
      EXPECT_NEAR(model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit),
                  1.0 / (double(subPerMaster) * uorPerSub), 1e-15);
    }
  }
  if (seen == 0) GTEST_SKIP() << "no seeds under " << kRoot;
  EXPECT_EQ(seen, 2);
}

/// Every top-level line of the files has, in master units, the length of
/// its record's end points over the UORs per master unit.
TEST_F(DgV7ConvertRealWorld, LineLengthsInMasterUnits) {
  int lines = 0;
  for (const std::string& path : v7Files()) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "knot_oob.dgn") continue;
    SCOPED_TRACE(path);
    const Bytes b = readAll(path);
    const Scan s = scan(b);
    const double uorPerMaster = double(int32(b, 1112)) * int32(b, 1116);
    ZaSmartPtr<ZaDgDatabase> db = read(path);
    ZaDgModelPtr model = ZaDgModel::cast(db->getActiveModelId().openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(model.isNull());
    const double toMaster = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
    std::size_t at = 0;
    for (const ZaDgElementId& id : model->graphicElementIds()) {
      ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
      if (e.isNull() || e->getElementType() != 3) continue;
      ASSERT_LT(at, s.lines.size());
      const auto [p, moved] = s.lines[at++];
      if (moved) continue;
      const int n = s.is3d ? 3 : 2;
      double d2 = 0.0;
      for (int k = 0; k < n; ++k) {
        const double a = int32(b, p + 36 + 4 * k), c = int32(b, p + 36 + 4 * (n + k));
        d2 += (c - a) * (c - a);
      }
      const double expected = std::sqrt(d2) / uorPerMaster;
      ZaGePoint3d a, c;
      if (auto* l2 = dynamic_cast<ZaDgLine2d*>(e.get())) {
        a = l2->getStartPoint();
        c = l2->getEndPoint();
      } else if (auto* l3 = dynamic_cast<ZaDgLine3d*>(e.get())) {
        a = l3->getStartPoint();
        c = l3->getEndPoint();
      }
      EXPECT_NEAR(a.distanceTo(c) * toMaster, expected, 1e-12 * (1 + expected));
      ++lines;
    }
    EXPECT_EQ(at, s.lines.size());
  }
  if (lines == 0) GTEST_SKIP() << "no V7 lines under " << kRoot;
}
/// The texts of an element and its members, depth first.
void collectTexts(const ZaDgElementId& id, std::vector<ZaDgElementPtr>& out) {
  ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
  if (e.isNull()) return;
  if (e->getElementType() == 17) out.push_back(e);
  if (!dynamic_cast<CDGComplexGeneral*>(e->impl())) return;
  for (ZaDgElementIteratorPtr it = e->impl()->createIterator(true, true); !it->done(); it->step())
    collectTexts(it->item(), out);
}

/// Every text's height and width in master units are its record's stored
/// sizes x 0.006 over the UORs per master unit, its string the record's
/// bytes (one character each when they carry no 16-bit marker), its font
/// number and justification the stored bytes.
TEST_F(DgV7ConvertRealWorld, TextSizesInMasterUnitsAndCharacters) {
  int texts = 0;
  for (const std::string& path : v7Files()) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "knot_oob.dgn") continue;
    SCOPED_TRACE(path);
    const Bytes b = readAll(path);
    const Scan s = scan(b);
    const double uorPerMaster = double(int32(b, 1112)) * int32(b, 1116);
    ZaSmartPtr<ZaDgDatabase> db = read(path);
    ZaDgModelPtr model = ZaDgModel::cast(db->getActiveModelId().openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(model.isNull());
    const double toMaster = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit);
    std::vector<ZaDgElementPtr> got;
    for (const ZaDgElementId& id : model->graphicElementIds()) collectTexts(id, got);
    ASSERT_EQ(got.size(), s.texts.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const std::size_t p = s.texts[i];
      const double width = int32(b, p + 38) * 0.006 / uorPerMaster, height = int32(b, p + 42) * 0.006 / uorPerMaster;
      double gotWidth = 0, gotHeight = 0;
      ZaString text;
      std::uint32_t font = 0;
      unsigned justification = 0;
      if (auto* t2 = dynamic_cast<ZaDgText2d*>(got[i].get())) {
        gotWidth = t2->getLengthMultiplier(), gotHeight = t2->getHeightMultiplier(), text = t2->getText();
        font = t2->getFontEntryId(), justification = t2->getJustification();
      } else if (auto* t3 = dynamic_cast<ZaDgText3d*>(got[i].get())) {
        gotWidth = t3->getLengthMultiplier(), gotHeight = t3->getHeightMultiplier(), text = t3->getText();
        font = t3->getFontEntryId(), justification = t3->getJustification();
      }
      EXPECT_NEAR(gotHeight * toMaster, height, 1e-12 * (1 + std::fabs(height))) << p;
      EXPECT_NEAR(gotWidth * toMaster, width, 1e-12 * (1 + std::fabs(width))) << p;
      EXPECT_EQ(font, b[p + 36]) << p;
      EXPECT_EQ(justification, b[p + 37]) << p;
      const std::size_t at = p + 46 + (s.is3d ? 16 + 12 : 4 + 8);
      const std::size_t count = b[at];
      if (count > 1 && b[at + 2] == 0xFF && (b[at + 3] == 0xFE || b[at + 3] == 0xFD)) continue;
      std::wstring expected;
      for (std::size_t k = 0; k < count; ++k) expected += wchar_t(b[at + 2 + k]);
      EXPECT_EQ(std::wstring(text.c_str()), expected) << p;
      ++texts;
    }
  }
  if (texts == 0) GTEST_SKIP() << "no V7 texts under " << kRoot;
  std::printf("%d texts\n", texts);
}

/// The range a V7 record stores (six unsigned values, high word first,
/// bit 31 flipped) holds the geometry of the ellipse or arc made from it,
/// and the geometry reaches it: axes, centre, angles and rotation (a
/// quaternion in 3D files) came over right.
TEST_F(DgV7ConvertRealWorld, EllipsesAndArcsLieInTheirStoredRange) {
  int conics = 0;
  for (const std::string& path : v7Files()) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "knot_oob.dgn") continue;
    SCOPED_TRACE(path);
    const Bytes b = readAll(path);
    const Scan s = scan(b);
    ZaSmartPtr<ZaDgDatabase> db = read(path);
    ZaDgModelPtr model = ZaDgModel::cast(db->getActiveModelId().openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(model.isNull());
    std::size_t at = 0;
    for (const ZaDgElementId& id : model->graphicElementIds()) {
      ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
      if (e.isNull() || (e->getElementType() != 15 && e->getElementType() != 16)) continue;
      ASSERT_LT(at, s.conics.size());
      const std::size_t p = s.conics[at++];
      double range[6];
      for (int k = 0; k < 6; ++k)
        range[k] = double(std::int32_t(std::uint32_t(int32(b, p + 4 + 4 * k)) ^ 0x80000000u));
      ZaGeExtents3d extents;
      ASSERT_EQ(e->getGeomExtents(extents), eOk);
      const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
      const double got[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
      const int n = s.is3d ? 3 : 2;
      for (int k = 0; k < n; ++k) {
        const double tol = 2.0 + 1e-6 * std::fabs(range[k]);
        EXPECT_GE(got[k], range[k] - tol) << "low " << k << " at " << p;
        EXPECT_LE(got[3 + k], range[3 + k] + tol) << "high " << k << " at " << p;
        // The range is tight: the extents reach it (out.dgn, written by a
        // library of its own, stores a cube of the largest radius around the
        // centre instead).
        if (name == "out.dgn") continue;
        EXPECT_LE(got[k], range[k] + 0.02 * (range[3 + k] - range[k]) + tol) << "low " << k << " at " << p;
        EXPECT_GE(got[3 + k], range[3 + k] - 0.02 * (range[3 + k] - range[k]) - tol) << "high " << k << " at " << p;
      }
      ++conics;
    }
    EXPECT_EQ(at, s.conics.size());
  }
  if (conics == 0) GTEST_SKIP() << "no V7 ellipses or arcs under " << kRoot;
  std::printf("%d ellipses and arcs\n", conics);
}

/// Whether the control block (type 66, level 9) of the file turns the
/// camera on for extended view n (bit 22 of its flag word, an unsigned
/// value stored high word first with bit 31 flipped).
bool cameraOn(const Bytes& b, unsigned n) {
  for (std::size_t p = 0; p + 4 <= b.size() && word(b, p) != 0xFFFF;) {
    const unsigned w0 = word(b, p);
    const std::size_t next = p + 4 + 2 * std::size_t(word(b, p + 2));
    if (next > b.size()) break;
    if (!(w0 & 0x8000) && (w0 >> 8 & 0x7F) == 66 && (w0 & 0x3F) == 9) {
      const std::size_t at = p + 36 + 16 + 120 * n;
      return at + 4 <= next && ((std::uint32_t(int32(b, at)) ^ 0x80000000u) & 1u << 22) != 0;
    }
    p = next;
  }
  return false;
}

/// The eight saved views of each file's type 9 header (118 bytes each from
/// byte 46: flags, level mask, origin and delta as ints, the rotation as 4
/// doubles and 40 unused bytes in 2D or 9 doubles in 3D) are the views of
/// the active view group: the view flags of the flag word, the rotation (the identity
/// for a singular one) and the box from the rotated origin by the delta's
/// size.
TEST_F(DgV7ConvertRealWorld, SavedViewsMatchTheStoredHeader) {
  int views = 0, cameras = 0;
  for (const std::string& path : v7Files()) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "knot_oob.dgn") continue;
    SCOPED_TRACE(path);
    const Bytes b = readAll(path);
    const bool is3d = (word(b, 0) >> 7 & 1) != 0;
    ZaSmartPtr<ZaDgDatabase> db = read(path);
    ZaDgViewGroupPtr group = ZaDgViewGroup::cast(zadgActiveViewGroupId(db.get()).openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(group.isNull());
    unsigned n = 0;
    for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done() && n < 8; it->step(), ++n) {
      ZaDgViewPtr view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get());
      ASSERT_FALSE(view.isNull());
      const std::size_t p = 46 + 118 * n;
      const unsigned flags = word(b, p);
      const struct {
        int bit;
        bool on;
      } bits[] = {{0, view->getFastCurveFlag()},          {3, view->getShowLineWeightsFlag()},
                  {4, view->getShowPatternsFlag()},       {5, view->getShowTextNodesFlag()},
                  {6, view->getShowDataFieldsFlag()},     {7, view->getVisibleFlag()},
                  {9, view->getShowGridFlag()},           {10, view->getShowLevelSymbologyFlag()},
                  {12, view->getShowConstructionFlag()},  {13, view->getShowDimensionsFlag()},
                  {14, view->getFastCellsFlag()}};
      for (const auto& f : bits) EXPECT_EQ(f.on, (flags >> f.bit & 1) != 0) << n << " bit " << f.bit;
      EXPECT_EQ(view->getUseCameraFlag(), cameraOn(b, n)) << n;
      if (view->getUseCameraFlag()) {
        ++cameras;
        continue;
      }
      double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
      const int dim = is3d ? 3 : 2;
      for (int r = 0; r < dim; ++r)
        for (int c = 0; c < dim; ++c) m[r][c] = vax(b, p + 34 + 8 * std::size_t(dim * r + c));
      const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
      if (std::fabs(det) < 1e-10)
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) m[r][c] = r == c ? 1.0 : 0.0;
      ZaGeMatrix3d rotation;
      view->getOrthographyRotation(rotation);
      double origin[3], low[3];
      for (int k = 0; k < 3; ++k) origin[k] = int32(b, p + 10 + 4 * std::size_t(k));
      for (int r = 0; r < 3; ++r) {
        low[r] = m[r][0] * origin[0] + m[r][1] * origin[1] + m[r][2] * origin[2];
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(rotation.entry[r][c], m[r][c], 1e-12) << n << r << c;
      }
      ZaGeExtents3d box;
      view->getOrthographyVisibleBox(box);
      for (int k = 0; k < 3; ++k) {
        const double size = std::fabs(double(int32(b, p + 22 + 4 * std::size_t(k))));
        const double tol = 1e-6 * (1 + std::fabs(low[k]) + size);
        EXPECT_NEAR(box.minPoint()[unsigned(k)], low[k], tol) << n << k;
        EXPECT_NEAR(box.maxPoint()[unsigned(k)] - box.minPoint()[unsigned(k)], size, tol) << n << k;
      }
      ++views;
    }
    EXPECT_EQ(n, 8u);
  }
  if (views + cameras == 0) GTEST_SKIP() << "no V7 files under " << kRoot;
  std::printf("%d orthographic views, %d cameras\n", views, cameras);
}
}  // namespace zatest_DgV7ConvertRealWorldTest
