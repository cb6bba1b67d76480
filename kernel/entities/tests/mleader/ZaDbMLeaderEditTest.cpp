// Editing a multileader through its indexes: indexes reused after
// removals, the implicit last vertex at the connection point, moves and
// plane changes, landing lengths and a first line added by its point.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/entity/ZaDbSubentId.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "mleader/ZaDbMLeaderGeometry.h"

namespace zatest_ZaDbMLeaderEditTest {
struct EditRuntime : EntityFixture {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
};

/// One placed leader (index 0) at (10, 0) whose landing of 2 runs along
/// +X, with one line (index 0) through (0, -5) and (4, -5).
ZaSmartPtr<ZaDbMLeader> sample() {
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_doglegLength = 2.0;
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(10, 0, 0));
  root.m_doglegDirection = ZaGeVector3d::kXAxis;
  root.m_hasDoglegDirection = true;
  root.m_landingDistance = 2.0;
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(0, -5, 0));
  line.m_points.append(ZaGePoint3d(4, -5, 0));
  root.m_leaderLines.append(line);
  impl->m_defaultContext.m_leaderRoots.append(root);
  return m;
}

const ML_LeaderRoot& rootOf(ZaDbMLeader* m) { return m->mleaderImpl()->m_defaultContext.m_leaderRoots[0]; }

// Catches indexes renumbered or not reused, a leader kept without lines,
// and the failure forms of the removals mixed up.
TEST(ZaDbMLeaderEdit, IndexesAreReusedAndEmptyLeadersGo) {
  EditRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  std::int32_t a = -1, b = -1;
  ASSERT_EQ(m->addLeaderLine(0, a), eOk);
  ASSERT_EQ(m->addLeaderLine(0, b), eOk);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(m->addLeaderLine(9, a), eInvalidInput);
  m->removeLeaderLine(0);
  ZaArray<std::int32_t> lines;
  m->getLeaderLineIndexes(lines);
  ASSERT_EQ(lines.length(), 2u);
  EXPECT_EQ(lines[0], 1);
  EXPECT_EQ(lines[1], 2);
  ASSERT_EQ(m->addLeaderLine(0, a), eOk);
  EXPECT_EQ(a, 0);
  std::int32_t leader = -1;
  m->addLeader(leader);
  EXPECT_EQ(leader, 1);
  EXPECT_EQ(m->numLeaders(), 2);
  ASSERT_EQ(m->addLeaderLine(1, a), eOk);
  EXPECT_EQ(a, 3);
  m->getLeaderIndex(3, leader);
  EXPECT_EQ(leader, 1);
  m->removeLeaderLine(3);
  EXPECT_EQ(m->numLeaders(), 1);
  EXPECT_EQ(m->numLeaderLines(), 3);
  m->removeLeaderLine(42);  // silent
  EXPECT_THROW(m->removeLeader(7), ZaError);
  EXPECT_THROW(m->getLeaderIndex(42, leader), ZaError_InvalidIndex);
  EXPECT_THROW(m->getLeaderLineIndexes(7, lines), ZaError);
  m->removeLeader(0);
  EXPECT_EQ(m->numLeaderLines(), 0);
}

