// The multiline: vertex geometry (directions, miters, first parameters by
// justification and corner), the drawing as golden logs (open and closed,
// caps, joints, fill), transformation,
// subentity markers and audit (the filing is checked on the corpus).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DxfEntityTestSupport.h"
#include "StyleRecordsTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "entities/mline/ZaDbMline.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_ZaDbMlineTest {

struct MlineFixture {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbMlineStyle> style;
  ScopedRxClass<ZaDbMline> mline;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId standard;
  MlineFixture() {
    db->initialize();
    standard = ZaDbSymUtil::MLineStyleStandardId(db.get());
  }
  /// A style of the given flags and element offsets (colours 1, 2, ...),
  /// added to the drawing's dictionary.
  ZaDbObjectId addStyle(const wchar_t* name, std::uint16_t flags, std::initializer_list<double> offsets) {
    ZaSmartPtr<ZaDbMlineStyle> s(new ZaDbMlineStyle, kZaRxObjAttach);
    s->setName(name);
    s->setFlags(flags);
    std::int16_t c = 1;
    for (double o : offsets) {
      ZaCmColor color;
      color.setColorIndex(c++);
      s->addElement(o, color, ZaDbObjectId(), false);
    }
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(db->getMLStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
    db->addZaDbObject(s.get(), dict->objectId());
    return dict->setAt(name, s.get());
  }
  /// A multiline in model space through `points` with `style`.
  ZaSmartPtr<ZaDbMline> make(const ZaDbObjectId& styleId, std::initializer_list<ZaGePoint3d> points,
                             std::uint8_t justification = 1, bool closed = false) {
    ZaSmartPtr<ZaDbMline> m(new ZaDbMline, kZaRxObjAttach);
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(m.get());
    m->setStyle(styleId);
    m->setJustification(justification);
    for (const ZaGePoint3d& p : points) m->appendSeg(p);
    if (closed) m->setClosedMline(true);
    return m;
  }
};

ZaArray<double> paramsAt(const ZaDbMline* m, int vertex, int element) {
  ZaArray<ZaMLSegment> segs;
  m->getParametersAt(vertex, segs);
  return element < int(segs.length()) ? segs[unsigned(element)].params : ZaArray<double>();
}

/// Closes the multiline (its close brings the edits in) and opens it again.
void reopen(ZaSmartPtr<ZaDbMline>& m) {
  const ZaDbObjectId id = m->objectId();
  m = ZaSmartPtr<ZaDbMline>();
  m = ZaDbMline::cast(id.safeOpenObject(ZaDb::kForWrite).get());
}

void expectVector(const ZaGeVector3d& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

/// Draws `m` and returns the geometry lines without their traits, each
/// preceded by its colour index.
std::vector<std::string> drawn(const ZaDbMline* m, ZaGiRegenType regen = kZaGiStandardDisplay) {
  GiDrawRecorder rec;
  rec.regenType = regen;
  rec.drawTop(m);
  std::vector<std::string> out;
  for (const std::string& line : rec.geometryLines()) {
    const std::size_t c = line.find("{c=");
    const std::string colour = c == std::string::npos ? "" : line.substr(c + 3, line.find(' ', c) - c - 3);
    out.push_back(colour + " " + line.substr(0, line.find(" {")));
  }
  return out;
}

}  // namespace zatest_ZaDbMlineTest
namespace zatest_ZaDbMlineTest {

// A straight two-vertex multiline along +X with the standard style (0.5
// and -0.5, start and end angles 90 degrees): the elements lie 0.5 to
// each side; by justification the chain runs along the top, middle or
// bottom element.
TEST(ZaDbMline, StraightChainParametersByJustification) {
  MlineFixture f;
  struct Row {
    std::uint8_t justification;
    double first, second;
  } rows[] = {{1, 0.5, -0.5}, {0, 0.0, -1.0}, {2, 1.0, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.justification));
    ZaSmartPtr<ZaDbMline> m = f.make(f.standard, {{0, 0, 0}, {10, 0, 0}}, row.justification);
    reopen(m);
    expectVector(m->axisAt(0), 1, 0, 0);
    expectVector(m->axisAt(1), 1, 0, 0);
    expectVector(m->miterAt(0), 0, 1, 0);
    expectVector(m->miterAt(1), 0, 1, 0);
    for (int v = 0; v < 2; ++v) {
      ZaArray<double> a = paramsAt(m.get(), v, 0), b = paramsAt(m.get(), v, 1);
      ASSERT_EQ(a.length(), 2u);
      EXPECT_NEAR(a[0], row.first, 1e-12);
      EXPECT_EQ(a[1], 0.0);
      EXPECT_NEAR(b[0], row.second, 1e-12);
    }
  }
}

// A right-angle corner: the miter bisects it on the left of the travel
// direction and the first parameter grows by 1 / sin 45 degrees.
TEST(ZaDbMline, CornerMiterAndParameter) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> m = f.make(f.standard, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const double h = std::sqrt(0.5);
  expectVector(m->miterAt(1), -h, h, 0);
  EXPECT_NEAR(paramsAt(m.get(), 1, 0)[0], 0.5 * std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(paramsAt(m.get(), 1, 1)[0], -0.5 * std::sqrt(2.0), 1e-12);
}

// Degenerate chains: one vertex (direction Y, miter -Y, the sine 0 makes
// each parameter offset / -0.001), coincident vertices (a neighbour's
// direction), all coincident (the X axis).
TEST(ZaDbMline, DegenerateChains) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> one = f.make(f.standard, {{1, 1, 0}});
  expectVector(one->axisAt(0), 0, 1, 0);
  expectVector(one->miterAt(0), 0, -1, 0);
  EXPECT_NEAR(paramsAt(one.get(), 0, 0)[0], 0.5 / -0.001, 1e-9);
  ZaSmartPtr<ZaDbMline> twice = f.make(f.standard, {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 5, 0}});
  reopen(twice);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(twice->axisAt(i).isZeroLength()) << i;
  ZaSmartPtr<ZaDbMline> same = f.make(f.standard, {{2, 2, 0}, {2, 2, 0}, {2, 2, 0}});
  reopen(same);
  for (int i = 0; i < 3; ++i) expectVector(same->axisAt(i), 1, 0, 0);
}

