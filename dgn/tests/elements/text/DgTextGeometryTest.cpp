// Texts and text nodes under geometry: scaling, the annotation scale,
// transformation and mirroring, conversion between the dimensions, the
// boxes and positions of nodes, their settings, and the named accessors of
// the records and attributes.
#include <cmath>
#include <type_traits>

#include "DgTestModule.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/elements/text/ZaDgTextMirrorControlPE.h"
#include "elements/text/DgTextFixtures.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTextGeometryTest {
using namespace zatest_DgTextFixtures;
using zatest_DgTestModule::DgModuleTest;

constexpr double kPi = 3.141592653589793;

using DgText = DgModuleTest;
}  // namespace zatest_DgTextGeometryTest

namespace zatest_DgTextGeometryTest {
// ----- Scaling and transformation -----

/// A 2D or 3D text "A" at (5, 7): stored length 6, width 0.006, height 0.6.
TextFields transformFields(std::uint16_t justification, double angle = 0.0) {
  TextFields f;
  f.text = {0x41};
  f.justification = justification;
  f.hm = 100;
  f.length = 6;
  f.angle = angle;
  f.origin[0] = 5;
  f.origin[1] = 7;
  return f;
}

ZaGeMatrix3d mirrorAt(const ZaGeVector3d& normal) {
  return ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, normal));
}

bool near(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.isEqualTo(b, ZaGeTol(1e-9)); }
bool near(const ZaGeVector3d& a, const ZaGeVector3d& b) { return a.isEqualTo(b, ZaGeTol(1e-9)); }

/// Answers true for every element: transformations mirror the characters.
class MirroringControl : public ZaDgTextMirrorControlPE {
 public:
  bool getMirrorTextFlag(const ZaDgGraphicsElement*) const override { return true; }
};

// Catches a mirrored text left reading backwards (or sitting at the wrong
// end of the mirrored box) when the characters stay readable, and a
// mirror-text transformation that does not toggle the flag and the sign.
// The expected origins are the mirrored box's corners worked out by hand.
TEST_F(DgText, MirroringTransformationsKeepTheTextReadableOrMirrorIt) {
  struct Case {
    ZaGeVector3d normal;
    bool mirrorText;
    ZaGePoint3d origin;
    bool backwards, upsideDown;
  };
  const Case cases[] = {
      {ZaGeVector3d::kXAxis, false, {-11, 7, 0}, false, false},  // the far end of the mirrored run
      {ZaGeVector3d::kXAxis, true, {-5, 7, 0}, true, false},
      {ZaGeVector3d::kYAxis, false, {5, -7.6, 0}, false, false},  // one character height below
      {ZaGeVector3d::kYAxis, true, {5, -7, 0}, false, true},
  };
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom), false));
    ASSERT_EQ(t->transformText(mirrorAt(c.normal), c.mirrorText), eOk);
    EXPECT_TRUE(near(t->getOrigin(), c.origin)) << c.normal.x << c.mirrorText;
    EXPECT_NEAR(std::remainder(t->getRotation(), 2 * kPi), 0.0, 1e-12);
    EXPECT_EQ(t->getBackwardsFlag(), c.backwards);
    EXPECT_EQ(t->getUpsidedownFlag(), c.upsideDown);
    EXPECT_EQ(t->text()->m_lengthMult < 0, c.backwards);
    EXPECT_EQ(t->text()->m_heightMult < 0, c.upsideDown);
  }
  // 3D: the readable text fills the mirrored box whatever its
  // justification; mirrored characters keep the turned-over frame.
  for (std::uint16_t j : {ZaDg::kLeftBottom, ZaDg::kCenterCenter, ZaDg::kRightTop}) {
    ZaSmartPtr<ZaDgText3d> t = made<ZaDgText3d>(textRecord(transformFields(j), true));
    t->transformText(mirrorAt(ZaGeVector3d::kXAxis), false);
    ZaGeVector3d x, y, n;
    t->getAxes(x, y, n);
    EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-11, 7, 0))) << j;
    EXPECT_TRUE(near(x, ZaGeVector3d::kXAxis) && near(n, ZaGeVector3d::kZAxis)) << j;
    EXPECT_TRUE(t->getBackwardsOverrideFlag());
  }
  ZaSmartPtr<ZaDgText3d> t3 = made<ZaDgText3d>(textRecord(transformFields(ZaDg::kLeftBottom), true));
  t3->transformText(mirrorAt(ZaGeVector3d::kYAxis), false);
  EXPECT_TRUE(near(t3->getOrigin(), ZaGePoint3d(5, -7.6, 0)));
  t3 = made<ZaDgText3d>(textRecord(transformFields(ZaDg::kLeftBottom), true));
  t3->transformText(mirrorAt(ZaGeVector3d::kXAxis), true);
  ZaGeVector3d x, y, n;
  t3->getAxes(x, y, n);
  EXPECT_TRUE(near(t3->getOrigin(), ZaGePoint3d(-5, 7, 0)));
  EXPECT_TRUE(near(x, -ZaGeVector3d::kXAxis) && near(y, ZaGeVector3d::kYAxis) && near(n, -ZaGeVector3d::kZAxis));
  // transformBy asks the class's mirror control; a cell member moves too.
  MirroringControl control;
  ZaDgText2d::desc()->addX(ZaDgTextMirrorControlPE::desc(), &control);
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom), false));
  EXPECT_EQ(zadgTransformElement(t.get(), mirrorAt(ZaGeVector3d::kXAxis)), eOk);
  ZaDgText2d::desc()->delX(ZaDgTextMirrorControlPE::desc());
  EXPECT_TRUE(t->getBackwardsFlag());
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-5, 7, 0)));
}

