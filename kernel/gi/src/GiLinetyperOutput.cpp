// The linetyper's output: pieces of the current curve for dashes, points
// for dots, and embedded text and shapes placed along the curve.
#include <cmath>
#include <numbers>

#include "GiConveyorContext.h"
#include "GiContext.h"
#include "GiDrawable.h"
#include "GiGeometry.h"
#include "ZaGeMatrix3d.h"
#include "GiLinetyperImpl.h"
#include "GiPolylineCurve3d.h"
#include "GiSubEntityTraits.h"
#include "ZaGeCircArc3d.h"
#include "ZaGeEllipArc3d.h"
#include "ZaGeLineSeg3d.h"
#include "ZaGeNurbCurve3d.h"

namespace {
// One tolerance for lengths, scales and angles alike: values up to this size count as zero.
constexpr double kZaGiLtoZero = 1e-10;

// The frame of embedded text at one curve parameter.
struct ZaGiLtoFrame {
  ZaGePoint3d point;
  ZaGeVector3d dir;
  ZaGeVector3d side;
};
}  // namespace

void ZaGiLinetyperImpl::dot_internal(double param, const ZaGeCurve3d& curve) {
  const ZaGePoint3d p = curve.evalPoint(param);
  // A dot is sent as a polyline of a single point, the same form that text() falls back to.
  m_pDestGeom->polylineProc(1, &p, &m_normal, m_pExtrusion, -1);
}

void ZaGiLinetyperImpl::dash_internal(double from, double to, const ZaGeCurve3d& curve) {
  switch (curve.type()) {
    case ZaGe::kCircArc3d:
      return dashOnArc(from, to, static_cast<const ZaGeCircArc3d&>(curve));
    case ZaGe::kEllipArc3d: {
      // Works on a copy, because narrowing the interval of the curve itself would spoil it for the
      // dashes that follow.
      ZaGeEllipArc3d piece(static_cast<const ZaGeEllipArc3d&>(curve));
      piece.setInterval(ZaGeInterval(from, to));
      return m_pDestGeom->ellipArcProc(piece, nullptr, kZaGiArcSimple, m_pExtrusion);
    }
    case ZaGe::kLineSeg3d: {
      const ZaGePoint3d pts[2] = {curve.evalPoint(from), curve.evalPoint(to)};
      return m_pDestGeom->polylineProc(2, pts, &m_normal, m_pExtrusion, -1);
    }
    // The cast is unchecked, so a curve that reports this type must really be a
    // ZaGiPolylineCurve3d.
    case ZaGe::kPolyline3d:
      return dashOnPolyline(from, to, static_cast<const ZaGiPolylineCurve3d&>(curve));
    case ZaGe::kNurbCurve3d: {
      ZaGeNurbCurve3d piece(static_cast<const ZaGeNurbCurve3d&>(curve));
      piece.setInterval(ZaGeInterval(from, to));
      return m_pDestGeom->nurbsProc(piece);
    }
    // Curves of any other type produce no output and no error.
    default:
      return;
  }
}

// A dash over the whole circle closes it; anything shorter is an arc.
void ZaGiLinetyperImpl::dashOnArc(double from, double to, const ZaGeCircArc3d& arc) {
  const double sweep = to - from;
  // Only a sweep of +2 pi becomes a circle; a sweep of -2 pi differs from it by 4 pi and is sent
  // as an arc.
  if (std::fabs(sweep - 2.0 * std::numbers::pi) > kZaGiLtoZero) {
    const ZaGeVector3d start = arc.evalPoint(from) - arc.center();
    m_pDestGeom->circularArcProc(arc.center(), arc.radius(), arc.normal(), start, sweep, kZaGiArcSimple,
                                 m_pExtrusion);
  } else {
    m_pDestGeom->circleProc(arc.center(), arc.radius(), arc.normal(), m_pExtrusion);
  }
}

// The piece keeps the polyline's inner vertices.
void ZaGiLinetyperImpl::dashOnPolyline(double from, double to, const ZaGiPolylineCurve3d& polyline) {
  // m_points is a member refilled for each dash, so its contents last only until the next one.
  m_points.setLogicalLength(0);
  m_points.append(polyline.evalPoint(from));
  const ZaGePoint3dArray& v = polyline.points();
  // Whole parameters are vertex numbers. From 1.25 to 3.5 the piece is the point at 1.25, v[2],
  // v[3] and the point at 3.5. The strict bounds keep a vertex at either end from being added
  // twice, since evalPoint supplies the ends.
  for (std::uint32_t i = std::uint32_t(std::floor(from)) + 1; i < v.size() && double(i) < to; ++i)
    if (double(i) > from) m_points.append(v[i]);
  m_points.append(polyline.evalPoint(to));
  m_pDestGeom->polylineProc(std::int32_t(m_points.size()), m_points.asArrayPtr(), &m_normal, m_pExtrusion, -1);
}

