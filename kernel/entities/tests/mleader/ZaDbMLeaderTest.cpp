// The multileader's data model, its records over hand-made DXF and DWG
// data (malformed ones included) and its drawing: arrow heads, leader
// lines, landing and content.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbMLeaderTest {
struct MLeaderRuntime : DxfRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
};

/// A multileader with one leader connected at (10,0,0), its landing of 2
/// running to the right, one line from the arrow tip (0,-5,0), and text.
ZaSmartPtr<ZaDbMLeader> sample() {
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_arrowSize = 1.0;
  c.m_textHeight = 1.0;
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(10, 0, 0));
  root.m_doglegDirection = ZaGeVector3d::kXAxis;
  root.m_hasDoglegDirection = true;
  root.m_landingDistance = 2.0;
  root.m_leaderIndex = 0;
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(0, -5, 0));
  ZaDbMLeaderBreaks::BreakInfo cut;
  cut.m_startPoints.append(ZaGePoint3d(2, -4, 0));
  cut.m_endPoints.append(ZaGePoint3d(4, -3, 0));
  line.m_breaks.append(cut);
  root.m_leaderLines.append(line);
  root.m_breakStartPoints.append(ZaGePoint3d(10.5, 0, 0));
  root.m_breakEndPoints.append(ZaGePoint3d(11, 0, 0));
  c.m_leaderRoots.append(root);
  auto* text = static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent));
  text->m_text = L"NOTE";
  text->m_location = ZaGePoint3d(12.5, 0.5, 0);
  impl->m_contentType = ZaDbMLeaderStyle::kMTextContent;
  return m;
}

// The defaults a new multileader starts with.
TEST(ZaDbMLeader, NewHasTheDefaults) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  EXPECT_EQ(m->contentType(), ZaDbMLeaderStyle::kNoneContent);
  EXPECT_EQ(impl->m_overrideFlags, 0u);
  EXPECT_EQ(impl->m_scale, 1.0);
  EXPECT_EQ(impl->m_arrowSize, 4.0);
  EXPECT_EQ(m->leaderLineType(), ZaDbMLeaderStyle::kStraightLeader);
  EXPECT_EQ(impl->m_defaultContext.m_blockConnectionType, ZaDbMLeaderStyle::kConnectBase);
  EXPECT_EQ(impl->m_defaultContext.m_textTopAttachmentType, ZaDbMLeaderStyle::kAttachmentCenter);
  EXPECT_EQ(impl->m_defaultContext.m_textBottomAttachmentType, ZaDbMLeaderStyle::kAttachmentCenter);
  EXPECT_TRUE(impl->m_defaultContext.m_plane.normal().isEqualTo(ZaGeVector3d::kZAxis));
  EXPECT_FALSE(m->mtext());
  ML_LeaderRoot root;
  ZaGePoint3d p(7, 7, 7);
  EXPECT_EQ(root.getLastLeaderPoint(p), eInvalidContext);
  EXPECT_EQ(p, ZaGePoint3d(7, 7, 7));
}

// Each line setter clears its override for the neutral value only.
TEST(ZaDbMLeader, LineOverridesFollowTheValues) {
  ML_Leader l;
  l.setArrowSize(-1.0);
  EXPECT_TRUE(l.isOverride(ML_Leader::kOverrideArrowSize));
  l.setArrowSize(0.0);
  EXPECT_FALSE(l.isOverride(ML_Leader::kOverrideArrowSize));
  l.setLineColor(ZaCmColor(ZaCmEntityColor::kByLayer));
  EXPECT_TRUE(l.isOverride(ML_Leader::kOverrideLineColor));
  l.setLineColor(ZaCmColor(ZaCmEntityColor::kByBlock));
  EXPECT_FALSE(l.isOverride(ML_Leader::kOverrideLineColor));
  l.setLeaderType(ZaDbMLeaderStyle::kSplineLeader);
  l.setLineWeight(-2);
  EXPECT_EQ(l.m_overrideFlags, 1u);
}

