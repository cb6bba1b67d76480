// Spatial filters: the definition from a normal and an elevation, the
// boundary handed to drawing, and the DWG and DXF forms.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbSpatialFilterTest {
struct FilterRuntime : CoreRuntime {
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaDbFilter> filterBase;
  ScopedRxClass<ZaDbSpatialFilter> spatialFilter;
};

ZaSmartPtr<ZaDbSpatialFilter> newFilter() {
  return ZaSmartPtr<ZaDbSpatialFilter>(new ZaDbSpatialFilter, kZaRxObjAttach);
}

ZaGePoint2dArray square() {
  ZaGePoint2dArray points;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(4, 0), ZaGePoint2d(4, 4), ZaGePoint2d(0, 4)})
    points.append(p);
  return points;
}

/// The groups after the spatial filter's subclass marker.
std::vector<int> filterCodes(const TestDxfFiler& out) {
  std::vector<int> codes = out.codes();
  for (std::size_t i = 0; i < out.items.size(); ++i)
    if (codes[i] == 100 && out.items[i]->getString() == ZaString(L"AcDbSpatialFilter"))
      return std::vector<int>(codes.begin() + std::ptrdiff_t(i) + 1, codes.end());
  return {};
}
}  // namespace zatest_ZaDbSpatialFilterTest
namespace zatest_ZaDbSpatialFilterTest {

// Catches a clip plane not through the elevation, an elevation not given
// back, absent distances taken as clips, and a singular matrix handed to
// drawing as it is.
TEST(ZaDbSpatialFilter, DefinitionForms) {
  FilterRuntime rt;
  ZaSmartPtr<ZaDbSpatialFilter> f = newFilter();
  f->setDefinition(square(), ZaGeVector3d::kZAxis, 5.0, 1e300, 1e300, true);
  ZaGePoint2dArray points;
  ZaGeVector3d normal;
  double elevation = 0, front = 0, back = 0;
  bool enabled = false;
  f->getDefinition(points, normal, elevation, front, back, enabled);
  EXPECT_EQ(points.length(), 4u);
  EXPECT_EQ(normal, ZaGeVector3d::kZAxis);
  EXPECT_DOUBLE_EQ(elevation, 5.0);
  EXPECT_TRUE(enabled);
  ZaGiClipBoundary b;
  f->getDefinition(b, enabled, false);
  EXPECT_TRUE(b.m_ptPoint.isEqualTo(ZaGePoint3d(0, 0, 5)));
  EXPECT_FALSE(b.m_bClippingFront || b.m_bClippingBack);
  EXPECT_FALSE(b.m_bDrawBoundary);  // no database: no frame

  f->setDefinition(square(), ZaGeMatrix3d(), 3.0, 1e300, false);
  f->getDefinition(b, enabled, false);
  EXPECT_TRUE(b.m_bClippingFront);
  EXPECT_DOUBLE_EQ(b.m_dFrontClipZ, 3.0);
  EXPECT_FALSE(b.m_bClippingBack);
  EXPECT_FALSE(enabled);
  EXPECT_ZA_ERROR(f->setDefinition(square(), ZaGeMatrix3d::scaling(0.0), 1e300, 1e300, true), eDegenerateGeometry);
}

// Catches the wrong group order or defaults of a new filter, and a reader
// that takes the first 40 after the back clip flag as the front distance.
TEST(ZaDbSpatialFilter, DxfForm) {
  FilterRuntime rt;
  TestDxfFiler out;
  ZaSmartPtr<ZaDbSpatialFilter> fresh = newFilter();
  fresh->dxfOutFields(&out);
  std::vector<int> expected = {70, 210, 11, 71, 72, 73};
  expected.insert(expected.end(), 24, 40);
  EXPECT_EQ(filterCodes(out), expected);

  ZaSmartPtr<ZaDbSpatialFilter> f = newFilter();
  f->setDefinition(square(), ZaGeVector3d::kZAxis, 2.0, 7.0, -1.0, true);
  TestDxfFiler written;
  f->dxfOutFields(&written);
  EXPECT_EQ(filterCodes(written).size(), 4 + 6 + 2u + 24);  // 70, 4 x 10, 210, 11, 71, 72, 40, 73, 41, 24 x 40
  TestDxfFiler in;
  in.items = written.items;
  ZaSmartPtr<ZaDbSpatialFilter> back = newFilter();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  ZaGiClipBoundary a, b;
  bool enabled = false;
  f->getDefinition(a, enabled, false);
  back->getDefinition(b, enabled, false);
  EXPECT_TRUE(a == b);
  EXPECT_DOUBLE_EQ(b.m_dFrontClipZ, 7.0);
  EXPECT_DOUBLE_EQ(b.m_dBackClipZ, -1.0);
}

// Catches the inverted state filed to files (or lost from copies), and a
// point count that sizes arrays beyond what the stream holds.
TEST(ZaDbSpatialFilter, DwgFormByFilerKind) {
  FilterRuntime rt;
  ZaSmartPtr<ZaDbSpatialFilter> f = newFilter();
  f->setDefinition(square(), ZaGeVector3d::kZAxis, 1.0, 1e300, 0.5, true);
  f->setFilterInverted(true);
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
    SCOPED_TRACE(int(type));
    TestDwgFiler out;
    out.type = type;
    ASSERT_EQ(f->dwgOutFields(&out), eOk);
    TestDwgFiler in;
    in.type = type;
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbSpatialFilter> back = newFilter();
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(in.bytesLeft(), 0u);
    EXPECT_EQ(back->isFilterInverted(), type == ZaDb::kCopyFiler);
    ZaGiClipBoundary a, b;
    bool enabled = false;
    f->getDefinition(a, enabled, false);
    back->getDefinition(b, enabled, false);
    EXPECT_TRUE(a == b);
  }
  // The object part, then a point count far beyond the bytes that follow.
  TestDwgFiler truncated;
  newFilter()->ZaDbObject::dwgOutFields(&truncated);
  truncated.wr<std::int16_t>(30000);
  truncated.wr<double>(1.0);
  EXPECT_ZA_ERROR(newFilter()->dwgInFields(&truncated), eDwgObjectImproperlyRead);
}

