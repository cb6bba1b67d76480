// The multileader's drawing against its text: the landing and how far it
// runs on under the text, the frame around the text, the underlines of
// the attachment sides, and the arrow heads in the extents.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "arctext/ArcTextTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "mleader/ZaDbMLeaderGeometry.h"

namespace zatest_ZaDbMLeaderDrawTest {
struct MLeaderRuntime : EntityFixture {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeaderStyle> style;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbTextStyleTableRecord> textStyle;
  /// Every text style draws with a font of fixed advances.
  ArcTextFonts fonts;
  ZaDbObjectId styleId;
  MLeaderRuntime() {
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    rec->setName(L"Fixed");
    rec->setPriorSize(2.0);
    styleId = db->addZaDbObject(rec.get());
  }
  /// The drawing goes first: its style records hold the font.
  ~MLeaderRuntime() { db = ZaSmartPtr<EntityTestDb>(); }
  MLeaderRuntime(const MLeaderRuntime&) = delete;
  MLeaderRuntime& operator=(const MLeaderRuntime&) = delete;
};

constexpr double kGap = 0.5, kLanding = 2.0;

/// Text at (20,10) whose leader's landing runs right from (16,9) towards
/// it; its one line comes from (0,0,0).
ZaSmartPtr<ZaDbMLeader> sample(const MLeaderRuntime& rt, const wchar_t* contents) {
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_textHeight = 2.0;
  c.m_landingGap = kGap;
  c.m_arrowSize = 1.0;
  c.m_textLeftAttachmentType = c.m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentTopOfTop;
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(16, 9, 0));
  root.m_doglegDirection = ZaGeVector3d::kXAxis;
  root.m_hasDoglegDirection = true;
  root.m_landingDistance = kLanding;
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(0, 0, 0));
  root.m_leaderLines.append(line);
  c.m_leaderRoots.append(root);
  auto* text = static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent));
  text->m_text = contents;
  text->m_textStyleId = rt.styleId;
  text->m_height = 2.0;
  text->m_location = ZaGePoint3d(20, 10, 0);
  impl->m_contentType = ZaDbMLeaderStyle::kMTextContent;
  impl->m_enableDogleg = true;
  return m;
}

/// The points of every polyline drawn, in order.
std::vector<std::vector<ZaGePoint3d>> polylines(const ZaDbMLeader* m) {
  GiDrawRecorder rec;
  rec.drawTop(m);
  std::vector<std::vector<ZaGePoint3d>> out;
  const std::regex point(R"(\(([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\))");
  for (const std::string& l : rec.geometryLines()) {
    if (l.rfind("polyline", 0) != 0) continue;
    std::vector<ZaGePoint3d> pts;
    for (std::sregex_iterator it(l.begin(), l.end(), point), end; it != end; ++it)
      pts.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]));
    out.push_back(pts);
  }
  return out;
}

/// The widths of the text's lines as the MText lays them out.
std::vector<double> lineWidths(ZaDbMLeader* m) {
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaSmartPtr<ZaDbMText> text = impl->mtext(m, &impl->m_defaultContext, false, true);
  std::vector<double> widths{0.0};
  text->explodeFragments(
      [](ZaDbMTextFragment* f, void* data) {
        auto* w = static_cast<std::vector<double>*>(data);
        w->back() += f->extents.x;
        if (f->isLineBreak) w->push_back(0.0);
        return 1;
      },
      &widths);
  return widths;
}

double actualWidth(ZaDbMLeader* m) {
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  return impl->mtext(m, &impl->m_defaultContext, false, true)->actualWidth();
}

/// The landing is the last polyline drawn.
double landingLength(const ZaDbMLeader* m) {
  const auto lines = polylines(m);
  if (lines.empty() || lines.back().size() != 2) return -1.0;
  return lines.back()[0].distanceTo(lines.back()[1]);
}

