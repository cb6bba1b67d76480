// Spatial filter queries: the box of the clip volume, whether a block box
// meets the clip prism, and the boundary taken from a polyline through the
// entities module. Expected boxes are worked out by hand from the clip
// matrix (a translation by -5 along z) and the inverse block transform.
#include <gtest/gtest.h>

#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbSpatialFilterQueryTest {
struct QueryRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFilter> filterBase;
  ScopedRxClass<ZaDbSpatialFilter> spatialFilter;
};

ZaGePoint2dArray points(std::initializer_list<ZaGePoint2d> list) {
  ZaGePoint2dArray out;
  for (const ZaGePoint2d& p : list) out.append(p);
  return out;
}

/// The square (0,0)-(4,4) in the plane z = 5, front clip at 3 (clip space),
/// no back clip.
ZaSmartPtr<ZaDbSpatialFilter> squareFilter() {
  ZaSmartPtr<ZaDbSpatialFilter> f(new ZaDbSpatialFilter, kZaRxObjAttach);
  f->setDefinition(points({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), ZaGeVector3d::kZAxis, 5.0, 3.0, 1e300, true);
  return f;
}

ZaGeExtents3d box(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  ZaGeExtents3d e;
  e.set(a, b);
  return e;
}

/// The entities module's polyline service as far as the filter needs it:
/// it notes the transform and answers with fixed points.
class PlineServiceModule : public ZaRxModule, public ZaDbEntitiesServices {
 public:
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  ZaResult GenerateClipBoundaryFromPline(const ZaDbObjectId&, ZaGePoint2dArray& out, ZaGeMatrix3d xform,
                                         ZaGePoint2dArray clip) override {
    s_xform = xform;
    s_clipGiven = !clip.isEmpty();
    if (s_result == eOk) out = points({{1, 1}, {3, 1}, {2, 3}});
    return s_result;
  }
  static inline ZaGeMatrix3d s_xform;
  static inline bool s_clipGiven = false;
  static inline ZaResult s_result = eOk;
};

struct ScopedPlineModule {
  ScopedPlineModule() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<PlineServiceModule>::createModule(L"KV_DbEntities.qx"), false);
  }
  ~ScopedPlineModule() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  ScopedPlineModule(const ScopedPlineModule&) = delete;
  ScopedPlineModule& operator=(const ScopedPlineModule&) = delete;
};
}  // namespace zatest_ZaDbSpatialFilterQueryTest
namespace zatest_ZaDbSpatialFilterQueryTest {

// Clip space (0,0,-1e10)-(4,4,3) back by +5: (0,0,5-1e10)-(4,4,8); with an
// inverse block transform halving, (0,0,..)-(2,2,4). Too few points throw.
TEST(ZaDbSpatialFilterQuery, QueryBounds) {
  QueryRuntime rt;
  ZaSmartPtr<ZaDbSpatialFilter> f = squareFilter();
  ZaGeExtents3d e;
  f->queryBounds(e);
  EXPECT_TRUE(e.minPoint().isEqualTo(ZaGePoint3d(0, 0, 5 - 1e10)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(4, 4, 8)));
  ZaGeMatrix3d inv, clip;
  zaDbGetSpatialFilterMatrices(f.get(), inv, clip);
  zaDbSetSpatialFilterMatrices(f.get(), ZaGeMatrix3d::scaling(0.5), clip);
  f->queryBounds(e);
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(2, 2, 4)));
  f->setDefinition(points({{1, 1}}), ZaGeVector3d::kZAxis, 0.0, 1e300, 1e300, true);
  EXPECT_ZA_ERROR(f->queryBounds(e), eNotInitializedYet);
  EXPECT_ZA_ERROR(f->clipVolumeIntersectsExtents(e), eNotInitializedYet);
}

// Block boxes go to clip space by doubling (the inverse block transform
// halves) and moving by -5 along z; only x and y count.
TEST(ZaDbSpatialFilterQuery, ClipVolumeIntersectsExtents) {
  QueryRuntime rt;
  ZaSmartPtr<ZaDbSpatialFilter> f = squareFilter();
  ZaGeMatrix3d inv, clip;
  zaDbGetSpatialFilterMatrices(f.get(), inv, clip);
  zaDbSetSpatialFilterMatrices(f.get(), ZaGeMatrix3d::scaling(0.5), clip);
  const struct {
    ZaGePoint3d lo, hi;
    bool meets;
  } rows[] = {
      {{1, 1, 100}, {1.5, 1.5, 101}, true},  // far above the front clip
      {{2.5, 0, 0}, {3, 1, 0}, false},       // x 5..6 in clip space
      {{2, 0, 0}, {3, 1, 0}, true},          // touches x = 4
      {{-3, -3, 0}, {-0.1, 5, 0}, false},    // left of the square
      {{-9, -9, -9}, {9, 9, 9}, true},       // around the whole prism
  };
  for (const auto& row : rows) EXPECT_EQ(f->clipVolumeIntersectsExtents(box(row.lo, row.hi)), row.meets) << row.lo.x;
}