// Content kinds are kept or replaced as asked; copies hold their own
// content; a plane without axes is the XY plane.
TEST(ZaDbMLeader, ContextContentAndPlane) {
  MLeaderRuntime rt;
  ZaDbMLeaderAnnotContextImpl a;
  auto* t = static_cast<MLContent_Text*>(a.newContent(ZaDbMLeaderStyle::kMTextContent));
  t->m_text = L"x";
  EXPECT_EQ(a.newContent(ZaDbMLeaderStyle::kMTextContent), t);
  ZaDbMLeaderAnnotContextImpl b;
  b.copyFrom(a);
  ASSERT_TRUE(b.getContent(ZaDbMLeaderStyle::kMTextContent));
  EXPECT_NE(b.getContent(), a.getContent());
  b.copyFrom(b);
  EXPECT_TRUE(b.m_hasMText);
  EXPECT_TRUE(a.newContent(ZaDbMLeaderStyle::kBlockContent));
  EXPECT_TRUE(a.m_hasBlock && !a.m_hasMText);
  EXPECT_FALSE(a.getContent(ZaDbMLeaderStyle::kMTextContent));
  EXPECT_FALSE(a.newContent(std::int16_t(7)));
  EXPECT_EQ(a.m_contentType, 0);
  a.m_planeOrigin = ZaGePoint3d(1, 2, 3);
  a.updatePlane();
  EXPECT_TRUE(a.m_plane.normal().isEqualTo(ZaGeVector3d::kZAxis));
  a.m_planeXAxis = ZaGeVector3d(0, 2, 0);
  a.updatePlane();
  // Only an X axis: the plane still holds it.
  EXPECT_NEAR(a.m_plane.normal().dotProduct(ZaGeVector3d::kYAxis), 0.0, 1e-12);
}

/// A multileader read from the groups `f` holds.
ZaSmartPtr<ZaDbMLeader> viaDxf(TestDxfFiler& f) {
  ZaSmartPtr<ZaDbMLeader> back(new ZaDbMLeader, kZaRxObjAttach);
  rewind(f);
  back->dxfInFields(&f);
  return back;
}

// What the DXF writer writes reads back: leaders, lines, breaks (the
// landing's too) and content.
TEST(ZaDbMLeader, DxfRecordReadsBack) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  TestDxfFiler f;
  m->dxfOutFields(&f);
  ZaSmartPtr<ZaDbMLeader> back = viaDxf(f);
  const ZaDbMLeaderAnnotContextImpl& c = back->mleaderImpl()->m_defaultContext;
  ASSERT_EQ(c.m_leaderRoots.length(), 1u);
  const ML_LeaderRoot& r = c.m_leaderRoots[0];
  EXPECT_EQ(r.m_lastLeaderPoint, ZaGePoint3d(10, 0, 0));
  EXPECT_EQ(r.m_breakEndPoints.length(), 1u);
  ASSERT_EQ(r.m_leaderLines.length(), 1u);
  ASSERT_EQ(r.m_leaderLines[0].m_breaks.length(), 1u);
  EXPECT_EQ(r.m_leaderLines[0].m_breaks[0].m_endPoints[0], ZaGePoint3d(4, -3, 0));
  ZaSmartPtr<ZaDbMText> text = back->mtext();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->contents(), ZaString(L"NOTE"));
}

/// The DXF items of a bare record: code and value pairs.
void addItems(TestDxfFiler& f, std::initializer_list<std::pair<int, const wchar_t*>> items) {
  for (const auto& [code, value] : items) {
    if (code == 40 || code == 140 || code == 141) f.add(code).setDouble(std::wcstod(value, nullptr));
    else if (code == 290 || code == 291 || code == 296) f.add(code).setBool(value[0] == L'1');
    else if (code == 90 || code == 94) f.add(code).setInt32(std::int32_t(std::wcstol(value, nullptr, 10)));
    else if (code == 10 || code == 11) f.add(code).setPoint3d(ZaGePoint3d(std::wcstod(value, nullptr), 0, 0));
    else if (code == 345) f.add(code).setObjectId(ZaDbObjectId());
    else f.add(code).setString(value);
  }
}