// Catches a landing drawn for spline leaders or vertically attached
// leaders, and one that does not run on under a right-aligned text to
// its shorter first line (half as far for centred text, not at all for
// left-aligned text on the leader's side or a middle attachment).
TEST(ZaDbMLeaderDraw, LandingAndItsExtensionToTheText) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(rt, L"AB\\PABCDEFGH");
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  EXPECT_DOUBLE_EQ(landingLength(m.get()), kLanding);

  const std::vector<double> widths = lineWidths(m.get());
  ASSERT_GE(widths.size(), 2u);
  const double box = actualWidth(m.get());
  ASSERT_GT(box - widths[0], 1e-6) << "the first line must be the shorter one";
  const double run = box + kGap / 4.0 - widths[0];
  impl->m_extendLeaderToText = true;
  const struct {
    std::int16_t alignment, attachment;
    double landing;
  } rows[] = {
      {ZaDbMLeaderStyle::kRightAlignment, ZaDbMLeaderStyle::kAttachmentTopOfTop, kLanding + run},
      {ZaDbMLeaderStyle::kRightAlignment, ZaDbMLeaderStyle::kAttachmentBottomOfTop, kLanding + run},
      {ZaDbMLeaderStyle::kCenterAlignment, ZaDbMLeaderStyle::kAttachmentMiddleOfTop, kLanding + run / 2.0},
      {ZaDbMLeaderStyle::kLeftAlignment, ZaDbMLeaderStyle::kAttachmentTopOfTop, kLanding},
      {ZaDbMLeaderStyle::kRightAlignment, ZaDbMLeaderStyle::kAttachmentMiddle, kLanding},
  };
  for (const auto& row : rows) {
    c.m_textAlignmentType = row.alignment;
    c.m_textLeftAttachmentType = row.attachment;
    EXPECT_NEAR(landingLength(m.get()), row.landing, 1e-9) << row.alignment << " " << row.attachment;
  }
  // A bottom attachment measures the last line, the widest: no longer
  // than the box, so the landing stops at the text.
  ASSERT_LT(box, widths.back());
  c.m_textAlignmentType = ZaDbMLeaderStyle::kRightAlignment;
  c.m_textLeftAttachmentType = ZaDbMLeaderStyle::kAttachmentBottomOfBottom;
  EXPECT_NEAR(landingLength(m.get()), kLanding, 1e-9);

  impl->m_extendLeaderToText = false;
  impl->m_leaderLineType = ZaDbMLeaderStyle::kSplineLeader;
  for (const auto& l : polylines(m.get())) EXPECT_NE(l.size(), 2u) << "no landing under a spline leader";
  impl->m_leaderLineType = ZaDbMLeaderStyle::kStraightLeader;
  c.m_leaderRoots[0].m_attachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
  const auto vertical = polylines(m.get());
  ASSERT_FALSE(vertical.empty());
  EXPECT_TRUE(vertical.back().back().isEqualTo(ZaGePoint3d(16, 9, 0))) << "the line ends at the connection point";
}

// Catches a frame drawn off the text's own box or not the landing gap
// away from it on every side.
TEST(ZaDbMLeaderDraw, FrameTheLandingGapAroundTheText) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(rt, L"NOTE");
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_enableFrameText = true;
  ZaSmartPtr<ZaDbMText> text = impl->mtext(m.get(), &impl->m_defaultContext, false, true);
  const double w = text->actualWidth(), h = text->actualHeight();
  ASSERT_GT(w, 0.0);
  const ZaGePoint3d at = text->location();
  const ZaGePoint3d expected[5] = {at + ZaGeVector3d(-kGap, kGap, 0), at + ZaGeVector3d(w + kGap, kGap, 0),
                                   at + ZaGeVector3d(w + kGap, -h - kGap, 0), at + ZaGeVector3d(-kGap, -h - kGap, 0),
                                   at + ZaGeVector3d(-kGap, kGap, 0)};
  std::vector<ZaGePoint3d> frame;
  for (const auto& l : polylines(m.get()))
    if (l.size() == 5) frame = l;
  ASSERT_EQ(frame.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(frame[k].isEqualTo(expected[k], ZaGeTol(1e-4))) << k;
}

