// The section geometry manager: handed out by the drawing's context, the
// live section of a block, temporary live sections, the cut of one entity
// under a transform (through a cutter that cuts a line by the section
// plane, as the solid cut is not there yet), the per-update map and the
// side of a box relative to a planar section.
#include <gtest/gtest.h>

#include <cmath>

#include "SectionTestSupport.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/section/ZaGiSectionGeometryManagerImpl.h"

namespace zatest_ZaGiSectionGeometryManagerTest {

struct ManagerRuntime {
  ScopedRxClass<ZaGiSectionGeometryManager> manager;
  ScopedRxClass<ZaGiSectionGeometryMap> map;
  ScopedRxClass<ZaGiSectionGeometryManagerImpl> impl;
};

struct ManagerDrawing : SectionDrawing {
  ManagerRuntime managerClasses;
};

/// Cuts a line by the plane of the section's first segment: the point where
/// they meet is the boundary, the line itself the background and the
/// foreground. Records what it was given; other entities fail.
class LineCutter : public ZaGiSectionGeometryManagerImpl {
 public:
  ZaResult cut(const ZaDbSection* section, ZaDbEntity* entity, ZaDbEntityArray& boundary, ZaDbEntityArray&,
               ZaDbEntityArray& background, ZaDbEntityArray& foreground, ZaDbEntityArray&) const override {
    ++calls;
    seenSection.clear();
    section->getVertices(seenSection);
    seenEntity = entity;
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(entity);
    if (!line) return eNotApplicable;
    const ZaGePoint3d a = line->startPoint(), b = line->endPoint();
    const ZaGeVector3d n = section->normal();
    const double da = (a - seenSection[0]).dotProduct(n), db = (b - seenSection[0]).dotProduct(n);
    if (da == db) return eOk;
    boundary.push_back(ZaSmartPtr<ZaDbEntity>(new ZaDbPoint(a + (b - a) * (da / (da - db))), kZaRxObjAttach));
    background.push_back(ZaSmartPtr<ZaDbEntity>(new ZaDbLine(a, b), kZaRxObjAttach));
    if (withForeground) foreground.push_back(ZaSmartPtr<ZaDbEntity>(new ZaDbLine(a, b), kZaRxObjAttach));
    return eOk;
  }
  mutable int calls = 0;
  mutable ZaGePoint3dArray seenSection;
  mutable const ZaDbEntity* seenEntity = nullptr;
  bool withForeground = true;
};

ZaGePoint3d pointOf(const ZaSmartPtr<ZaGiDrawable>& d) { return ZaDbPoint::cast(d.get())->position(); }

void expectPoint(const ZaGePoint3d& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

/// A path node of one id with an optional parent.
struct Node : ZaGiPathNode {
  Node(ZaDbStub* stub, const ZaGiPathNode* up = nullptr) : id(stub), up(up) {}
  const ZaGiPathNode* parent() const override { return up; }
  ZaDbStub* persistentDrawableId() const override { return id; }
  const ZaGiDrawable* transientDrawable() const override { return nullptr; }
  std::int64_t selectionMarker() const override { return 0; }
  ZaDbStub* id;
  const ZaGiPathNode* up;
};

ZaGePoint3dArray pointsOf(std::initializer_list<ZaGePoint3d> list) {
  ZaGePoint3dArray out;
  for (const ZaGePoint3d& p : list) out.push_back(p);
  return out;
}

}  // namespace zatest_ZaGiSectionGeometryManagerTest
namespace zatest_ZaGiSectionGeometryManagerTest {

// Catches the drawing context answering null with the manager class
// registered, or something other than a new manager of that class.
TEST(ZaGiSectionGeometryManager, DrawingContextHandsItOut) {
  SectionDrawing d;
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(d.db.get(), false);
  EXPECT_TRUE(context.getSectionGeometryManager().isNull());
  ManagerRuntime classes;
  ZaSmartPtr<ZaGiSectionGeometryManager> manager = context.getSectionGeometryManager();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->isA(), ZaGiSectionGeometryManagerImpl::desc());
  EXPECT_TRUE(manager->createSectionGeometryMap());
}

// Catches the wrong state for closed lists and heights, live sectioning
// left off, and the live settings not set for an opaque foreground
// without fill hatch.
TEST(ZaGiSectionGeometryManager, CreateLiveSection) {
  ManagerDrawing d;
  ZaStaticRxObject<ZaGiSectionGeometryManagerImpl> manager;
  const double height = 2.5;
  const ZaGePoint3dArray open = pointsOf({{0, 0, 0}, {10, 0, 0}});
  const ZaGePoint3dArray closed = pointsOf({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 0, 0}});
  const struct {
    const ZaGePoint3dArray* points;
    const double *top, *bottom;
    ZaDbSection::State state;
  } cases[] = {{&open, nullptr, nullptr, ZaDbSection::kPlane},
               {&closed, nullptr, nullptr, ZaDbSection::kBoundary},
               {&open, nullptr, &height, ZaDbSection::kVolume},
               {&closed, &height, nullptr, ZaDbSection::kVolume}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    ZaSmartPtr<ZaGiDrawable> drawable =
        manager.createLiveSection(d.db.get(), nullptr, *c.points, ZaGeVector3d::kZAxis, c.top, c.bottom);
    ZaSmartPtr<ZaDbSection> section = ZaDbSection::cast(drawable.get());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->state(), c.state);
    EXPECT_FALSE(section->isPersistent());
    EXPECT_TRUE(manager.isLiveSection(drawable));
    if (c.bottom) {
      EXPECT_DOUBLE_EQ(section->bottomPlane(), height);
    }
    ZaSmartPtr<ZaDbSectionSettings> settings = section->getSettings(ZaDb::kForRead);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->visibility(ZaDbSectionSettings::kTypeLive, ZaDbSectionSettings::kForegroundGeom));
    EXPECT_FALSE(settings->hatchVisibility(ZaDbSectionSettings::kTypeLive, ZaDbSectionSettings::kCutFill));
    EXPECT_EQ(settings->faceTransparency(ZaDbSectionSettings::kTypeLive, ZaDbSectionSettings::kForegroundGeom), 0);
    EXPECT_EQ(settings->edgeTransparency(ZaDbSectionSettings::kTypeLive, ZaDbSectionSettings::kForegroundGeom), 0);
  }
  EXPECT_THROW(manager.createLiveSection(d.db.get(), nullptr, ZaGePoint3dArray(), ZaGeVector3d::kZAxis, nullptr,
                                         nullptr),
               ZaError_InvalidIndex);
  ZaSmartPtr<ZaDbSection> off = sectionThrough({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(manager.isLiveSection(off.get()));
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine, kZaRxObjAttach);
  EXPECT_FALSE(manager.isLiveSection(line.get()));
}

