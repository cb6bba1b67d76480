// A multileader's own properties: scaled lengths, the override bits the
// setters raise, leader lines falling back to the entity, the content
// kind switched off and on again, overrides written into a style, and the
// multileader under annotation scaling in a new drawing.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "arctext/ArcTextTestSupport.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/viewport/ZaDbViewport.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/mleader/ZaDbMLeaderAnnotativePE.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextPropertiesAttachment.h"
#include "mleader/ZaDbMLeaderGeometry.h"

namespace zatest_ZaDbMLeaderPropertiesTest {
struct MTextProperties {
  MTextProperties() { ZaDbMTextPropertiesAttachment::rxInit(); }
  ~MTextProperties() { ZaDbMTextPropertiesAttachment::rxUninit(); }
  MTextProperties(const MTextProperties&) = delete;
  MTextProperties& operator=(const MTextProperties&) = delete;
};

struct PropertyRuntime : EntityFixture {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbMText> mtext;
  MTextProperties mtextProperties;
  ScopedRxClass<ZaDbMLeaderStyle> style;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
};

/// A text multileader "NOTE" with one leader holding line 0.
ZaSmartPtr<ZaDbMLeader> sample() {
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(0, 0, 0));
  root.m_doglegDirection = ZaGeVector3d::kXAxis;
  ML_Leader line;
  line.m_points.append(ZaGePoint3d(-5, -5, 0));
  root.m_leaderLines.append(line);
  c.m_leaderRoots.append(root);
  auto* text = static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent));
  text->m_text = L"NOTE";
  text->m_height = 2.0;
  impl->m_contentType = c.m_contentType = ZaDbMLeaderStyle::kMTextContent;
  c.m_hasMText = true;
  return m;
}

// Catches a size stored unscaled, read back scaled, or a line without its
// own size answering something other than the entity's stored size.
TEST(ZaDbMLeaderProperties, ScaledSizesAndLineFallbacks) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_defaultContext.m_scale = 4.0;
  m->setArrowSize(2.0);
  EXPECT_EQ(impl->m_defaultContext.m_arrowSize, 8.0);
  EXPECT_EQ(impl->m_arrowSize, 8.0);
  EXPECT_EQ(m->arrowSize(), 2.0);
  EXPECT_EQ(m->arrowSize(0), 8.0);
  EXPECT_TRUE(m->isOverride(ZaDbMLeader::kArrowSize));
  m->setArrowSize(0, 3.0);
  EXPECT_EQ(m->arrowSize(0), 3.0);

  m->setLeaderLineColor(ZaCmColor(ZaCmEntityColor::kByLayer));
  ZaCmColor red;
  red.setColorIndex(1);
  m->setLeaderLineColor(0, red);
  EXPECT_EQ(m->leaderLineColor(0), red);
  m->setLeaderLineColor(0, ZaCmColor(ZaCmEntityColor::kByBlock));
  EXPECT_FALSE(impl->m_defaultContext.m_leaderRoots[0].m_leaderLines[0].isOverride(ML_Leader::kOverrideLineColor));
  EXPECT_EQ(m->leaderLineColor(0), ZaCmColor(ZaCmEntityColor::kByLayer));
  EXPECT_THROW(m->leaderLineColor(7), ZaError_InvalidIndex);

  m->setEnableDogleg(true);
  EXPECT_TRUE(m->enableDogleg());
  impl->m_textAttachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
  EXPECT_FALSE(m->enableDogleg());
}

// Catches an unknown side accepted by the setter or refused by the getter,
// and the bit of the wrong side raised.
TEST(ZaDbMLeaderProperties, AttachmentSides) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
  EXPECT_THROW(m->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentMiddle, ZaDbMLeaderStyle::kUnknownLeader),
               ZaError);
  EXPECT_FALSE(m->isOverride(ZaDbMLeader::kTextLeftAttachmentType));
  m->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentBottomLine, ZaDbMLeaderStyle::kTopLeader);
  EXPECT_EQ(m->textAttachmentType(ZaDbMLeaderStyle::kUnknownLeader), ZaDbMLeaderStyle::kAttachmentBottomLine);
  EXPECT_TRUE(m->isOverride(ZaDbMLeader::kTextTopAttachmentType));
  EXPECT_FALSE(m->isOverride(ZaDbMLeader::kTextBottomAttachmentType));
}

// Catches the kept text dropped when the content is switched off, or not
// shown again when it is switched back.
TEST(ZaDbMLeaderProperties, ContentSwitchKeepsTheText) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  m->setContentType(ZaDbMLeaderStyle::kNoneContent);
  EXPECT_EQ(c.m_contentType, ZaDbMLeaderStyle::kNoneContent);
  EXPECT_FALSE(c.m_hasMText);
  EXPECT_EQ(m->contentType(), ZaDbMLeaderStyle::kNoneContent);
  m->setContentType(ZaDbMLeaderStyle::kMTextContent);
  EXPECT_TRUE(c.m_hasMText);
  ASSERT_TRUE(c.getContent(ZaDbMLeaderStyle::kMTextContent));
  EXPECT_EQ(static_cast<MLContent_Text*>(c.getContent())->m_text, ZaString(L"NOTE"));
  m->setContentType(ZaDbMLeaderStyle::kBlockContent);
  EXPECT_FALSE(c.getContent());
  EXPECT_TRUE(m->isOverride(ZaDbMLeader::kContentType));
}