// Catches sizes that ignore the matrix's scale, a rotation lost or added
// twice, and a slant left alone under a shear (or rewritten without one).
TEST_F(DgText, TransformationsScaleTurnAndShearTheText) {
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom, 0.3), false));
  ZaGeMatrix3d m = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(2.0);
  t->transformText(m, false);
  EXPECT_NEAR(t->getLength(), 12.0, 1e-12);
  EXPECT_NEAR(t->text()->m_lengthMult, 2.0, 1e-12);
  EXPECT_NEAR(t->text()->m_heightMult, 200.0, 1e-12);
  EXPECT_NEAR(t->getRotation(), 0.3 + kPi / 2, 1e-12);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-14, 10, 0)));
  EXPECT_FALSE(t->getSlantFlag() || t->getSlantOverrideFlag());
  // x' = x + y / 2: the up direction leans by atan(1/2).
  ZaGeMatrix3d shear;
  shear[0][1] = 0.5;
  for (bool is3d : {false, true}) {
    ZaDgElementPtr e = elementOf(textRecord(transformFields(ZaDg::kLeftBottom), is3d));
    auto* body2 = ZaDgText2d::cast(e.get()).get();
    auto* body3 = ZaDgText3d::cast(e.get()).get();
    if (body2) body2->transformText(shear, false);
    if (body3) body3->transformText(shear, false);
    const TextExtendedFeatures& f = body2 ? body2->getTextExtendedFeatures() : body3->getTextExtendedFeatures();
    EXPECT_NEAR(f.slantAngle, std::atan(0.5), 1e-12) << is3d;
    EXPECT_TRUE(f.slant);
    EXPECT_EQ(f.overrides1 & 0x8010u, 0x8010u);
  }
}