// Catches a live section of another block handed out, a missing piece
// answered with something, and the settings id not returned.
TEST(ZaGiSectionGeometryManager, LiveSectionOfABlock) {
  ManagerDrawing d;
  ZaStaticRxObject<ZaGiSectionGeometryManagerImpl> manager;
  ZaDbStub* settings = nullptr;
  EXPECT_EQ(manager.getLiveSection(nullptr, settings), nullptr);
  EXPECT_EQ(manager.getLiveSection(d.db->modelSpaceId(), settings), nullptr);  // no section manager yet
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  s->enableLiveSection(true);
  const ZaDbObjectId id = d.add(s.get());
  s.release();
  EXPECT_EQ(manager.getLiveSection(d.db->modelSpaceId(), settings), static_cast<ZaDbStub*>(id));
  EXPECT_EQ(settings, static_cast<ZaDbStub*>(d.open<ZaDbSection>(id)->getSettings()));
  EXPECT_NE(settings, nullptr);
  ZaDbStub* untouched = nullptr;
  EXPECT_EQ(manager.getLiveSection(d.db->paperSpaceId(), untouched), nullptr);
  EXPECT_EQ(untouched, nullptr);
}

// Without the solid modeler the section cuts nothing: the manager answers
// false and leaves the record as it was.
TEST(ZaGiSectionGeometryManager, SectionCutWaitsForSolids) {
  ManagerDrawing d;
  ZaStaticRxObject<ZaGiSectionGeometryManagerImpl> manager;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(5, -1, 0), ZaGePoint3d(5, 1, 0)), kZaRxObjAttach);
  ZaGiSectionGeometry out;
  out.m_faceTransparency = 7;
  EXPECT_FALSE(manager.generateSectionGeometry(s.get(), line.get(), ZaGeMatrix3d::kIdentity, out, nullptr));
  EXPECT_FALSE(manager.generateSectionGeometry(line.get(), line.get(), ZaGeMatrix3d::kIdentity, out, nullptr));
  EXPECT_EQ(out.m_faceTransparency, 7);
  EXPECT_TRUE(out.m_background.isEmpty());
}

