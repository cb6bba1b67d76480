// Texts under scaling and transformation: a factor scales the sizes and the
// length-valued features, the annotation scale grows a text about its
// justification point, and a matrix moves, turns, scales, shears and
// mirrors it (the characters mirrored or kept readable); a text becomes a
// text of the other dimension.
#include <algorithm>
#include <cmath>

#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/elements/text/ZaDgTextMirrorControlPE.h"
#include "dgn/models/ZaDgModel.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace {
// Changes a text's geometry in its record by a plain factor, by its annotation scale or by a
// matrix, and makes a text of the other dimension. The three scaling paths meet in scaleSizes,
// which leaves the origin to its callers. transformBy finds out whether the characters are to be
// mirrored, and transformText picks the 2D path, which stores an angle, or the 3D path, which
// stores a rotation. The conversions turn the record around for a moment, file it into a new text
// and put it back.
constexpr double kTransformZero = 1e-10;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kPi = 3.141592653589793;

bool zadgIsZeroValue(double v) { return std::fabs(v) <= kTransformZero; }

ZaGeVector3d zadgUnit(const ZaGeVector3d& v) {
  const double l = v.length();
  return l > kTransformZero ? v / l : v;
}

/// The linear part of `m` applied to `v`.
ZaGeVector3d zadgApply(const ZaGeMatrix3d& m, const ZaGeVector3d& v) {
  ZaGeVector3d r = v;
  r.transformBy(m);
  return r;
}

/// Whether `m` shears the world axes: their images are not perpendicular.
bool zadgShears(const ZaGeMatrix3d& m) {
  const ZaGeVector3d x = zadgApply(m, ZaGeVector3d::kXAxis), y = zadgApply(m, ZaGeVector3d::kYAxis);
  // If both axes are flattened there is no angle to measure. A scale along the axes is no shear
  // here: factors 2 and 1 give (2,0) and (0,1), still perpendicular, while x' = x + y gives (1,0)
  // and (1,1), 45 degrees apart.
  if (x.length() <= kTransformZero && y.length() <= kTransformZero) return false;
  return std::fabs(x.angleTo(y) - kHalfPi) > kTransformZero;
}

/// The angle between the mirror line and the baseline, folded to [0, π/2]:
/// the mirror line lies midway between an axis and its image.
double zadgMirrorAngle(const ZaGeVector3d& x, const ZaGeVector3d& x0, const ZaGeVector3d& y,
                       const ZaGeVector3d& y0) {
  ZaGeVector3d mid = (x + x0) / 2.0;
  // A horizontal text mirrored across the Y axis has x0 = (1,0) and x = (-1,0), whose middle is
  // zero; the up direction gives (0,1) instead, and the angle is 90 degrees. Mirrored across the X
  // axis, x stays (1,0) and the angle is 0.
  if (mid.length() <= kTransformZero) mid = (y + y0) / 2.0;
  double t = zadgUnit(mid).angleTo(x);
  return t > kHalfPi ? kPi - t : t;
}

/// The factor of a model's annotation scale for an element: 1 without a
/// model or without a scale of its own.
double zadgModelAnnotationScale(const ZaDgElementId& owner) {
  if (owner.isNull()) return 1.0;
  ZaDgElementPtr element = owner.openObject(ZaDg::kForRead, false);
  ZaDgModelPtr model = element.isNull() ? ZaDgModelPtr() : ZaDgModel::cast(element.get());
  if (model.isNull()) return 1.0;
  const double scale = model->getAnnotationScale();
  return zadgIsZeroValue(scale) ? 1.0 : scale;
}
}  // namespace

template <int Dim>
void ZaDgTextBody<Dim>::scaleSizes(double sx, double sy) const {
  // The method is const yet changes the record, which it reaches through text(); write access is
  // up to the caller. A negative factor would flip the signs of the multipliers, which
  // transformText2d reads as mirrored characters.
  Record* r = text();
  r->m_length *= sx;
  r->m_lengthMult *= sx;
  r->m_height *= sy;
  r->m_heightMult *= sy;
  zadgScaleTextFeatures(r->m_features, sx, sy);
}

template <int Dim>
void ZaDgTextBody<Dim>::scale(double factor) {
  assertWriteEnabled(true, true);
  Record* r = text();
  r->m_origin = ZaGePoint3d::kOrigin + r->m_origin.asVector() * factor;
  scaleSizes(factor, factor);
  r->m_firstLineIndentation *= factor;
  r->m_paragraphIndentation *= factor;
  for (double& tab : r->m_tabStops) tab *= factor;
}

