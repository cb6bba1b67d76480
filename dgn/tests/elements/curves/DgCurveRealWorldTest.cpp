// The line, curve and cell elements of the real-world V8 files, read at run
// time: the test reads each record's stored values itself, by the stored
// layouts, and compares them with the element's geometry-library curve and
// its curve questions; then it loads every file into a database and checks
// the members of every cell and complex element against the records'
// counts, and that the shared cell instances find their definitions.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/elements/cells/ZaDgStoredCells.h"
#include "dgn/models/ZaDgModel.h"
#include "elements/DgCompoundScan.h"
#include "gi/clip/GiClipBoundary.h"

namespace zatest_DgCurveRealWorldTest {
using namespace zatest_DgCompoundScan;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
// The fallback path is relative, so it is resolved against the working directory of the test run;
// a build that defines ZA_DGN_REALWORLD_DIR replaces it.
const char* const kRoot = "../shared/realworld";
#endif

/// The stored double at `at` by the file rule (denormals, infinities and
/// NaNs are 0; a zero keeps its sign).
double stored(const std::uint8_t* r, std::size_t at) {
  // The offset into the record need not be aligned for a double, so the bytes are copied instead
  // of read through a cast pointer.
  double v;
  std::memcpy(&v, r + at, 8);
  // 2.2250738585072014e-308 is the smallest normal double, so a smaller nonzero value becomes 0.
  // The separate test for 0.0 also holds for -0.0 and returns v itself, which is what keeps the
  // sign.
  return std::isfinite(v) && (v == 0.0 || std::fabs(v) >= 2.2250738585072014e-308) ? v : 0.0;
}

// A 2D point takes 16 bytes and a 3D point 24. Callers use the same sizes to step to the next
// field, and z is 0 for 2D.
ZaGePoint3d storedPoint(const std::uint8_t* r, std::size_t at, bool is3d) {
  return ZaGePoint3d(stored(r, at), stored(r, at + 8), is3d ? stored(r, at + 16) : 0.0);
}

/// The conic's frame from its stored rotation: the angle's axes, or the
/// first two rows of the quaternion's matrix.
void storedFrame(const std::uint8_t* r, std::size_t at, bool is3d, ZaGeVector3d& p, ZaGeVector3d& s) {
  // A 2D record holds one angle in radians, and s is p turned a quarter turn counterclockwise. An
  // angle of pi/2 gives p = (0, 1, 0) and s = (-1, 0, 0).
  if (!is3d) {
    double a = stored(r, at);
    p.set(std::cos(a), std::sin(a), 0);
    s.set(-std::sin(a), std::cos(a), 0);
    return;
  }
  double w = stored(r, at), x = stored(r, at + 8), y = stored(r, at + 16), z = stored(r, at + 24);
  // An all-zero quaternion is taken as no rotation, giving p = (1, 0, 0) and s = (0, 1, 0).
  // Without this both vectors would be zero and checkConic would divide by a zero length.
  if (w == 0 && x == 0 && y == 0 && z == 0) w = 1;
  // With w = z = sqrt(1/2) and x = y = 0 this gives p = (0, -1, 0) and s = (1, 0, 0). A quaternion
  // that is not of unit length scales both vectors by its squared length, which checkConic divides
  // out again.
  p.set(w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y));
  s.set(2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x));
}

// Counts for one element type. The records count goes up before a check starts and the compared
// count only once the check has got through its early returns, so a gap between the two shows how
// many records were skipped.
struct Tally {
  std::size_t records = 0, compared = 0, points = 0;
};

// Compares single records with the elements made from them, without a database. scanRecord picks
// the check by element type, and the line, vertex and conic checks pass their curve on to
// checkQuestions.
class DgCurveRealWorld : public DgModuleTest {
 protected:
  // Relative tolerance with an absolute floor: a magnitude of 0 allows 1e-9, and 1000 allows about
  // 1e-6.
  double tol(double magnitude) const { return 1e-9 * (1.0 + magnitude); }

  // The two end points lie back to back from byte 108, so the second starts at 124 in 2D and at
  // 132 in 3D.
  void checkLine(const std::uint8_t* r, bool is3d, ZaDgElement* e) {
    auto* curve = dynamic_cast<ZaDgCurveQueries*>(e);
    ASSERT_NE(curve, nullptr);
    ZaGePoint3d a = storedPoint(r, 108, is3d), b = storedPoint(r, 108 + (is3d ? 24 : 16), is3d), s, f;
    curve->getStartPoint(s);
    curve->getEndPoint(f);
    EXPECT_EQ(s, a);
    EXPECT_EQ(f, b);
    ++m_tally[3].compared;
    checkQuestions(curve, a.asVector().length());
  }