// Catches scaling that moves what should stay: the world origin for
// `scale`, the justification point for the annotation scale; features
// scaled by a factor the attributes refuse; indentations scaled by the
// annotation scale.
TEST_F(DgText, ScalingFollowsItsCentreAndRefusesNonPositiveFeatureFactors) {
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter), false));
  t->setUnderlineSpacing(0.25);
  t->setFirstLineIndentationOverride(1.5);
  t->setTabStopArrayOverride({2.0, 4.0});
  t->scale(-1.0);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(-5, -7, 0)));
  EXPECT_EQ(t->getLength(), -6.0);
  EXPECT_EQ(t->text()->m_heightMult, -100.0);
  EXPECT_EQ(t->getFirstLineIndentationOverride(), -1.5);
  EXPECT_EQ(t->getTabStopArrayOverride(), (std::vector<double>{-2.0, -4.0}));
  EXPECT_EQ(t->getUnderlineSpacing(), 0.25);
  t->scale(2.0);
  EXPECT_EQ(t->getUnderlineSpacing(), 0.5);
  // The annotation scale grows the text about its justification point.
  t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter), false));
  t->setFirstLineIndentationOverride(1.5);
  const ZaGePoint3d position = t->getPosition();
  t->scaleTextByAnnotationScale(2.0);
  EXPECT_TRUE(near(t->getPosition(), position));
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(2, 6.7, 0)));
  EXPECT_EQ(t->getLength(), 12.0);
  EXPECT_EQ(t->getFirstLineIndentationOverride(), 1.5);
  t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kLeftBottom), false));
  t->scaleTextByAnnotationScale(3.0);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(5, 7, 0)));
}

// Catches a flag setter that rescales an already annotative text, a scale
// that acts on a plain text, and a way out that does not bring the size
// back.
TEST_F(DgText, AnnotationScaleFlagRescalesOnTheWayInAndOut) {
  ZaSmartPtr<ZaDgText2d> t = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter), false));
  t->setAnnotationScale(4.0);
  EXPECT_FALSE(t->getAnnotationScaleFlag());
  EXPECT_EQ(t->getLength(), 6.0);
  t->setAnnotationScaleFlag(true, 2.0);
  EXPECT_TRUE(t->getAnnotationScaleFlag());
  EXPECT_EQ(t->getAnnotationScale(), 2.0);
  EXPECT_EQ(t->getLength(), 12.0);
  EXPECT_TRUE(near(t->getOrigin(), ZaGePoint3d(5, 7, 0)));  // scaled about the origin
  t->setAnnotationScaleFlag(true, 8.0);
  EXPECT_EQ(t->getAnnotationScale(), 2.0);
  const ZaGePoint3d position = t->getPosition();
  t->setAnnotationScale(4.0);
  EXPECT_EQ(t->getLength(), 24.0);
  EXPECT_TRUE(near(t->getPosition(), position));
  t->setAnnotationScale(8.0, false);
  EXPECT_EQ(t->getAnnotationScale(), 8.0);
  EXPECT_EQ(t->getLength(), 24.0);
  t->setAnnotationScaleFlag(false, 0.0);
  EXPECT_FALSE(t->getAnnotationScaleFlag());
  EXPECT_EQ(t->getLength(), 3.0);
  // A zero scale takes the model's; without a model 1.
  t->setAnnotationScaleFlag(true, 0.0);
  EXPECT_EQ(t->getAnnotationScale(), 1.0);
  EXPECT_EQ(t->getLength(), 3.0);
}
}  // namespace zatest_DgTextGeometryTest

namespace zatest_DgTextGeometryTest {
// ----- Text node geometry -----

/// A node at the world origin holding "A" at (5, 7) and "A" at (5, 6), both
/// 6 long and 0.6 high.
template <class Node>
ZaSmartPtr<Node> nodeOfTwo(std::uint16_t justification) {
  ZaSmartPtr<Node> node = Node::createObject();
  const bool is3d = std::is_same_v<Node, ZaDgTextNode3d>;
  for (double y : {7.0, 6.0}) {
    TextFields f = transformFields(ZaDg::kLeftBottom);
    f.origin[1] = y;
    ZaDgElementPtr text = elementOf(textRecord(f, is3d));
    node->add(text.get());
  }
  node->setJustification(ZaDg::TextJustification(justification));
  return node;
}

template <class Node>
std::vector<ZaGePoint3d> textOrigins(const Node& node) {
  std::vector<ZaGePoint3d> out;
  for (const ZaDgElementId& id : node.children()) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead, false);
    if (auto* t2 = ZaDgText2d::cast(e.get()).get()) out.push_back(t2->getOrigin());
    if (auto* t3 = ZaDgText3d::cast(e.get()).get()) out.push_back(t3->getOrigin());
  }
  return out;
}