// Malformed and short records: a context without its opening marker, a
// leader without lines, a break point before its break, an arrow head
// before its entry, an oversized background scale.
TEST(ZaDbMLeader, DxfOddRecords) {
  MLeaderRuntime rt;
  TestDxfFiler f;
  f.add(100).setString(L"AcDbMLeader");
  f.add(270).setInt16(2);
  addItems(f, {{40, L"2"}, {290, L"1"}, {141, L"1e39"}, {296, L"0"}, {302, L"LEADER{"}, {90, L"3"}, {303, L"}"},
               {302, L"LEADER{"}, {304, L"LEADER_LINE{"}, {11, L"1"}, {10, L"5"}, {305, L"}"}, {303, L"}"},
               {301, L"}"}, {345, L""}, {94, L"1"}});
  ZaSmartPtr<ZaDbMLeader> m = viaDxf(f);
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  const ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  EXPECT_EQ(c.m_scale, 2.0);
  ASSERT_EQ(c.m_leaderRoots.length(), 2u);
  EXPECT_EQ(c.m_leaderRoots[0].m_leaderIndex, 3);
  EXPECT_TRUE(c.m_leaderRoots[0].m_leaderLines.isEmpty());
  ASSERT_EQ(c.m_leaderRoots[1].m_leaderLines.length(), 1u);
  EXPECT_EQ(c.m_leaderRoots[1].m_leaderLines[0].m_points.length(), 1u);
  EXPECT_TRUE(c.m_leaderRoots[1].m_leaderLines[0].m_breaks.isEmpty());
  const auto* t = static_cast<const MLContent_Text*>(c.getContent(ZaDbMLeaderStyle::kMTextContent));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->m_backgroundScaleFactor, 0.0);
  ASSERT_EQ(impl->m_arrowHeads.length(), 1u);
  EXPECT_TRUE(impl->m_arrowHeads[0].m_isDefault);
  // A class version other than 2 keeps the record as read; a missing one
  // where the file version needs it is an error.
  TestDxfFiler other;
  other.add(100).setString(L"AcDbMLeader");
  other.add(270).setInt16(3);
  ZaSmartPtr<ZaDbMLeader> later(new ZaDbMLeader, kZaRxObjAttach);
  EXPECT_EQ(later->dxfInFields(&other), eMakeMeProxy);
  TestDxfFiler missing;
  addItems(missing, {{40, L"1"}});
  EXPECT_EQ(m->mleaderImpl()->dxfInFields(&missing, nullptr), eInvalidInput);
}

// The DWG record of each version reads back, and counts the bytes left
// cannot hold are refused before anything is sized.
TEST(ZaDbMLeader, DwgRecordAndHostileCounts) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1015, ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    ZaSmartPtr<ZaDbMLeader> back(new ZaDbMLeader, kZaRxObjAttach);
    streamRoundTrip(m.get(), back.get(), v);
    const ZaDbMLeaderAnnotContextImpl& c = back->mleaderImpl()->m_defaultContext;
    ASSERT_EQ(c.m_leaderRoots.length(), 1u);
    ASSERT_EQ(c.m_leaderRoots[0].m_leaderLines.length(), 1u);
    EXPECT_EQ(c.m_leaderRoots[0].m_leaderLines[0].m_breaks[0].m_startPoints[0], ZaGePoint3d(2, -4, 0));
    ASSERT_TRUE(back->mtext());
    EXPECT_EQ(back->mtext()->contents(), ZaString(L"NOTE"));
  }
  ZaBinaryData data;
  FileStream w;
  w.openW(data);
  w.wrInt32(0x7FFFFFF0);
  w.close();
  FileStream r;
  r.openR(&data);
  ZaDbMLeaderAnnotContextImpl c;
  EXPECT_THROW(c.dwgInFields(&r), ZaError);
}

// Golden draw log: the content first, then the arrow at the tip, the line
// from the arrow's base to the connection point, and the landing with
// its break; a line whose own type is invisible draws its arrow only.
TEST(ZaDbMLeader, DrawsContentArrowLineAndLanding) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  GiDrawRecorder rec;
  rec.drawTop(m.get());
  std::vector<std::string> log = rec.geometryLines();
  std::vector<std::string> leader;
  for (const std::string& l : log)
    if (l.rfind("polygon", 0) == 0 || l.rfind("polyline", 0) == 0) leader.push_back(l);
  ASSERT_EQ(leader.size(), 3u) << ::testing::PrintToString(log);
  EXPECT_NE(leader[0].find("(0,-5,0)"), std::string::npos) << leader[0];
  EXPECT_NE(leader[1].find("(10,0,0)"), std::string::npos) << leader[1];
  EXPECT_EQ(leader[1].find("(0,-5,0)"), std::string::npos) << leader[1];
  // Not in a database: breaks are ignored, the landing is whole.
  EXPECT_NE(leader[2].find("(10,0,0) (12,0,0)"), std::string::npos) << leader[2];
  EXPECT_LT(std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("polygon", 0) == 0; }) -
                log.begin(),
            log.end() - log.begin());
  // Without fonts the text lays out with no width: no frame is drawn
  // around it.
  m->mleaderImpl()->m_enableFrameText = true;
  GiDrawRecorder framed;
  framed.drawTop(m.get());
  EXPECT_EQ(framed.geometryLines().size(), log.size());
  m->mleaderImpl()->m_enableFrameText = false;
  ML_Leader& line = m->mleaderImpl()->m_defaultContext.m_leaderRoots[0].m_leaderLines[0];
  line.setLeaderType(ZaDbMLeaderStyle::kInVisibleLeader);
  GiDrawRecorder again;
  again.drawTop(m.get());
  int polygons = 0, polylines = 0;
  for (const std::string& l : again.geometryLines()) {
    polygons += l.rfind("polygon", 0) == 0;
    polylines += l.rfind("polyline", 0) == 0;
  }
  EXPECT_EQ(polygons, 1);
  EXPECT_EQ(polylines, 1);  // the landing only
  m->mleaderImpl()->m_leaderLineType = ZaDbMLeaderStyle::kInVisibleLeader;
  GiDrawRecorder none;
  none.drawTop(m.get());
  for (const std::string& l : none.geometryLines()) EXPECT_NE(l.rfind("poly", 0), 0u) << l;
}
}  // namespace zatest_ZaDbMLeaderTest