template <int Dim>
void ZaDgTextBody<Dim>::scaleTextByAnnotationScale(double factor) {
  assertWriteEnabled(true, true);
  scaleAboutJustification(factor);
}

template <int Dim>
void ZaDgTextBody<Dim>::scaleAboutJustification(double factor) const {
  Record* r = text();
  // The centre is taken before any size changes. With centre (10,0), origin (4,0) and factor 2,
  // the origin's x becomes 10 + (4 - 10) * 2 = -2 and the centre stays put.
  const ZaGePoint3d centre = r->m_justification == ZaDg::kLeftBottom ? r->m_origin : getPosition();
  r->m_origin = centre + (r->m_origin - centre) * factor;
  scaleSizes(factor, factor);
}

template <int Dim>
void ZaDgTextBody<Dim>::applyAnnotationScale(double scale, bool scaleGeometry, bool keepJustification) {
  if (zadgIsZeroValue(scale)) scale = zadgModelAnnotationScale(ownerId());
  Record* r = text();
  if (!r->m_useAnnotationScale) return;
  assertWriteEnabled(true, true);
  // The sizes already contain the scale in force, so just the ratio is applied: going from 2 to 5
  // multiplies by 2.5. The current scale must not be zero.
  const double ratio = scale / getAnnotationScale();
  if (scaleGeometry && std::fabs(ratio - 1.0) > kTransformZero) {
    const std::uint16_t justification = r->m_justification;
    // With left-bottom set for the moment, scaleAboutJustification takes the origin as its centre,
    // so the origin stays fixed; the real justification returns right after.
    if (keepJustification) r->m_justification = ZaDg::kLeftBottom;
    scaleTextByAnnotationScale(ratio);
    r->m_justification = justification;
  }
  r->setAnnotationScale(scale);
}

template <int Dim>
void ZaDgTextBody<Dim>::setAnnotationScale(double scale, bool scaleGeometry) {
  applyAnnotationScale(scale, scaleGeometry, false);
}

template <int Dim>
void ZaDgTextBody<Dim>::setAnnotationScaleFlag(bool on, double scale, bool scaleGeometry) {
  if (getAnnotationScaleFlag() == on) return;
  assertWriteEnabled(true, true);
  // The scale is applied while the text is annotative: on the way in at
  // the new scale, on the way out back to 1.
  if (on) {
    // The flag must be on first, because applyAnnotationScale returns early for a text that is not
    // annotative; for the same reason it is cleared last on the way out.
    text()->m_useAnnotationScale = true;
    applyAnnotationScale(scale, scaleGeometry, true);
    return;
  }
  applyAnnotationScale(1.0, scaleGeometry, true);
  text()->m_useAnnotationScale = false;
}

template <int Dim>
double ZaDgTextBody<Dim>::baselineLength() const {
  const Record* r = text();
  // A stored length wins, then the measured box, then a rough count: 5 characters of width 2 give
  // 10. Measuring is skipped when a character size is zero.
  if (!zadgIsZeroValue(r->m_length)) return std::fabs(r->m_length);
  ZaDgTextFrame frame;
  getAxes(frame.x, frame.y, frame.normal);
  frame.vertical = r->m_features.vertical;
  const bool sized = !zadgIsZeroValue(r->GetCharHeight()) && !zadgIsZeroValue(r->GetCharWidth());
  if (sized && measureBox(frame, false)) return frame.width;
  return r->GetText().getLength() * std::fabs(r->GetCharWidth());
}

template <int Dim>
void ZaDgTextBody<Dim>::updateShearedSlant(const ZaGeVector3d& x, const ZaGeVector3d& y, double before) {
  TextExtendedFeatures& f = text()->m_features;
  // The slant is what the angle between baseline and up direction lacks to a right angle: 60
  // degrees between them gives 30. An unchanged slant raises no override.
  const double slant = kHalfPi - y.angleTo(x);
  if (std::fabs(before - slant) <= kTransformZero) return;
  f.slantAngle = slant;
  if (!zadgIsZeroValue(slant)) {
    f.slant = true;
    zadgSetOverride(f.overrides1, f.overrides2, f.styleOverrides, 1, 15, true);
  }
  zadgSetOverride(f.overrides1, f.overrides2, f.styleOverrides, 1, 4, true);
}