bool ZaGiLinetyperImpl::setTextStyle(ZaDbStub* id) {
  // The answer for the last id is reused, failures included: an id that could not be opened is not
  // tried again until another id has been asked for.
  if (id == m_pLastTextStyleId) return m_textStyleValid;
  ZaSmartPtr<ZaGiDrawable> drawable;
  if (m_pDrawCtx) drawable = m_pDrawCtx->giContext().openDrawable(id);
  if (drawable.isNull()) {
    m_textStyle = ZaGiTextStyle();
    // Without a draw context or a drawable the style is reset, so nothing of the previous one
    // lingers, and text() draws a dot instead.
    m_textStyleValid = false;
  } else {
    drawable->setAttributes(&m_textStyleFace);
    m_textStyleValid = true;
  }
  m_pLastTextStyleId = id;
  return m_textStyleValid;
}

void ZaGiLinetyperImpl::formTextBasis(ZaGeVector3d& x, ZaGeVector3d& y, const ZaGeVector3d& direction,
                                      double scale) {
  // Size, width factor and slant are neutralised on a working copy, because the size is carried by
  // the lengths of x and y. m_textStyle stays intact for the next element with the same style.
  m_workTextStyle = m_textStyle;
  m_workTextStyle.setTextSize(1.0);
  m_workTextStyle.setXScale(1.0);
  m_workTextStyle.setObliquingAngle(0.0);
  if (!m_textStyle.isShape()) {
    const double size = m_textStyle.textSize();
    // A text size of 2.5 with a dash scale of 2 gives vectors of length 5. A size of zero counts
    // as 1, and shapes ignore the size altogether.
    scale *= std::fabs(size) <= kZaGiLtoZero ? 1.0 : size;
  }
  if (std::fabs(scale) <= kZaGiLtoZero) scale = 1.0;
  x = direction.normal() * scale;
  ZaGeVector3d up = m_normalIsZero ? x.perpVector() : m_normal.crossProduct(x);
  // Covers a direction parallel to the normal, where the cross product vanishes and cannot be
  // normalised.
  if (up.isZeroLength()) up = x.perpVector();
  y = up.normal() * scale;
  // Mirroring is expressed by reversing the vector, and the flag is cleared so that it is not
  // applied a second time when the text is drawn.
  if (m_workTextStyle.isBackward()) {
    m_workTextStyle.setBackward(false);
    x = -x;
  }
  if (m_workTextStyle.isUpsideDown()) {
    m_workTextStyle.setUpsideDown(false);
    y = -y;
  }
}

ZaGeVector3d ZaGiLinetyperImpl::textNormal(const ZaGeVector3d& dir) const {
  if (!m_normalIsZero) return m_normal;
  // Without a normal, any vector perpendicular to the curve has to serve, so that a side direction
  // can still be formed.
  return dir.crossProduct(dir.perpVector()).normal();
}

void ZaGiLinetyperImpl::text(double param, const ZaGiLinetypeDash& dash) {
  ZaGiLtoFrame f;
  f.point = m_pCurrentCurve->evalPoint(param);
  ZaGeVector3dArray derivs;
  m_pCurrentCurve->evalPoint(param, 1, derivs);
  f.dir = derivs.isEmpty() ? ZaGeVector3d(1, 0, 0) : derivs[0].normal();
  const ZaGeVector3d normal = textNormal(f.dir);
  f.side = normal.crossProduct(f.dir);
  // The offset follows the curve's own direction and side, even when the rotation is absolute and
  // the text itself runs along the x axis.
  ZaGeVector3d offset = f.dir * dash.shapeOffset.x + f.side * dash.shapeOffset.y;
  ZaGeVector3d direction = dash.isRotationAbsolute() ? ZaGeVector3d(1, 0, 0) : f.dir;
  const ZaGeVector3d along = direction;
  // For upright elements the rotation is left to keepUpright, which turns them about their centre
  // rather than their insertion point.
  if (!dash.isRotationUpright()) direction.rotateBy(dash.shapeRotation, normal);
  if (!setTextStyle(dash.styleId)) {
    m_pDestGeom->polylineProc(1, &f.point, &m_normal, m_pExtrusion, -1);
    return;
  }
  ZaGeVector3d x, y;
  // Needs the style that setTextStyle has just loaded, and fills m_workTextStyle, which both
  // keepUpright and sendEmbedded use.
  formTextBasis(x, y, direction, dash.shapeScale);
  if (dash.isRotationUpright()) keepUpright(dash, along, normal, f.point, offset, x, y);
  sendEmbedded(dash, f.point + offset, x, y);
}