// Catches an underline left out for the bottom of the top line, drawn on
// a side without a leader, or drawn apart from the attachment line's ends.
TEST(ZaDbMLeaderDraw, UnderlinesOfTheLeaderSides) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(rt, L"NOTE");
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  const std::size_t plain = polylines(m.get()).size();
  for (std::int16_t type : {ZaDbMLeaderStyle::kAttachmentBottomLine, ZaDbMLeaderStyle::kAttachmentBottomOfTopLine,
                            ZaDbMLeaderStyle::kAttachmentAllLine}) {
    c.m_textLeftAttachmentType = type;
    const auto lines = polylines(m.get());
    ASSERT_EQ(lines.size(), plain + 1) << type;
    ZaGePoint3dArray ends;
    ASSERT_TRUE(
        ZaDbMLeaderGeometry::getMTextCtxPointsByDirType(m.get(), impl, &c, ZaDbMLeaderStyle::kLeftLeader, ends));
    ASSERT_EQ(ends.length(), 2u);
    EXPECT_TRUE(lines[0][0].isEqualTo(ends[0], ZaGeTol(1e-4)) && lines[0][1].isEqualTo(ends[1], ZaGeTol(1e-4)));
  }
  c.m_textLeftAttachmentType = ZaDbMLeaderStyle::kAttachmentTopOfTop;
  c.m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentAllLine;
  EXPECT_EQ(polylines(m.get()).size(), plain) << "no leader on the right";
}

// Catches arrow heads left out of the extents: the filled arrow at the
// tip of a level line reaches a sixth of the arrow size above and below.
TEST(ZaDbMLeaderDraw, ExtentsHoldTheArrowHeads) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(rt, L"");
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_leaderRoots[0].m_lastLeaderPoint = ZaGePoint3d(10, 0, 0);
  c.m_arrowSize = 1.5;
  ZaGeExtents3d box;
  impl->getLeaderGeomExtents(&c, box, true);
  EXPECT_NEAR(box.minPoint().y, -0.25, 1e-12);
  EXPECT_NEAR(box.maxPoint().y, 0.25, 1e-12);
  EXPECT_NEAR(box.minPoint().x, 0.0, 1e-12);
  ZaGeExtents3d bare;
  impl->getLeaderGeomExtents(&c, bare, false);
  EXPECT_NEAR(bare.maxPoint().y - bare.minPoint().y, 0.0, 1e-12);
  // A line shorter than two arrows draws none.
  c.m_arrowSize = 6.0;
  ZaGeExtents3d shortLine;
  impl->getLeaderGeomExtents(&c, shortLine, true);
  EXPECT_NEAR(shortLine.maxPoint().y - shortLine.minPoint().y, 0.0, 1e-12);
}

// Catches an exploded leader line that keeps the linetype its arrow head
// was drawn in: the arrow takes the multileader's own linetype and
// lineweight, the line the style's leader values; drawn on screen both
// take the style's.
TEST(ZaDbMLeaderDraw, ExplodedLineTakesTheStyleLook) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(rt, L"");
  const ZaDbObjectId center = rt.db->addLinetype(L"CENTER"), dashed = rt.db->addLinetype(L"DASHED");
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  style->setLeaderLineTypeId(dashed);
  style->setLeaderLineWeight(ZaDb::kLnWt050);
  m->mleaderImpl()->m_styleId = rt.db->addZaDbObject(style.get());
  style = nullptr;
  rt.db->addZaDbObject(m.get());
  m->setLinetype(center);
  m->setLineWeight(ZaDb::kLnWt025);
  const auto looks = [&](ZaGiRegenType type) {
    GiDrawRecorder rec;
    rt.name(rec);
    rec.regenType = type;
    rec.drawTop(m.get());
    // The arrow, then the leader line (the landing follows).
    std::vector<std::string> out;
    for (const std::string& l : rec.geometryLines())
      if (l.rfind("poly", 0) == 0 && out.size() < 2) out.push_back(l.substr(l.find("lt=")));
    return out;
  };
  const auto exploded = looks(kZaGiForExplode);
  ASSERT_EQ(exploded.size(), 2u) << ::testing::PrintToString(exploded);
  EXPECT_EQ(exploded[0].rfind("lt=CENTER lw=25", 0), 0u) << exploded[0];
  EXPECT_EQ(exploded[1].rfind("lt=DASHED lw=50", 0), 0u) << exploded[1];
  const auto shown = looks(kZaGiStandardDisplay);
  ASSERT_EQ(shown.size(), 2u);
  for (const std::string& l : shown) EXPECT_EQ(l.rfind("lt=DASHED lw=50", 0), 0u) << l;
}

