// Dispatch of entity operations through overrules: the global switch,
// chains of default overrules, applicability, and the base fallbacks.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/entity/ZaDbEntityOverrule.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_ZaDbEntityOverruleTest {

struct OverruleRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbTransformOverrule> transform;
  ScopedRxClass<ZaDbGripOverrule> grip;
  ScopedRxClass<ZaDbHighlightOverrule> highlight;
  ScopedRxClass<ZaDbSubentityOverrule> subentity;
  ScopedRxClass<ZaDbGripPointsPE> gripPE;
};

/// Counts its calls and keeps the default, which passes the call on.
template <class Base>
class CountingOverrule : public ZaStaticRxObject<Base> {
 public:
  bool applicable = true;
  mutable int calls = 0;
  bool isApplicable(const ZaRxObject*) const override {
    ++calls;
    return applicable;
  }
};

/// Counts the entity's own highlighting.
class HighlightLine : public EntTestLine {
 public:
  mutable int highlights = 0;
  ZaResult subHighlight(bool) const override {
    ++highlights;
    return eOk;
  }
};

/// Restores the global switch.
struct OverrulingOn {
  OverrulingOn() { ZaRxOverrule::setIsOverruling(true); }
  ~OverrulingOn() { ZaRxOverrule::setIsOverruling(false); }
};

// Two default overrules in a chain end in the entity's own operation; an
// overrule that does not apply is skipped; with overruling off none is
// asked.
TEST(ZaDbEntityOverrule, ChainsEndInTheEntity) {
  OverruleRuntime rt;
  CountingOverrule<ZaDbTransformOverrule> first, skipped, second;
  skipped.applicable = false;
  ZaRxOverrule::addOverrule(EntTestLine::desc(), &first);
  ZaRxOverrule::addOverrule(EntTestLine::desc(), &skipped);
  ZaRxOverrule::addOverrule(EntTestLine::desc(), &second);
  ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
  {
    OverrulingOn on;
    EXPECT_EQ(line->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0))), eOk);
    EXPECT_EQ(line->start, ZaGePoint3d(1, 0, 0));
    EXPECT_GE(first.calls, 1);
    EXPECT_GE(skipped.calls, 1);
    EXPECT_GE(second.calls, 1);
  }
  int before = first.calls + skipped.calls + second.calls;
  line->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0)));
  EXPECT_EQ(first.calls + skipped.calls + second.calls, before);
  EXPECT_EQ(line->start, ZaGePoint3d(2, 0, 0));
  ZaRxOverrule::removeOverrule(EntTestLine::desc(), &first);
  ZaRxOverrule::removeOverrule(EntTestLine::desc(), &skipped);
  ZaRxOverrule::removeOverrule(EntTestLine::desc(), &second);
}

// Highlighting runs the entity's own highlighting once per overrule level.
TEST(ZaDbEntityOverrule, HighlightRunsOncePerLevel) {
  OverruleRuntime rt;
  CountingOverrule<ZaDbHighlightOverrule> a, b;
  ZaRxOverrule::addOverrule(EntTestLine::desc(), &a);
  ZaRxOverrule::addOverrule(EntTestLine::desc(), &b);
  ZaSmartPtr<HighlightLine> line(new HighlightLine, kZaRxObjAttach);
  {
    OverrulingOn on;
    line->highlight();
  }
  EXPECT_EQ(line->highlights, 2);
  ZaRxOverrule::removeOverrule(EntTestLine::desc(), &a);
  ZaRxOverrule::removeOverrule(EntTestLine::desc(), &b);
}

// Base fallbacks without extensions: grips are not implemented, moving no
// grip is invalid, moving grips moves the entity, and a plain entity has
// no compound transform.
TEST(ZaDbEntityOverrule, BaseFallbacks) {
  OverruleRuntime rt;
  ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
  ZaGePoint3dArray points;
  EXPECT_EQ(line->getGripPoints(points), eNotImplementedYet);
  EXPECT_EQ(line->moveGripPointsAt(ZaArray<int>(), ZaGeVector3d(1, 1, 0)), eInvalidInput);
  ZaArray<int> one;
  one.append(0);
  EXPECT_EQ(line->moveGripPointsAt(one, ZaGeVector3d(0, 3, 0)), eOk);
  EXPECT_EQ(line->end, ZaGePoint3d(1, 3, 0));
  EXPECT_EQ(line->moveStretchPointsAt(ZaArray<int>(), ZaGeVector3d()), eInvalidInput);
  EXPECT_EQ(line->moveStretchPointsAt(one, ZaGeVector3d()), eNotImplementedYet);
  ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(5, 5, 5));
  EXPECT_EQ(line->getCompoundObjectTransform(m), eNotApplicable);
  EXPECT_TRUE(m.isEqualTo(ZaGeMatrix3d()));
  EXPECT_TRUE(line->cloneMeForDragging());
  EXPECT_FALSE(line->hideMeForDragging());
}

}  // namespace zatest_ZaDbEntityOverruleTest
namespace zatest_ZaDbEntityOverruleTest {

/// Answers the markers of every path itself.
class MarkerOverrule : public CountingOverrule<ZaDbSubentityOverrule> {
 public:
  ZaResult getGsMarkersAtSubentPath(const ZaDbEntity*, const ZaDbFullSubentPath&,
                                    ZaArray<ZaGsMarker>& markers) override {
    markers.append(7);
    return eOk;
  }
};

// Catches sub-entity queries that bypass the sub-entity overrules, a
// default overrule whose chain does not end in the entity's own answer,
// and an overrule's answer not reaching the caller.
TEST(ZaDbEntityOverrule, SubentityQueriesGoThroughOverrules) {
  OverruleRuntime rt;
  CountingOverrule<ZaDbSubentityOverrule> passing;
  MarkerOverrule answering;
  ZaRxOverrule::addOverrule(EntTestLine::desc(), &passing);
  ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
  const ZaDbFullSubentPath path;
  ZaArray<ZaGsMarker> markers;
  ZaDbFullSubentPathArray paths;
  {
    OverrulingOn on;
    EXPECT_EQ(line->getGsMarkersAtSubentPath(path, markers), eNotApplicable);
    EXPECT_EQ(line->getSubentPathsAtGsMarker(ZaDb::kEdgeSubentType, 1, ZaGePoint3d(), ZaGeMatrix3d(), paths),
              eNotApplicable);
    EXPECT_FALSE(line->subentPtr(path));
    EXPECT_GE(passing.calls, 3);
    ZaRxOverrule::addOverrule(EntTestLine::desc(), &answering);
    EXPECT_EQ(line->getGsMarkersAtSubentPath(path, markers), eOk);
  }
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0], 7);
  EXPECT_GE(answering.calls, 1);
  ZaRxOverrule::removeOverrule(EntTestLine::desc(), &answering);
  ZaRxOverrule::removeOverrule(EntTestLine::desc(), &passing);
}

}  // namespace zatest_ZaDbEntityOverruleTest