// Catches a box taken in world rather than node axes, a position taken
// from the stored origin, and justification shifts of the wrong sign.
TEST_F(DgText, TextNodesBoxTheirTextsAndJustifyTheirPosition) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  std::vector<ZaGePoint3d> box;
  node->getBoundingPoints(box);
  const ZaGePoint3d expected[] = {{5, 6, 0}, {5, 7.6, 0}, {11, 7.6, 0}, {11, 6, 0}};
  ASSERT_EQ(box.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(box[i], expected[i])) << i;
  EXPECT_TRUE(near(node->getPosition(), ZaGePoint3d(5, 7, 0)));
  node->setJustification(ZaDg::kCenterCenter);
  EXPECT_TRUE(near(node->getPosition(), ZaGePoint3d(8, 6.2, 0)));
  node->setJustification(ZaDg::kRightBottom);
  EXPECT_TRUE(near(node->getPosition(), ZaGePoint3d(11, 5.4, 0)));
  // Turned a quarter: the box is the same rectangle in the node's frame.
  node->setRotation(kPi / 2);
  box.clear();
  node->getBoundingPoints(box);
  EXPECT_TRUE(near(box[0], ZaGePoint3d(11, 6, 0)) && near(box[2], ZaGePoint3d(5, 7.6, 0)));
  ZaSmartPtr<ZaDgTextNode2d> empty = ZaDgTextNode2d::createObject();
  empty->setOrigin(ZaGePoint3d(1, 2, 0));
  box.clear();
  empty->getBoundingPoints(box);
  EXPECT_EQ(box, std::vector<ZaGePoint3d>(4, ZaGePoint3d(1, 2, 0)));
  EXPECT_EQ(empty->getPosition(), ZaGePoint3d(1, 2, 0));
}

// Catches mirror flags that leave the node's sign or rotation, or its
// texts, as they were, and a kept rotation that still turns.
TEST_F(DgText, TextNodeMirrorFlagsReachTheirTexts) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setLengthMultiplier(0.6);
  node->setBackwardsFlag(true);
  EXPECT_LT(node->node()->m_lengthMult, 0);
  for (const ZaDgElementId& id : node->children())
    EXPECT_TRUE(ZaDgText2d::cast(id.openObject(ZaDg::kForRead, false).get())->getBackwardsFlag());
  node->setBackwardsFlag(false);
  EXPECT_GT(node->node()->m_lengthMult, 0);
  EXPECT_TRUE(node->getBackwardsOverrideFlag());
  ZaSmartPtr<ZaDgTextNode3d> n3 = ZaDgTextNode3d::createObject();
  n3->setUpsidedownFlag(true, true);
  EXPECT_EQ(n3->getRotation().w, 1.0);
  n3 = ZaDgTextNode3d::createObject();
  n3->setUpsidedownFlag(true);
  ZaGeVector3d x, y;
  n3->getMarkerAxes(x, y);
  EXPECT_TRUE(near(y, -ZaGeVector3d::kYAxis));
}