// Catches results left in world coordinates under a uniform transform,
// results moved back after the section was moved instead (non-uniform
// scale), a temporary section drawing its boundary or a foreground
// without the entity's properties, and transparencies taken with an empty
// foreground.
TEST(ZaGiSectionGeometryManager, CutUnderTransforms) {
  ManagerDrawing d;
  ZaStaticRxObject<LineCutter> cutter;
  ZaSmartPtr<ZaDbSection> resident = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  d.add(resident.get());
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(5, -1, 0), ZaGePoint3d(5, 3, 0)), kZaRxObjAttach);
  line->setColorIndex(3);
  ZaGiSectionGeometry out;
  // Moved by (0,-1,0) the line meets the plane y = 0 at its own y = 1.
  const ZaGeMatrix3d moved = ZaGeMatrix3d::translation(ZaGeVector3d(0, -1, 0));
  ASSERT_TRUE(cutter.generateSectionGeometry(resident.get(), line.get(), moved, out, nullptr));
  ASSERT_EQ(out.m_intersectionBoundary.size(), 1u);
  expectPoint(pointOf(out.m_intersectionBoundary[0]), 5, 1, 0);
  EXPECT_NE(cutter.seenEntity, line.get());
  const int face = resident->getSettings(ZaDb::kForRead)->faceTransparency(ZaDbSectionSettings::kTypeLive,
                                                                          ZaDbSectionSettings::kForegroundGeom);
  EXPECT_EQ(out.m_faceTransparency, face);
  // A section cannot scale by (2,1,1) (a circle would become an
  // ellipse): the cutting section moves by the inverse instead and the
  // results stay as cut.
  ZaSmartPtr<ZaDbSection> unscalable = sectionThrough({{5, -1, 0}, {5, 1, 0}});
  ZaGiSectionGeometry stretched;
  EXPECT_FALSE(cutter.generateSectionGeometry(resident.get(), unscalable.get(),
                                              ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1)), stretched, nullptr));
  EXPECT_EQ(cutter.seenEntity, unscalable.get());
  ASSERT_EQ(cutter.seenSection.size(), 2u);
  expectPoint(cutter.seenSection[1], 5, 0, 0);
  expectPoint(resident->sectionImpl()->m_vertices[1], 10, 0, 0);
  // A temporary live section: no boundary, the foreground coloured as the
  // line, its own settings' transparencies.
  ZaSmartPtr<ZaGiDrawable> temporary =
      cutter.createLiveSection(d.db.get(), nullptr, pointsOf({{0, 2, 0}, {10, 2, 0}}), ZaGeVector3d::kZAxis,
                               nullptr, nullptr);
  ZaGiSectionGeometry live;
  ASSERT_TRUE(cutter.generateSectionGeometry(temporary, line.get(), ZaGeMatrix3d::kIdentity, live, nullptr));
  EXPECT_TRUE(live.m_intersectionBoundary.isEmpty());
  ASSERT_EQ(live.m_foreground.size(), 1u);
  EXPECT_EQ(ZaDbEntity::cast(live.m_foreground[0].get())->colorIndex(), 3);
  EXPECT_EQ(live.m_faceTransparency, 0);
  EXPECT_EQ(live.m_edgeTransparency, 0);
  cutter.withForeground = false;
  ZaGiSectionGeometry empty;
  ASSERT_TRUE(cutter.generateSectionGeometry(temporary, line.get(), ZaGeMatrix3d::kIdentity, empty, nullptr));
  EXPECT_EQ(empty.m_faceTransparency, 50);
  EXPECT_EQ(empty.m_edgeTransparency, 50);
}