namespace zatest_ZaDbMLeaderTest {
// After loading an R2007 record: the implied override bits are set, the
// block sits at the landing's end, labels without a definition or block
// go.
TEST(ZaDbMLeader, ComposeAfterLoading) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_enableLanding = impl->m_enableDogleg = false;
  impl->m_doglegLength = 3.0;
  impl->m_labels.append(ML_Label());
  impl->m_labels.append(ML_Label());
  impl->composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  EXPECT_TRUE(impl->isOverride(ZaDbMLeader::kEnableLanding));
  EXPECT_TRUE(impl->isOverride(ZaDbMLeader::kEnableDogleg));
  EXPECT_TRUE(impl->m_labels.isEmpty());
  auto* block = static_cast<MLContent_Block*>(impl->m_defaultContext.newContent(ZaDbMLeaderStyle::kBlockContent));
  impl->composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1021);
  EXPECT_EQ(impl->m_defaultContext.m_contentBasePoint, ZaGePoint3d(13, 0, 0));
  EXPECT_EQ(block->m_location, ZaGePoint3d(13, 0, 0));
  block->m_location = ZaGePoint3d();
  impl->composeForLoad(m.get(), ZaDb::kDwg, ZaDb::kDHL_1032);
  EXPECT_EQ(block->m_location, ZaGePoint3d());
}
}  // namespace zatest_ZaDbMLeaderTest

namespace zatest_ZaDbMLeaderTest {
// Moves and uniform scales reach leaders, landing and content; a mirror
// keeps the text reading forwards with its alignment on the other side;
// other matrices are refused.
TEST(ZaDbMLeader, TransformsEveryPart) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  const ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  const auto* t = static_cast<const MLContent_Text*>(c.getContent(ZaDbMLeaderStyle::kMTextContent));
  EXPECT_EQ(m->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 0))), eOk);
  EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(11, 2, 0));
  EXPECT_EQ(c.m_leaderRoots[0].m_leaderLines[0].m_points[0], ZaGePoint3d(1, -3, 0));
  EXPECT_EQ(t->m_location, ZaGePoint3d(13.5, 2.5, 0));
  EXPECT_EQ(m->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_DOUBLE_EQ(c.m_leaderRoots[0].m_landingDistance, 4.0);
  EXPECT_DOUBLE_EQ(c.m_arrowSize, 2.0);
  EXPECT_DOUBLE_EQ(c.m_textHeight, 2.0);
  EXPECT_TRUE(m->isOverride(ZaDbMLeader::kScale));
  ZaGeMatrix3d mirror;
  mirror[0][0] = -1.0;
  // Outside a drawing MIRRTEXT counts as on: the text is mirrored too.
  EXPECT_EQ(m->transformBy(mirror), eOk);
  EXPECT_TRUE(t->m_direction.isEqualTo(-ZaGeVector3d::kXAxis));
  EXPECT_TRUE(t->m_normal.isEqualTo(-ZaGeVector3d::kZAxis));
  EXPECT_TRUE(m->mleaderImpl()->m_textDirectionNegative);
  EXPECT_EQ(t->m_alignment, 3);
  EXPECT_TRUE(c.m_leaderRoots[0].m_doglegDirection.isEqualTo(-ZaGeVector3d::kXAxis));
  ZaGeMatrix3d squash;
  squash[1][1] = 0.5;
  EXPECT_EQ(m->transformBy(squash), eCannotScaleNonUniformly);
}