// Catches texts scaled about the stored origin instead of the node's
// position, justifications not restored, and an apply/remove pair that
// does not bring the texts back.
TEST_F(DgText, TextNodeAnnotationScaleMovesTheTextsAboutThePosition) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->applyAnnotationScale(2.0);
  EXPECT_EQ(textOrigins(*node), (std::vector<ZaGePoint3d>{{5, 7, 0}, {5, 5, 0}}));
  for (const ZaDgElementId& id : node->children())
    EXPECT_EQ(ZaDgText2d::cast(id.openObject(ZaDg::kForRead, false).get())->getJustification(), ZaDg::kLeftTop);
  node->removeAnnotationScale(2.0);
  EXPECT_EQ(textOrigins(*node), (std::vector<ZaGePoint3d>{{5, 7, 0}, {5, 6, 0}}));
  for (const ZaDgElementId& id : node->children())
    EXPECT_EQ(ZaDgText2d::cast(id.openObject(ZaDg::kForRead, false).get())->getJustification(), ZaDg::kLeftBottom);
  node->applyAnnotationScale(1.0);
  node->add(elementOf(textRecord(transformFields(ZaDg::kLeftBottom), false)).get());
  EXPECT_THROW(node->removeAnnotationScale(1.0), ZaError_InvalidIndex);
  // The flag: in at 2 (texts twice as far from the position), out at 1.
  node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setAnnotationScaleFlag(true, 2.0, true, true);
  EXPECT_EQ(node->getAnnotationScale(), 2.0);
  EXPECT_EQ(textOrigins(*node)[1], ZaGePoint3d(5, 5, 0));
  ZaSmartPtr<ZaDgText2d> first = ZaDgText2d::cast(node->children()[0].openObject(ZaDg::kForRead, false).get());
  EXPECT_TRUE(first->getAnnotationScaleFlag());
  EXPECT_EQ(first->getLength(), 12.0);
  node->setAnnotationScaleFlag(true, 4.0, true, true);
  EXPECT_EQ(node->getAnnotationScale(), 2.0);
  node->setAnnotationScaleFlag(false, 0.0);
  EXPECT_FALSE(node->getAnnotationScaleFlag());
  EXPECT_EQ(textOrigins(*node)[1], ZaGePoint3d(5, 6, 0));
  EXPECT_TRUE(first->getAnnotationScaleFlag());
  // A plain node passes the scale on and stays as it is.
  node->setAnnotationScale(4.0, true, true);
  EXPECT_FALSE(node->getAnnotationScaleFlag());
  EXPECT_EQ(first->getAnnotationScale(), 4.0);
}

// Catches settings that ignore the matrix's scale or take one factor for
// both directions, an "at least" line spacing scaled, and texts that move
// with the settings alone.
TEST_F(DgText, TextNodeSettingsFollowScaleAndTransformation) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setLengthMultiplier(0.6);
  node->setHeightMultiplier(1.2);
  node->setLineSpacing(0.5);
  node->setFirstLineIndentation(1.0);
  node->setTabStopArray({2.0});
  node->setUnderlineSpacing(0.1);
  node->setOrigin(ZaGePoint3d(1, 1, 0));
  ZaSmartPtr<ZaDgText2d> first = ZaDgText2d::cast(node->children()[0].openObject(ZaDg::kForWrite, false).get());
  first->setFirstLineIndentationOverride(3.0);
  first.release();
  node->transformTextNodeSettings(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(2));
  EXPECT_NEAR(node->getRotation(), kPi / 2, 1e-12);
  EXPECT_TRUE(near(node->getOrigin(), ZaGePoint3d(-2, 2, 0)));
  EXPECT_NEAR(node->getLengthMultiplier(), 1.2, 1e-12);
  EXPECT_NEAR(node->getHeightMultiplier(), 2.4, 1e-12);
  EXPECT_NEAR(node->getLineSpacing(), 1.0, 1e-12);
  EXPECT_NEAR(node->getFirstLineIndentation(), 2.0, 1e-12);
  EXPECT_NEAR(node->getTabStopArray()[0], 4.0, 1e-12);
  EXPECT_NEAR(node->getUnderlineSpacing(), 0.2, 1e-12);
  EXPECT_EQ(textOrigins(*node)[0], ZaGePoint3d(5, 7, 0));
  first = ZaDgText2d::cast(node->children()[0].openObject(ZaDg::kForRead, false).get());
  EXPECT_NEAR(first->getFirstLineIndentationOverride(), 6.0, 1e-12);
  // The whole node: its texts move as well.
  node->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(0, 10, 0)));
  EXPECT_TRUE(near(textOrigins(*node)[1], ZaGePoint3d(5, 16, 0)));
  // 3D: the factor along the baseline and the one across it.
  ZaSmartPtr<ZaDgTextNode3d> n3 = nodeOfTwo<ZaDgTextNode3d>(ZaDg::kLeftTop);
  n3->setLengthMultiplier(0.6);
  n3->setHeightMultiplier(0.6);
  n3->setLineSpacing(0.5);
  n3->setLineSpacingType(ZaDgTextExtendedProperties::kAtLeast);
  n3->setUnderlineSpacing(0.1);
  n3->setBackground(0, 0, 0, 0, ZaGePoint2d(1, 1));
  n3->transformTextNodeSettings(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1)));
  EXPECT_NEAR(n3->getLengthMultiplier(), 1.2, 1e-12);
  EXPECT_NEAR(n3->getHeightMultiplier(), 0.6, 1e-12);
  EXPECT_NEAR(n3->getLineSpacing(), 0.5, 1e-12);
  EXPECT_NEAR(n3->getUnderlineSpacing(), 0.1, 1e-12);
  EXPECT_NEAR(n3->getBackgroundBorder().x, 2.0, 1e-12);
  EXPECT_NEAR(n3->getBackgroundBorder().y, 1.0, 1e-12);
  // Scaling about the world origin takes the texts along.
  node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setLineSpacing(0.5);
  node->scale(2.0);
  EXPECT_EQ(node->getLineSpacing(), 1.0);
  EXPECT_EQ(textOrigins(*node)[0], ZaGePoint3d(10, 14, 0));
}
}  // namespace zatest_DgTextGeometryTest