// The view around the square: its middle (z 0) in definition
// coordinates, one z axis back (or the camera), the y axis up, the
// square's size scaled by the inverse block transform's axes.
TEST(ZaDbSpatialFilterQuery, GetVolume) {
  QueryRuntime rt;
  ZaSmartPtr<ZaDbSpatialFilter> f = squareFilter();
  ZaGePoint3d from, to;
  ZaGeVector3d up;
  ZaGeVector2d field;
  f->getVolume(from, to, up, field);
  EXPECT_TRUE(to.isEqualTo(ZaGePoint3d(2, 2, 0)));
  EXPECT_TRUE(from.isEqualTo(ZaGePoint3d(2, 2, -1)));
  EXPECT_TRUE(up.isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_TRUE(field.isEqualTo(ZaGeVector2d(4, 4)));
  ZaGeMatrix3d inv, clip;
  zaDbGetSpatialFilterMatrices(f.get(), inv, clip);
  zaDbSetSpatialFilterMatrices(f.get(), ZaGeMatrix3d::scaling(0.5), clip);
  EXPECT_FALSE(f->hasPerspectiveCamera());
  f->setPerspectiveCamera(ZaGePoint3d(7, 8, 9));
  EXPECT_TRUE(f->hasPerspectiveCamera());
  f->getVolume(from, to, up, field);
  EXPECT_TRUE(to.isEqualTo(ZaGePoint3d(1, 1, 0)));
  EXPECT_TRUE(from.isEqualTo(ZaGePoint3d(7, 8, 9)));
  EXPECT_TRUE(up.isEqualTo(ZaGeVector3d(0, 0.5, 0)));
  EXPECT_TRUE(field.isEqualTo(ZaGeVector2d(2, 2)));
  f->setDefinition(points({{1, 1}}), ZaGeVector3d::kZAxis, 0.0, 1e300, 1e300, true);
  EXPECT_ZA_ERROR(f->getVolume(from, to, up, field), eNotInitializedYet);
}

// With a camera at (2,2,10) the volume is the pyramid through the square
// (0,0)-(4,4) at z 0, worked out by hand: at z -10 it spans -2..6. Boxes
// beside the prism but inside the pyramid meet only the perspective
// volume, boxes behind the eye only the prism.
TEST(ZaDbSpatialFilterQuery, ClipVolumeIntersectsExtentsInPerspective) {
  QueryRuntime rt;
  const struct {
    ZaGePoint3d lo, hi;
    bool prism, pyramid;
  } rows[] = {
      {{5, 5, -10}, {5.5, 5.5, -10}, false, true},  // below, where the pyramid widens
      {{5, 5, 0}, {5.5, 5.5, 0}, false, false},     // beside the square
      {{1, 1, 20}, {1.5, 1.5, 21}, true, false},    // behind the eye
      {{1, 1, 5}, {3, 3, 5}, true, true},           // between eye and square
      {{6.5, 1, -10}, {7, 2, -10}, false, false},   // outside the widened base
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lo.x + row.lo.z);
    ZaSmartPtr<ZaDbSpatialFilter> f = squareFilter();
    EXPECT_EQ(f->clipVolumeIntersectsExtents(box(row.lo, row.hi)), row.prism);
    f->setPerspectiveCamera(ZaGePoint3d(2, 2, 10));
    EXPECT_EQ(f->clipVolumeIntersectsExtents(box(row.lo, row.hi)), row.pyramid);
    // On the target, or looking along the up axis, there is no pyramid:
    // the prism answers rather than a failure.
    for (const ZaGePoint3d& eye : {ZaGePoint3d(2, 2, 0), ZaGePoint3d(2, 12, 0)}) {
      f->setPerspectiveCamera(eye);
      EXPECT_EQ(f->clipVolumeIntersectsExtents(box(row.lo, row.hi)), row.prism);
    }
  }
}

// The service gets world to clip space (no owner: the clip matrix) and no
// clip polygon; only the boundary changes, also for a clip matrix that is
// not of the normal's plane system and a front clip that is off with a
// stored distance. A failure is passed on and changes nothing.
TEST(ZaDbSpatialFilterQuery, GenerateClipBoundaryFromPline) {
  QueryRuntime rt;
  ZaSmartPtr<ZaDbSpatialFilter> f = squareFilter();
  EXPECT_EQ(f->generateClipBoundaryFromPline(ZaDbObjectId()), eNotImplementedYet);  // no module
  ScopedPlineModule module;
  ASSERT_EQ(f->generateClipBoundaryFromPline(ZaDbObjectId()), eOk);
  EXPECT_TRUE(PlineServiceModule::s_xform.isEqualTo(ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, -5))));
  EXPECT_FALSE(PlineServiceModule::s_clipGiven);
  ZaGePoint2dArray got;
  f->boundary(got);
  ASSERT_EQ(got.length(), 3u);
  EXPECT_TRUE(got[2].isEqualTo(ZaGePoint2d(2, 3)));
  EXPECT_TRUE(f->origin().isEqualTo(ZaGePoint3d(0, 0, 5)));
  EXPECT_TRUE(f->frontClipEnabled() && !f->backClipDistEnabled());
  EXPECT_DOUBLE_EQ(f->frontClipDist(), 3.0);

  ZaGiClipBoundary record;
  record.m_Points = points({{0, 0}, {4, 4}});
  record.m_xToClipSpace = ZaGeMatrix3d::rotation(1.0, ZaGeVector3d::kZAxis);
  record.m_bClippingFront = false;
  record.m_dFrontClipZ = 0.0;
  f->setDefinition(record, false);
  ASSERT_EQ(f->generateClipBoundaryFromPline(ZaDbObjectId()), eOk);
  ZaGeMatrix3d inv, clip;
  zaDbGetSpatialFilterMatrices(f.get(), inv, clip);
  EXPECT_TRUE(clip.isEqualTo(record.m_xToClipSpace));
  EXPECT_FALSE(f->frontClipEnabled());
  EXPECT_FALSE(f->isEnabled());

  PlineServiceModule::s_result = eDegenerateGeometry;
  EXPECT_EQ(f->generateClipBoundaryFromPline(ZaDbObjectId()), eDegenerateGeometry);
  PlineServiceModule::s_result = eOk;
  f->boundary(got);
  EXPECT_EQ(got.length(), 3u);
}

}  // namespace zatest_ZaDbSpatialFilterQueryTest