// Catches a mirrored block that keeps its rotation or its scale's sign,
// and text alignment that stays on its side under it.
TEST(ZaDbMLeader, MirroredBlockContent) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  auto* b = static_cast<MLContent_Block*>(c.newContent(ZaDbMLeaderStyle::kBlockContent));
  c.m_contentType = impl->m_contentType = ZaDbMLeaderStyle::kBlockContent;
  b->m_location = ZaGePoint3d(14, 0, 0);
  b->m_scale3d = ZaGeScale3d(1, 1, 1);
  b->m_rotation = 0.5;
  ZaDbMLeaderImpl::compTransform(*b);
  c.m_textAlignmentType = ZaDbMLeaderStyle::kLeftAlignment;
  ZaGeMatrix3d mirror;
  mirror[0][0] = -1.0;
  // Mirror x -> -x times a turn by 0.5 is the scale (-1, 1, 1) times the
  // same turn: the rotation stays, the scale takes the sign.
  ASSERT_EQ(m->transformBy(mirror), eOk);
  EXPECT_NEAR(b->m_rotation, 0.5, 1e-12);
  EXPECT_NEAR(b->m_scale3d.sx, -1.0, 1e-12);
  EXPECT_NEAR(b->m_scale3d.sy, 1.0, 1e-12);
  EXPECT_TRUE(b->m_normal.isEqualTo(ZaGeVector3d::kZAxis));
  EXPECT_EQ(b->m_location, ZaGePoint3d(-14, 0, 0));
  EXPECT_EQ(c.m_textAlignmentType, ZaDbMLeaderStyle::kRightAlignment);
  EXPECT_TRUE(m->isOverride(ZaDbMLeader::kTextAlignmentType));
}

// Catches a copy that moves the original, a squashed copy made anyway, and
// a grip move that lays the multileader out again (or leaves the grip
// flag raised).
TEST(ZaDbMLeader, TransformedCopyAndGripMove) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  const ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  ZaSmartPtr<ZaDbEntity> copy;
  ZaGeMatrix3d squash;
  squash[1][1] = 0.5;
  EXPECT_EQ(m->getTransformedCopy(squash, copy), eExplodeBeforeTransform);
  EXPECT_FALSE(copy);
  ASSERT_EQ(m->getTransformedCopy(ZaGeMatrix3d::translation(ZaGeVector3d(0, 5, 0)), copy), eOk);
  ZaSmartPtr<ZaDbMLeader> moved = ZaDbMLeader::cast(copy.get());
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->mleaderImpl()->m_defaultContext.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(10, 5, 0));
  EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(10, 0, 0));

  m->mleaderImpl()->m_recomputeFlags = 0;
  ZaArray<int> grips;
  grips.append(0);
  ASSERT_EQ(m->moveGripPointsAt(grips, ZaGeVector3d(1, 0, 0)), eOk);
  EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(11, 0, 0));
  EXPECT_EQ(c.m_leaderRoots[0].m_leaderLines[0].m_points[0], ZaGePoint3d(1, -5, 0));
  EXPECT_EQ(m->mleaderImpl()->m_recomputeFlags & 0x1u, 0u);
}
}  // namespace zatest_ZaDbMLeaderTest

namespace zatest_ZaDbMLeaderTest {
// A spline leader draws one fitted curve after its arrow; a repeated
// vertex leaves the line out.
TEST(ZaDbMLeader, SplineLeaderLines) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  m->mleaderImpl()->m_leaderLineType = ZaDbMLeaderStyle::kSplineLeader;
  ML_Leader& line = m->mleaderImpl()->m_defaultContext.m_leaderRoots[0].m_leaderLines[0];
  line.m_points.append(ZaGePoint3d(4, -1, 0));
  auto count = [&](const char* kind) {
    GiDrawRecorder rec;
    rec.drawTop(m.get());
    int n = 0;
    for (const std::string& l : rec.geometryLines()) n += l.rfind(kind, 0) == 0;
    return n;
  };
  EXPECT_EQ(count("nurbs"), 1);
  EXPECT_EQ(count("polygon"), 1);
  line.m_points.append(ZaGePoint3d(4, -1, 0));
  EXPECT_EQ(count("nurbs"), 0);
}
}  // namespace zatest_ZaDbMLeaderTest