// Catches values written for bits that are clear, the landing left off
// although its gap is overridden, and scaled values divided again.
TEST(ZaDbMLeaderProperties, OverridesIntoAStyle) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_enableLanding = false;
  impl->m_defaultContext.m_landingGap = 1.25;
  impl->m_leaderLineWeight = 50;
  m->setOverride(ZaDbMLeader::kLandingGap);
  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  ASSERT_EQ(m->getOverridedMLeaderStyle(*style), eOk);
  EXPECT_TRUE(style->enableLanding());
  EXPECT_EQ(style->landingGap(), 1.25);
  EXPECT_EQ(style->leaderLineWeight(), ZaDb::kLnWtByBlock);
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches sizes left unscaled by a new overall scale, an annotative
// multileader rescaled, and a style reset that overwrites what the entity
// overrides.
TEST(ZaDbMLeaderProperties, ScaleAndStyleReset) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
  c.m_arrowSize = 1.0;
  c.m_landingGap = 0.5;
  c.m_textHeight = 2.0;
  impl->m_doglegLength = 3.0;
  EXPECT_EQ(m->setScale(0.0), eInvalidInput);
  ASSERT_EQ(m->setScale(2.0), eOk);
  EXPECT_EQ(c.m_arrowSize, 2.0);
  EXPECT_EQ(c.m_landingGap, 1.0);
  EXPECT_EQ(c.m_textHeight, 4.0);
  EXPECT_EQ(impl->m_doglegLength, 6.0);
  EXPECT_EQ(m->scale(), 2.0);
  impl->m_enableAnnotationScale = true;
  EXPECT_EQ(m->setScale(3.0), eInvalidContext);
  EXPECT_EQ(m->scale(), 0.0);
  impl->m_enableAnnotationScale = false;

  ZaSmartPtr<ZaDbMLeaderStyle> style(new ZaDbMLeaderStyle, kZaRxObjAttach);
  style->setLeaderLineWeight(ZaDb::kLnWt050);
  style->setLandingGap(0.25);
  style->setEnableFrameText(true);
  const ZaDbObjectId styleId = rt.db->addZaDbObject(style.get());
  style = nullptr;
  m->setLeaderLineWeight(ZaDb::kLnWt030);
  m->setMLeaderStyle(styleId);
  EXPECT_EQ(m->leaderLineWeight(), ZaDb::kLnWt030);
  EXPECT_TRUE(m->enableFrameText());
  EXPECT_DOUBLE_EQ(c.m_landingGap, 2.0 * 0.25);  // the entity keeps its overall scale
  EXPECT_EQ(m->mleaderStyle(), styleId);

  // From one style to another the text's leader keeps its connection
  // point; a style's dog-leg length of 0 takes every landing to 0.
  ZaSmartPtr<ZaDbMLeaderStyle> second(new ZaDbMLeaderStyle, kZaRxObjAttach);
  second->setLandingGap(1.5);
  second->setTextHeight(3.0);
  second->setDoglegLength(0.0);
  const ZaDbObjectId secondId = rt.db->addZaDbObject(second.get());
  second = nullptr;
  c.m_leaderRoots[0].m_lastLeaderPoint = ZaGePoint3d(3, 4, 0);
  m->setMLeaderStyle(secondId);
  EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(3, 4, 0));
  EXPECT_DOUBLE_EQ(c.m_leaderRoots[0].m_landingDistance, 0.0);
  EXPECT_THROW(m->setMLeaderStyle(ZaDbObjectId()), ZaError);
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
const MLContent_Text& textOf(const ZaDbMLeader* m) {
  return *static_cast<const MLContent_Text*>(m->mleaderImpl()->m_defaultContext.getContent());
}

/// `sample` with its landing off, its text horizontal and no layout pending.
ZaSmartPtr<ZaDbMLeader> withoutLanding(const ZaGePoint3d& arrow) {
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_defaultContext.m_leaderRoots[0].m_leaderLines[0].m_points[0] = arrow;
  impl->m_enableDogleg = false;
  impl->m_textAngleType = ZaDbMLeaderStyle::kHorizontalAngle;
  impl->m_recomputeFlags = 0;
  return m;
}

// Catches a text that keeps its angle when the angle kind asks it to follow
// the leader, one that stays turned when set back to horizontal, and a
// right-reading text whose landing stays on the side the leader comes from.
TEST(ZaDbMLeaderProperties, TextAngleFollowsTheLeader) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = withoutLanding(ZaGePoint3d(-5, -5, 0));
  m->setTextAngleType(ZaDbMLeaderStyle::kInsertAngle);
  EXPECT_TRUE(m->isOverride(ZaDbMLeader::kTextAngleType));
  EXPECT_TRUE(m->mleaderImpl()->m_recomputeFlags & 0x1000u);
  EXPECT_TRUE(textOf(m.get()).m_direction.isEqualTo(ZaGeVector3d(1, 1, 0).normal()));
  m->setTextAngleType(ZaDbMLeaderStyle::kHorizontalAngle);
  EXPECT_TRUE(textOf(m.get()).m_direction.isEqualTo(ZaGeVector3d::kXAxis));

  ZaSmartPtr<ZaDbMLeader> r = withoutLanding(ZaGePoint3d(5, -5, 0));
  r->setTextAngleType(ZaDbMLeaderStyle::kAlwaysRightReadingAngle);
  EXPECT_TRUE(r->mleaderImpl()->m_recomputeFlags & 0x1000u);
  EXPECT_TRUE(r->mleaderImpl()->m_defaultContext.m_leaderRoots[0].m_doglegDirection.isEqualTo(-ZaGeVector3d::kXAxis));
}