namespace zatest_DgTextGeometryTest {
// Catches a named flag on the wrong word or bit, a scale that stretches an
// AutoCAD-style spacing factor or takes the word-wrap length along the
// baseline, and a factor of zero or less accepted.
TEST(DgTextAttributes, NamedFlagsAndScaling) {
  struct Flag {
    bool (CDGAttribText::*get)() const;
    ZaResult (CDGAttribText::*set)(bool);
    std::uint16_t primary;
    std::uint32_t extended;
  };
  const Flag flags[] = {
      {&CDGAttribText::IsSlant, &CDGAttribText::SetSlantFlag, 0x0008, 0},
      {&CDGAttribText::HasOffset, &CDGAttribText::SetOffsetOn, 0x0100, 0},
      {&CDGAttribText::HasTextStyle, &CDGAttribText::setTextStyle, 0x8000, 0},
      {&CDGAttribText::IsBold, &CDGAttribText::SetBold, 0, 0x00008000},
      {&CDGAttribText::IsWordWrapTextNode, &CDGAttribText::SetWordWrapTextNode, 0, 0x00080000},
      {&CDGAttribText::IsUpsidedown, &CDGAttribText::SetUpsidedown, 0, 0x04000000},
  };
  for (const Flag& f : flags) {
    CDGAttribText a;
    EXPECT_EQ((a.*f.set)(true), eOk);
    EXPECT_TRUE((a.*f.get)());
    EXPECT_EQ(a.m_primary, f.primary);
    EXPECT_EQ(a.m_extended, f.extended);
    (a.*f.set)(false);
    EXPECT_FALSE((a.*f.get)());
  }
  CDGAttribText a;
  a.SetIntercharSpacing(0.5);
  a.SetUnderlineOffset(0.25);
  a.SetBackgroundBorderX(1.0);
  a.SetBackgroundBorderY(1.0);
  a.setWordWrapTextNodeLength(10.0);
  EXPECT_EQ(a.Scale(0.0), eInvalidInput);
  EXPECT_EQ(a.Scale(2.0, -1.0), eInvalidInput);
  EXPECT_EQ(a.GetIntercharSpacing(), 0.5);
  EXPECT_EQ(a.Scale(2.0, 3.0), eOk);
  EXPECT_EQ(a.GetIntercharSpacing(), 1.0);
  EXPECT_EQ(a.GetBackgroundBorderX(), 2.0);
  EXPECT_EQ(a.GetBackgroundBorderY(), 3.0);
  EXPECT_EQ(a.GetUnderlineOffset(), 0.75);
  EXPECT_EQ(a.getWordWrapTextNodeLength(), 30.0);
  a.SetZevuIntercharSpacing(true);
  a.Scale(2.0);
  EXPECT_EQ(a.GetIntercharSpacing(), 1.0);
}

// Catches enter-data field accessors that run past the fields, and
// features that do not reach the attributes on a save.
TEST_F(DgText, RecordAccessorsAndFeatureSave) {
  EText2D r;
  r.AddTextEDField({1, 2, 3});
  EXPECT_EQ(r.GetTextEDFieldCount(), 1);
  EXPECT_EQ(r.SetTextEDFieldByIndex(1, {4, 5, 6}), eInvalidIndex);
  EXPECT_EQ(r.GetTextEDFieldByIndex(1), (EText2D::EDField{0, 0, 0}));
  EXPECT_EQ(r.SetTextEDFieldByIndex(0, {4, 5, 6}), eOk);
  EXPECT_EQ(r.GetTextEDFieldByIndex(0), (EText2D::EDField{4, 5, 6}));
  EXPECT_EQ(r.RemoveEDFieldAt(3), eInvalidIndex);
  EXPECT_EQ(r.RemoveEDFieldAt(0), eOk);
  EXPECT_EQ(r.GetTextEDFieldCount(), 0);
  r.SetCharWidth(0.6);
  EXPECT_DOUBLE_EQ(r.GetLengthMult(), 100.0);
  TextExtendedFeatures f;
  f.bold = true;
  f.textStyle = 7;  // no text style flag: saved as none
  f.codepage = 936;  // no code page flag: the bit stays clear
  r.setTextExtendedFeatures(f);
  r.saveTextExtendedFeatures();
  EXPECT_TRUE(r.m_attributes.IsBold());
  EXPECT_EQ(r.m_attributes.GetTextStyle(), 0xFFFFFFFFu);
  EXPECT_FALSE(r.m_attributes.IsCodepagePresented());
  TextExtendedFeatures back;
  r.m_features = TextExtendedFeatures();
  r.initTextExtendedFeatures();
  r.getTextExtendedFeatures(back);
  EXPECT_TRUE(back.bold);
  EXPECT_EQ(back.codepage, 0u);
}
}  // namespace zatest_DgTextGeometryTest

