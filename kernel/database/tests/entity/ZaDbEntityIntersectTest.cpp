// Dispatch of entity intersections: the geometry overrule chain, the
// intersection extension of the entity's class and the fallbacks without
// one; registration of the entity extensions by the core module.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/entity/ZaDbEntityIntersectionPE.h"
#include "database/entity/ZaDbEntityOverrule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbEntityIntersectTest {

struct IntersectRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbGeometryOverrule> geometry;
  ScopedRxClass<ZaDbEntityIntersectionPE> intersectionPE;
};

/// Answers with one point per call that tells which form ran.
class TaggingIntersectionPE : public ZaStaticRxObject<ZaDbEntityIntersectionPE> {
 public:
  ZaResult intersectWith(const ZaDbEntity*, const ZaDbEntity*, ZaDb::Intersect type, ZaGePoint3dArray& points,
                         ZaGsMarker, ZaGsMarker) const override {
    points.append(ZaGePoint3d(1, type, 0));
    return eOk;
  }
  ZaResult intersectWith(const ZaDbEntity*, const ZaDbEntity*, ZaDb::Intersect type, const ZaGePlane&,
                         ZaGePoint3dArray& points, ZaGsMarker, ZaGsMarker) const override {
    points.append(ZaGePoint3d(2, type, 0));
    return eOk;
  }
  ZaResult boundingBoxIntersectWith(const ZaDbEntity*, const ZaDbEntity*, ZaDb::Intersect type,
                                    ZaGePoint3dArray& points, ZaGsMarker, ZaGsMarker) const override {
    points.append(ZaGePoint3d(3, type, 0));
    return eOk;
  }
  ZaResult boundingBoxIntersectWith(const ZaDbEntity*, const ZaDbEntity*, ZaDb::Intersect type, const ZaGePlane&,
                                    ZaGePoint3dArray& points, ZaGsMarker, ZaGsMarker) const override {
    points.append(ZaGePoint3d(4, type, 0));
    return eOk;
  }
};

/// Counts its calls and keeps the default, which passes the call on.
class CountingGeometryOverrule : public ZaStaticRxObject<ZaDbGeometryOverrule> {
 public:
  bool applicable = true;
  mutable int calls = 0;
  bool isApplicable(const ZaRxObject*) const override {
    ++calls;
    return applicable;
  }
};

struct OverrulingOnForIntersect {
  OverrulingOnForIntersect() { ZaRxOverrule::setIsOverruling(true); }
  ~OverrulingOnForIntersect() { ZaRxOverrule::setIsOverruling(false); }
};

// Without an extension every form answers eNotImplementedYet and leaves
// the points as they were.
TEST(ZaDbEntityIntersect, WithoutExtensionNothingIsFound) {
  IntersectRuntime rt;
  ZaSmartPtr<EntTestLine> a(new EntTestLine, kZaRxObjAttach), b(new EntTestLine, kZaRxObjAttach);
  ZaGePoint3dArray points;
  points.append(ZaGePoint3d(9, 9, 9));
  const ZaGePlane plane;
  EXPECT_EQ(a->intersectWith(b.get(), ZaDb::kOnBothOperands, points), eNotImplementedYet);
  EXPECT_EQ(a->intersectWith(b.get(), ZaDb::kExtendBoth, plane, points), eNotImplementedYet);
  EXPECT_EQ(a->boundingBoxIntersectWith(b.get(), ZaDb::kOnBothOperands, points), eNotImplementedYet);
  EXPECT_EQ(a->boundingBoxIntersectWith(b.get(), ZaDb::kOnBothOperands, plane, points), eNotImplementedYet);
  ASSERT_EQ(points.length(), 1);
  EXPECT_EQ(points[0], ZaGePoint3d(9, 9, 9));
}