// Catches a right-reading text laid out again when the landing, already
// on, is switched on, or left alone when it is switched off; and a text
// without a single leader line touched at all.
TEST(ZaDbMLeaderProperties, LandingSwitchAdjustsTheText) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_textAngleType = ZaDbMLeaderStyle::kAlwaysRightReadingAngle;
  impl->m_recomputeFlags = 0;
  m->setEnableDogleg(true);
  EXPECT_FALSE(impl->m_recomputeFlags & 0x1000u);
  m->setEnableDogleg(false);
  EXPECT_TRUE(impl->m_recomputeFlags & 0x1000u);

  ZaSmartPtr<ZaDbMLeader> two = sample();
  ZaDbMLeaderImpl* twoImpl = two->mleaderImpl();
  ML_Leader second;
  second.m_leaderLineIndex = 1;
  second.m_points.append(ZaGePoint3d(-5, 5, 0));
  twoImpl->m_defaultContext.m_leaderRoots[0].m_leaderLines.append(second);
  twoImpl->m_recomputeFlags = 0;
  two->setEnableDogleg(false);
  EXPECT_EQ(twoImpl->m_recomputeFlags, 0u);
  EXPECT_TRUE(textOf(two.get()).m_direction.isEqualTo(ZaGeVector3d::kXAxis));
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches rotated text left without its underline when the right side
// takes the all-line attachment, the underline put twice, and the leader's
// connection point moved by the layout.
TEST(ZaDbMLeaderProperties, AllLineUnderlinesRotatedText) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  auto* text = static_cast<MLContent_Text*>(c.getContent());
  text->m_direction = ZaGeVector3d(1, 1, 0).normal();
  c.m_leaderRoots[0].m_doglegDirection = -ZaGeVector3d::kXAxis;
  c.m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentMiddle;
  m->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentAllLine, ZaDbMLeaderStyle::kRightLeader);
  EXPECT_EQ(text->m_text.left(2), ZaString(L"\\L"));
  EXPECT_EQ(c.m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(0, 0, 0));
  m->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentMiddle, ZaDbMLeaderStyle::kRightLeader);
  m->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentAllLine, ZaDbMLeaderStyle::kRightLeader);
  EXPECT_NE(text->m_text.left(4), ZaString(L"\\L\\L"));
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches values passed for bits that are clear, scaled lengths passed
// scaled, and an attachment side taken from the wrong direction.
TEST(ZaDbMLeaderProperties, StyleShowingTheOverrides) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_defaultContext.m_scale = 4.0;
  m->setArrowSize(2.0);
  impl->m_defaultContext.m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentBottomLine;
  m->setOverride(ZaDbMLeader::kTextRightAttachmentType);
  impl->m_leaderLineWeight = 50;
  impl->m_enableFrameText = true;
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderImpl::MLeaderStyleForMLeaderOverrides(m.get());
  ASSERT_TRUE(style);
  ZaSmartPtr<ZaDbMLeaderStyle> plain(new ZaDbMLeaderStyle, kZaRxObjAttach);
  EXPECT_EQ(style->arrowSize(), 2.0);
  EXPECT_EQ(style->textAttachmentType(ZaDbMLeaderStyle::kRightLeader), ZaDbMLeaderStyle::kAttachmentBottomLine);
  EXPECT_EQ(style->textAttachmentType(ZaDbMLeaderStyle::kLeftLeader),
            plain->textAttachmentType(ZaDbMLeaderStyle::kLeftLeader));
  EXPECT_EQ(style->leaderLineWeight(), plain->leaderLineWeight());
  EXPECT_EQ(style->enableFrameText(), plain->enableFrameText());
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches a text direction snapped although it is within the loose
// tolerance of the X axis, snapped the wrong way, or snapped for a text
// that follows its leader.
TEST(ZaDbMLeaderProperties, DirectionBackOntoTheUcsAxis) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* c = &impl->m_defaultContext;
  impl->m_textAngleType = ZaDbMLeaderStyle::kHorizontalAngle;
  struct Case {
    ZaGeVector3d in;
    bool replaced;
    ZaGeVector3d out;
  };
  const Case cases[] = {
      {ZaGeVector3d(1, 0.005, 0), false, ZaGeVector3d(1, 0.005, 0)},
      {ZaGeVector3d(1, 1, 0), true, ZaGeVector3d::kXAxis},
      {ZaGeVector3d(-1, 0.5, 0), true, -ZaGeVector3d::kXAxis},
  };
  for (const Case& k : cases) {
    ZaGeVector3d d = k.in;
    EXPECT_EQ(ZaDbMLeaderGeometry::checkDirectionByUcs(m.get(), impl, c, d), k.replaced);
    EXPECT_TRUE(d.isEqualTo(k.out));
  }
  impl->m_textAngleType = ZaDbMLeaderStyle::kInsertAngle;
  ZaGeVector3d d(1, 1, 0);
  EXPECT_FALSE(ZaDbMLeaderGeometry::checkDirectionByUcs(m.get(), impl, c, d));
}