namespace zatest_DgTextGeometryTest {
// Catches list edits that run past their lists or leave a gap, and a
// node's indentation setter that claims an override only texts have.
TEST(DgTextLayout, ListEditsAndIndentationOwnership) {
  ZaDgTextIndentation indentation;
  for (double v : {1.0, 2.0, 3.0}) indentation.addTabValue(v);
  indentation.deleteTabValue(1);
  indentation.deleteTabValue(7);
  indentation.setTabValue(9, 5.0);
  EXPECT_EQ(indentation.tabs, (std::vector<double>{1.0, 3.0}));
  EXPECT_EQ(indentation.getTabValue(2), 0.0);
  ZaDgTextWhiteSpace space;
  space.addSymbol(ZaDgTextExtendedProperties::kParagraph);
  space.addSymbol(ZaDgTextExtendedProperties::kNewLine);
  space.deleteSymbol(0);
  space.setSymbol(ZaDgTextExtendedProperties::kTab, 4);
  EXPECT_EQ(space.getSymbolCount(), 1u);
  EXPECT_EQ(space.getSymbol(0), std::uint32_t(ZaDgTextExtendedProperties::kNewLine));
  EXPECT_EQ(space.getSymbol(3), std::uint32_t(ZaDgTextExtendedProperties::kTab));
  EText2D text;
  text.setParagraphIndentation(2.0);
  EXPECT_TRUE(text.getIndentationOverrideFlag());
  ETextNode2D node;
  node.setTabStopArray({4.0});
  EXPECT_FALSE(node.getIndentationOverrideFlag());
  EXPECT_EQ(node.getTabStopArray(), std::vector<double>{4.0});
}
}  // namespace zatest_DgTextGeometryTest