// Turns an element that would read right to left by pi about its stretch,
// and a rotated one about its own centre.
void ZaGiLinetyperImpl::keepUpright(const ZaGiLinetypeDash& dash, const ZaGeVector3d& along,
                                    const ZaGeVector3d& normal, ZaGePoint3d& point, ZaGeVector3d& offset,
                                    ZaGeVector3d& x, ZaGeVector3d& y) {
  ZaGeVector3d v = along;
  const ZaGiViewport* vp = m_pDrawCtx ? m_pDrawCtx->giViewport() : nullptr;
  if (vp) v.transformBy(vp->getEyeToWorldTransform());
  const bool rotated = std::fabs(dash.shapeRotation) > kZaGiLtoZero;
  // An unrotated element that does not run towards negative x needs no change, which also saves
  // the measuring.
  if (!rotated && !(v.x < -kZaGiLtoZero)) return;
  ZaGePoint3d mn, mx, endPos;
  measureEmbedded(dash, mn, mx, endPos);
  const double u = y.length();
  // The extents are measured at text size 1, so the length of y scales them to drawing units.
  const double w = (m_workTextStyle.isShxFont() ? mx.x - mn.x : endPos.x) * u;
  ZaGeVector3d dir = along, side = normal.crossProduct(along);
  double turn = 0.0;
  if (v.x < -kZaGiLtoZero) {
    // Moves the start to the far end of the stretch, so that after the half turn the text covers
    // the same piece of the curve: with w = 4 the point shifts by 4 along the old direction.
    point += dir * w;
    // Taking away twice the side offset changes its sign: 0.5 on the old side becomes -0.5 there,
    // which is 0.5 on the reversed side.
    offset -= side * (2.0 * dash.shapeOffset.y);
    dir = -dir;
    side = -side;
    turn = std::numbers::pi;
  }
  if (rotated) {
    const double a = w / 2.0, b = (mx.y - mn.y) * u / 2.0;
    // The centre of the element relative to the point. It is fixed before the axes turn, and the
    // offset is then worked back from it, so the centre stays put.
    const ZaGeVector3d c = offset + dir * a + side * b;
    dir.rotateBy(dash.shapeRotation, normal);
    side.rotateBy(dash.shapeRotation, normal);
    offset = c - (dir * a + side * b);
    turn += dash.shapeRotation;
  }
  // Both axes turn by the same total, the half turn plus the dash's rotation, so a mirrored basis
  // stays mirrored.
  x.rotateBy(turn, normal);
  y.rotateBy(turn, normal);
}

void ZaGiLinetyperImpl::measureEmbedded(const ZaGiLinetypeDash& dash, ZaGePoint3d& mn, ZaGePoint3d& mx,
                                        ZaGePoint3d& endPos) {
  ZaGiContext& gi = m_pDrawCtx->giContext();
  if (dash.isEmbeddedTextString()) {
    gi.textExtentsBox(m_workTextStyle, dash.textString.c_str(), dash.textString.getLength(), 0, mn, mx, &endPos);
  } else {
    gi.shapeExtentsBox(m_workTextStyle, dash.shapeNumber, mn, mx);
    // shapeExtentsBox gives no end position, so the upper corner of the box stands in for it when
    // the width is taken.
    endPos = mx;
  }
}

void ZaGiLinetyperImpl::sendEmbedded(const ZaGiLinetypeDash& dash, const ZaGePoint3d& at, const ZaGeVector3d& x,
                                     const ZaGeVector3d& y) {
  if (!dash.isEmbeddedTextString()) {
    m_pDestGeom->shapeProc(at, x, y, dash.shapeNumber, &m_workTextStyle, m_pExtrusion);
    return;
  }
  // Without traits the flags read as 0, so neither setDrawFlags call below is reached with a null
  // pointer.
  const std::uint32_t flags = m_pTraits ? m_pTraits->drawFlags() : 0;
  // The bit is off only while the text is drawn; the full original flags are put back afterwards,
  // so later output is unaffected.
  if (flags & 0x8000) m_pTraits->setDrawFlags(flags & ~0x8000u);
  m_pDestGeom->textProc(at, x, y, dash.textString.c_str(), dash.textString.getLength(), false, &m_workTextStyle,
                        m_pExtrusion);
  if (flags & 0x8000) m_pTraits->setDrawFlags(flags);
}