// Catches a second cut of the same section and entity key within one
// update (also when the first failed), paths of different depth sharing an
// entry, a transient entity cached, and a clear that keeps old cuts.
TEST(ZaGiSectionGeometryManager, MapCutsEachKeyOnce) {
  ManagerDrawing d;
  ZaStaticRxObject<LineCutter> cutter;
  ZaSmartPtr<ZaDbSection> section = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  d.add(section.get());
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(5, -1, 0), ZaGePoint3d(5, 1, 0)), kZaRxObjAttach);
  const ZaDbObjectId lineId = d.add(line.get());
  ZaSmartPtr<ZaDbCircle> circle(new ZaDbCircle(ZaGePoint3d(5, 0, 0), ZaGeVector3d::kZAxis, 1), kZaRxObjAttach);
  const ZaDbObjectId circleId = d.add(circle.get());
  ZaSmartPtr<ZaGiSectionGeometryMap> map = cutter.createSectionGeometryMap();
  const Node alone(lineId), outer(d.db->modelSpaceId()), inner(lineId, &outer);
  const ZaGiSectionGeometry* first = map->getAt(section, alone, line, ZaGeMatrix3d::kIdentity);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(map->getAt(section, alone, line, ZaGeMatrix3d::kIdentity), first);
  EXPECT_EQ(cutter.calls, 1);
  const ZaGiSectionGeometry* nested = map->getAt(section, inner, line, ZaGeMatrix3d::kIdentity);
  EXPECT_NE(nested, nullptr);
  EXPECT_NE(nested, first);
  EXPECT_EQ(cutter.calls, 2);
  const Node failing(circleId);
  EXPECT_EQ(map->getAt(section, failing, circle, ZaGeMatrix3d::kIdentity), nullptr);
  EXPECT_EQ(map->getAt(section, failing, circle, ZaGeMatrix3d::kIdentity), nullptr);
  EXPECT_EQ(cutter.calls, 3);
  EXPECT_EQ(map->getAt(section, Node(nullptr), line, ZaGeMatrix3d::kIdentity), nullptr);
  EXPECT_EQ(cutter.calls, 3);
  map->clear();
  EXPECT_NE(map->getAt(section, alone, line, ZaGeMatrix3d::kIdentity), nullptr);
  EXPECT_EQ(cutter.calls, 4);
}

// Catches a touching box taken as one side, boxes on different sides of two
// segments taken as one side, the sides swapped, and sections of other
// states classified.
TEST(ZaGiSectionGeometryManager, ClassifyBoxes) {
  ManagerDrawing d;
  ZaStaticRxObject<ZaGiSectionGeometryManagerImpl> manager;
  // Along x then up y: segment planes y = 0 (positive side +y) and x = 10
  // (positive side -x), viewed from the side the normal (+y) points to.
  ZaSmartPtr<ZaDbSection> corner = sectionThrough({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const struct {
    ZaGePoint3d lo, hi;
    int expected;
  } boxes[] = {
      {{2, 1, 0}, {8, 3, 1}, -1},      // positive side of both
      {{12, -3, 0}, {14, -1, 1}, 1},   // negative side of both
      {{2, -3, 0}, {8, -1, 1}, 0},     // negative side of the first, positive of the second
      {{2, 1e-11, 0}, {8, 3, 1}, 0},   // touches y = 0 within 1e-10
      {{2, -1, 0}, {8, 3, 1}, 0},      // crosses y = 0
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.lo.y);
    EXPECT_EQ(manager.classifyExtentsRelativelySection(corner, ZaGeExtents3d(b.lo, b.hi)), b.expected);
  }
  // Viewed from the other side the sides swap.
  ZaSmartPtr<ZaDbSection> line = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  const ZaGeExtents3d above({0, 1, 0}, {1, 2, 1});
  EXPECT_EQ(manager.classifyExtentsRelativelySection(line, above), -1);
  line->setViewingDirection(ZaGeVector3d(0, -1, 0));
  EXPECT_EQ(manager.classifyExtentsRelativelySection(line, above), 1);
  line->setState(ZaDbSection::kBoundary);
  EXPECT_EQ(manager.classifyExtentsRelativelySection(line, ZaGeExtents3d({0, 1, 0}, {1, 2, 1})), -2);
  EXPECT_EQ(manager.classifyExtentsRelativelySection(nullptr, ZaGeExtents3d({0, 1, 0}, {1, 2, 1})), -2);
}

}  // namespace zatest_ZaGiSectionGeometryManagerTest