// Outside indexes: the origin and the zero vector; an empty parameter
// array; setting parameters there does nothing; removing from an empty
// multiline throws.
TEST(ZaDbMline, OutsideIndexesAndEmptyChain) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> m = f.make(f.standard, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(m->vertexAt(2), ZaGePoint3d::kOrigin);
  EXPECT_TRUE(m->axisAt(-1).isZeroLength());
  ZaArray<ZaMLSegment> segs;
  m->getParametersAt(2, segs);
  EXPECT_TRUE(segs.isEmpty());
  m->setParametersAt(2, segs);
  ZaGePoint3d last;
  m->removeLastSeg(last);
  m->removeLastSeg(last);
  EXPECT_EQ(last, ZaGePoint3d(0, 0, 0));
  EXPECT_THROW(m->removeLastSeg(last), ZaError);
}

// Golden logs: an open multiline of the standard style draws one run per
// element; with fill, square and round caps the fill strip, the cap lines
// and the outer arc come first, each end's pair of elements in its colour.
TEST(ZaDbMline, DrawsOpenMultilines) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> plain = f.make(f.addStyle(L"Plain", 0, {0.5, -0.5}), {{0, 0, 0}, {10, 0, 0}});
  reopen(plain);
  EXPECT_EQ(drawn(plain.get()), (std::vector<std::string>{"1 polyline (0,0.5,0) (10,0.5,0)",
                                                         "2 polyline (0,-0.5,0) (10,-0.5,0)"}));
  const std::uint16_t flags = ZaDbMlineStyle::kFilled | ZaDbMlineStyle::kStartSquareCap | ZaDbMlineStyle::kEndRoundCap;
  ZaSmartPtr<ZaDbMline> capped = f.make(f.addStyle(L"Capped", flags, {1, -1}), {{0, 0, 0}, {10, 0, 0}});
  reopen(capped);
  // The fill strip and the filled end disc in the fill colour, then the end's
  // outer arc in two halves (the elements differ in colour), the start's
  // square cap split at the chain, and the runs.
  EXPECT_EQ(drawn(capped.get()), (std::vector<std::string>{
                                     "ByLayer polygon (0,1,0) (10,1,0) (10,-1,0) (0,-1,0)",
                                     "ByLayer arc (10,0,0) r=1 sweep=3.14159",
                                     "1 arc (10,0,0) r=1 sweep=1.5708",
                                     "2 arc (10,0,0) r=1 sweep=1.5708",
                                     "1 polyline (0,1,0) (0,0,0)",
                                     "2 polyline (0,-1,0) (0,0,0)",
                                     "1 polyline (0,1,0) (10,1,0)",
                                     "2 polyline (0,-1,0) (10,-1,0)",
                                 }));
}