// Each form reaches its own extension operation with the mode given.
TEST(ZaDbEntityIntersect, EachFormReachesItsExtensionOperation) {
  IntersectRuntime rt;
  TaggingIntersectionPE pe;
  EntTestLine::desc()->addX(ZaDbEntityIntersectionPE::desc(), &pe);
  ZaSmartPtr<EntTestLine> a(new EntTestLine, kZaRxObjAttach), b(new EntTestLine, kZaRxObjAttach);
  ZaGePoint3dArray points;
  const ZaGePlane plane;
  EXPECT_EQ(a->intersectWith(b.get(), ZaDb::kExtendThis, points), eOk);
  EXPECT_EQ(a->intersectWith(b.get(), ZaDb::kExtendArg, plane, points), eOk);
  EXPECT_EQ(a->boundingBoxIntersectWith(b.get(), ZaDb::kExtendBoth, points), eOk);
  EXPECT_EQ(a->boundingBoxIntersectWith(b.get(), ZaDb::kOnBothOperands, plane, points), eOk);
  ASSERT_EQ(points.length(), 4);
  EXPECT_EQ(points[0], ZaGePoint3d(1, 1, 0));
  EXPECT_EQ(points[1], ZaGePoint3d(2, 2, 0));
  EXPECT_EQ(points[2], ZaGePoint3d(3, 3, 0));
  EXPECT_EQ(points[3], ZaGePoint3d(4, 0, 0));
  EntTestLine::desc()->delX(ZaDbEntityIntersectionPE::desc());
}

// Two default geometry overrules pass the call on to the entity's own
// operation; one that does not apply is skipped; with overruling off
// none is asked.
TEST(ZaDbEntityIntersect, OverruleChainEndsInTheExtension) {
  IntersectRuntime rt;
  TaggingIntersectionPE pe;
  EntTestLine::desc()->addX(ZaDbEntityIntersectionPE::desc(), &pe);
  CountingGeometryOverrule first, skipped, second;
  skipped.applicable = false;
  for (auto* o : {&first, &skipped, &second}) ZaRxOverrule::addOverrule(EntTestLine::desc(), o);
  ZaSmartPtr<EntTestLine> a(new EntTestLine, kZaRxObjAttach), b(new EntTestLine, kZaRxObjAttach);
  ZaGePoint3dArray points;
  {
    OverrulingOnForIntersect on;
    EXPECT_EQ(a->intersectWith(b.get(), ZaDb::kOnBothOperands, points), eOk);
    EXPECT_EQ(a->intersectWith(b.get(), ZaDb::kOnBothOperands, ZaGePlane(), points), eOk);
  }
  EXPECT_GE(first.calls, 2);
  EXPECT_GE(skipped.calls, 2);
  EXPECT_GE(second.calls, 2);
  ASSERT_EQ(points.length(), 2);
  EXPECT_EQ(points[0].x, 1);
  EXPECT_EQ(points[1].x, 2);
  const int before = first.calls + skipped.calls + second.calls;
  a->intersectWith(b.get(), ZaDb::kOnBothOperands, points);
  EXPECT_EQ(first.calls + skipped.calls + second.calls, before);
  for (auto* o : {&first, &skipped, &second}) ZaRxOverrule::removeOverrule(EntTestLine::desc(), o);
  EntTestLine::desc()->delX(ZaDbEntityIntersectionPE::desc());
}

// The core module registers the three extension classes and takes them
// away again; a second registration is refused.
TEST(ZaDbEntityIntersect, CoreModuleRegistersTheExtensions) {
  ScopedRxRuntime rt;
  ASSERT_NE(zarxLoadDbCoreModuleInternal(), nullptr);
  for (ZaRxClass* c : {ZaDbEntityIntersectionPE::desc(), ZaDbMultiModesGripPE::desc(),
                       ZaDbDgnLSModifiersPE::desc()}) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->myParent(), ZaRxObject::desc());
  }
  EXPECT_ZA_ERROR(ZaDbDgnLSModifiersPE::rxInit(), eExtendedError);
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll"));
  EXPECT_EQ(ZaDbEntityIntersectionPE::desc(), nullptr);
  EXPECT_EQ(ZaDbMultiModesGripPE::desc(), nullptr);
  EXPECT_EQ(ZaDbDgnLSModifiersPE::desc(), nullptr);
}

}  // namespace zatest_ZaDbEntityIntersectTest