// Catches the side of a leader read against the text direction the wrong
// way, and side gaps counted for vertically attached text.
TEST(ZaDbMLeaderProperties, SideAndContentMeasures) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* c = &impl->m_defaultContext;
  c->m_textLeftAttachmentType = ZaDbMLeaderStyle::kAttachmentMiddle;
  c->m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentAllLine;
  c->m_landingGap = 0.5;
  ZaSmartPtr<ZaDbMText> text = impl->mtext(m.get(), c, true, false);
  ASSERT_TRUE(text);
  bool otherLeft = true;
  EXPECT_EQ(ZaDbMLeaderGeometry::getStyleLeftRightAttachmentType(impl, c, c->m_leaderRoots[0], *text, &otherLeft),
            ZaDbMLeaderStyle::kAttachmentMiddle);
  EXPECT_FALSE(otherLeft);
  c->m_leaderRoots[0].m_doglegDirection = -ZaGeVector3d::kXAxis;
  EXPECT_EQ(ZaDbMLeaderGeometry::getStyleLeftRightAttachmentType(impl, c, c->m_leaderRoots[0], *text, &otherLeft),
            ZaDbMLeaderStyle::kAttachmentAllLine);
  EXPECT_TRUE(otherLeft);

  const double width = text->actualWidth(), height = text->actualHeight();
  EXPECT_DOUBLE_EQ(ZaDbMLeaderGeometry::getContentWidth(m.get(), impl, c), width + 1.0);
  EXPECT_DOUBLE_EQ(ZaDbMLeaderGeometry::getMTextAdjustedHeight(m.get(), impl, c), height + 1.0);
  c->m_leaderRoots[0].m_attachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
  EXPECT_DOUBLE_EQ(ZaDbMLeaderGeometry::getContentWidth(m.get(), impl, c), width);
  ZaGePoint3d a, b;
  EXPECT_FALSE(ZaDbMLeaderGeometry::getBlockBoundIntersects(m.get(), impl, c, a, b, true));
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches stacked underline codes, an underline left on a text no
// all-line side asks for, rotated text taken for horizontal, and the
// first connection point lost when the attachment changes.
TEST(ZaDbMLeaderProperties, UnderlineFollowsTheAttachment) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* c = &impl->m_defaultContext;
  auto* text = static_cast<MLContent_Text*>(c->getContent());
  struct Case {
    std::int16_t left;
    const wchar_t* before;
    const wchar_t* after;
  };
  const Case cases[] = {
      {ZaDbMLeaderStyle::kAttachmentAllLine, L"\\L\\LNOTE", L"\\LNOTE"},
      {ZaDbMLeaderStyle::kAttachmentAllLine, L"NOTE", L"\\LNOTE"},
      {ZaDbMLeaderStyle::kAttachmentMiddle, L"\\L\\LNOTE", L"NOTE"},
      {ZaDbMLeaderStyle::kAttachmentMiddle, L"NOTE", L"NOTE"},
  };
  for (const Case& k : cases) {
    c->m_textLeftAttachmentType = k.left;
    text->m_text = k.before;
    EXPECT_TRUE(ZaDbMLeaderGeometry::adjustByTextAttachmentType(m.get(), impl, c));
    EXPECT_EQ(text->m_text, ZaString(k.after)) << k.before;
  }
  text->m_text = L"NOTE";
  m->setTextAttachmentType(ZaDbMLeaderStyle::kAttachmentBottomLine, ZaDbMLeaderStyle::kLeftLeader);
  EXPECT_EQ(c->m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(0, 0, 0));
  text->m_direction = ZaGeVector3d(1, 1, 0).normal();
  EXPECT_FALSE(ZaDbMLeaderGeometry::adjustByTextAttachmentType(m.get(), impl, c));
}