// Catches an arrow block drawn in the multileader's own linetype and
// lineweight while its leader line shows the style's: the block's by-block
// mark must come out in the line's look.
TEST(ZaDbMLeaderDraw, ArrowBlockTakesTheLineLook) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(rt, L"");
  const ZaDbObjectId center = rt.db->addLinetype(L"CENTER"), dashed = rt.db->addLinetype(L"DASHED");
  const ZaDbObjectId arrow = rt.db->addBlock(L"Mark");
  auto* mark = new EntTestLine;
  mark->setLinetype(rt.db->linetypeIdOf(L"ByBlock"));
  mark->setLineWeight(ZaDb::kLnWtByBlock);
  rt.db->append(arrow, mark);
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  style->setLeaderLineTypeId(dashed);
  style->setLeaderLineWeight(ZaDb::kLnWt050);
  m->mleaderImpl()->m_styleId = rt.db->addZaDbObject(style.get());
  style = nullptr;
  m->mleaderImpl()->m_arrowSymbolId = arrow;
  rt.db->addZaDbObject(m.get());
  m->setLinetype(center);
  m->setLineWeight(ZaDb::kLnWt025);
  GiDrawRecorder rec;
  rt.name(rec);
  rec.drawTop(m.get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_FALSE(lines.empty());
  // The arrow block draws first, then the leader line.
  EXPECT_NE(lines[0].find("lt=DASHED lw=50"), std::string::npos) << ::testing::PrintToString(rec.log);
}