template <int Dim>
void ZaDgTextBody<Dim>::transformText2d(const ZaGeMatrix3d& m, bool mirrorText) {
  Record* r = text();
  TextExtendedFeatures& f = r->m_features;
  bool backwards = f.backwards || r->m_lengthMult < 0, upsideDown = f.upsideDown || r->m_heightMult < 0;
  ZaGeVector3d x(std::cos(r->m_angle), std::sin(r->m_angle), 0), y(-x.y, x.x, 0);
  const bool sheared = zadgShears(m);
  double slant0 = 0.0;
  // The up direction is leaned by the present slant, so that the matrix acts on the real stroke
  // direction and the new slant includes the old one.
  if (sheared && getSlantAngle(slant0)) y.rotateBy(-slant0, ZaGeVector3d::kZAxis);
  if (backwards) x = -x;
  if (upsideDown) y = -y;
  const ZaGeVector3d x0 = x, y0 = y;
  x = zadgApply(m, x);
  y = zadgApply(m, y);
  x.z = y.z = 0.0;
  x = zadgUnit(x);
  y = zadgUnit(y);
  // The 2D part of the matrix: rows and columns 0, 1 and the translation.
  const ZaGePoint3d o = r->m_origin;
  r->m_origin.set(m[0][0] * o.x + m[0][1] * o.y + m[0][3], m[1][0] * o.x + m[1][1] * o.y + m[1][3], 0.0);
  const double det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  if (det < 0) {
    // Up to 45 degrees the mirror line runs closer to the baseline and the height side turns over;
    // beyond that, the length side.
    if (zadgMirrorAngle(x, x0, y, y0) <= kQuarterPi) {
      // Mirrored across the baseline.
      if (mirrorText) {
        f.upsideDown = !f.upsideDown;
        r->m_heightMult = -r->m_heightMult;
        upsideDown = !upsideDown;
      } else {
        r->m_origin = r->m_origin + y * std::fabs(r->GetCharHeight());
        y = -y;
      }
    } else if (mirrorText) {
      f.backwards = !f.backwards;
      r->m_lengthMult = -r->m_lengthMult;
      backwards = !backwards;
    } else {
      r->m_origin = r->m_origin + x * baselineLength();
      x = -x;
    }
  }
  // One factor serves width and height, the longer of the two column lengths: scaling by 2 in x
  // and 3 in y gives 3 for both.
  const double s = std::max(std::hypot(m[0][0], m[1][0]), std::hypot(m[0][1], m[1][1]));
  scaleSizes(s, s);
  // The stored angle is that of the unmirrored baseline, so the mirroring is taken out first. A
  // horizontal text mirrored across the Y axis with mirrorText has x = (-1,0) and backwards now
  // true, which gives (1,0) and angle 0.
  if (backwards) x = -x;
  if (upsideDown) y = -y;
  if (sheared) updateShearedSlant(x, y, slant0);
  r->m_angle = ZaGeVector3d::kXAxis.angleTo(x, ZaGeVector3d::kZAxis);
}

template <int Dim>
void ZaDgTextBody<Dim>::transformText3d(const ZaGeMatrix3d& m, bool mirrorText) {
  Record* r = text();
  TextExtendedFeatures& f = r->m_features;
  // The determinant in the text's plane is that of the matrix: the plane
  // systems on both sides are rigid.
  const double det = m.det();
  r->m_origin.transformBy(m);
  ZaGeVector3d x, y, z;
  ZaDgCurveFiling::quaternionRows(r->m_quaternion, x, y, z);
  x = zadgUnit(x);
  z = zadgUnit(z);
  y = zadgUnit(z.crossProduct(x));
  const bool sheared = zadgShears(m);
  double slant0 = 0.0;
  if (sheared && getSlantAngle(slant0)) y.rotateBy(-slant0, z);
  const ZaGeVector3d x0 = x, y0 = y;
  x = zadgApply(m, x);
  y = zadgApply(m, y);
  z = zadgApply(m, z);
  const double sx = x0.length() > kTransformZero ? x.length() / x0.length() : 1.0;
  const double sy = y0.length() > kTransformZero ? y.length() / y0.length() : 1.0;
  x = zadgUnit(x);
  y = zadgUnit(y);
  bool across = false;
  if (det < 0) across = zadgMirrorAngle(x, x0, y, y0) > kQuarterPi;
  // A right-handed frame: the normal of the transformed baseline and up
  // direction, which a mirror turns over.
  ZaGeVector3d n = x.crossProduct(y);
  z = n.length() > kTransformZero ? zadgUnit(n) : zadgUnit(z);
  // The slant is measured before the next line squares y to the baseline; afterwards the lean
  // would be gone.
  if (sheared) updateShearedSlant(x, y, slant0);
  y = z.crossProduct(x);
  // Scaled before the shifts below, which need the new length and height.
  scaleSizes(sx, sy);
  if (det < 0 && !mirrorText) {
    // Turned back to readable, the box the mirrored one.
    if (across) {
      // A text of length 10 from x = 0, mirrored to the left, runs from 0 to -10. Its origin moves
      // to -10 and x turns back to (1,0,0), covering the same stretch; turning z along with x
      // keeps the frame right-handed.
      r->m_origin = r->m_origin + x * baselineLength();
      x = -x;
      z = -z;
      f.backwards = !f.backwards;
    } else {
      r->m_origin = r->m_origin + y * std::fabs(r->GetCharHeight());
      y = -y;
      z = -z;
      f.upsideDown = !f.upsideDown;
    }
    zadgSetOverride(f.overrides1, f.overrides2, f.styleOverrides, 2, across ? 9 : 10, true);
  }
  r->m_quaternion = ZaDgCurveFiling::quaternionFromRows(x, y, z);
}

