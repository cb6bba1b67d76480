// The geometry of text nodes: the mirroring flags, the box and the
// justification point of their texts, scaling, the settings that follow a
// transformation, and the annotation scale applied to their texts.
#include <algorithm>
#include <cmath>

#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "runtime/rx/ZaError.h"

namespace {
// Holds the geometry of a text node and keeps it in step with the node's child texts. Most members
// work in the frame given by getFrame and reach the texts through dimensionTexts, which opens the
// children of the node's own dimension. Position and box are not stored but computed from the
// texts, so code that moves texts has to take the position first. Transformations change the
// node's settings through scaleSettings and then pass on to the children. The conversions at the
// end leave an angle or a quaternion in the source record before the filing reads it, then convert
// and add the texts one by one.
constexpr double kNodeZero = 1e-10;
// The line spacing type whose spacing scaleSettings leaves unscaled.
constexpr std::uint16_t kAtLeastSpacing = 3;

ZaGeVector3d zadgNodeUnit(const ZaGeVector3d& v) {
  // A vector too short to have a direction comes back as it is, which avoids a division by zero;
  // callers that need a unit vector test the length themselves.
  const double l = v.length();
  return l > kNodeZero ? v / l : v;
}

ZaGeVector3d zadgNodeApply(const ZaGeMatrix3d& m, const ZaGeVector3d& v) {
  ZaGeVector3d r = v;
  r.transformBy(m);
  return r;
}

/// The offset from the corner of a node's texts to its justification
/// point, the box `w` by `h` along `x` and `y`.
ZaGeVector3d zadgNodeJustificationShift(std::uint16_t justification, const ZaGeVector3d& x, const ZaGeVector3d& y,
                                        double w, double h) {
  // Measured from the top left corner: `along` goes with x, `down` against y. Centre-centre in a
  // box of 4 by 2 gives +2 along x and -1 along y.
  auto at = [&](double along, double down) { return x * (along * w) - y * (down * h); };
  switch (justification) {
    case ZaDg::kLeftCenter: case ZaDg::kLeftMarginCenter: return at(0, 0.5);
    case ZaDg::kLeftBottom: case ZaDg::kLeftMarginBottom: return at(0, 1);
    case ZaDg::kCenterTop: return at(0.5, 0);
    case ZaDg::kCenterCenter: return at(0.5, 0.5);
    case ZaDg::kCenterBottom: return at(0.5, 1);
    case ZaDg::kRightMarginTop: case ZaDg::kRightTop: return at(1, 0);
    case ZaDg::kRightMarginCenter: case ZaDg::kRightCenter: return at(1, 0.5);
    case ZaDg::kRightMarginBottom: case ZaDg::kRightBottom: return at(1, 1);
    case ZaDg::kLeftDescender: return at(0, 0.3);
    case ZaDg::kCenterDescender: return at(0.5, 0.3);
    case ZaDg::kRightDescender: return at(1, 0.3);
    // Left-top needs no shift, and values not listed above are treated the same way.
    default: return ZaGeVector3d(0, 0, 0);
  }
}

// Falls back to 1.0 for a null owner, one that does not open, one that is not a model, and a model
// whose scale is near zero, so the result can be divided by.
double zadgOwnerAnnotationScale(const ZaDgElementId& owner) {
  if (owner.isNull()) return 1.0;
  ZaDgElementPtr element = owner.openObject(ZaDg::kForRead, false);
  ZaDgModelPtr model = element.isNull() ? ZaDgModelPtr() : ZaDgModel::cast(element.get());
  const double scale = model.isNull() ? 1.0 : model->getAnnotationScale();
  return std::fabs(scale) <= kNodeZero ? 1.0 : scale;
}
}  // namespace