// Catches a multileader left without a colour drawn in no colour.
TEST(ZaDbMLeaderDraw, NoColourDrawsByLayer) {
  MLeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample(rt, L"");
  m->setColorIndex(257);
  ASSERT_EQ(m->colorIndex(), 257);
  GiDrawRecorder rec;
  rec.drawTop(m.get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) EXPECT_NE(l.find("{c=ByLayer "), std::string::npos) << l;
}
}  // namespace zatest_ZaDbMLeaderDrawTest
namespace zatest_ZaDbMLeaderDrawTest {
/// A multileader showing block "Tag" at (10,10) turned by `rotation`, whose
/// one attribute definition stands at (2,1) in the block, 1 high, in the
/// fixed font: the label's value "AB" inks from 0.1 to 1.5 along its
/// baseline, its box 1.4 wide and 1 high.
struct TagRuntime : MLeaderRuntime {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  ~TagRuntime() { db = ZaSmartPtr<EntityTestDb>(); }
  TagRuntime() = default;
  TagRuntime(const TagRuntime&) = delete;
  TagRuntime& operator=(const TagRuntime&) = delete;
};
struct TurnedTag {
  ZaSmartPtr<ZaDbMLeader> m;
  ZaDbObjectId notes;
  explicit TurnedTag(TagRuntime& rt) {
    const ZaDbObjectId block = rt.db->addBlock(L"Tag");
    auto* def = new ZaDbAttributeDefinition;
    def->setTag(L"T");
    def->setTextString(L"AB");
    def->setTextStyle(rt.styleId);
    def->setHeight(1.0);
    def->setPosition(ZaGePoint3d(2, 1, 0));
    rt.db->append(block, def);
    notes = rt.db->addLayer(L"Notes");
    m = ZaSmartPtr<ZaDbMLeader>(new ZaDbMLeader, kZaRxObjAttach);
    ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
    c.m_planeXAxis = ZaGeVector3d::kXAxis;
    c.m_planeYAxis = ZaGeVector3d::kYAxis;
    m->setBlockContentId(block);
    (void)m->setLayer(notes, false);
    (void)m->setColorIndex(256, false);
    m->mleaderImpl()->setOverride(ZaDbMLeader::kBlockScale, true);
    m->mleaderImpl()->setOverride(ZaDbMLeader::kBlockRotation, true);
  }
  /// The one attribute drawn for the block at `rotation`.
  ZaSmartPtr<ZaDbAttribute> drawn(double rotation, bool exploding, bool currentColor = false) {
    ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
    auto* b = static_cast<MLContent_Block*>(c.getContent(ZaDbMLeaderStyle::kBlockContent));
    b->m_location = ZaGePoint3d(10, 10, 0);
    b->m_rotation = rotation;
    b->m_scale3d = ZaGeScale3d(1, 1, 1);
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(m.get(), *b, true);
    ZaDbMLeaderGeometry::appendLabelAttributes(m.get(), &c, ref.get(), currentColor, exploding);
    ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator();
    if (it->done()) return nullptr;
    return ZaDbAttribute::cast(it->entity().get());
  }
};

// Catches an attribute of a block turned by half a turn drawn upside down
// (MIRRTEXT off), or moved off the place its definition turned into: it is
// mirrored both ways, turned, and set back over its own box, so that its
// box runs from (10,10) - (2,1) - (1.4,1) to (10,10) - (2,1); and the half
// turn treatment applied with MIRRTEXT on, when exploding or to any other
// turn, which keep the text at the turned definition's place.
TEST(ZaDbMLeaderDraw, AttributesOfABlockTurnedByHalfATurn) {
  TagRuntime rt;
  TurnedTag tag(rt);
  const double c = std::cos(0.5), s = std::sin(0.5);
  const struct {
    const char* name;
    double rotation;
    bool mirrorText, exploding;
    ZaGePoint3d position;
    double shownRotation;
    bool mirrored;
    ZaDb::TextHorzMode mode;
  } rows[] = {
      {"half turn", M_PI, false, false, ZaGePoint3d(6.6, 8.0, 0), M_PI, true, ZaDb::kTextRight},
      {"MIRRTEXT on", M_PI, true, false, ZaGePoint3d(8, 9, 0), M_PI, false, ZaDb::kTextLeft},
      {"exploding", M_PI, false, true, ZaGePoint3d(8, 9, 0), M_PI, false, ZaDb::kTextLeft},
      {"other turn", 0.5, false, false, ZaGePoint3d(10 + 2 * c - s, 10 + 2 * s + c, 0), 0.5, false,
       ZaDb::kTextLeft},
  };
  for (const auto& row : rows) {
    ZaDbDatabaseImpl::getImpl(rt.db.get())->setMIRRTEXT(row.mirrorText);
    ZaSmartPtr<ZaDbAttribute> att = tag.drawn(row.rotation, row.exploding);
    ASSERT_TRUE(att) << row.name;
    EXPECT_NEAR(att->position().x, row.position.x, 1e-9) << row.name;
    EXPECT_NEAR(att->position().y, row.position.y, 1e-9) << row.name;
    EXPECT_NEAR(att->rotation(), row.shownRotation, 1e-9) << row.name;
    EXPECT_EQ(att->isMirroredInX(), row.mirrored) << row.name;
    EXPECT_EQ(att->isMirroredInY(), row.mirrored) << row.name;
    EXPECT_EQ(att->horizontalMode(), row.mode) << row.name;
    EXPECT_EQ(att->textString(), ZaString(L"AB")) << row.name;
  }
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setMIRRTEXT(false);
}

// Catches the attribute of a half-turned block kept on its own layer when
// the block shows in the colour the multileader draws in (by block), or
// moved to the multileader's layer when the block has a colour of its own.
TEST(ZaDbMLeaderDraw, HalfTurnedAttributeTakesTheLayerOfAByBlockContent) {
  TagRuntime rt;
  TurnedTag tag(rt);
  EXPECT_EQ(tag.drawn(M_PI, false, true)->layerId(), tag.notes);
  EXPECT_NE(tag.drawn(M_PI, false, false)->layerId(), tag.notes);
}
}  // namespace zatest_ZaDbMLeaderDrawTest
