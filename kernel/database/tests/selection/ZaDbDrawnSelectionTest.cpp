// Selection judged by what entities draw rather than by their boxes: text
// by the box of its characters along its own axes, a hatch by its loops and
// the fill between them (holes left out), and a block reference by the
// entities of its block, nested references followed down. The plan view
// maps world (x, y) to device (640 + 10x, 512 - 10y); the expected sets are
// worked out by hand from the coordinates below, and each row where the
// entity's box alone would answer otherwise says so.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/FontTestSupport.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDrawnSelectionTest {

using V = ZaDbVisualSelection;

/// "ACAC" at height 2 in a shape font where 'A' draws one unit right and
/// 'C' one unit up and back: its character box is 4 x 2, here from (20, 0)
/// along 45 degrees, corners (20, 0), (22.83, 2.83), (21.41, 4.24) and
/// (18.59, 1.41).
class TestText : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(TestText);
  ZaGiTextStyle style;
  ZaGePoint3d position{20, 0, 0};
  ZaGeVector3d direction = ZaGeVector3d(1, 1, 0).normal();
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override {
    const ZaGeVector3d up = ZaGeVector3d::kZAxis.crossProduct(direction);
    for (const ZaGePoint3d& p : {position, position + direction * 4, position + up * 2, position + direction * 4 + up * 2})
      extents.addPoint(p);
    return eOk;
  }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    wd->geometry().text(position, ZaGeVector3d::kZAxis, direction, L"ACAC", -1, false, &style);
    return true;
  }
};
ZaRxObjectPtr makeTestText() { return ZaRxObjectPtr(new TestText, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestText, ZaDbEntity, L"TestText", makeTestText)

/// A hatch as it draws for extents: the polygon of each loop. Outer loop
/// (0, 20)-(10, 30), hole (4, 24)-(6, 26).
class TestHatch : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(TestHatch);
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override {
    extents.addPoint(ZaGePoint3d(0, 20, 0));
    extents.addPoint(ZaGePoint3d(10, 30, 0));
    return eOk;
  }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const ZaGePoint3d outer[4] = {{0, 20, 0}, {10, 20, 0}, {10, 30, 0}, {0, 30, 0}};
    const ZaGePoint3d hole[4] = {{4, 24, 0}, {4, 26, 0}, {6, 26, 0}, {6, 24, 0}};
    wd->geometry().polygon(4, outer);
    wd->geometry().polygon(4, hole);
    return true;
  }
};
ZaRxObjectPtr makeTestHatch() { return ZaRxObjectPtr(new TestHatch, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestHatch, ZaDbEntity, L"TestHatch", makeTestHatch)

/// A polyline of `count` points running back and forth along the diagonal
/// of the box (40, 0)-(41, 1).
class TestZigzag : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(TestZigzag);
  std::size_t count = 8;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override {
    extents.addPoint(ZaGePoint3d(40, 0, 0));
    extents.addPoint(ZaGePoint3d(41, 1, 0));
    return eOk;
  }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    std::vector<ZaGePoint3d> points(count);
    for (std::size_t i = 0; i < count; ++i) points[i] = i % 2 ? ZaGePoint3d(41, 1, 0) : ZaGePoint3d(40, 0, 0);
    wd->geometry().polyline(std::int32_t(count), points.data());
    return true;
  }
};
ZaRxObjectPtr makeTestZigzag() { return ZaRxObjectPtr(new TestZigzag, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestZigzag, ZaDbEntity, L"TestZigzag", makeTestZigzag)

/// An attribute that draws the line (-27, -31)-(-26, -31), in the
/// coordinates its reference lies in.
class TestAttribute : public EntTestAttribute {
 public:
  ZA_DECLARE_MEMBERS(TestAttribute);
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override {
    extents.addPoint(ZaGePoint3d(-27, -31, 0));
    extents.addPoint(ZaGePoint3d(-26, -31, 0));
    return eOk;
  }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const ZaGePoint3d ends[2] = {{-27, -31, 0}, {-26, -31, 0}};
    wd->geometry().polyline(2, ends);
    return true;
  }
};
ZaRxObjectPtr makeTestAttribute() { return ZaRxObjectPtr(new TestAttribute, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestAttribute, EntTestAttribute, L"TestAttribute", makeTestAttribute)

/// Two polygons of one fill under their own markers: the ring
/// (60, 0)-(70, 10) under 7 and the hole (64, 4)-(66, 6) under 8; and the
/// points (80, 0) and (82, 0) under 11 and 12. Each marker above 0 names
/// the edge of that index.
class TestMarked : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(TestMarked);
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override {
    extents.addPoint(ZaGePoint3d(60, 0, 0));
    extents.addPoint(ZaGePoint3d(82, 10, 0));
    return eOk;
  }
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                       const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>*) const override {
    if (type != ZaDb::kEdgeSubentType || marker <= 0) return eInvalidInput;
    paths.append(ZaDbFullSubentPath(objectId(), type, marker));
    return eOk;
  }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const ZaGePoint3d outer[4] = {{60, 0, 0}, {70, 0, 0}, {70, 10, 0}, {60, 10, 0}};
    const ZaGePoint3d hole[4] = {{64, 4, 0}, {64, 6, 0}, {66, 6, 0}, {66, 4, 0}};
    wd->subEntityTraits().setSelectionMarker(7);
    wd->geometry().polygon(4, outer);
    wd->subEntityTraits().setSelectionMarker(8);
    wd->geometry().polygon(4, hole);
    const ZaGePoint3d points[2] = {{80, 0, 0}, {82, 0, 0}};
    const std::int64_t markers[2] = {11, 12};
    wd->geometry().polypoint(2, points, nullptr, nullptr, nullptr, markers, 0);
    return true;
  }
};
ZaRxObjectPtr makeTestMarked() { return ZaRxObjectPtr(new TestMarked, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestMarked, ZaDbEntity, L"TestMarked", makeTestMarked)

/// Rejects one entity.
class RejectOne : public ZaDbSelectionFilter {
 public:
  ZaDbObjectId rejected;
  bool accept(const ZaDbObjectId& id) const override { return id != rejected; }
};

/// Block "Inner" holds the line (0, 0)-(2, 0); block "Outer" a reference
/// to "Inner" at (0, 1) and the line (0, 5)-(1, 5); model space a
/// reference to "Outer" at (-30, -30). In the world: the inner line runs
/// (-30, -29)-(-28, -29), the outer one (-30, -25)-(-29, -25), and the
/// outer reference's box is (-30, -29)-(-28, -25).
struct Fixture {
  EntityFixture f;
  ScopedRxClass<ZaShxFont> shx;
  ScopedRxClass<ZaShxBigFont> big;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionMethod> methodClass;
  ScopedRxClass<ZaDbVisualSelection> visualClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ScopedRxClass<TestText> textClass;
  ScopedRxClass<TestHatch> hatchClass;
  ZaSmartPtr<ZaShxFont> font = programFont({{L'A', {0x10, 0}}, {L'C', {0x14, 0x1C, 0}}}, 1);
  ZaDbObjectId model = f.db->modelSpaceId();
  ZaDbObjectId text = f.db->append(model, makeText());
  ZaDbObjectId hatch = f.db->append(model, new TestHatch);
  ZaDbObjectId innerBlock = f.db->addBlock(L"Inner");
  ZaDbObjectId outerBlock = f.db->addBlock(L"Outer");
  ZaDbObjectId innerLine = line(innerBlock, {0, 0, 0}, {2, 0, 0});
  ZaDbObjectId innerRef = reference(outerBlock, innerBlock, {0, 1, 0});
  ZaDbObjectId outerLine = line(outerBlock, {0, 5, 0}, {1, 5, 0});
  ZaDbObjectId outerRef = reference(model, outerBlock, {-30, -30, 0});
  MemoryGsView view{model, ZaGeMatrix3d(), 128.0, 102.4};

  TestText* makeText() {
    auto* t = new TestText;
    t->style.setFontObjects(font.get(), nullptr);
    t->style.setShxFont(true);
    t->style.setTextSize(2.0);
    t->style.setTrackingPercent(1.0);
    return t;
  }
  ZaDbObjectId line(const ZaDbObjectId& block, const ZaGePoint3d& s, const ZaGePoint3d& e) {
    auto* l = new EntTestLine;
    l->start = s;
    l->end = e;
    return f.db->append(block, l);
  }
  ZaDbObjectId reference(const ZaDbObjectId& owner, const ZaDbObjectId& block, const ZaGePoint3d& at) {
    auto* r = new ZaDbBlockReference;
    r->setBlockTableRecord(block);
    r->setPosition(at);
    return f.db->append(owner, r);
  }
  ZaSmartPtr<ZaDbSelectionSet> select(V::Mode mode, std::vector<ZaGePoint3d> pts, unsigned flags = 0,
                                      ZaRxObject* filter = nullptr) {
    return ZaDbSelectionSet::selectInView(view, model, model, int(pts.size()), pts.data(), mode, flags, filter);
  }
  std::set<ZaDbObjectId> ids(V::Mode mode, std::vector<ZaGePoint3d> pts) {
    std::set<ZaDbObjectId> out;
    for (const ZaDbObjectId& id : select(mode, std::move(pts))->objectIdArray()) out.insert(id);
    return out;
  }
};

}  // namespace zatest_ZaDbDrawnSelectionTest
namespace zatest_ZaDbDrawnSelectionTest {

// Catches text, hatches and references judged by their boxes (or text by
// the box of its world extents), hatch holes taken as fill, and a window
// that takes a reference of which only a part lies inside.
TEST(ZaDbDrawnSelection, TextHatchAndNestedReferences) {
  Fixture x;
  const struct {
    const char* name;
    V::Mode mode;
    std::vector<ZaGePoint3d> points;
    std::set<ZaDbObjectId> expected;
  } cases[] = {
      // Text.
      {"crossing in a corner of the text's box, off its characters' box", V::kCrossing,
       {{22, 0.2, 0}, {22.5, 0.6, 0}}, {}},
      {"crossing inside the text", V::kCrossing, {{20.9, 1.4, 0}, {21.1, 1.6, 0}}, {x.text}},
      {"window around the text", V::kWindow, {{18, -1, 0}, {23, 5, 0}}, {x.text}},
      {"window cutting the text", V::kWindow, {{18, -1, 0}, {22, 5, 0}}, {}},
      {"window polygon holding the text but not its box", V::kWindowPolygon,
       {{20, -0.43, 0}, {23.26, 2.83, 0}, {21.41, 4.67, 0}, {18.16, 1.41, 0}}, {x.text}},
      {"fence across the text", V::kFence, {{19, 2, 0}, {23, 2, 0}}, {x.text}},
      {"fence through the text's box only", V::kFence, {{22.3, 0.1, 0}, {22.8, 0.5, 0}}, {}},
      {"crossing polygon inside the text", V::kCrossingPolygon, {{20.9, 1.4, 0}, {21.1, 1.4, 0}, {21, 1.6, 0}},
       {x.text}},
      {"pick on the text", V::kPoint, {{21, 1.5, 0}}, {x.text}},
      // Hatch.
      {"crossing inside the fill", V::kCrossing, {{1, 21, 0}, {2, 22, 0}}, {x.hatch}},
      {"crossing inside the hole (inside the box)", V::kCrossing, {{4.5, 24.5, 0}, {5.5, 25.5, 0}}, {}},
      {"crossing over the hole's loop", V::kCrossing, {{3.5, 24.5, 0}, {4.5, 25.5, 0}}, {x.hatch}},
      {"window around the hatch", V::kWindow, {{-1, 19, 0}, {11, 31, 0}}, {x.hatch}},
      {"window cutting the hatch", V::kWindow, {{-1, 19, 0}, {9, 31, 0}}, {}},
      {"window polygon around the hatch", V::kWindowPolygon, {{-1, 19, 0}, {25, 19, 0}, {-1, 45, 0}}, {x.hatch}},
      {"fence wholly in the fill", V::kFence, {{1, 21, 0}, {2, 28, 0}}, {x.hatch}},
      {"fence wholly in the hole", V::kFence, {{4.5, 24.5, 0}, {5.5, 25.5, 0}}, {}},
      {"crossing polygon in the hole", V::kCrossingPolygon, {{4.5, 24.5, 0}, {5.5, 24.5, 0}, {5, 25.5, 0}}, {}},
      {"pick in the fill", V::kPoint, {{1, 21, 0}}, {x.hatch}},
      {"pick in the hole", V::kPoint, {{5, 25, 0}}, {}},
      // Nested block references.
      {"crossing over the inner line", V::kCrossing, {{-29.5, -29.5, 0}, {-29, -28.5, 0}}, {x.outerRef}},
      {"crossing in the reference's box, off its lines", V::kCrossing, {{-28.8, -27, 0}, {-28.2, -26, 0}}, {}},
      {"window around both lines", V::kWindow, {{-31, -30, 0}, {-27, -24, 0}}, {x.outerRef}},
      {"window around the inner line only", V::kWindow, {{-31, -30, 0}, {-27, -28, 0}}, {}},
      {"fence across the outer line", V::kFence, {{-29.5, -24, 0}, {-29.5, -26, 0}}, {x.outerRef}},
      {"fence through the reference's box only", V::kFence, {{-28.5, -28, 0}, {-28.2, -26, 0}}, {}},
      {"window polygon around both lines", V::kWindowPolygon, {{-31, -30, 0}, {-24, -30, 0}, {-31, -20, 0}},
       {x.outerRef}},
      {"crossing polygon over the inner line", V::kCrossingPolygon,
       {{-29.5, -29.5, 0}, {-29, -29.5, 0}, {-29.2, -28.5, 0}}, {x.outerRef}},
      {"pick on the inner line", V::kPoint, {{-28.5, -29, 0}}, {x.outerRef}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(x.ids(row.mode, row.points), row.expected);
  }
}

// Catches an outline without a bound on what it keeps: an entity that
// draws more than about a million points is judged by its box, so a
// crossing in a corner of the box off its line picks it then, and not
// before.
TEST(ZaDbDrawnSelection, TooManyPointsLeaveItToTheBox) {
  Fixture x;
  ScopedRxClass<TestZigzag> zigzagClass;
  auto* zigzag = new TestZigzag;
  const ZaDbObjectId id = x.f.db->append(x.model, zigzag);
  const std::vector<ZaGePoint3d> corner = {{40.8, 0.1, 0}, {40.9, 0.2, 0}};
  EXPECT_EQ(x.ids(V::kCrossing, corner), std::set<ZaDbObjectId>{});
  x.f.write<TestZigzag>(id)->count = (std::size_t(1) << 20) + 2;
  EXPECT_EQ(x.ids(V::kCrossing, corner), std::set<ZaDbObjectId>{id});
}

// Catches a walk that follows a block into itself (damaged data) until
// the nesting bound, or loops: the block "Loop" holds a line and a
// reference to itself, and the inner reference is recorded whole.
TEST(ZaDbDrawnSelection, ABlockThatHoldsItselfIsWalkedOnce) {
  Fixture x;
  const ZaDbObjectId loop = x.f.db->addBlock(L"Loop");
  const ZaDbObjectId line = x.line(loop, {50, 40, 0}, {52, 40, 0});
  const ZaDbObjectId self = x.reference(loop, loop, {0, 0, 0});
  const ZaDbObjectId outer = x.reference(x.model, loop, {0, 0, 0});
  ZaSmartPtr<ZaDbSelectionSet> set = x.select(V::kCrossing, {{50.5, 39.5, 0}, {51, 40.5, 0}}, kRecordNestedPaths);
  std::set<std::vector<ZaDbObjectId>> paths;
  ZaDbFullSubentPath path;
  for (std::uint32_t i = 0; set->getSubentity(outer, i, path); ++i)
    paths.insert(std::vector<ZaDbObjectId>(path.objectIds().begin(), path.objectIds().end()));
  EXPECT_EQ(paths, (std::set<std::vector<ZaDbObjectId>>{{outer, line}, {outer, self}}));
}

// Catches a reference's attributes left out of its hits, or recorded
// under the reference's block instead of right below the reference.
TEST(ZaDbDrawnSelection, AttributesOfAReference) {
  Fixture x;
  ScopedRxClass<TestAttribute> attributeClass;
  ZaSmartPtr<TestAttribute> made(new TestAttribute, kZaRxObjAttach);
  const ZaDbObjectId attribute = x.f.write<ZaDbBlockReference>(x.outerRef)->appendAttribute(made.get());
  made = nullptr;
  const std::vector<ZaGePoint3d> over = {{-26.5, -31.5, 0}, {-26.4, -30.5, 0}};
  EXPECT_EQ(x.ids(V::kCrossing, over), std::set<ZaDbObjectId>{x.outerRef});
  ZaSmartPtr<ZaDbSelectionSet> set = x.select(V::kCrossing, over, kRecordNestedPaths);
  ZaDbFullSubentPath path;
  ASSERT_TRUE(set->getSubentity(x.outerRef, 0, path));
  EXPECT_EQ(std::vector<ZaDbObjectId>(path.objectIds().begin(), path.objectIds().end()),
            (std::vector<ZaDbObjectId>{x.outerRef, attribute}));
  EXPECT_FALSE(set->getSubentity(x.outerRef, 1, path));
}

// Catches nested paths that stop at the outermost reference: with nested
// paths asked for, each line hit inside is recorded as the chain of
// references down to it, without a method.
TEST(ZaDbDrawnSelection, NestedPathsOfAReference) {
  Fixture x;
  ZaSmartPtr<ZaDbSelectionSet> set =
      x.select(V::kCrossing, {{-30.5, -29.5, 0}, {-29.5, -24.5, 0}}, kRecordNestedPaths);
  ASSERT_EQ(set->numEntities(), 1u);
  std::set<std::vector<ZaDbObjectId>> paths;
  ZaDbFullSubentPath path;
  for (std::uint32_t i = 0; set->getSubentity(x.outerRef, i, path); ++i)
    paths.insert(std::vector<ZaDbObjectId>(path.objectIds().begin(), path.objectIds().end()));
  EXPECT_EQ(paths, (std::set<std::vector<ZaDbObjectId>>{{x.outerRef, x.innerRef, x.innerLine},
                                                        {x.outerRef, x.outerLine}}));
  EXPECT_FALSE(set->method(x.outerRef));
  // With paths the filter judges the innermost entity, without them the
  // outermost.
  ZaStaticRxObject<RejectOne> filter;
  filter.rejected = x.innerLine;
  set = x.select(V::kCrossing, {{-30.5, -29.5, 0}, {-29.5, -24.5, 0}}, kRecordNestedPaths, &filter);
  ASSERT_TRUE(set->getSubentity(x.outerRef, 0, path));
  EXPECT_EQ(path.objectIds().last(), x.outerLine);
  EXPECT_FALSE(set->getSubentity(x.outerRef, 1, path));
  EXPECT_TRUE(x.select(V::kCrossing, {{-29.5, -29.5, 0}, {-29, -28.5, 0}}, 0, &filter)->isMember(x.outerRef));
  // A point pick records the line under it.
  set = x.select(V::kPoint, {{-28.5, -29, 0}}, kRecordNestedPaths);
  ASSERT_TRUE(set->getSubentity(x.outerRef, 0, path));
  EXPECT_EQ(path.objectIds().length(), 3u);
  EXPECT_FALSE(set->getSubentity(x.outerRef, 1, path));
}

// Catches the window rule left out or applied too widely: in window and
// window-polygon modes a hit nested below the outermost entity that drew
// geometry and has none marked by sub-selection does not select the
// outermost (it may lie only partly inside); marked by sub-selection, with
// no geometry of its own, at the top level or in a crossing it does.
TEST(ZaDbDrawnSelection, WindowRuleForNestedDrawables) {
  Fixture x;
  const struct {
    const char* name;
    V::Mode mode;
    bool nested;
    std::uint32_t marks;
    bool selects;
  } cases[] = {
      {"window, nested, geometry", V::kWindow, true, ZaGiDrawableDesc::kSubGeometry, false},
      {"window polygon, nested, geometry", V::kWindowPolygon, true, ZaGiDrawableDesc::kSubGeometry, false},
      {"window, nested, geometry and sub-selection", V::kWindow, true,
       ZaGiDrawableDesc::kSubGeometry | ZaGiDrawableDesc::kSubSelection, true},
      {"window, nested, no geometry", V::kWindow, true, 0, true},
      {"window, top level, geometry", V::kWindow, false, ZaGiDrawableDesc::kSubGeometry, true},
      {"crossing, nested, geometry", V::kCrossing, true, ZaGiDrawableDesc::kSubGeometry, true},
      {"crossing polygon, nested, geometry", V::kCrossingPolygon, true, ZaGiDrawableDesc::kSubGeometry, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbSelectionSet> set = ZaDbSelectionSet::createObject(x.f.db.get());
    ZaGiLocalDrawableDesc root, outer, block, leaf;
    root.persistentId = x.model;
    outer.ZaGiDrawableDesc::parent = &root;
    outer.persistentId = x.outerRef;
    block.ZaGiDrawableDesc::parent = &outer;
    block.persistentId = x.outerBlock;
    leaf.ZaGiDrawableDesc::parent = &block;
    leaf.persistentId = x.outerLine;
    ZaGiLocalDrawableDesc& hit = row.nested ? leaf : outer;
    hit.markFlags = row.marks;
    SelectionContext context;
    context.block = x.model;
    context.set = set.get();
    context.mode = row.mode;
    std::unique_ptr<ZaGsSelectionReactor> reactor = makeSelectionReactor(context);
    EXPECT_EQ(reactor->selected(static_cast<ZaGiDrawableDesc&>(hit)), row.selects);
    EXPECT_EQ(set->isMember(x.outerRef), row.selects);
    EXPECT_EQ(outer.isMarkedToSkip(), row.selects);
  }
}

// Catches a window that skips a reference lying partly inside, or selects
// it: the line wholly inside is heard, so nested paths record it while the
// reference itself stays out; all inside, the reference is selected.
TEST(ZaDbDrawnSelection, AWindowOverAPartOfAReference) {
  Fixture x;
  const std::vector<ZaGePoint3d> part = {{-31, -30, 0}, {-27, -28, 0}};
  EXPECT_EQ(x.ids(V::kWindow, part), std::set<ZaDbObjectId>{});
  ZaSmartPtr<ZaDbSelectionSet> set = x.select(V::kWindow, part, kRecordNestedPaths);
  ZaDbFullSubentPath path;
  ASSERT_TRUE(set->getSubentity(x.outerRef, 0, path));
  EXPECT_EQ(std::vector<ZaDbObjectId>(path.objectIds().begin(), path.objectIds().end()),
            (std::vector<ZaDbObjectId>{x.outerRef, x.innerRef, x.innerLine}));
  EXPECT_FALSE(set->getSubentity(x.outerRef, 1, path));
  const std::vector<ZaGePoint3d> all = {{-31, -30, 0}, {-27, -24, 0}};
  EXPECT_EQ(x.ids(V::kWindow, all), std::set<ZaDbObjectId>{x.outerRef});
  set = x.select(V::kWindow, all, kRecordNestedPaths);
  std::set<std::vector<ZaDbObjectId>> paths;
  for (std::uint32_t i = 0; set->getSubentity(x.outerRef, i, path); ++i)
    paths.insert(std::vector<ZaDbObjectId>(path.objectIds().begin(), path.objectIds().end()));
  EXPECT_EQ(paths, (std::set<std::vector<ZaDbObjectId>>{{x.outerRef, x.innerRef, x.innerLine},
                                                        {x.outerRef, x.outerLine}}));
}

// Catches the polygons of one fill sharing the first one's marker, and
// points left to the box without their markers: a pick on the hole's ring
// gives 8, one in the fill between the rings 7 (the ring that holds it
// most closely), one in the hole nothing; a point gives its own marker; a
// window holding the hole and one point but not the ring takes their
// pieces alone, and no whole entity.
TEST(ZaDbDrawnSelection, EachPolygonAndPointKeepsItsMarker) {
  Fixture x;
  ScopedRxClass<TestMarked> markedClass;
  const ZaDbObjectId id = x.f.db->append(x.model, new TestMarked);
  const auto edges = [&](V::Mode mode, std::vector<ZaGePoint3d> pts, unsigned flags) {
    ZaSmartPtr<ZaDbSelectionSet> set = x.select(mode, std::move(pts), flags);
    std::set<std::int64_t> out;
    ZaDbFullSubentPath path;
    for (std::uint32_t i = 0; set->getSubentity(id, i, path); ++i) out.insert(path.subentId().index());
    return out;
  };
  const struct {
    const char* name;
    V::Mode mode;
    std::vector<ZaGePoint3d> points;
    std::set<std::int64_t> expected;
  } cases[] = {
      {"pick on the hole's ring", V::kPoint, {{64, 5, 0}}, {8}},
      {"pick in the fill", V::kPoint, {{62, 2, 0}}, {7}},
      {"pick on the outer ring", V::kPoint, {{60, 5, 0}}, {7}},
      {"pick in the hole", V::kPoint, {{65, 5, 0}}, {}},
      {"pick on the second point", V::kPoint, {{82, 0, 0}}, {12}},
      {"crossing over both rings", V::kCrossing, {{63, 4.5, 0}, {71, 5.5, 0}}, {7, 8}},
      {"window holding the hole and the first point", V::kWindow, {{63, -1, 0}, {81, 7, 0}}, {8, 11}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(edges(row.mode, row.points, kRecordSubentPaths), row.expected);
  }
  const std::vector<ZaGePoint3d> part = {{63, -1, 0}, {81, 7, 0}};
  EXPECT_EQ(x.ids(V::kWindow, part), std::set<ZaDbObjectId>{});
  EXPECT_FALSE(x.select(V::kWindow, part, kRecordNestedPaths)->isMember(id));
  EXPECT_EQ(edges(V::kWindow, {{59, -1, 0}, {83, 11, 0}}, kRecordSubentPaths), (std::set<std::int64_t>{7, 8, 11, 12}));
}

}  // namespace zatest_ZaDbDrawnSelectionTest