template <int Dim>
ZaResult ZaDgTextBody<Dim>::transformText(const ZaGeMatrix3d& m, bool mirrorText) {
  assertWriteEnabled(true, true);
  if constexpr (Dim == 2)
    transformText2d(m, mirrorText);
  else
    transformText3d(m, mirrorText);
  return eOk;
}

template <int Dim>
ZaResult ZaDgTextBody<Dim>::transformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled(true, true);
  // Without a mirror control registered for the class, the characters are kept readable. The smart
  // pointer keeps the extension alive while pe is used.
  ZaRxObjectPtr control = isA()->getX(ZaDgTextMirrorControlPE::desc());
  const auto* pe = static_cast<const ZaDgTextMirrorControlPE*>(control.get());
  return transformText(m, pe && pe->getMirrorTextFlag(this));
}

// Both transform methods are instantiated for both dimensions although transformText calls just
// one of them, so either record needs m_angle and m_quaternion. The closing static_assert(true)
// takes the semicolon written after each use.
#define ZA_DG_TEXT_TRANSFORM_MEMBERS(D)                                                        \
  template void ZaDgTextBody<D>::scaleSizes(double, double) const;                             \
  template void ZaDgTextBody<D>::scaleAboutJustification(double) const;                        \
  template void ZaDgTextBody<D>::scale(double);                                                \
  template void ZaDgTextBody<D>::scaleTextByAnnotationScale(double);                           \
  template void ZaDgTextBody<D>::applyAnnotationScale(double, bool, bool);                     \
  template void ZaDgTextBody<D>::setAnnotationScale(double, bool);                             \
  template void ZaDgTextBody<D>::setAnnotationScaleFlag(bool, double, bool);                   \
  template double ZaDgTextBody<D>::baselineLength() const;                                     \
  template void ZaDgTextBody<D>::updateShearedSlant(const ZaGeVector3d&, const ZaGeVector3d&, double); \
  template void ZaDgTextBody<D>::transformText2d(const ZaGeMatrix3d&, bool);                   \
  template void ZaDgTextBody<D>::transformText3d(const ZaGeMatrix3d&, bool);                   \
  template ZaResult ZaDgTextBody<D>::transformText(const ZaGeMatrix3d&, bool);                 \
  template ZaResult ZaDgTextBody<D>::transformBy(const ZaGeMatrix3d&);                         \
  static_assert(true)
ZA_DG_TEXT_TRANSFORM_MEMBERS(2);
ZA_DG_TEXT_TRANSFORM_MEMBERS(3);
#undef ZA_DG_TEXT_TRANSFORM_MEMBERS

// ----- Conversion between the dimensions -----
namespace {
/// The fields a conversion turns around for its filing, put back when the
/// conversion ends (also when it throws).
template <class Record>
class ZaDgTextRecordState {
 public:
  explicit ZaDgTextRecordState(Record& r)
      : m_record(r), m_features(r.m_features), m_origin(r.m_origin), m_rotation(r.m_quaternion),
        m_lengthMult(r.m_lengthMult), m_heightMult(r.m_heightMult) {}
  ~ZaDgTextRecordState() {
    m_record.m_features = m_features;
    m_record.m_origin = m_origin;
    m_record.m_quaternion = m_rotation;
    m_record.m_lengthMult = m_lengthMult;
    m_record.m_heightMult = m_heightMult;
  }
  ZaDgTextRecordState(const ZaDgTextRecordState&) = delete;
  ZaDgTextRecordState& operator=(const ZaDgTextRecordState&) = delete;