// Catches a leader without a landing moved onto the content, and one with
// a landing left where it was.
TEST(ZaDbMLeaderProperties, LeadersFollowTheContent) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* c = &impl->m_defaultContext;
  c->m_contentBasePoint = ZaGePoint3d(10, 0, 0);
  ZaDbMLeaderGeometry::adjustLeaderLine(m.get(), impl, c);
  EXPECT_EQ(c->m_leaderRoots[0].m_lastLeaderPoint, ZaGePoint3d(0, 0, 0));
  c->m_leaderRoots[0].m_landingDistance = 2.0;
  ZaDbMLeaderGeometry::adjustLeaderLine(m.get(), impl, c);
  EXPECT_TRUE(c->m_leaderRoots[0].m_lastLeaderPoint.isEqualTo(ZaGePoint3d(8, 0, 0)));
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches a base point taken from the text of a text that follows its
// leader or hangs vertically, and one left alone for horizontal text.
TEST(ZaDbMLeaderProperties, BasePointFromTheTextLocation) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* c = &impl->m_defaultContext;
  static_cast<MLContent_Text*>(c->getContent())->m_location = ZaGePoint3d(20, 20, 0);
  c->m_landingGap = 0.5;
  const ZaGePoint3d unset(-1, -1, 0);
  c->m_contentBasePoint = unset;
  impl->m_textAngleType = ZaDbMLeaderStyle::kInsertAngle;
  ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(impl, c, nullptr, true);
  EXPECT_EQ(c->m_contentBasePoint, unset);
  impl->m_textAngleType = ZaDbMLeaderStyle::kHorizontalAngle;
  impl->m_textAttachmentDirection = ZaDbMLeaderStyle::kAttachmentVertical;
  ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(impl, c, nullptr, true);
  EXPECT_EQ(c->m_contentBasePoint, unset);
  impl->m_textAttachmentDirection = ZaDbMLeaderStyle::kAttachmentHorizontal;
  ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(impl, c, nullptr, true);
  EXPECT_NEAR(c->m_contentBasePoint.x, 19.5, 1e-9);  // one landing gap before the left-aligned text
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches an underline drawn for the right side when both sides are all
// line, the left one not lengthened by the gap, and a line produced for a
// side whose attachment asks for none.
TEST(ZaDbMLeaderProperties, UnderlinePointsBySide) {
  PropertyRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* c = &impl->m_defaultContext;
  ML_LeaderRoot right = c->m_leaderRoots[0];
  right.m_leaderIndex = 1;
  right.m_doglegDirection = -ZaGeVector3d::kXAxis;
  right.m_leaderLines[0].m_leaderLineIndex = 1;
  c->m_leaderRoots.append(right);
  c->m_landingGap = 0.5;
  c->m_textLeftAttachmentType = c->m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentAllLine;
  ZaSmartPtr<ZaDbMText> text = impl->mtext(m.get(), c, true, false);
  ASSERT_TRUE(text);
  ZaGePoint3dArray points;
  EXPECT_FALSE(ZaDbMLeaderGeometry::getMTextCtxPointsByDirType(m.get(), impl, c, ZaDbMLeaderStyle::kRightLeader, points));
  EXPECT_EQ(points.length(), 0u);
  ASSERT_TRUE(ZaDbMLeaderGeometry::getMTextCtxPointsByDirType(m.get(), impl, c, ZaDbMLeaderStyle::kLeftLeader, points));
  ASSERT_EQ(points.length(), 2u);
  EXPECT_NEAR(points[0].distanceTo(points[1]), text->actualWidth() + 1.0, 1e-9);
  c->m_textLeftAttachmentType = ZaDbMLeaderStyle::kAttachmentMiddle;
  EXPECT_TRUE(ZaDbMLeaderGeometry::getMTextCtxPointsByDirType(m.get(), impl, c, ZaDbMLeaderStyle::kLeftLeader, points));
  EXPECT_EQ(points.length(), 0u);
  impl->m_enableFrameText = true;
  EXPECT_FALSE(ZaDbMLeaderGeometry::getMTextCtxPointsByDirType(m.get(), impl, c, ZaDbMLeaderStyle::kLeftLeader, points));
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest

namespace zatest_ZaDbMLeaderPropertiesTest {
/// A new metric drawing with its scale list and the multileader classes;
/// the multileader class comes last so that its extensions find their
/// interfaces.
struct AnnotativeRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> reactor;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbObjectIterator> iterator;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaDbAnnotativeObjectPE> annotativePE;
  ScopedRxClass<ZaDbAnnotativeObjectPEImpl> annotativeImpl;
  ScopedRxClass<ZaDbMText> mtext;
  MTextProperties mtextProperties;
  ScopedRxClass<ZaDbMLeaderStyle> style;
  ScopedRxClass<ZaDbMLeaderObjectContextData> mleaderData;
  ScopedRxClass<ZaDbMLeader> mleader;
  AnnotativeRuntime() { zadbInitSysVarDict(); }
  ~AnnotativeRuntime() {
    db = nullptr;
    zadbUninitSysVarDict();
  }
  AnnotativeRuntime(const AnnotativeRuntime&) = delete;
  AnnotativeRuntime& operator=(const AnnotativeRuntime&) = delete;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);

  ZaSmartPtr<ZaDbAnnotationScale> scaleNamed(const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(db.get())->getContext(name).get());
  }
  /// A text multileader "NOTE" at scale 1 with one leader whose landing
  /// runs along `landing`: arrow size 1, landing gap 0.5, text height 2.
  static ZaSmartPtr<ZaDbMLeader> sample(const ZaGeVector3d& landing = ZaGeVector3d::kXAxis) {
    ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
    ZaDbMLeaderImpl* impl = m->mleaderImpl();
    ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
    ML_LeaderRoot root;
    root.setLastLeaderPoint(ZaGePoint3d(0, 0, 0));
    root.m_doglegDirection = landing;
    ML_Leader line;
    line.m_points.append(ZaGePoint3d(-5, -5, 0));
    root.m_leaderLines.append(line);
    c.m_leaderRoots.append(root);
    auto* text = static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent));
    text->m_text = L"NOTE";
    impl->m_contentType = c.m_contentType = ZaDbMLeaderStyle::kMTextContent;
    c.m_hasMText = true;
    c.m_arrowSize = 1.0;
    c.m_landingGap = 0.5;
    c.m_textHeight = 2.0;
    return m;
  }
  ZaDbObjectId post(ZaDbMLeader* m) {
    EXPECT_EQ(m->postMLeaderToDb(db.get()), eOk);
    return m->objectId();
  }
};