// Catches the connection point missing from the vertices, the landing end
// not taken when no landing is drawn, and a vertex past the end answered.
TEST(ZaDbMLeaderEdit, LastVertexIsTheConnectionPoint) {
  EditRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  std::int32_t n = 0;
  ASSERT_EQ(m->numVertices(0, n), eOk);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(m->numVertices(5, n), eInvalidIndex);
  ZaGePoint3d p;
  m->getVertex(0, 2, p);
  EXPECT_EQ(p, ZaGePoint3d(10, 0, 0));
  EXPECT_THROW(m->getVertex(0, 3, p), ZaError);
  EXPECT_THROW(m->getVertex(5, 0, p), ZaError_InvalidIndex);
  m->mleaderImpl()->m_enableDogleg = false;
  m->getVertex(0, 2, p);
  EXPECT_EQ(p, ZaGePoint3d(12, 0, 0));
  ASSERT_EQ(m->getFirstVertex(0, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(0, -5, 0));
  EXPECT_EQ(m->setVertex(0, 4, p), eInvalidVertexIndex);
  EXPECT_EQ(m->setVertex(4, 0, p), eInvalidIndex);
}

// Catches the connection point moved without the content base point, or
// stored vertices left off the plane.
TEST(ZaDbMLeaderEdit, SettingTheLastVertexMovesTheConnection) {
  EditRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  c.m_contentBasePoint = ZaGePoint3d(12, 0, 0);
  ASSERT_EQ(m->setVertex(0, 2, ZaGePoint3d(13, 4, 0)), eOk);
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(13, 4, 0));
  EXPECT_EQ(c.m_contentBasePoint, ZaGePoint3d(15, 4, 0));
  EXPECT_EQ(m->mleaderImpl()->m_recomputeFlags & 0x2u, 0x2u);
  ASSERT_EQ(m->setVertex(0, 1, ZaGePoint3d(5, -6, 9)), eOk);
  EXPECT_EQ(rootOf(m.get()).m_leaderLines[0].m_points[1], ZaGePoint3d(5, -6, 0));
  // The old implicit vertex becomes a stored one.
  ASSERT_EQ(m->addLastVertex(0, ZaGePoint3d(20, 4, 0)), eOk);
  EXPECT_EQ(rootOf(m.get()).m_leaderLines[0].m_points.length(), 3u);
  EXPECT_EQ(rootOf(m.get()).m_leaderLines[0].m_points[2], ZaGePoint3d(13, 4, 0));
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(20, 4, 0));
  ASSERT_EQ(m->removeLastVertex(0), eOk);
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(13, 4, 0));
}

// Catches arrow heads moved by a move that spares them, the plane change
// moving the content, and a landing length read unscaled.
TEST(ZaDbMLeaderEdit, MovesPlanesAndLandings) {
  EditRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ASSERT_EQ(m->moveMLeader(ZaGeVector3d(1, 1, 7), ZaDbMLeader::kMoveAllButArrowHeads, false), eOk);
  const ML_Leader& line = rootOf(m.get()).m_leaderLines[0];
  EXPECT_EQ(line.m_points[0], ZaGePoint3d(0, -5, 0));
  EXPECT_EQ(line.m_points[1], ZaGePoint3d(5, -4, 0));
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(11, 1, 0));
  EXPECT_EQ(m->mleaderImpl()->m_recomputeFlags, 2u);

  ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  c.m_scale = 4.0;
  EXPECT_DOUBLE_EQ(m->doglegLength(0), 0.5);
  m->setDoglegLength(0, 0.0);
  EXPECT_EQ(rootOf(m.get()).m_landingDistance, 0.0);
  EXPECT_THROW(m->setDoglegLength(0, -1.0), ZaError);
  EXPECT_THROW(m->setDoglegLength(3, 1.0), ZaError);
  m->setDoglegLength(0, 1.5);
  EXPECT_DOUBLE_EQ(rootOf(m.get()).m_landingDistance, 6.0);
  m->mleaderImpl()->m_textAttachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
  EXPECT_EQ(m->doglegLength(0), 0.0);

  // A plane one unit up: vertices keep their place in it, the connection
  // point stays.
  m->setPlane(ZaGePlane(ZaGePoint3d(0, 0, 1), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis));
  EXPECT_TRUE(line.m_points[1].isEqualTo(ZaGePoint3d(5, -4, 1)));
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(11, 1, 0));
  EXPECT_TRUE(m->normal().isEqualTo(ZaGeVector3d::kZAxis));
}