ZaGePoint2dArray points(std::initializer_list<ZaGePoint2d> list) {
  ZaGePoint2dArray out;
  for (const ZaGePoint2d& p : list) out.append(p);
  return out;
}

// The inverted polygons worked out by hand: a rectangle by two corners,
// the same square in both turns (one keeps the corner order, one reverses
// it), the crossing on the segment after the nearest vertex, and a nearest
// vertex in the middle of the list with the crossing before it. Catches a
// slit cut on the wrong side, corners walked across the slit and vertices
// lost or doubled.
TEST(ZaDbSpatialFilter, InvertedPolygons) {
  const double d = 4e-5;
  const struct {
    const char* name;
    ZaGePoint2dArray boundary;
    ZaGeExtents2d box;
    ZaGePoint2dArray expected;
  } cases[] = {
      {"two corners",
       points({{1, 1}, {2, 2}}),
       {{0, 0}, {3, 3}},
       points({{1, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2 - d}, {0, 2 - d}, {0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 2}})},
      {"square counter-clockwise",
       points({{1, 1}, {2, 1}, {2, 2}, {1, 2}}),
       {{0, 0}, {3, 3}},
       points({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1 + d}, {0, 1 + d}, {0, 3}, {3, 3}, {3, 0}, {0, 0}, {0, 1}})},
      {"square clockwise",
       points({{1, 1}, {1, 2}, {2, 2}, {2, 1}}),
       {{0, 0}, {3, 3}},
       points({{1, 1}, {0, 1}, {0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 1 + d}, {1, 1 + d}, {1, 2}, {2, 2}, {2, 1}})},
      {"middle vertex",
       points({{5, 3}, {9, 5}, {5, 6}}),
       {{0, 0}, {10, 10}},
       points({{5, 3}, {9 - 2 * d, 5 - d}, {10, 5 - d}, {10, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 5}, {9, 5}, {5, 6}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZaGePoint2dArray result;
    EXPECT_TRUE(zadbComputeInvertedClip(c.boundary, c.box, result));
    ASSERT_EQ(result.length(), c.expected.length());
    for (std::size_t i = 0; i < result.length(); ++i)
      EXPECT_TRUE(result[i].isEqualTo(c.expected[i], ZaGeTol(1e-9))) << i << ": " << result[i].x << "," << result[i].y;
  }
  // A box that does not hold the boundary gives a crossing polygon.
  ZaGePoint2dArray result;
  EXPECT_FALSE(zadbComputeInvertedClip(points({{1, 1}, {5, 1}, {5, 5}, {1, 5}}), {{2, 2}, {3, 3}}, result));
  // A box without area (all points of a damaged file alike) gives none.
  EXPECT_FALSE(zadbComputeInvertedClip(points({{1, 1}, {1, 1}, {1, 1}}), {{1, 1}, {1, 1}}, result));
}

// Catches an inverted filter without a polygon of its own clipping with a
// one-point boundary, clip extents not following the clips, and the
// accessors of the stored definition.
TEST(ZaDbSpatialFilter, ClipExtentsAndInvertedFallback) {
  FilterRuntime rt;
  ZaSmartPtr<ZaDbSpatialFilter> f = newFilter();
  f->setDefinition(points({{7, 7}}), ZaGeVector3d::kZAxis, 0.0, 1e300, 1e300, true);
  f->setFilterInverted(true);
  ZaGiClipBoundary b;
  bool enabled = false;
  f->getDefinition(b, enabled, false);
  EXPECT_EQ(b.m_Points.length(), 1u);
  EXPECT_ZA_ERROR(f->filterImpl()->clipExtents(), eNotInitializedYet);

  f->setDefinition(square(), ZaGeMatrix3d(), 3.0, -2.0, true);
  const ZaGeExtents3d& e = f->filterImpl()->clipExtents();
  EXPECT_TRUE(e.minPoint().isEqualTo(ZaGePoint3d(0, 0, -2)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(4, 4, 3)));
  f->setDefinition(square(), ZaGeMatrix3d(), 1e300, 1e300, true);
  EXPECT_DOUBLE_EQ(f->filterImpl()->clipExtents().minPoint().z, -1e300);
  EXPECT_TRUE(f->isFilterInverted());  // the matrix form keeps the flag
  // Inverted without an owner: the clip extents are the box, the boundary
  // lies on it and the polygon is refused, so the boundary clips.
  f->getDefinition(b, enabled, false);
  EXPECT_EQ(b.m_Points.length(), 4u);

  ZaGiClipBoundary record;
  record.m_Points = points({{0, 0}, {1, 1}});
  record.m_xToClipSpace = ZaGeMatrix3d();  // all zero: singular
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) record.m_xToClipSpace[i][j] = 0.0;
  f->setDefinition(record, true);
  EXPECT_FALSE(f->isFilterInverted());
  ZaGeMatrix3d inv, clip;
  zaDbGetSpatialFilterMatrices(f.get(), inv, clip);
  EXPECT_EQ(clip[0][0], 0.0);  // as stored
  f->getDefinition(b, enabled, false);
  EXPECT_TRUE(b.m_xToClipSpace.isEqualTo(ZaGeMatrix3d()));  // handed out safe
  EXPECT_TRUE(f->getClipSpaceToWCSMatrix(inv).isEqualTo(ZaGeMatrix3d()));
}

}  // namespace zatest_ZaDbSpatialFilterTest