ZaDbContextDataSubManager* scalesOf(const ZaDbMLeader* m) {
  ZaDbObjectContextDataManager* manager = m->mleaderImpl()->contextDataManager();
  return manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest

namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches data made at the default context's scale instead of the one
// asked for, a factor of 0 that divides, and data of another class taken
// as the multileader's.
TEST(ZaDbMLeaderAnnotative, DataForAScaleIsTheDefaultContextRescaled) {
  AnnotativeRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
  ZaDbObjectContextPE* pe = zadbObjectContextPE(m.get());
  ASSERT_TRUE(pe);
  ZaSmartPtr<ZaDbObjectContextData> data = pe->createContextData(m.get(), *rt.scaleNamed(L"1:2"), *rt.scaleNamed(L"1:1"));
  ZaSmartPtr<ZaDbMLeaderObjectContextData> x = ZaDbMLeaderObjectContextData::cast(data.get());
  ASSERT_TRUE(x);
  const ZaDbMLeaderAnnotContextImpl* c = ZaDbMLeaderObjectContextData::getImpl(x.get());
  EXPECT_DOUBLE_EQ(c->m_scale, 2.0);
  EXPECT_DOUBLE_EQ(c->m_arrowSize, 2.0);
  EXPECT_DOUBLE_EQ(c->m_landingGap, 1.0);
  EXPECT_DOUBLE_EQ(c->m_textHeight, 4.0);
  EXPECT_TRUE(pe->isValidContextData(m.get(), x.get()));
  EXPECT_FALSE(pe->isValidContextData(m.get(), nullptr));

  ZaSmartPtr<ZaDbAnnotationScale> zero = ZaDbAnnotationScale::createObject();
  ASSERT_TRUE(zero);
  zero->setPaperUnits(1.0);
  zero->setDrawingUnits(1e-12);  // no factor to be had
  data = pe->createContextData(m.get(), *zero, *zero);
  ASSERT_TRUE(ZaDbMLeaderObjectContextData::cast(data.get()));
  EXPECT_DOUBLE_EQ(ZaDbMLeaderObjectContextData::getImpl(ZaDbMLeaderObjectContextData::cast(data.get()).get())->m_scale,
                   1.0);

  // The default context takes per-scale data, and nothing else.
  ZaSmartPtr<ZaDbObjectContextData> other(new ZaDbAnnotScaleObjectContextData, kZaRxObjAttach);
  m->updateContentScale(other.get());
  EXPECT_DOUBLE_EQ(m->mleaderImpl()->m_defaultContext.m_scale, 1.0);
  m->updateContentScale(x.get());
  EXPECT_DOUBLE_EQ(m->mleaderImpl()->m_defaultContext.m_textHeight, 4.0);
}

// Catches an annotative switch without data for the current scale, data
// kept or the drawing's count left when it is switched off, and a switch
// outside a drawing that does not fail.
TEST(ZaDbMLeaderAnnotative, SwitchingAnnotativeOnAndOff) {
  AnnotativeRuntime rt;
  rt.db->setCannoscale(rt.scaleNamed(L"1:2").get());
  ZaSmartPtr<ZaDbMLeader> loose = AnnotativeRuntime::sample();
  EXPECT_THROW(loose->setEnableAnnotationScale(true), ZaError);

  ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
  rt.post(m.get());
  const int before = ZaDbDatabaseImpl::getImpl(rt.db.get())->annotativeObjectCount();
  m->setEnableAnnotationScale(true);
  EXPECT_TRUE(m->enableAnnotationScale());
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(rt.db.get())->annotativeObjectCount(), before + 1);
  ZaDbContextDataSubManager* store = scalesOf(m.get());
  ASSERT_TRUE(store);
  ASSERT_EQ(store->getDataCount(), 1);
  ZaSmartPtr<ZaDbObjectContextData> data = store->getDefaultContextData();
  ASSERT_TRUE(data && data->context());
  EXPECT_EQ(data->context()->getName(), ZaString(L"1:2"));
  const ZaDbMLeaderAnnotContextImpl* c = m->mleaderImpl()->getCurContextData(m.get(), nullptr);
  EXPECT_NE(c, &m->mleaderImpl()->m_defaultContext);
  EXPECT_DOUBLE_EQ(c->m_scale, 2.0);
  EXPECT_EQ(m->scale(), 0.0);
  EXPECT_EQ(m->setScale(3.0), eInvalidContext);

  m->setEnableAnnotationScale(false);
  EXPECT_FALSE(m->enableAnnotationScale());
  EXPECT_EQ(store->getDataCount(), 0);
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(rt.db.get())->annotativeObjectCount(), before);
  EXPECT_DOUBLE_EQ(m->mleaderImpl()->m_defaultContext.m_scale, 2.0);  // the look of the scale it had
}

// Catches a per-scale text context left behind the default context that
// a file saved at the default scale moved, a repair made after loading
// while the first leader points cannot tell which context moved, and the
// pending mark lost then.
TEST(ZaDbMLeaderAnnotative, LaggingScaleContextIsRepaired) {
  AnnotativeRuntime rt;
  rt.db->setCannoscale(rt.scaleNamed(L"1:2").get());
  ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
  rt.post(m.get());
  m->setEnableAnnotationScale(true);
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* p = impl->getCurContextData(m.get(), nullptr);
  ZaDbMLeaderAnnotContextImpl& d = impl->m_defaultContext;
  ASSERT_NE(p, &d);
  p->m_scale = d.m_scale;
  const ZaGePoint3d moved(4, 0, 0);
  d.m_leaderRoots[0].setLastLeaderPoint(moved);
  d.m_leaderRoots[0].m_leaderLines[0].m_points[0] = p->m_leaderRoots[0].m_leaderLines[0].m_points[0];
  // At 1:2 an unmoved first point leaves it open: the check waits.
  impl->m_loadedWithDefaultContext = true;
  impl->checkForAnnoBug(m.get(), true);
  EXPECT_TRUE(impl->m_loadedWithDefaultContext);
  EXPECT_FALSE(p->m_leaderRoots[0].m_lastLeaderPoint.isEqualTo(moved));
  // A copy decides at once.
  impl->checkForAnnoBug(m.get(), false);
  EXPECT_FALSE(impl->m_loadedWithDefaultContext);
  EXPECT_TRUE(p->m_leaderRoots[0].m_lastLeaderPoint.isEqualTo(moved));
}