template <int Dim>
std::vector<ZaSmartPtr<ZaDgTextBody<Dim>>> ZaDgTextNodeBody<Dim>::dimensionTexts(ZaDg::OpenMode mode) const {
  using Text = std::conditional_t<Dim == 2, ZaDgText2d, ZaDgText3d>;
  std::vector<ZaSmartPtr<ZaDgTextBody<Dim>>> texts;
  for (const ZaDgElementId& id : children()) {
    ZaDgElementPtr child = id.openObject(mode, false);
    // Children of another kind or dimension fail the cast and are left out, so the result may be
    // shorter than the list of children. The smart pointers keep the texts open in `mode` for as
    // long as the caller holds the vector.
    if (auto* t = dynamic_cast<Text*>(child.get())) texts.emplace_back(t);
  }
  return texts;
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::getFrame(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& normal) const {
  const Record* r = node();
  if constexpr (Dim == 2) {
    x.set(std::cos(r->m_angle), std::sin(r->m_angle), 0);
    // The baseline turned a quarter counter-clockwise: at 90 degrees x is (0,1,0) and y is
    // (-1,0,0).
    y.set(-x.y, x.x, 0);
    normal.set(0, 0, 1);
  } else {
    ZaDgCurveFiling::quaternionRows(r->m_quaternion, x, y, normal);
    // The rows of a stored quaternion need not have unit length, while the box and the position
    // project onto these axes with dot products.
    x = zadgNodeUnit(x);
    y = zadgNodeUnit(y);
    normal = zadgNodeUnit(normal);
  }
}

// ----- Mirroring -----
template <int Dim>
void ZaDgTextNodeBody<Dim>::setNodeMirrorFlag(bool on, bool backwards, bool keepRotation) {
  // Mirrors the node in the way of its dimension, by the sign of a multiplier in 2D and by its
  // rotation in 3D, then records the flag and hands it to the texts.
  assertWriteEnabled(true, true);
  Record* r = node();
  TextExtendedFeatures& f = r->m_features;
  bool& flag = backwards ? f.backwards : f.upsideDown;
  if constexpr (Dim == 2) {
    double& m = backwards ? r->m_lengthMult : r->m_heightMult;
    // The sign follows the flag instead of being toggled, so setting the same value twice changes
    // nothing: with `on` true, 2.5 becomes -2.5 and -2.5 stays.
    if ((on && m > 0) || (!on && m < 0)) m = -m;
  } else if (on != flag && !keepRotation) {
    // A half turn about the up axis (backwards) or the baseline.
    ZaGeVector3d r0, r1, r2;
    ZaDgCurveFiling::quaternionRows(r->m_quaternion, r0, r1, r2);
    // Two rows are negated together, which keeps the frame right-handed; with only one negated, no
    // rotation could represent it.
    r->m_quaternion = backwards ? ZaDgCurveFiling::quaternionFromRows(-r0, r1, -r2)
                                : ZaDgCurveFiling::quaternionFromRows(r0, -r1, -r2);
  }
  // Set only after the 3D branch has compared `on` with the old value: assigned earlier, the half
  // turn would never happen.
  flag = on;
  // The last argument is true whichever way the flag goes, so switching a mirroring off is
  // recorded as well.
  zadgSetOverride(f.overrides1, f.overrides2, f.styleOverrides, 2, backwards ? 9 : 10, true);
  for (ZaDgElementPtr& child : openTexts()) {
    child->upgradeOpen();
    auto* props = dynamic_cast<ZaDgTextExtendedProperties*>(child.get());
    if (backwards)
      props->setBackwardsFlag(on);
    else
      props->setUpsidedownFlag(on);
  }
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setBackwardsFlag(bool on) {
  setNodeMirrorFlag(on, true, false);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setUpsidedownFlag(bool on) {
  setNodeMirrorFlag(on, false, false);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setBackwardsFlag(bool on, bool keepRotation) {
  // With `keepRotation` a 3D node takes the flag without the half turn. In 2D the argument has no
  // effect, as the multiplier's sign follows the flag regardless.
  setNodeMirrorFlag(on, true, keepRotation);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setUpsidedownFlag(bool on, bool keepRotation) {
  setNodeMirrorFlag(on, false, keepRotation);
}

// ----- Box and position -----
template <int Dim>
void ZaDgTextNodeBody<Dim>::getBoundingPoints(std::vector<ZaGePoint3d>& points) const {
  const ZaGePoint3d o = node()->m_origin;
  ZaGeVector3d x, y, n;
  getFrame(x, y, n);
  // Start values beyond expected coordinates, so that the first corner replaces them all.
  double lo[3] = {1e20, 1e20, 1e20}, hi[3] = {-1e20, -1e20, -1e20};
  bool any = false;
  for (const auto& text : dimensionTexts(ZaDg::kForRead)) {
    std::vector<ZaGePoint3d> corners;
    text->getBoundingPoints(corners);
    for (const ZaGePoint3d& p : corners) {
      const ZaGeVector3d d = p - o;
      // The corners are measured from the node's origin along its own axes, so the box turns with
      // the node instead of being aligned to the world.
      const double local[3] = {d.dotProduct(x), d.dotProduct(y), d.dotProduct(n)};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], local[i]), hi[i] = std::max(hi[i], local[i]);
      any = true;
    }
  }
  // Without texts the box has no corners: the origin stands for it.
  if (!any) {
    // Four copies keep the count that getPosition relies on when it indexes the box.
    points.insert(points.end(), 4, o);
    return;
  }
  // The order matters: low-low, low-high, high-high, high-low. getPosition takes the height from
  // points 0 and 1 and the width from points 0 and 3. The box is flat and lies at the lowest depth
  // found.
  for (const auto& c : {std::pair{lo[0], lo[1]}, std::pair{lo[0], hi[1]}, std::pair{hi[0], hi[1]},
                        std::pair{hi[0], lo[1]}})
    points.push_back(o + x * c.first + y * c.second + n * lo[2]);
}

template <int Dim>
ZaGePoint3d ZaDgTextNodeBody<Dim>::getPosition() const {
  ZaGeVector3d x, y, n;
  getFrame(x, y, n);
  double minX = 1e30, maxY = -1e30, z = 0.0;
  bool any = false;
  for (const auto& text : dimensionTexts(ZaDg::kForRead)) {
    const ZaGeVector3d o = text->getOrigin().asVector();
    // The leftmost and the topmost origin may come from different texts. Both are measured from
    // the world origin, which is why the point is rebuilt from kOrigin below. In an unrotated
    // node, texts at (1,5) and (2,3) give (1,5).
    minX = std::min(minX, o.dotProduct(x));
    maxY = std::max(maxY, o.dotProduct(y));
    z = o.dotProduct(n);
    any = true;
  }
  // A node without texts has no corner of its own: its stored origin.
  if (!any) return node()->m_origin;
  ZaGePoint3d p = ZaGePoint3d::kOrigin + x * minX + y * maxY + n * z;
  const std::uint16_t justification = node()->m_justification;
  // The corner found is already the left-top point, which spares the pass over the corners of the
  // texts.
  if (justification == ZaDg::kLeftTop) return p;
  std::vector<ZaGePoint3d> box;
  getBoundingPoints(box);
  const double w = (box[3] - box[0]).length(), h = (box[1] - box[0]).length();
  // For right-top in a box 10 wide the result lies 10 along x from the corner.
  return p + zadgNodeJustificationShift(justification, x, y, w, h);
}

// ----- Scaling and transformation -----
template <int Dim>
void ZaDgTextNodeBody<Dim>::scaleSettings(double along, double across, bool texts) {
  // `along` scales what is measured on the baseline, `across` what is measured square to it. Both
  // are expected as magnitudes: a negative factor would flip the signs that hold the mirroring of
  // a 2D node.
  Record* r = node();
  r->m_lengthMult *= along;
  r->m_heightMult *= across;
  if (r->m_features.lineSpacingType != kAtLeastSpacing) r->m_lineSpacing *= across;
  r->m_firstLineIndentation *= along;
  r->m_paragraphIndentation *= along;
  for (double& tab : r->m_tabStops) tab *= along;
  zadgScaleTextFeatures(r->m_features, along, across);
  // `scale` passes false, since it calls each text's own scale afterwards.
  if (!texts) return;
  for (const auto& text : dimensionTexts(ZaDg::kForRead)) {
    // Only texts with an indentation of their own are opened for writing; the others are left as
    // they are.
    if (!text->getTextIndentationOverrideFlag()) continue;
    text->upgradeOpen();
    std::vector<double> tabs = text->getTabStopArrayOverride();
    for (double& tab : tabs) tab *= along;
    text->setFirstLineIndentationOverride(text->getFirstLineIndentationOverride() * along);
    text->setParagraphIndentationOverride(text->getParagraphIndentationOverride() * along);
    text->setTabStopArrayOverride(tabs);
  }
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::scale(double factor) {
  assertWriteEnabled(true, true);
  // The scaling is about the world origin: a node at (2,3) scaled by 2 moves to (4,6). Its texts
  // get the same factor.
  node()->m_origin = node()->m_origin * factor;
  scaleSettings(factor, factor, false);
  for (const auto& text : dimensionTexts(ZaDg::kForWrite)) text->scale(factor);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::transformSettings2d(const ZaGeMatrix3d& m) {
  Record* r = node();
  const ZaGePoint3d o = r->m_origin;
  // The matrix is applied by hand to x and y only, so that the node stays in its plane with z at
  // 0.
  r->m_origin.set(m[0][0] * o.x + m[0][1] * o.y + m[0][3], m[1][0] * o.x + m[1][1] * o.y + m[1][3], 0.0);
  // A 2D node takes one factor for both directions, the longer of the two transformed axes: a
  // scaling of 2 by 3 multiplies the sizes by 3. Lengths are positive, so a reflection leaves the
  // signs of the multipliers alone.
  const double s = std::max(std::hypot(m[0][0], m[1][0]), std::hypot(m[0][1], m[1][1]));
  scaleSettings(s, s, true);
  const double c = std::cos(r->m_angle), sn = std::sin(r->m_angle);
  // The baseline direction goes through the matrix without its translation. A node at angle 0
  // under a quarter turn gives (0,1), hence an angle of pi/2.
  const double vx = m[0][0] * c + m[0][1] * sn, vy = m[1][0] * c + m[1][1] * sn;
  // If the matrix collapses the baseline, no direction is left to read and the old angle stays.
  if (std::hypot(vx, vy) > kNodeZero) r->m_angle = std::atan2(vy, vx);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::transformSettings3d(const ZaGeMatrix3d& m) {
  Record* r = node();
  r->m_origin.transformBy(m);
  ZaGeVector3d x0, y0, z0;
  ZaDgCurveFiling::quaternionRows(r->m_quaternion, x0, y0, z0);
  ZaGeVector3d x = zadgNodeApply(m, x0), y = zadgNodeApply(m, y0), z = zadgNodeApply(m, z0);
  // The factors compare the lengths before and after, so rows that are not of unit length do not
  // distort them. They have to be taken before x and y are normalized.
  const double sx = x0.length() > kNodeZero ? x.length() / x0.length() : 1.0;
  const double sy = y0.length() > kNodeZero ? y.length() / y0.length() : 1.0;
  x = zadgNodeUnit(x);
  y = zadgNodeUnit(y);
  // A rotation holds a right-handed frame only: the normal of the moved
  // axes, the up direction square to it.
  const ZaGeVector3d normal = x.crossProduct(y);
  // If the moved x and y became parallel, their cross product has no direction and the moved
  // normal steps in. Under a reflection of x the axes become (-1,0,0) and (0,1,0) and the normal
  // (0,0,-1): the frame stays right-handed and the reflection turns into a half turn.
  z = normal.length() > kNodeZero ? zadgNodeUnit(normal) : zadgNodeUnit(z);
  y = z.crossProduct(x);
  r->m_quaternion = ZaDgCurveFiling::quaternionFromRows(x, y, z);
  scaleSettings(sx, sy, true);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::transformTextNodeSettings(const ZaGeMatrix3d& m) {
  assertWriteEnabled(true, true);
  if constexpr (Dim == 2)
    transformSettings2d(m);
  else
    transformSettings3d(m);
}

template <int Dim>
ZaResult ZaDgTextNodeBody<Dim>::transformBy(const ZaGeMatrix3d& m) {
  transformTextNodeSettings(m);
  // Goes through all children, not only the texts that dimensionTexts would return.
  for (const ZaDgElementId& id : children()) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForWrite, false);
    if (child.isNull()) continue;
    // A child to which the transformation does not apply is passed over. Another error ends the
    // loop at once, with the node and the children before it already transformed.
    if (ZaResult r = zadgTransformElement(child.get(), m); r != eOk && r != eNotApplicable) return r;
  }
  return eOk;
}

// ----- Annotation scale -----
template <int Dim>
void ZaDgTextNodeBody<Dim>::scaleTextByAnnotationScale(double factor, const ZaGePoint3d& base) const {
  for (const auto& text : dimensionTexts(ZaDg::kForRead)) {
    // The record is written directly although the text is open for reading only. That lets the
    // const drawing path move the texts for a moment and put them back.
    auto* record = text->text();
    // Origins move away from or towards `base`: with a base of (1,1) and a factor of 2, an origin
    // at (3,2) goes to (5,3).
    record->m_origin = base + (record->m_origin - base) * factor;
    record->m_justification = ZaDg::kLeftTop;
  }
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::applyAnnotationScale(double modelScale) const {
  Record* r = node();
  // The justifications are saved first, because the scaling overwrites them all with left-top.
  r->m_savedJustifications.clear();
  for (const auto& text : dimensionTexts(ZaDg::kForRead))
    r->m_savedJustifications.push_back(text->text()->m_justification);
  // The position has to be kept: getPosition computes it from the texts, so after the move it
  // could give another point and the way back would miss.
  r->m_savedPosition = getPosition();
  scaleTextByAnnotationScale(modelScale / getAnnotationScale(), r->m_savedPosition);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::removeAnnotationScale(double modelScale) const {
  const Record* r = node();
  // The reciprocal of the factor applied: with an own scale of 2 and a model scale of 4 the texts
  // went out by 2 and come back by 0.5, about the same saved point.
  scaleTextByAnnotationScale(getAnnotationScale() / modelScale, r->m_savedPosition);
  std::size_t i = 0;
  for (const auto& text : dimensionTexts(ZaDg::kForRead)) {
    // The saved values are matched by order, so the texts must be the same and in the same
    // sequence as when they were saved. More texts than saved values is an error.
    if (i >= r->m_savedJustifications.size()) throw ZaError_InvalidIndex();
    text->text()->m_justification = r->m_savedJustifications[i++];
  }
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::applyNodeAnnotationScale(double scale, bool scaleGeometry) {
  // A scale near zero means "take it from the model that owns the node".
  if (std::fabs(scale) <= kNodeZero) scale = zadgOwnerAnnotationScale(ownerId());
  Record* r = node();
  // Without the annotation flag neither the texts nor the stored scale change, which is why
  // setAnnotationScaleFlag has to call this while the flag is on.
  if (!r->getUseAnnotationScale()) return;
  assertWriteEnabled(true, true);
  // Taken against the old scale, so it must come before the new one is stored: from 2 to 5 the
  // texts move by 2.5.
  const double ratio = scale / getAnnotationScale();
  if (scaleGeometry && std::fabs(ratio - 1.0) > kNodeZero) scaleTextByAnnotationScale(ratio, getPosition());
  r->setAnnotationScale(scale);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setAnnotationScaleFlag(bool on, double scale, bool scaleGeometry, bool applyToTexts) {
  if (getAnnotationScaleFlag() == on) return;
  assertWriteEnabled(true, true);
  if (on) {
    // The flag goes on before the scale is applied, and below it goes off only after the scale is
    // back at 1.0; in the other order applyNodeAnnotationScale would return without doing
    // anything.
    node()->setUseAnnotationScale(true);
    applyNodeAnnotationScale(scale, scaleGeometry);
  } else {
    applyNodeAnnotationScale(1.0, scaleGeometry);
    node()->setUseAnnotationScale(false);
  }
  if (!applyToTexts) return;
  // Texts that already have the requested flag are left alone, and so is their scale.
  for (const auto& text : dimensionTexts(ZaDg::kForWrite))
    if (text->getAnnotationScaleFlag() != on) text->setAnnotationScaleFlag(on, scale, scaleGeometry);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setAnnotationScale(double scale, bool scaleGeometry, bool applyToTexts) {
  applyNodeAnnotationScale(scale, scaleGeometry);
  if (!applyToTexts) return;
  // The texts receive the caller's value as given, not the one the node may have taken from its
  // model.
  for (const auto& text : dimensionTexts(ZaDg::kForWrite)) text->setAnnotationScale(scale, scaleGeometry);
}

// As the definitions are in this source, a member added here that other sources call needs a line
// in this list too.
#define ZA_DG_TEXT_NODE_GEOMETRY_MEMBERS(D)                                                                \
  template std::vector<ZaSmartPtr<ZaDgTextBody<D>>> ZaDgTextNodeBody<D>::dimensionTexts(ZaDg::OpenMode) const; \
  template void ZaDgTextNodeBody<D>::getFrame(ZaGeVector3d&, ZaGeVector3d&, ZaGeVector3d&) const;          \
  template void ZaDgTextNodeBody<D>::setNodeMirrorFlag(bool, bool, bool);                                  \
  template void ZaDgTextNodeBody<D>::setBackwardsFlag(bool);                                               \
  template void ZaDgTextNodeBody<D>::setUpsidedownFlag(bool);                                              \
  template void ZaDgTextNodeBody<D>::setBackwardsFlag(bool, bool);                                         \
  template void ZaDgTextNodeBody<D>::setUpsidedownFlag(bool, bool);                                        \
  template void ZaDgTextNodeBody<D>::getBoundingPoints(std::vector<ZaGePoint3d>&) const;                   \
  template ZaGePoint3d ZaDgTextNodeBody<D>::getPosition() const;                                           \
  template void ZaDgTextNodeBody<D>::scaleSettings(double, double, bool);                                  \
  template void ZaDgTextNodeBody<D>::scale(double);                                                        \
  template void ZaDgTextNodeBody<D>::transformSettings2d(const ZaGeMatrix3d&);                             \
  template void ZaDgTextNodeBody<D>::transformSettings3d(const ZaGeMatrix3d&);                             \
  template void ZaDgTextNodeBody<D>::transformTextNodeSettings(const ZaGeMatrix3d&);                       \
  template ZaResult ZaDgTextNodeBody<D>::transformBy(const ZaGeMatrix3d&);                                 \
  template void ZaDgTextNodeBody<D>::scaleTextByAnnotationScale(double, const ZaGePoint3d&) const;         \
  template void ZaDgTextNodeBody<D>::applyAnnotationScale(double) const;                                   \
  template void ZaDgTextNodeBody<D>::removeAnnotationScale(double) const;                                  \
  template void ZaDgTextNodeBody<D>::applyNodeAnnotationScale(double, bool);                               \
  template void ZaDgTextNodeBody<D>::setAnnotationScaleFlag(bool, double, bool, bool);                     \
  template void ZaDgTextNodeBody<D>::setAnnotationScale(double, bool, bool);                               \
  static_assert(true)
ZA_DG_TEXT_NODE_GEOMETRY_MEMBERS(2);
ZA_DG_TEXT_NODE_GEOMETRY_MEMBERS(3);
#undef ZA_DG_TEXT_NODE_GEOMETRY_MEMBERS

// ----- Conversion between the dimensions -----
namespace {
constexpr double kNodeTwoPi = 6.283185307179586;

/// Puts a node's multipliers back when the conversion ends.
class ZaDgNodeSizes {
 public:
  ZaDgNodeSizes(ETextNode3D& r, double lengthMult, double heightMult)
      : m_record(r), m_lengthMult(lengthMult), m_heightMult(heightMult) {}
  // Runs on every way out of the conversion, including an exception from the filing or from a
  // failed cast.
  ~ZaDgNodeSizes() {
    m_record.m_lengthMult = m_lengthMult;
    m_record.m_heightMult = m_heightMult;
  }
  // A copy would write the saved values a second time when it ends, so copying is ruled out.
  ZaDgNodeSizes(const ZaDgNodeSizes&) = delete;
  ZaDgNodeSizes& operator=(const ZaDgNodeSizes&) = delete;

 private:
  // A reference: the record has to outlive this object.
  ETextNode3D& m_record;
  double m_lengthMult, m_heightMult;
};

template <class Node>
ZaSmartPtr<Node> zadgConvertedNode(const ZaDgElementPtr& made) {
  ZaSmartPtr<Node> node = Node::cast(made.get());
  // The returned pointer refers to the same object as `made`, so texts added through it appear in
  // the element the caller returns.
  if (node.isNull()) throw ZaError_NotThatKindOfClass(made->isA(), Node::desc());
  return node;
}
}  // namespace

ZaDgElementPtr ZaDgTextNode2d::convertTo3d() const {
  ETextNode2D* r = node();
  const ZaGeVector3d x(std::cos(r->m_angle), std::sin(r->m_angle), 0), y(-x.y, x.x, 0);
  // Stored in the node's record before the conversion starts, as a 2D node has only an angle. The
  // rows are the node's baseline, its up direction and the z axis.
  r->m_conversionQuaternion = ZaDgCurveFiling::quaternionFromRows(x, y, ZaGeVector3d::kZAxis);
  ZaDgElementPtr made = zadgConvertDimension(this, ZaDgTextNode3d::desc(), ZaDg::kTo3dFiler);
  ZaSmartPtr<ZaDgTextNode3d> converted = zadgConvertedNode<ZaDgTextNode3d>(made);
  for (const auto& text : dimensionTexts(ZaDg::kForRead)) {
    const auto* text2d = static_cast<const ZaDgText2d*>(text.get());
    // Each text is converted on its own and added in the order of the source node; children that
    // dimensionTexts leaves out are not added by this loop.
    converted->add(text2d->convertTo3d().get());
  }
  return made;
}

ZaDgElementPtr ZaDgTextNode3d::convertTo2d() const {
  ETextNode3D* r = node();
  const double lengthMult = r->m_lengthMult, heightMult = r->m_heightMult;
  // Has to exist before the multipliers are changed below, and holds the values read above.
  const ZaDgNodeSizes keep(*r, lengthMult, heightMult);
  ZaGeVector3d x, y, normal;
  ZaDgCurveFiling::quaternionRows(r->m_quaternion, x, y, normal);
  // Drops the depth, so x and y become the projections of the node's axes on the xy plane.
  x.z = y.z = 0.0;
  if (x.length() > kNodeZero) {
    // The projected length is the foreshortening: a unit baseline tilted 60 degrees out of the
    // plane projects to 0.5, so a multiplier of 2 becomes 1.
    r->m_lengthMult *= x.length();
    x = zadgNodeUnit(x);
  } else {
    // A baseline square to the plane has no projected direction. The x axis replaces it and the
    // length multiplier stays unreduced.
    x = ZaGeVector3d::kXAxis;
  }
  if (y.length() > kNodeZero) r->m_heightMult *= y.length();
  // The angle is measured from the baseline to the x axis, so it is subtracted from a full turn: a
  // baseline at 30 degrees measures 330, which gives 30 again.
  r->m_conversionAngle = kNodeTwoPi - x.angleTo(ZaGeVector3d::kXAxis, ZaGeVector3d::kZAxis);
  // The sizes of the projection serve the filing only: `keep` puts the
  // node's own back when the conversion ends.
  ZaDgElementPtr made = zadgConvertDimension(this, ZaDgTextNode2d::desc(), ZaDg::kTo2dFiler);
  ZaSmartPtr<ZaDgTextNode2d> converted = zadgConvertedNode<ZaDgTextNode2d>(made);
  for (const auto& text : dimensionTexts(ZaDg::kForRead)) {
    const auto* text3d = static_cast<const ZaDgText3d*>(text.get());
    converted->add(text3d->convertTo2d().get());
  }
  return made;
}
