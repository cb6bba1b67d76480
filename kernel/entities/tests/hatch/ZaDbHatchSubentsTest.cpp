// Hatch lines as edge sub-entities, the hatch's own database defaults and
// the estimate of the number of hatch lines (numbers from the definition:
// offset 1 over a diagonal of 10 gives 11 lines; dashes 0.5, -0.25 make
// that 11 x (1 + 10 / 0.75), truncated to 157).
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/entity/ZaDbSubentId.h"

namespace zatest_ZaDbHatchSubentsTest {
struct SubentFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
};

/// A 10 x 10 square hatched by horizontal lines 4 apart from y = 1: the
/// lines y = 1, 5 and 9.
ZaSmartPtr<ZaDbHatch> subentThreeLines() {
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_basePoint = {0.0, 1.0};
  line.m_patternOffset = {0.0, 4.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  ZaArray<ZaGePoint2d> pts;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)})
    pts.append(p);
  h->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, pts, ZaArray<double>());
  return h;
}
}  // namespace zatest_ZaDbHatchSubentsTest
namespace zatest_ZaDbHatchSubentsTest {

// Catches: markers off by one, the type and index tested in the wrong
// order, and solid fills answering as if they had lines.
TEST(ZaDbHatchSubents, MarkersAndPaths) {
  SubentFixture f;
  ZaSmartPtr<ZaDbHatch> h = subentThreeLines();
  ASSERT_EQ(h->numHatchLines(), 3);
  const struct Row {
    const char* name;
    ZaDb::SubentType type;
    ZaGsMarker marker;
    ZaResult toPath, toMarker;
  } rows[] = {
      {"first line", ZaDb::kEdgeSubentType, 1, eOk, eOk},
      {"last line", ZaDb::kEdgeSubentType, 3, eOk, eOk},
      {"marker 0", ZaDb::kEdgeSubentType, 0, eInvalidIndex, eInvalidIndex},
      {"one past the lines", ZaDb::kEdgeSubentType, 4, eInvalidIndex, eInvalidIndex},
      {"vertex type, marker 0", ZaDb::kVertexSubentType, 0, eWrongSubentityType, eInvalidIndex},
      {"vertex type, marker 1", ZaDb::kVertexSubentType, 1, eWrongSubentityType, eWrongSubentityType},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbFullSubentPathArray paths;
    EXPECT_EQ(h->subGetSubentPathsAtGsMarker(row.type, row.marker, ZaGePoint3d(), ZaGeMatrix3d(), paths, nullptr),
              row.toPath);
    ZaArray<ZaGsMarker> markers;
    EXPECT_EQ(h->subGetGsMarkersAtSubentPath(ZaDbFullSubentPath(ZaDbObjectId(), row.type, row.marker), markers),
              row.toMarker);
    if (row.toPath == eOk) {
      ASSERT_EQ(paths.length(), 1u);
      EXPECT_EQ(paths[0].subentId().index(), row.marker);
      ASSERT_EQ(markers.length(), 1u);
      EXPECT_EQ(markers[0], row.marker);
    }
  }
  ZaSmartPtr<ZaDbHatch> solid = subentThreeLines();
  solid->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  ZaDbFullSubentPathArray paths;
  EXPECT_EQ(solid->subGetSubentPathsAtGsMarker(ZaDb::kEdgeSubentType, 1, ZaGePoint3d(), ZaGeMatrix3d(), paths, nullptr),
            eInvalidInput);
  EXPECT_FALSE(solid->subSubentPtr(ZaDbFullSubentPath(ZaDbObjectId(), ZaDb::kEdgeSubentType, 1)).get());
}

// Catches: the sub-entity line left in plane coordinates (no elevation)
// or taken from the wrong stroke.
TEST(ZaDbHatchSubents, SubentityIsTheHatchLineInWorldSpace) {
  SubentFixture f;
  ZaSmartPtr<ZaDbHatch> h = subentThreeLines();
  h->setElevation(7.0);
  ZaSmartPtr<ZaDbLine> line =
      ZaDbLine::cast(h->subSubentPtr(ZaDbFullSubentPath(ZaDbObjectId(), ZaDb::kEdgeSubentType, 2)).get());
  ASSERT_TRUE(line);
  ZaGePoint3d a, b;
  line->getStartPoint(a);
  line->getEndPoint(b);
  EXPECT_NEAR(a.y, 5.0, 1e-12);
  EXPECT_NEAR(b.y, 5.0, 1e-12);
  EXPECT_NEAR(std::fabs(b.x - a.x), 10.0, 1e-12);
  EXPECT_NEAR(a.z, 7.0, 1e-12);
  EXPECT_FALSE(h->subSubentPtr(ZaDbFullSubentPath(ZaDbObjectId(), ZaDb::kEdgeSubentType, 4)).get());
}

// Catches: HPCOLOR and HPTRANSPARENCY not applied to a new hatch, or
// applied over a colour chosen for it.
TEST(ZaDbHatchSubents, HatchDefaultsOfTheDatabase) {
  SubentFixture f;
  ZaDbDatabaseImpl* vars = ZaDbDatabaseImpl::getImpl(f.db.get());
  ZaCmColor red;
  red.setColorIndex(1);
  vars->setHPCOLOR(red);
  vars->setHPTRANSPARENCY(ZaCmTransparency(std::uint8_t(128)));
  ZaSmartPtr<ZaDbHatch> plain = subentThreeLines();
  plain->setDatabaseDefaults(f.db.get());
  EXPECT_EQ(plain->colorIndex(), 1);
  EXPECT_EQ(plain->transparency(), ZaCmTransparency(std::uint8_t(128)));
  ZaSmartPtr<ZaDbHatch> blue = subentThreeLines();
  blue->setColorIndex(5);
  blue->setDatabaseDefaults(f.db.get());
  EXPECT_EQ(blue->colorIndex(), 5);
}

// Catches: a wrong estimate formula, and an overflow past the int range.
TEST(ZaDbHatchSubents, LineEstimate) {
  SubentFixture f;
  const struct Row {
    const char* name;
    ZaGeVector2d offset;
    std::vector<double> dashes;
    int copies;
    int estimate;
  } rows[] = {
      {"offset 1, no dashes", {0, 1}, {}, 1, 11},
      {"with dashes", {0, 1}, {0.5, -0.25}, 1, 157},
      {"zero offset", {0, 0}, {}, 1, 1000000},
      {"past the int range", {0, 0}, {}, 3000, 2147483647},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
    ZaDbHatchImpl* impl = static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(h.get()));
    impl->m_fillExtents = ZaGeExtents3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(6, 8, 0));  // diagonal 10
    ZaHatchPatternLine line;
    line.m_patternOffset = {row.offset.x, row.offset.y};
    for (double d : row.dashes) line.m_dashes.append(d);
    for (int i = 0; i < row.copies; ++i) impl->m_patternLines.append(line);
    EXPECT_EQ(impl->estimateNumHatchLines(), row.estimate);
  }
}

}  // namespace zatest_ZaDbHatchSubentsTest