// Catches a second post, a post without a drawing, a multileader posted
// without its drawing's style and colours, and the keep-geometry flag
// raised for a landing towards -X (whose layout must run).
TEST(ZaDbMLeaderAnnotative, PostingTakesTheDrawingDefaults) {
  AnnotativeRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
  EXPECT_EQ(m->postMLeaderToDb(nullptr), eNoDatabase);
  rt.post(m.get());
  EXPECT_EQ(m->ownerId(), rt.db->getActiveLayoutBTRId());
  EXPECT_FALSE(m->mleaderStyle().isNull());
  EXPECT_EQ(m->mleaderStyle(), rt.db->mleaderstyle());
  EXPECT_TRUE(m->leaderLineColor().isByBlock());
  EXPECT_TRUE(m->textColor().isByBlock());
  EXPECT_EQ(m->color().colorIndex(), 256);
  EXPECT_TRUE(m->mleaderImpl()->m_recomputeFlags & 0x1000u);
  EXPECT_EQ(m->postMLeaderToDb(rt.db.get()), eAlreadyInDb);

  // With a style already, the post alone decides the flag.
  ZaSmartPtr<ZaDbMLeader> back = AnnotativeRuntime::sample(-ZaGeVector3d::kXAxis);
  back->mleaderImpl()->m_styleId = rt.db->mleaderstyle();
  rt.post(back.get());
  EXPECT_FALSE(back->mleaderImpl()->m_recomputeFlags & 0x1000u);
}

// Catches MLEADERSCALE 0 taken as a scale, a scale applied without its
// sizes and the landing length, and an annotative resident multileader's
// context rescaled.
TEST(ZaDbMLeaderAnnotative, MleaderScaleVariable) {
  AnnotativeRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
  ZaDbMLeaderImpl* impl = m->mleaderImpl();
  impl->m_scale = impl->m_defaultContext.m_scale = 2.0;
  impl->m_doglegLength = 0.72;
  rt.db->setMLEADERSCALE(0.0);
  impl->applyMLEADERSCALE(m.get(), rt.db.get());  // model space
  EXPECT_DOUBLE_EQ(impl->m_scale, 1.0);
  EXPECT_DOUBLE_EQ(impl->m_doglegLength, 0.36);
  EXPECT_DOUBLE_EQ(impl->m_defaultContext.m_textHeight, 1.0);
  rt.db->setMLEADERSCALE(3.0);
  impl->applyMLEADERSCALE(m.get(), rt.db.get());
  EXPECT_DOUBLE_EQ(impl->m_scale, 3.0);
  EXPECT_DOUBLE_EQ(impl->m_defaultContext.m_arrowSize, 1.5);
  EXPECT_DOUBLE_EQ(impl->m_defaultContext.m_landingGap, 0.75);
  EXPECT_DOUBLE_EQ(ZaDbMLeaderImpl::paperSpaceScale(rt.db.get()), 1.0);
}

// Catches the extension answering for another object, sizes of an
// annotative multileader left to the style, and the unbuilt operations
// changing anything.
TEST(ZaDbMLeaderAnnotative, AnnotativeExtensionAnswers) {
  AnnotativeRuntime rt;
  rt.db->setCannoscale(rt.scaleNamed(L"1:4").get());
  ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
  rt.post(m.get());
  ZaRxObjectPtr x(m->queryX(ZaDbAnnotativeObjectPE::desc()), kZaRxObjAttach);
  auto* pe = dynamic_cast<ZaDbAnnotativeMLeaderPEImpl*>(x.get());
  ASSERT_TRUE(pe);
  EXPECT_FALSE(pe->annotative(m.get()));
  EXPECT_FALSE(pe->forceAnnoAllVisible(m.get()));
  EXPECT_EQ(pe->setForceAnnoAllVisible(m.get(), true), eNotImplementedYet);
  EXPECT_EQ(pe->resetScaleDependentProperties(m.get()), eNotImplementedYet);
  EXPECT_EQ(m->updateLeaderLinePosition(), eNotImplementedYet);
  EXPECT_EQ(m->removeLeaderLineRefAssoc(0), eNotImplementedYet);
  EXPECT_EQ(pe->setAnnotative(m.get(), false), eOk);  // already so: nothing changes
  EXPECT_FALSE(m->isOverride(ZaDbMLeader::kTextHeight));

  ASSERT_EQ(pe->setAnnotative(m.get(), true), eOk);
  EXPECT_TRUE(pe->annotative(m.get()));
  for (auto bit : {ZaDbMLeader::kArrowSize, ZaDbMLeader::kDoglegLength, ZaDbMLeader::kLandingGap,
                   ZaDbMLeader::kTextHeight})
    EXPECT_TRUE(m->isOverride(bit)) << bit;
  ASSERT_TRUE(scalesOf(m.get()));
  EXPECT_EQ(scalesOf(m.get())->getDataCount(), 1);
  EXPECT_DOUBLE_EQ(m->mleaderImpl()->getCurContextData(m.get(), nullptr)->m_scale, 4.0);

  bool ok = false;
  EXPECT_EQ(pe->setFromStyle(m.get(), ok), eOk);  // the drawing's style is not annotative
  EXPECT_TRUE(ok);
  EXPECT_FALSE(m->enableAnnotationScale());
}