namespace zatest_DgTextGeometryTest {
// Catches a conversion that loses the rotation (an unturned text comes to
// 2D at 2π), the justification point or the mirroring, a text seen from
// below left on the wrong side of its baseline, and a source changed by
// its conversion.
TEST_F(DgText, TextsConvertBetweenTheDimensions) {
  ZaSmartPtr<ZaDgText2d> t2 = made<ZaDgText2d>(textRecord(transformFields(ZaDg::kCenterCenter, 0.5), false));
  t2->setBackwardsFlag(true);
  const ZaGePoint3d position = t2->getPosition();
  const double lm = t2->text()->m_lengthMult;
  ZaSmartPtr<ZaDgText3d> t3 = ZaDgText3d::cast(t2->convertTo3d().get());
  ASSERT_FALSE(t3.isNull());
  EXPECT_TRUE(t3->getBackwardsFlag());
  EXPECT_TRUE(near(t3->getPosition(), position));
  ZaGeVector3d x, y, n;
  t3->getAxes(x, y, n);
  EXPECT_TRUE(near(x, -ZaGeVector3d(std::cos(0.5), std::sin(0.5), 0)));
  EXPECT_TRUE(near(n, -ZaGeVector3d::kZAxis));
  EXPECT_EQ(chars(t3->getText()), L"A");
  EXPECT_EQ(t2->text()->m_lengthMult, lm);
  EXPECT_TRUE(near(t2->getPosition(), position));
  // And back: the angle it had, the flag and the point.
  ZaSmartPtr<ZaDgText2d> back = ZaDgText2d::cast(t3->convertTo2d().get());
  EXPECT_NEAR(back->getRotation(), 0.5, 1e-12);
  EXPECT_TRUE(back->getBackwardsFlag());
  EXPECT_LT(back->text()->m_lengthMult, 0);
  EXPECT_TRUE(near(back->getPosition(), position));
  // Unturned: 2π. Seen from below (a half turn about x): one height down.
  TextFields f = transformFields(ZaDg::kLeftBottom);
  t3 = made<ZaDgText3d>(textRecord(f, true));
  EXPECT_NEAR(ZaDgText2d::cast(t3->convertTo2d().get())->getRotation(), 2 * kPi, 1e-12);
  f.q[0] = 0;
  f.q[1] = 1;
  t3 = made<ZaDgText3d>(textRecord(f, true));
  back = ZaDgText2d::cast(t3->convertTo2d().get());
  EXPECT_TRUE(near(back->getOrigin(), ZaGePoint3d(5, 6.4, 0)));
  EXPECT_EQ(t3->getRotation().x, 1.0);
}
}  // namespace zatest_DgTextGeometryTest

namespace zatest_DgTextGeometryTest {
// Catches a node conversion that loses its rotation or its texts, and a
// source node left with the sizes of its projection.
TEST_F(DgText, TextNodesConvertWithTheirTexts) {
  ZaSmartPtr<ZaDgTextNode2d> node = nodeOfTwo<ZaDgTextNode2d>(ZaDg::kLeftTop);
  node->setRotation(0.5);
  node->setHeightMultiplier(0.6);
  ZaSmartPtr<ZaDgTextNode3d> n3 = ZaDgTextNode3d::cast(node->convertTo3d().get());
  ASSERT_FALSE(n3.isNull());
  EXPECT_EQ(textOrigins(*n3), (std::vector<ZaGePoint3d>{{5, 7, 0}, {5, 6, 0}}));
  ZaGeVector3d x, y;
  n3->getMarkerAxes(x, y);
  EXPECT_TRUE(near(x, ZaGeVector3d(std::cos(0.5), std::sin(0.5), 0)));
  // Tilted 60° about its baseline, seen from above: half its height.
  n3->setRotation(ZaGeQuaternion(std::cos(kPi / 6), std::sin(kPi / 6), 0, 0));
  ZaSmartPtr<ZaDgTextNode2d> back = ZaDgTextNode2d::cast(n3->convertTo2d().get());
  EXPECT_NEAR(back->getRotation(), 2 * kPi, 1e-12);
  EXPECT_NEAR(back->getHeightMultiplier(), 0.3, 1e-12);
  EXPECT_NEAR(n3->getHeightMultiplier(), 0.6, 1e-12);
  EXPECT_EQ(back->children().size(), 2u);
}
}  // namespace zatest_DgTextGeometryTest