// A closed square draws no arcs; its runs come back to the first vertex;
// with show miters every vertex gets its joint line.
TEST(ZaDbMline, DrawsClosedMultilines) {
  MlineFixture f;
  const std::uint16_t flags = ZaDbMlineStyle::kShowMiters | ZaDbMlineStyle::kStartRoundCap;
  ZaSmartPtr<ZaDbMline> m = f.make(f.addStyle(L"Joints", flags, {0.5, -0.5}),
                                   {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1, true);
  reopen(m);
  const std::vector<std::string> log = drawn(m.get());
  int joints = 0, arcs = 0, runs = 0;
  for (const std::string& line : log) {
    if (line.find("circularArc") != std::string::npos) ++arcs;
    else if (line.find("polyline") != std::string::npos && std::count(line.begin(), line.end(), '(') == 2) ++joints;
    else ++runs;
  }
  EXPECT_EQ(arcs, 0);
  // Two half joints per vertex (the elements differ in colour).
  EXPECT_EQ(joints, 8);
  ASSERT_EQ(runs, 2);
  EXPECT_EQ(log[8], "1 polyline (0.5,0.5,0) (9.5,0.5,0) (9.5,9.5,0) (0.5,9.5,0) (0.5,0.5,0)");
}

// A user break [d, 0, g] stops the element g along the segment; the next
// vertex does not restart it.
TEST(ZaDbMline, BreakParametersCutRuns) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> m = f.make(f.addStyle(L"Two", 0, {0.5, -0.5}), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  reopen(m);
  ZaSmartPtr<ZaDbMline> w = ZaDbMline::cast(m->objectId().safeOpenObject(ZaDb::kForWrite).get());
  ZaArray<ZaMLSegment> segs;
  w->getParametersAt(0, segs);
  segs[0].params.append(4.0);
  w->setParametersAt(0, segs);
  const std::vector<std::string> log = drawn(w.get());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "1 polyline (0,0.5,0) (4,0.5,0)");
  EXPECT_EQ(log[1], "1 polyline (10,0.5,0) (20,0.5,0)");
  EXPECT_EQ(log[2], "2 polyline (0,-0.5,0) (10,-0.5,0) (20,-0.5,0)");
}

// A style that does not open draws nothing and still succeeds.
TEST(ZaDbMline, MissingStyleDrawsNothing) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> m = f.make(f.standard, {{0, 0, 0}, {1, 0, 0}});
  m->mlineImpl()->m_style = ZaDbObjectId();
  EXPECT_TRUE(drawn(m.get()).empty());
}

// Transformation: a mirror negates the scale and every parameter, a
// uniform scale by 2 doubles them, a non-uniform scale is refused.
TEST(ZaDbMline, TransformScalesParameters) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> m = f.make(f.standard, {{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(m->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_DOUBLE_EQ(m->scale(), 2.0);
  EXPECT_DOUBLE_EQ(paramsAt(m.get(), 0, 0)[0], 1.0);
  EXPECT_EQ(m->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kYAxis))), eOk);
  EXPECT_DOUBLE_EQ(m->scale(), -2.0);
  EXPECT_DOUBLE_EQ(paramsAt(m.get(), 0, 0)[0], -1.0);
  ZaGeMatrix3d skew;
  skew[0][0] = 3.0;
  EXPECT_EQ(m->transformBy(skew), eCannotScaleNonUniformly);
}

// Edge markers: 32 + n names the last joint of an n-vertex multiline,
// 33 + n nothing; the fill is the face with index 1.
TEST(ZaDbMline, SubentityMarkers) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> m = f.make(f.standard, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
  const ZaDbMlineImpl* r = m->mlineImpl();
  EXPECT_TRUE(zadbMlineCheckEdgeMarker(r, 35));
  EXPECT_FALSE(zadbMlineCheckEdgeMarker(r, 36));
  EXPECT_TRUE(zadbMlineCheckEdgeMarker(r, 2));
  EXPECT_FALSE(zadbMlineCheckEdgeMarker(r, 3));
  EXPECT_TRUE(zadbMlineCheckEdgeMarker(r, -1));
  EXPECT_TRUE(zadbMlineCheckEdgeMarker(r, -32));
  EXPECT_FALSE(zadbMlineCheckEdgeMarker(r, -33));
  ZaDbFullSubentPathArray paths;
  EXPECT_EQ(m->getSubentPathsAtGsMarker(ZaDb::kFaceSubentType, ZaDbMlineMarkers::kFillMarker, ZaGePoint3d(),
                                        ZaGeMatrix3d(), paths),
            eOk);
  ASSERT_EQ(paths.length(), 1u);
  EXPECT_EQ(paths[0].subentId().index(), 1);
  EXPECT_EQ(m->getSubentPathsAtGsMarker(ZaDb::kEdgeSubentType, 36, ZaGePoint3d(), ZaGeMatrix3d(), paths),
            eInvalidIndex);
}