 private:
  Record& m_record;
  TextExtendedFeatures m_features;
  ZaGePoint3d m_origin;
  ZaGeQuaternion m_rotation;
  double m_lengthMult, m_heightMult;
};

template <class Text>
ZaSmartPtr<Text> zadgConverted(const ZaDgElementPtr& made) {
  ZaSmartPtr<Text> text = Text::cast(made.get());
  if (text.isNull()) throw ZaError_NotThatKindOfClass(made->isA(), Text::desc());
  return text;
}
}  // namespace

ZaDgElementPtr ZaDgText2d::convertTo3d() const {
  EText2D* r = text();
  const ZaGeVector3d x(std::cos(r->m_angle), std::sin(r->m_angle), 0), y(-x.y, x.x, 0);
  // For an angle of 90 degrees the rows are (0,1,0), (-1,0,0) and the Z axis. This field is not
  // among those put back, so it keeps its value afterwards.
  r->m_conversionQuaternion = ZaDgCurveFiling::quaternionFromRows(x, y, ZaGeVector3d::kZAxis);
  const bool backwards = r->m_features.backwards, upsideDown = r->m_features.upsideDown;
  ZaDgElementPtr made;
  {
    // Filed unmirrored, the justification point kept; the new text then
    // mirrors in its own way, by its rotation.
    ZaDgTextRecordState<EText2D> keep(*r);
    mirrorInPlace(false, true);
    mirrorInPlace(false, false);
    made = zadgConvertDimension(this, ZaDgText3d::desc(), ZaDg::kTo3dFiler);
  }
  ZaSmartPtr<ZaDgText3d> converted = zadgConverted<ZaDgText3d>(made);
  // Set on the new text after filing, because the record was filed without its mirroring.
  converted->setBackwardsFlag(backwards);
  converted->setUpsidedownFlag(upsideDown);
  return made;
}

ZaDgElementPtr ZaDgText3d::convertTo2d() const {
  EText3D* r = text();
  const bool backwards = r->m_features.backwards, upsideDown = r->m_features.upsideDown;
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y;
  bool mirrored = false;
  ZaDgElementPtr made;
  {
    ZaDgTextRecordState<EText3D> keep(*r);
    mirrorInPlace(false, true);
    mirrorInPlace(false, false);
    ZaGeVector3d px, py, normal;
    ZaDgCurveFiling::quaternionRows(r->m_quaternion, px, py, normal);
    px.z = py.z = 0.0;
    if (px.length() > kTransformZero) {
      // The projection shortens a tilted text: a baseline 60 degrees out of the plane has a
      // projected length of 0.5, which halves the width. A baseline upright to the plane projects
      // to nothing; then the X axis and the old width stay.
      r->m_lengthMult *= px.length();
      x = zadgUnit(px);
    }
    if (py.length() > kTransformZero) {
      r->m_heightMult *= py.length();
      // With x = (1,0) and a projected up direction of (0,-1), the angle about Z is 270 degrees,
      // which is at least 180, so the text is seen from below.
      mirrored = x.angleTo(zadgUnit(py), ZaGeVector3d::kZAxis) >= kPi;
    }
    y = mirrored ? ZaGeVector3d(x.y, -x.x, 0) : ZaGeVector3d(-x.y, x.x, 0);
    // For a baseline at 30 degrees the angle back to the X axis about Z is 330, and 360 - 330 =
    // 30. A baseline on the X axis itself gives 360, the same direction as 0.
    r->m_conversionAngle = 2 * kPi - x.angleTo(ZaGeVector3d::kXAxis, ZaGeVector3d::kZAxis);
    made = zadgConvertDimension(this, ZaDgText2d::desc(), ZaDg::kTo2dFiler);
  }
  ZaSmartPtr<ZaDgText2d> converted = zadgConverted<ZaDgText2d>(made);
  // Seen from below: the text stands on its other side of the baseline.
  if (mirrored) converted->setOrigin(converted->getOrigin() + y * converted->getHeightMultiplier());
  converted->setBackwardsFlag(backwards);
  converted->setUpsideDownFlag(upsideDown);
  return made;
}