  void checkVertices(const std::uint8_t* r, std::size_t size, bool is3d, ZaDgElement* e, std::uint32_t type) {
    std::uint32_t count;
    std::memcpy(&count, r + 108, 4);
    std::size_t stride = is3d ? 24 : 16;
    // The vertices start at 116, so five 2D vertices need 116 + 80 = 196 bytes. The size passed in
    // is that of the fixed part, which keeps linkage bytes from being read as vertices.
    if (count > 10000 || 116 + count * stride > size) return;
    std::uint32_t n = 0;
    ZaGePoint3d vertex;
    if (auto* mv2 = dynamic_cast<ZaDgMultiVertex2d*>(e)) n = mv2->getVerticesCount();
    if (auto* mv3 = dynamic_cast<ZaDgMultiVertex3d*>(e)) n = mv3->getVerticesCount();
    // n stays 0 when the element is neither multi-vertex class. The counts must agree before the
    // loop, which indexes the element's vertices by the record's count.
    ASSERT_EQ(n, count);
    for (std::uint32_t i = 0; i < count; ++i) {
      ZaGePoint3d want = storedPoint(r, 116 + i * stride, is3d);
      // A vertex with a huge x or y is left out of the comparison and of the points tally, but its
      // record still counts as compared.
      if (std::fabs(want.x) > 1e100 || std::fabs(want.y) > 1e100) continue;
      vertex = is3d ? static_cast<ZaDgMultiVertex3d*>(e)->getVertexAt(i) : static_cast<ZaDgMultiVertex2d*>(e)->getVertexAt(i);
      EXPECT_EQ(vertex, want) << "vertex " << i;
      ++m_tally[type].points;
    }
    ++m_tally[type].compared;
    if (type == 11) return checkCurve(r, count, stride, is3d, e);
    auto* curve = dynamic_cast<ZaDgCurveQueries*>(e);
    // A single vertex spans no length to ask about. The first vertex's distance from the origin
    // stands for the size of the coordinates in the tolerance.
    if (curve && count >= 2) checkQuestions(curve, storedPoint(r, 116, is3d).asVector().length());
  }

  // A curve passes through its stored inner vertices.
  void checkCurve(const std::uint8_t* r, std::uint32_t count, std::size_t stride, bool is3d, ZaDgElement* e) {
    ZaGeCurve3d* raw = nullptr;
    if (dynamic_cast<ZaDgCurveQueries*>(e)->getZaGeCurve(raw) != eOk) return;
    std::unique_ptr<ZaGeCurve3d> ge(raw);
    // The first two and last two vertices are left out: with 7 vertices, i takes 2, 3 and 4.
    // Adding to i instead of subtracting from the unsigned count avoids a wrap when the count is 0
    // or 1.
    for (std::uint32_t i = 2; i + 2 < count; ++i) {
      ZaGePoint3d p = storedPoint(r, 116 + i * stride, is3d);
      EXPECT_LT(ge->closestPointTo(p).distanceTo(p), 1e-6 * (1.0 + p.asVector().length())) << "vertex " << i;
      ++m_tally[11].points;
    }
  }