// Catches a mirror that turns a text round while MIRRTEXT is off, or
// leaves it reading forwards while it is on; either way a left-aligned
// text whose landing comes from the left ends right-aligned.
TEST(ZaDbMLeaderAnnotative, MirrorFollowsMirrText) {
  AnnotativeRuntime rt;
  ZaGeMatrix3d mirror;
  mirror[0][0] = -1.0;
  for (const bool mirrText : {false, true}) {
    SCOPED_TRACE(mirrText);
    rt.db->setMIRRTEXT(mirrText);
    ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
    rt.post(m.get());
    ZaDbMLeaderImpl* impl = m->mleaderImpl();
    impl->m_recomputeFlags = 0;
    const ZaDbMLeaderAnnotContextImpl& c = impl->m_defaultContext;
    const auto* t = static_cast<const MLContent_Text*>(c.getContent(ZaDbMLeaderStyle::kMTextContent));
    ASSERT_EQ(c.m_textAlignmentType, ZaDbMLeaderStyle::kLeftAlignment);
    const bool negative = impl->m_textDirectionNegative;
    ASSERT_EQ(m->transformBy(mirror), eOk);
    EXPECT_EQ(c.m_textAlignmentType, ZaDbMLeaderStyle::kRightAlignment);
    EXPECT_TRUE(t->m_alignment & 2);
    const double sign = mirrText ? -1.0 : 1.0;
    EXPECT_TRUE(t->m_normal.isEqualTo(ZaGeVector3d::kZAxis * sign));
    EXPECT_TRUE(t->m_direction.isEqualTo(ZaGeVector3d::kXAxis * sign));
    EXPECT_EQ(impl->m_textDirectionNegative, negative != mirrText);
    if (!mirrText) {
      EXPECT_TRUE(c.m_planeXAxis.isEqualTo(ZaGeVector3d::kXAxis));
      EXPECT_TRUE(c.m_planeYAxis.isEqualTo(ZaGeVector3d::kYAxis));
    }
    EXPECT_TRUE(c.m_leaderRoots[0].m_doglegDirection.isEqualTo(-ZaGeVector3d::kXAxis));
  }
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest

namespace zatest_ZaDbMLeaderPropertiesTest {
// Catches an annotative multileader drawn once for all viewports, a
// viewport drawn with data of another scale (the text height, the arrow
// and the line's start go by that scale's sizes), the content drawn
// after the leaders, and a multileader drawn in a
// viewport whose scale it has no data for.
TEST(ZaDbMLeaderAnnotative, DrawnPerViewportAtItsScale) {
  AnnotativeRuntime rt;
  ArcTextFonts fonts;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaGiContextForDbDatabase> giContextClass;
  ZaSmartPtr<ZaGiContextForDbDatabase> gi = ZaGiContextForDbDatabase::createObject();
  rt.db->setCannoscale(rt.scaleNamed(L"1:1").get());
  ZaSmartPtr<ZaDbMLeader> m = AnnotativeRuntime::sample();
  // Long enough for the arrow of either scale.
  const ZaGePoint3d tip(-50, -50, 0);
  m->mleaderImpl()->m_defaultContext.m_leaderRoots[0].m_leaderLines[0].m_points[0] = tip;
  rt.post(m.get());
  // The post resets the multileader to its style, whose text is empty.
  static_cast<MLContent_Text*>(m->mleaderImpl()->m_defaultContext.getContent(ZaDbMLeaderStyle::kMTextContent))->m_text =
      L"NOTE";
  m->setEnableAnnotationScale(true);
  ZaDbObjectContextPE* pe = zadbObjectContextPE(m.get());
  ASSERT_TRUE(pe);
  ASSERT_EQ(pe->addContext(m.get(), *rt.scaleNamed(L"1:2")), eOk);

  GiDrawRecorder world;
  EXPECT_FALSE(m->worldDraw(&world.worldDraw()));
  EXPECT_TRUE(world.geometryLines().empty());
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setTILEMODE(false);
  gi->setDatabase(rt.db.get(), false);
  const ZaGeVector3d back = ZaGeVector3d(1, 1, 0).normal();
  const struct {
    const wchar_t* scale;
    double arrow;  // the posted style's arrow size and text height 4 at that scale; 0: nothing drawn
    double landing;
  } rows[] = {{L"1:1", 4.0, 8.0}, {L"1:2", 8.0, 16.0}, {L"1:4", 0.0, 0.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaString(row.scale).c_str());
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    const ZaDbObjectId vpId = rt.db->addZaDbObject(vp.get());
    vp->setAnnotationScale(rt.scaleNamed(row.scale).get());
    GiDrawRecorder rec;
    rec.giContext = gi.get();
    rec.viewportId = vpId;
    rec.annotationScaleId = reinterpret_cast<ZaDbStub*>(rt.scaleNamed(row.scale)->uniqueIdentifier());
    m->viewportDraw(&rec.viewportDraw());
    const std::vector<std::string> log = rec.geometryLines();
    if (row.arrow == 0.0) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    // The text first at that scale's height, the arrow's tip on the
    // vertex, the line from one arrow length back, and the landing of
    // that scale's length.
    const std::string line = rec.point(tip + back * row.arrow) + " " + rec.point(ZaGePoint3d::kOrigin);
    const std::string landing = rec.point(ZaGePoint3d::kOrigin) + " " + rec.point(ZaGePoint3d(row.landing, 0, 0));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].rfind("text ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("\"NOTE\""), std::string::npos) << log[0];
    ASSERT_FALSE(rec.textStyles.empty());
    EXPECT_DOUBLE_EQ(rec.textStyles.back().textSize(), row.arrow);
    bool sawArrow = false, sawLine = false, sawLanding = false;
    for (const std::string& l : log) {
      sawArrow |= l.rfind("polygon", 0) == 0 && l.find(rec.point(tip)) != std::string::npos;
      sawLine |= l.rfind("polyline " + line, 0) == 0;
      sawLanding |= l.rfind("polyline " + landing, 0) == 0;
    }
    EXPECT_TRUE(sawArrow);
    EXPECT_TRUE(sawLine) << line;
    EXPECT_TRUE(sawLanding) << landing;
  }
  rt.db = nullptr;  // its style records hold the font
}
}  // namespace zatest_ZaDbMLeaderPropertiesTest