// Catches a first line that gets a vertex, a landing pointing the wrong
// way, and content extents made for text that shows nothing.
TEST(ZaDbMLeaderEdit, FirstLineByItsPointAndEmptyContent) {
  EditRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  std::int32_t index = -1;
  ASSERT_EQ(m->addLeaderLine(ZaGePoint3d(5, 0, 0), index), eOk);
  EXPECT_EQ(index, 0);
  ASSERT_EQ(m->numLeaders(), 1);
  EXPECT_TRUE(rootOf(m.get()).m_doglegDirection.isEqualTo(-ZaGeVector3d::kXAxis));
  EXPECT_EQ(rootOf(m.get()).m_lastLeaderPoint, ZaGePoint3d(5, 0, 0));
  EXPECT_TRUE(rootOf(m.get()).m_leaderLines[0].m_points.isEmpty());
  ZaGePoint3d center;
  EXPECT_TRUE(m->mleaderImpl()->getContentCenter(m.get(), &m->mleaderImpl()->m_defaultContext, center));

  ZaSmartPtr<ZaDbMLeader> t(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = t->mleaderImpl();
  impl->m_contentType = ZaDbMLeaderStyle::kMTextContent;
  impl->m_defaultContext.m_contentType = ZaDbMLeaderStyle::kMTextContent;
  impl->m_defaultContext.newContent(ZaDbMLeaderStyle::kMTextContent);
  ZaGeExtents3d extents;
  ASSERT_EQ(t->getContentGeomExtents(extents), eOk);
  EXPECT_FALSE(extents.isValidExtents());
  // Text content counts as a centre even while empty.
  EXPECT_TRUE(impl->getContentCenter(t.get(), &impl->m_defaultContext, center));
  ZaSmartPtr<ZaDbMLeader> bare(new ZaDbMLeader, kZaRxObjAttach);
  EXPECT_FALSE(bare->mleaderImpl()->getContentCenter(bare.get(), &bare->mleaderImpl()->m_defaultContext, center));
}
}  // namespace zatest_ZaDbMLeaderEditTest
namespace zatest_ZaDbMLeaderEditTest {
ZaGeMatrix3d diagonal(double a, double b, double c) {
  ZaGeMatrix3d m;
  m[0][0] = a;
  m[1][1] = b;
  m[2][2] = c;
  return m;
}

// Catches a mirrored half turn taken for a rotation, a reflection missed,
// and the landing length of a new leader left unscaled.
TEST(ZaDbMLeaderEdit, MatrixTestsAndNewLeaders) {
  EditRuntime rt;
  namespace g = ZaDbMLeaderGeometry;
  const struct {
    ZaGeMatrix3d m;
    bool rotation;
    double angle;
    bool mirror;
  } rows[] = {{ZaGeMatrix3d::kIdentity, true, 0.0, false},
              {ZaGeMatrix3d::rotation(M_PI / 2, ZaGeVector3d::kZAxis), true, M_PI / 2, false},
              {diagonal(-1, -1, 1), true, M_PI, false},
              {diagonal(-1, -1, -1), false, 0.0, false},
              {diagonal(1, -1, 1), false, 0.0, true}};
  for (const auto& row : rows) {
    double angle = 7.0;
    EXPECT_EQ(g::hasRotation(row.m, &angle), row.rotation);
    EXPECT_NEAR(angle, row.angle, 1e-12);
    EXPECT_EQ(g::hasMirror(row.m), row.mirror);
  }
  EXPECT_TRUE(g::hasMirrorTwice(diagonal(-2, -2, 1), 2.0));

  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_scale = 2.0;
  impl->m_doglegLength = 8.0;
  for (int i = 0; i < 3; ++i) impl->addLeader(m.get(), &c);
  EXPECT_EQ(c.m_leaderRoots[2].m_leaderIndex, 2);
  EXPECT_EQ(c.m_leaderRoots[0].m_landingDistance, 4.0);
  m->removeLeader(1);
  EXPECT_EQ(impl->addLeader(m.get(), &c)->m_leaderIndex, 1);
  // A vertical leader is sided by the plane's X axis only.
  ML_LeaderRoot& r = c.m_leaderRoots[0];
  r.m_attachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
  r.m_doglegDirection = ZaGeVector3d::kYAxis;
  EXPECT_EQ(c.directionType(r), ZaDbMLeaderStyle::kTopLeader);
  EXPECT_EQ(g::findLeaderRootByDirType(&c, ZaDbMLeaderStyle::kTopLeader), &r);
  EXPECT_EQ(g::findLeaderRootByDir(c.m_leaderRoots, ZaGeVector3d::kXAxis), &r);
  EXPECT_EQ(g::findLeaderRootByAttachDir(&c, ZaDbMLeaderStyle::kAttachmentVertical), &r);
}
}  // namespace zatest_ZaDbMLeaderEditTest
namespace zatest_ZaDbMLeaderEditTest {
// Catches a multileader laid out again on the close that added it (its
// given geometry lost), one not listed with its style, and an edit whose
// layout the close did not run.
TEST(ZaDbMLeaderEdit, CloseListsWithStyleAndLaysOutEdits) {
  EditRuntime rt;
  ScopedRxClass<ZaDbMLeaderStyle> styleClass;
  ZaSmartPtr<ZaDbMLeaderStyle> made(new ZaDbMLeaderStyle, kZaRxObjAttach);
  const ZaDbObjectId styleId = rt.db->addZaDbObject(made.get());
  made = nullptr;
  ZaSmartPtr<ZaDbMLeader> built = sample();
  built->mleaderImpl()->m_styleId = styleId;
  auto* text = static_cast<MLContent_Text*>(
      built->mleaderImpl()->m_defaultContext.newContent(ZaDbMLeaderStyle::kMTextContent));
  text->m_text = L"NOTE";
  text->m_location = ZaGePoint3d(14, 1, 0);
  built->mleaderImpl()->m_contentType = ZaDbMLeaderStyle::kMTextContent;
  built->mleaderImpl()->m_defaultContext.m_contentType = ZaDbMLeaderStyle::kMTextContent;
  // A leader without lines, which a layout would drop.
  built->mleaderImpl()->m_defaultContext.m_leaderRoots.append(ML_LeaderRoot());
  built->mleaderImpl()->m_defaultContext.m_leaderRoots.last().m_leaderIndex = 1;
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), built.detach());
  EXPECT_TRUE(rt.read<ZaDbMLeaderStyle>(styleId)->hasPersistentReactor(id));
  EXPECT_EQ(rt.read<ZaDbMLeader>(id)->numLeaders(), 2);
  {
    ZaSmartPtr<ZaDbMLeader> m = rt.write<ZaDbMLeader>(id);
    ASSERT_EQ(m->setVertex(0, 0, ZaGePoint3d(-1, -5, 0)), eOk);
    EXPECT_EQ(m->mleaderImpl()->m_recomputeFlags, 0x2u);
  }
  ZaSmartPtr<ZaDbMLeader> after = rt.read<ZaDbMLeader>(id);
  EXPECT_EQ(after->mleaderImpl()->m_recomputeFlags, 0u);
  EXPECT_EQ(after->numLeaders(), 1);
  after = nullptr;
  // A change of the style that matters to the layout reaches it.
  rt.write<ZaDbMLeaderStyle>(styleId)->setLandingGap(0.75);
  EXPECT_EQ(rt.read<ZaDbMLeader>(id)->mleaderImpl()->m_defaultContext.m_landingGap, 0.75);
  rt.write<ZaDbMLeader>(id)->erase();
  EXPECT_FALSE(rt.read<ZaDbMLeaderStyle>(styleId)->hasPersistentReactor(id));
}
}  // namespace zatest_ZaDbMLeaderEditTest
namespace zatest_ZaDbMLeaderEditTest {
// Catches markers of pieces that are not there answered with a path, a
// landing not made into its line, and a deleted line left in place.
TEST(ZaDbMLeaderEdit, SubentitiesByMarker) {
  EditRuntime rt;
  ZaSmartPtr<ZaDbMLeader> built = sample();
  const ZaDbObjectId id = rt.db->append(rt.db->modelSpaceId(), built.detach());
  ZaSmartPtr<ZaDbMLeader> m = rt.write<ZaDbMLeader>(id);
  constexpr auto kPart = ZaDb::SubentType(5);
  const struct {
    ZaGsMarker marker;
    bool valid;
  } rows[] = {{1, true}, {5001, true}, {10001, true}, {2, false}, {5002, false}, {10002, false}, {15001, false}};
  for (const auto& row : rows) {
    ZaDbFullSubentPathArray paths;
    const ZaResult r = m->subGetSubentPathsAtGsMarker(kPart, row.marker, ZaGePoint3d(), ZaGeMatrix3d(), paths, nullptr);
    EXPECT_EQ(r, row.valid ? eOk : eInvalidInput) << row.marker;
    EXPECT_EQ(paths.length(), row.valid ? 1u : 0u) << row.marker;
  }
  ZaDbFullSubentPathArray paths;
  EXPECT_EQ(m->subGetSubentPathsAtGsMarker(ZaDb::SubentType(1), 1, ZaGePoint3d(), ZaGeMatrix3d(), paths, nullptr),
            eWrongSubentityType);
  ASSERT_EQ(m->subGetSubentPathsAtGsMarker(kPart, 10001, ZaGePoint3d(), ZaGeMatrix3d(), paths, nullptr), eOk);
  ASSERT_EQ(paths[0].objectIds().last(), id);
  ZaSmartPtr<ZaDbLine> landing = ZaDbLine::cast(m->subSubentPtr(paths[0]).get());
  ASSERT_TRUE(landing);
  EXPECT_EQ(landing->startPoint(), ZaGePoint3d(10, 0, 0));
  EXPECT_EQ(landing->endPoint(), ZaGePoint3d(12, 0, 0));
  ASSERT_EQ(m->subGetSubentPathsAtGsMarker(kPart, 5001, ZaGePoint3d(), ZaGeMatrix3d(), paths, nullptr), eOk);
  // A path of another entity and a landing marker leave the line.
  ZaDbFullSubentPathArray others = paths;
  others.append(ZaDbFullSubentPath(id, kPart, 10001));
  others[0].objectIds().last() = ZaDbObjectId();
  EXPECT_EQ(m->deleteSubentPaths(others), eOk);
  EXPECT_EQ(m->numLeaderLines(), 1);
  // Through the entity's own entry, as any caller holding an entity does;
  // an entity without subentities refuses.
  ZaDbEntity* entity = m.get();
  EXPECT_EQ(entity->deleteSubentPaths(paths), eOk);
  EXPECT_EQ(m->numLeaderLines(), 0);
  ZaSmartPtr<ZaDbEntity> plain(new ZaDbLine, kZaRxObjAttach);
  EXPECT_EQ(plain->deleteSubentPaths(paths), eNotApplicable);
}

// Catches a connection point answered for a zero direction or before
// anything is placed, and one off the end of the landing without content.
TEST(ZaDbMLeaderEdit, ConnectionPoints) {
  EditRuntime rt;
  ZaSmartPtr<ZaDbMLeader> fresh(new ZaDbMLeader, kZaRxObjAttach);
  ZaGePoint3d p(1, 1, 1);
  EXPECT_EQ(fresh->connectionPoint(ZaGeVector3d(), p), eInvalidInput);
  EXPECT_EQ(fresh->connectionPoint(ZaGeVector3d::kXAxis, p), eInvalidContext);
  EXPECT_EQ(p, ZaGePoint3d::kOrigin);

  ZaSmartPtr<ZaDbMLeader> m = sample();
  ASSERT_EQ(m->connectionPoint(ZaGeVector3d::kXAxis, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(12, 0, 0));
  ASSERT_EQ(m->connectionPoint(ZaGeVector3d::kXAxis, p, ZaDbMLeaderStyle::kAttachmentHorizontal), eOk);
  EXPECT_EQ(p, ZaGePoint3d(12, 0, 0));
  EXPECT_EQ(m->connectionPoint(ZaGeVector3d::kXAxis, p, ZaDbMLeaderStyle::kAttachmentVertical), eInvalidContext);
}

// Catches a leader line of more points left without an entity, a line
// returning to its start not closed, and a spline leader drawn straight.
TEST(ZaDbMLeaderEdit, LeaderLineAsAnEntity) {
  EditRuntime rt;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDb2dVertex> vertex2d;
  ScopedRxClass<ZaDb2dPolyline> polyline2d;
  ScopedRxClass<ZaDbSpline> spline;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ML_Leader& line = m->mleaderImpl()->m_defaultContext.m_leaderRoots[0].m_leaderLines[0];
  const ZaDbFullSubentPath path(ZaDbObjectId(), ZaDb::SubentType(5), 5001);
  line.m_points.append(ZaGePoint3d(5, -5, 0));
  ZaSmartPtr<ZaDb2dPolyline> open = ZaDb2dPolyline::cast(m->subSubentPtr(path).get());
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->isClosed());
  line.m_points.insertAt(0, ZaGePoint3d(10, 0, 0));  // back to the connection point
  ZaSmartPtr<ZaDb2dPolyline> closed = ZaDb2dPolyline::cast(m->subSubentPtr(path).get());
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->isClosed());
  line.m_points.removeAt(0);
  m->mleaderImpl()->m_leaderLineType = ZaDbMLeaderStyle::kSplineLeader;
  EXPECT_TRUE(ZaDbSpline::cast(m->subSubentPtr(path).get()));
  m->mleaderImpl()->m_leaderLineType = ZaDbMLeaderStyle::kInVisibleLeader;
  EXPECT_FALSE(m->subSubentPtr(path));
}
}  // namespace zatest_ZaDbMLeaderEditTest