  // An arc stores its start and sweep ahead of the fields it shares with an ellipse: two axis
  // lengths, the rotation (8 bytes in 2D, 32 in 3D) and the centre. A 2D arc thus has its axes at
  // 124, its rotation at 140 and its centre at 148; a 2D ellipse has them at 108, 124 and 132.
  void checkConic(const std::uint8_t* r, bool is3d, ZaDgElement* e, bool arc) {
    std::size_t at = 108;
    double start = 0, sweep = 2 * 3.141592653589793;
    if (arc) {
      start = stored(r, at);
      sweep = stored(r, at + 8);
      at += 16;
    }
    double a = stored(r, at), b = stored(r, at + 8);
    ZaGeVector3d p, s;
    storedFrame(r, at + 16, is3d, p, s);
    ZaGePoint3d c = storedPoint(r, at + 16 + (is3d ? 32 : 8), is3d);
    // A conic with a zero axis, or an arc with no sweep, is counted as a record but not compared.
    if (!(std::fabs(a) > 0) || !(std::fabs(b) > 0) || (arc && sweep == 0)) return;
    // The stored frame need not be unit length: the geometry curve uses
    // the directions.
    p = p / p.length();
    s = s / s.length();
    auto* curve = dynamic_cast<ZaDgCurveQueries*>(e);
    ASSERT_NE(curve, nullptr);
    double t0, t1;
    ASSERT_EQ(curve->getStartParam(t0), eOk);
    ASSERT_EQ(curve->getEndParam(t1), eOk);
    EXPECT_NEAR(t0, start, 1e-12);
    // The end parameter is not brought back into one turn, and a negative sweep puts it below the
    // start: start 1 and sweep -2 must give -1.
    EXPECT_NEAR(t1, start + sweep, 1e-12);
    double scale = c.asVector().length() + std::fabs(a) + std::fabs(b);
    // Nine evenly spaced parameters, both ends included; on a full ellipse they are pi/4 apart.
    for (int k = 0; k <= 8; ++k) {
      double t = start + sweep * k / 8.0;
      // t is the ellipse's parameter, not the polar angle of the point. With a = 2 and b = 1, t =
      // pi/4 gives about (1.41, 0.71) along p and s, which lies at roughly 27 degrees.
      ZaGePoint3d want = c + p * (a * std::cos(t)) + s * (b * std::sin(t)), got;
      ASSERT_EQ(curve->getPointAtParam(t, got), eOk);
      EXPECT_LT(got.distanceTo(want), tol(scale)) << "t " << t;
      ++m_tally[arc ? 16 : 15].points;
    }
    ++m_tally[arc ? 16 : 15].compared;
    checkQuestions(curve, scale);
  }

  // The curve questions against the geometry library's answers for the
  // element's own geometry curve.
  void checkQuestions(ZaDgCurveQueries* curve, double scale) {
    ZaGeCurve3d* raw = nullptr;
    if (curve->getZaGeCurve(raw) != eOk || !raw) return;
    // The curve handed out through the raw pointer is deleted here when the check ends.
    std::unique_ptr<ZaGeCurve3d> ge(raw);
    ZaGeInterval range;
    ge->getInterval(range);
    double length = ge->length(range.lowerBound(), range.upperBound()), end, dist;
    // Written as a negation so that a NaN length is skipped together with the very short ones.
    if (!(length > 1e-6)) return;
    ASSERT_EQ(curve->getEndParam(end), eOk);
    ASSERT_EQ(curve->getDistAtParam(end, dist), eOk);
    EXPECT_NEAR(dist, length, 1e-9 * length);
    double param;
    ZaGePoint3d at;
    // Goes from distance to parameter to point on the element, and does the same on the geometry
    // curve. Comparing the points means the two need not share a parametrisation.
    ASSERT_EQ(curve->getParamAtDist(length / 3, param), eOk);
    ASSERT_EQ(curve->getPointAtParam(param, at), eOk);
    ZaGePoint3d want = ge->evalPoint(ge->paramAtLength(range.lowerBound(), length / 3));
    EXPECT_LT(at.distanceTo(want), tol(scale + length));
    ++m_questions;
  }

  // A cell's clip boundary: the first boundary clip linkage of its
  // linkage area, its origin at byte 76, its point count at 120 and the
  // points from 124.
  void checkCellClip(const std::uint8_t* r, const ZaDgRecordHead& head, ZaDgElement* e) {
    ZaDgLinkageData linkages;
    linkages.readData(r + head.fixedSize, head.recordSize - head.fixedSize);
    // No such linkage in the record means that the element must report no clip either.
    auto it = linkages.items().find(0x56DC);
    const ZaDgCellClipBoundary* clip = nullptr;
    if (auto* c2 = dynamic_cast<ZaDgCellHeader2d*>(e)) clip = &c2->cell()->clipBoundary();
    if (auto* c3 = dynamic_cast<ZaDgCellHeader3d*>(e)) clip = &c3->cell()->clipBoundary();
    ASSERT_NE(clip, nullptr);
    if (it == linkages.items().end()) {
      EXPECT_FALSE(clip->present);
      return;
    }
    const std::uint8_t* l = it->second.data.getPtr();
    std::uint32_t count;
    std::memcpy(&count, l + 120, 4);
    // Each point is two doubles, so 4 points need 124 + 64 = 188 bytes. The 16ull makes the
    // product 64-bit, so a huge stored count cannot wrap to a small one. A count that runs past
    // the linkage must leave the clip marked as not present.
    if (124 + 16ull * count > it->second.data.length()) {
      EXPECT_FALSE(clip->present);
      return;
    }
    ASSERT_TRUE(clip->present);
    // The origin is read as three doubles for 2D cells too, hence the fixed true.
    EXPECT_EQ(clip->origin, storedPoint(l, 76, true));
    ASSERT_EQ(clip->points.size(), count);
    for (std::uint32_t i = 0; i < count; ++i)
      EXPECT_EQ(clip->points[i], ZaGePoint2d(stored(l, 124 + 16 * i), stored(l, 132 + 16 * i)));
    ++m_clips;
  }