// Audit with fixing: a justification of 3 is one error and becomes 0.
TEST(ZaDbMline, AuditRepairsJustification) {
  MlineFixture f;
  ZaSmartPtr<ZaDbMline> m = f.make(f.standard, {{0, 0, 0}, {10, 0, 0}});
  m->mlineImpl()->m_justification = 3;
  ZaAuditInfo info;
  info.setFixErrors(true);
  m->audit(&info);
  EXPECT_EQ(info.numErrors(), 1);
  EXPECT_EQ(m->justification(), 0);
}

}  // namespace zatest_ZaDbMlineTest
namespace zatest_ZaDbMlineTest {

// Closest points on a multiline along +X with elements at +1 and -1, a
// square start cap and a round end cap: caps count unless excluded, and
// `extend` takes runs as lines and arcs as full circles.
TEST(ZaDbMline, ClosestPointOnTheDrawing) {
  MlineFixture f;
  const std::uint16_t flags = ZaDbMlineStyle::kStartSquareCap | ZaDbMlineStyle::kEndRoundCap;
  ZaSmartPtr<ZaDbMline> m = f.make(f.addStyle(L"Capped", flags, {1, -1}), {{0, 0, 0}, {10, 0, 0}});
  reopen(m);
  struct Row {
    ZaGePoint3d given;
    bool extend, excludeCaps;
    ZaGePoint3d expected;
  };
  const Row rows[] = {
      {{5, 3, 0}, false, false, {5, 1, 0}},
      {{12, 0, 0}, false, false, {11, 0, 0}},   // on the end arc
      {{12, 0, 0}, false, true, {10, 1, 0}},    // the runs' ends; element 0 first
      {{-2, 0.5, 0}, false, false, {0, 0.5, 0}}, // on the start cap line
      {{-2, 0.5, 0}, false, true, {0, 1, 0}},
      {{20, 1.5, 0}, true, true, {20, 1, 0}},   // the run as a line
      {{9, 0, 0}, false, false, {9, 1, 0}},
      {{9, 0, 0}, true, false, {9, 0, 0}},      // the cap arc as a circle
  };
  const std::uint16_t before = m->mlineImpl()->m_flags;
  for (const Row& row : rows) {
    ZaGePoint3d p;
    ASSERT_EQ(m->getClosestPointTo(row.given, p, row.extend, row.excludeCaps), eOk);
    EXPECT_TRUE(p.isEqualTo(row.expected)) << row.given.x << "," << row.given.y << " extend " << row.extend
                                           << " exclude " << row.excludeCaps << ": " << p.x << "," << p.y;
    EXPECT_EQ(m->mlineImpl()->m_flags, before);
  }
  ZaGePoint3d p;
  ASSERT_EQ(m->getClosestPointTo(ZaGePoint3d(5, 3, 7), ZaGeVector3d::kZAxis, p, false), eOk);
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(5, 1, 0)));
  EXPECT_EQ(m->getClosestPointTo(ZaGePoint3d(5, 3, 7), ZaGeVector3d::kXAxis, p, false), eInvalidInput);
  m->mlineImpl()->m_style = ZaDbObjectId();
  EXPECT_EQ(m->getClosestPointTo(ZaGePoint3d(5, 3, 0), p, false), eDegenerateGeometry);
}