  void scanRecord(const Bytes& chunk, std::size_t at, std::size_t size) {
    const std::uint8_t* r = chunk.data() + at;
    ZaDgRecordHead head;
    // Records that do not parse or have no display header are passed over without being counted.
    if (!zadgParseRecordHead(r, std::uint32_t(size), head) || !head.hasDisplay) return;
    std::uint32_t type = std::uint32_t(head.header.type);
    if (type == 2) {
      ZaDgElementPtr cell = zadgElementFromRecord(r, head.recordSize);
      ASSERT_FALSE(cell.isNull());
      ++m_cells;
      return checkCellClip(r, head, cell.get());
    }
    if (type != 3 && type != 4 && type != 6 && type != 11 && type != 15 && type != 16 && type != 22) return;
    // Anything shorter than the headers plus 8 bytes cannot hold the vertex count at 108 and the
    // gap before 116, so it is dropped before the tally.
    if (head.fixedSize < 108 + 8) return;
    // This bit sets the point size, and so the offsets, in the checks below.
    bool is3d = (head.display.properties & 0x0800) != 0;
    ZaDgElementPtr e = zadgElementFromRecord(r, head.recordSize);
    ASSERT_FALSE(e.isNull());
    ++m_tally[type].records;
    SCOPED_TRACE(testing::Message() << "type " << type << " at " << at);
    if (type == 3) checkLine(r, is3d, e.get());
    if (type == 4 || type == 6 || type == 11 || type == 22) checkVertices(r, head.fixedSize, is3d, e.get(), type);
    if (type == 15 || type == 16) checkConic(r, is3d, e.get(), type == 16);
  }

  // Keyed by element type and summed over all files.
  std::map<std::uint32_t, Tally> m_tally;
  std::size_t m_questions = 0, m_cells = 0, m_clips = 0;
};

TEST_F(DgCurveRealWorld, ElementsGiveTheGeometryTheirRecordsStore) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  // Skipping also ends the test here, so the minimum counts at the end cannot fail just because
  // the drawings are absent.
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  for (const std::string& path : files) {
    DgCompoundFile file(path);
    for (const DgStream& stream : file.streams()) {
      if (!isElementChunk(stream.path)) continue;
      Bytes chunk = inflateChunk(stream.bytes);
      for (auto [at, size] : chunkRecords(chunk)) scanRecord(chunk, at, size);
    }
  }
  std::printf("type  records  compared  points\n");
  for (const auto& [type, t] : m_tally) std::printf("%4u  %7zu  %8zu  %6zu\n", type, t.records, t.compared, t.points);
  std::printf("curve questions asked of %zu elements\n", m_questions);
  std::printf("cells %zu, with a clip boundary %zu\n", m_cells, m_clips);
  // The checks return quietly on records they cannot use, so these minimums keep the test from
  // passing with next to nothing compared.
  EXPECT_GT(m_tally[3].compared, 1000u);
  EXPECT_GT(m_tally[16].compared, 100u);
}

// Works on whole databases: checkElement walks down from each top-level element and fills the
// totals and the two per-file sets, which the test compares once the file's elements have been
// walked.
class DgCellRealWorld : public DgModuleTest {
 protected:
  /// The members below a complex element, counted through its iterators.
  std::int32_t descendants(const ZaDgElementId& id, int depth = 0) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    // The depth limit ends the recursion even if elements were to contain one another.
    if (e.isNull() || depth > 64) return 0;
    ZaDgElementIteratorPtr it = e->impl()->createIterator(true, true);
    std::int32_t n = 0;
    // Each member counts as one plus its own members: a cell with a line and a nested cell of two
    // lines gives 1 + (1 + 2) = 4.
    for (; !it.isNull() && !it->done(); it->step()) n += 1 + descendants(it->item(), depth + 1);
    return n;
  }

  void checkElement(const ZaDgElementId& id, int depth = 0) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    // A failed assert leaves only this call; the caller goes on with the next element.
    ASSERT_FALSE(e.isNull());
    std::uint32_t type = e->getElementType();
    auto* complex = dynamic_cast<const CDGComplexGeneral*>(e->impl());
    if (complex && (type == 2 || type == 12 || type == 14 || type == 34)) {
      // The stored count covers nested members at every level, not just the direct ones, so it is
      // compared with the recursive count.
      EXPECT_EQ(descendants(id), complex->storedCount()) << "type " << type;
      ++m_complex[type];
    }
    if (type == 2) {
      // A cell left plain holds nothing that names a kind of its own.
      ++m_cellKinds[e->isA()->name().c_str()];
      EXPECT_EQ(zadgStoredCellClass(*e, e->impl()->xAttributeSet()), nullptr);
    }
    if (auto* ref = dynamic_cast<ZaDgSharedCellReference*>(e.get())) {
      ++m_instances;
      if (!ref->getDefinitionId().isNull()) ++m_resolved;
      if (!ref->getInvisibleFlag()) m_fileInstances.insert(id);
      // A set, so a definition shared by many instances has its references added up only once.
      m_fileDefinitions.insert(ref->getDefinitionId());
      ZaGiClipBoundary clip;
      if (ref->getClipBoundary(clip)) ++m_clipped;
      // The instance draws its definition's members placed.
      GiDrawRecorder rec;
      rec.drawTop(ref);
      if (!rec.geometryLines().empty()) ++m_drawn;
    }
    ZaDgElementIteratorPtr it = e->impl()->createIterator(true, true);
    if (it.isNull() || depth > 64) return;
    for (; !it->done(); it->step()) checkElement(it->item(), depth + 1);
  }

  std::map<std::uint32_t, std::size_t> m_complex;
  std::map<std::wstring, std::size_t> m_cellKinds;
  std::size_t m_instances = 0, m_resolved = 0, m_drawn = 0, m_clipped = 0;
  // Cleared for each file, unlike the totals above, because registrations are compared file by
  // file.
  std::set<ZaDgElementId> m_fileInstances, m_fileDefinitions;
};

TEST_F(DgCellRealWorld, CellsAndComplexElementsHoldTheMembersTheirRecordsCount) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    m_fileInstances.clear();
    m_fileDefinitions.clear();
    for (const ZaArray<ZaDgElementId>* table : {&database->dbImpl()->models(), &database->dbImpl()->modelsExt()})
      for (const ZaDgElementId& modelId : *table) {
        ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject(ZaDg::kForRead).get());
        for (const ZaDgElementId& e : model->graphicElementIds()) checkElement(e);
      }
    for (const ZaDgElementId& e : database->dbImpl()->nonModelElements()) checkElement(e);
    for (const ZaDgElementId& e : database->getSharedCellDefinitionTable()->list()->ids()) checkElement(e);
    // Every instance drawn (the visible ones) is known to its definition,
    // once.
    std::size_t registered = 0;
    // Must follow the walks above, which fill both sets.
    for (const ZaDgElementId& e : m_fileDefinitions) {
      ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::cast(e.openObject(ZaDg::kForRead).get());
      if (!def.isNull()) registered += def->definition()->getDependedSharedCellReferences().length();
    }
    // Two definitions with 3 and 2 visible instances must register 5 in total; an instance
    // registered twice would make it 6.
    EXPECT_EQ(registered, m_fileInstances.size());
  }
  std::printf("complex elements checked:");
  for (const auto& [type, n] : m_complex) std::printf(" type %u: %zu", type, n);
  std::printf("\ncells by class:");
  for (const auto& [name, n] : m_cellKinds) std::printf(" %ls: %zu", name.c_str(), n);
  std::printf("\nshared cell instances %zu, with a definition found %zu, drawing geometry %zu, clipped %zu\n",
              m_instances, m_resolved, m_drawn, m_clipped);
  EXPECT_GT(m_complex[2], 100u);
  EXPECT_EQ(m_resolved, m_instances);
  EXPECT_GT(m_cellKinds[L"ZaDgAnnotationCellHeader2d"] + m_cellKinds[L"ZaDgAnnotationCellHeader3d"], 0u);
  // Not every instance has to draw, only more than half; the division rounds down, so 5 instances
  // need 3.
  EXPECT_GT(m_drawn, m_instances / 2);
}
}  // namespace zatest_DgCurveRealWorldTest