// The element under a point: on a run, on the extension beyond either end
// of an open multiline, never beyond the ends of a closed one.
TEST(ZaDbMline, ElementUnderAPoint) {
  MlineFixture f;
  const ZaDbObjectId three = f.addStyle(L"Three", 0, {1, 0, -1});
  ZaSmartPtr<ZaDbMline> m = f.make(three, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  reopen(m);
  const std::pair<ZaGePoint3d, int> rows[] = {
      {{5, 1, 0}, 0}, {{5, 0, 0}, 1}, {{5, -1, 0}, 2}, {{11, 5, 0}, 2}, {{5, 0.3, 0}, -1},
      {{-5, -1, 0}, 2},  // beyond the start, on element 2's first run
      {{9, 15, 0}, 0},   // beyond the end
  };
  for (const auto& [point, expected] : rows) EXPECT_EQ(m->element(point), expected) << point.x << "," << point.y;
  ZaSmartPtr<ZaDbMline> closed = f.make(three, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 1, true);
  reopen(closed);
  EXPECT_EQ(closed->element(ZaGePoint3d(-5, -1, 0)), -1);
  EXPECT_EQ(closed->element(ZaGePoint3d(5, 5, 0)), 1);  // the closing segment's middle element
  ZaSmartPtr<ZaDbMline> single = f.make(three, {{0, 0, 0}});
  EXPECT_EQ(single->element(ZaGePoint3d(0, 0, 0)), -1);
}

}  // namespace zatest_ZaDbMlineTest
namespace zatest_ZaDbMlineTest {

int countOf(const std::vector<std::string>& log, const std::string& what) {
  int n = 0;
  for (const std::string& line : log) n += line.find(what) != std::string::npos;
  return n;
}

// Caps by element count: round caps draw the outer pair, inner arcs the
// pairs inside it only with more than 3 elements; elements of different
// colours make each arc two halves.
TEST(ZaDbMline, CapArcsByElementCount) {
  MlineFixture f;
  struct Row {
    const wchar_t* name;
    std::uint16_t flags;
    std::initializer_list<double> offsets;
    int arcs;
  };
  const Row rows[] = {
      {L"Round2", ZaDbMlineStyle::kStartRoundCap, {0.5, -0.5}, 2},
      {L"Inner2", ZaDbMlineStyle::kStartInnerArcs, {0.5, -0.5}, 0},
      {L"Inner4", ZaDbMlineStyle::kStartInnerArcs, {1.5, 0.5, -0.5, -1.5}, 2},
      {L"Both4", ZaDbMlineStyle::kStartInnerArcs | ZaDbMlineStyle::kStartRoundCap, {1.5, 0.5, -0.5, -1.5}, 4},
      {L"BothEnds4",
       ZaDbMlineStyle::kStartInnerArcs | ZaDbMlineStyle::kStartRoundCap | ZaDbMlineStyle::kEndRoundCap,
       {1.5, 0.5, -0.5, -1.5},
       6},
  };
  for (const Row& row : rows) {
    ZaSmartPtr<ZaDbMline> m = f.make(f.addStyle(row.name, row.flags, row.offsets), {{0, 0, 0}, {10, 0, 0}});
    reopen(m);
    EXPECT_EQ(countOf(drawn(m.get()), " arc "), row.arcs) << ::testing::PrintToString(drawn(m.get()));
    m->setSupressStartCaps(true);
    m->setSupressEndCaps(true);
    EXPECT_EQ(countOf(drawn(m.get()), " arc "), 0);
  }
}

// Drawn for explode with the exclude-caps flag: no fill, no joints, no caps,
// every run as two-point lines. Drawn for extents, a one-vertex multiline
// gives the line between its first and last element points.
TEST(ZaDbMline, ExplodeAndExtentsTypes) {
  MlineFixture f;
  const std::uint16_t flags = ZaDbMlineStyle::kFilled | ZaDbMlineStyle::kShowMiters |
                              ZaDbMlineStyle::kStartSquareCap | ZaDbMlineStyle::kEndRoundCap;
  ZaSmartPtr<ZaDbMline> m = f.make(f.addStyle(L"All", flags, {1, -1}), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  reopen(m);
  m->mlineImpl()->m_flags |= ZaDbMlineImpl::kExcludeCaps;
  EXPECT_EQ(drawn(m.get(), kZaGiForExplode),
            (std::vector<std::string>{"1 polyline (0,1,0) (10,1,0)", "1 polyline (10,1,0) (20,1,0)",
                                      "2 polyline (0,-1,0) (10,-1,0)", "2 polyline (10,-1,0) (20,-1,0)"}));
  ZaSmartPtr<ZaDbMline> single = f.make(f.addStyle(L"One", 0, {1, -1}), {{5, 5, 0}});
  reopen(single);
  const std::vector<std::string> log = drawn(single.get(), kZaGiForExtents);
  ASSERT_FALSE(log.empty());
  // The one vertex's miter is (0, -1, 0) and its sine 0, so its element
  // points lie scale x offset / -0.001 along the miter: 1000 up and down.
  EXPECT_NE(log[0].find("polyline (5,1005,0) (5,-995,0)"), std::string::npos) << ::testing::PrintToString(log);
}

}  // namespace zatest_ZaDbMlineTest
