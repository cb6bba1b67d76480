// The block of an ordinate dimension: the leader from the feature to the
// leader end (straight, or with a jog of two bends), the text at the leader
// end or the leader end at a moved text, the text's frame and the three
// definition points, all in plane coordinates.
#include "annotation/recompute/ZaOrdinateDimRecomputor.h"

#include <algorithm>
#include <cmath>

#include "annotation/recompute/ZaRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_ordinate_build {
constexpr double kTwoPi = 6.283185307179586;

bool zero(double v) { return !(std::fabs(v) > 1e-10); }
ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

/// The vector turned counter-clockwise about Z; plain sine and cosine, so
/// that a hostile angle gives numbers the recompute rejects, not a throw.
ZaGeVector3d turned(const ZaGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return ZaGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

ZaGePoint3d turnedAbout(const ZaGePoint3d& p, const ZaGePoint3d& center, double angle) {
  return center + turned(p - center, angle);
}

/// The angle from the X axis to `v`, counter-clockwise, in [0, 2pi).
double angleOf(const ZaGeVector3d& v) {
  double a = std::atan2(v.y, v.x);
  if (a < 0.0) a += kTwoPi;
  return a;
}

/// Where a segment through the text box `center` +- (hw, hh), seen in the
/// text frame turned by `textAngle`, leaves the box; in plane coordinates.
ZaArray<ZaGePoint2d> boxCrossings(const ZaGePoint3d& from, const ZaGePoint3d& to, const ZaGePoint3d& center,
                                  double hw, double hh, double textAngle) {
  const ZaGeExtents3d box(ZaGePoint3d(center.x - hw, center.y - hh, 0.0), ZaGePoint3d(center.x + hw, center.y + hh, 0.0));
  ZaArray<ZaGePoint2d> out;
  ZaDimRecomputor::intersectLineAndExts(from, to, box, out);
  for (ZaGePoint2d& p : out) {
    const ZaGePoint3d back = turnedAbout(ZaGePoint3d(p.x, p.y, 0.0), center, textAngle);
    p = ZaGePoint2d(back.x, back.y);
  }
  return out;
}

}  // namespace za_ordinate_build

struct ZaOrdinateDimRecomputor::Frame {
  ZaGePoint3d F, O, L0, L;
  ZaGePoint3d Fp, Lp, P1, P2;  // in the leader frame
  ZaGeVector3d Xu, Yu, d, D, n;
  double a = 0.0;  // angle of d: the leader frame turns by -a about L0
  double g = 0.0, asz = 0.0, w = 0.0, h = 0.0, elevation = 0.0;
  bool textAbove = false;
  ZaSmartPtr<ZaDbMText> text, xText, label, rate;

  ZaGePoint3d toLeader(const ZaGePoint3d& p) const { return za_ordinate_build::turnedAbout(p, L0, -a); }
  ZaGePoint3d fromLeader(const ZaGePoint3d& p) const { return za_ordinate_build::turnedAbout(p, L0, a); }
  /// First bend 2 x DIMASZ from the leader end towards the feature, the
  /// second provisionally under it on the feature's line.
  void setBends() {
    Lp = toLeader(L);
    P1 = Lp + ZaGeVector3d(2.0 * asz, 0.0, 0.0);
    P2 = ZaGePoint3d(Lp.x + 2.0 * asz, Fp.y, Lp.z);
  }
};

void ZaOrdinateDimRecomputor::orientLeader(Frame& f, ZaDbDimStyleTableRecord* style) const {
  namespace b = za_ordinate_build;
  f.d = m_usingXAxis ? f.Yu : f.Xu;
  ZaGePoint3d t0 = f.L0;
  if (m_userDefTextPos && getDimtmove(style) != 2) t0 = b::flat(m_textPosition);
  // From here on d points from the text side towards the feature.
  const double s = (t0 - f.F).dotProduct(f.d);
  if (s > 0.0 || (m_userDefTextPos && b::zero(s))) f.d = -f.d;
  f.a = b::angleOf(f.d);
  f.Fp = f.toLeader(f.F);
  f.textAbove = getDimtad(style) > 0 && b::zero(m_textRotation);
}

void ZaOrdinateDimRecomputor::placeAutomaticText(Frame& f, ZaRecomputorEngine& engine) {
  namespace b = za_ordinate_build;
  if (f.xText) {
    const auto finite = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    f.xText->setDirection(ZaGeVector3d::kXAxis);
    engine.m_xTextHeight = finite(f.xText->actualHeight());
    engine.m_mainTextHeight = engine.m_textHeight;
    engine.m_textMaxWidth = std::max(engine.m_textWidth, finite(f.xText->actualWidth()));
    f.w = engine.m_textMaxWidth;
  }
  const double textAngle = b::angleOf(f.D);
  const ZaGeVector3d e = b::turned(f.d, -textAngle);
  const double hw = f.w / 2 + std::fabs(f.g), hh = f.h / 2;
  const double c = 2.0 * std::sqrt(hw * hw + hh * hh);
  const ZaArray<ZaGePoint2d> at = b::boxCrossings(f.L0, f.L0 + e * (1.1 * c), f.L0, hw, hh, textAngle);
  // A probe that leaves through a corner (or not at all) keeps the text
  // where it was.
  if (at.length() != 1) return;
  ZaGePoint3d& tp = m_textPosition;
  tp.x = 2.0 * f.L0.x - at[0].x;
  tp.y = 2.0 * f.L0.y - at[0].y;
  if (!f.textAbove) return;
  const ZaGeVector3d m = engine.m_dimtad == 4 ? -f.n : f.n;
  ZaGeVector3d shift = m * (f.h / 2);
  if (engine.m_boxedText) shift += m * std::fabs(f.g);
  tp.x += shift.x;
  tp.y += shift.y;
}

void ZaOrdinateDimRecomputor::followMovedText(Frame& f, ZaRecomputorEngine& engine, ZaDbDimStyleTableRecord* style) {
  namespace b = za_ordinate_build;
  f.L = f.L0;
  if (getDimtmove(style) == 2 || !f.text) {
    // No text box to follow: the leader end stays.
    f.w = 0.0;
  } else {
    const ZaGePoint3d t = b::flat(m_textPosition);
    const double textAngle = b::angleOf(f.D);
    const ZaGeVector3d e = b::turned(f.d, -textAngle);
    const double hw = f.w / 2 + std::fabs(f.g), hh = f.h / 2;
    const double c = 2.0 * std::sqrt(hw * hw + hh * hh);
    const ZaArray<ZaGePoint2d> at = b::boxCrossings(t - e * (1.1 * c), t + e * (1.1 * c), t, hw, hh, textAngle);
    if (at.isEmpty()) throw ZaError(eInvalidIndex);
    double best = 0.0;
    for (ZaArray<ZaGePoint2d>::size_type i = 0; i < at.length(); ++i) {
      const ZaGePoint3d p(at[i].x, at[i].y, 0.0);
      const double dist = p.distanceTo(f.F);
      if (i == 0 || dist <= best) best = dist, f.L = p;
    }
    // A text that held "\X" (joined into one here) is not lifted off
    // the leader: its leader end stays on the box's middle line.
    const bool above = f.textAbove && !engine.m_hasXText;
    engine.m_hasXText = false;
    if (above) {
      f.L -= f.n * (f.h / 2);
      if (engine.m_boxedText) f.L -= f.n * std::fabs(f.g);
    }
  }
  m_leaderEndPoint = ZaGeMatrix3d::planeToWorld(m_normal) * ZaGePoint3d(f.L.x, f.L.y, f.elevation);
}

void ZaOrdinateDimRecomputor::appendLeaderLine(const ZaGePoint3d& a, const ZaGePoint3d& b, int index,
                                               ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) const {
  if (!ZaDbLine::desc()) throw ZaError(ZaString(L"ZaDbZaDbLineis not loaded"));
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  if (!line) throw ZaError(eNotThatKindOfClass);
  line->setDatabaseDefaults(m_database, false);
  line->setColor(getDimclre(style), true);
  line->setLineWeight(getDimlwe(style), true);
  line->setLinetype(m_dimExt2Linetype, true);
  line->setLinetypeScale(m_linetypeScale, true);
  line->setStartPoint(a);
  line->setEndPoint(b);
  line->setTransparency(m_transparency, true);
  ZaSmartPtr<ZaDbEntity> ent(line.get());
  ents.append(ent);
  setDimLineIndex(ent, index);
}

void ZaOrdinateDimRecomputor::appendLeader(Frame& f, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) const {
  // The second bend 4 x DIMASZ from the leader end, never nearer than
  // 2 x DIMASZ to the feature.
  f.P2.x = f.Lp.x + 4.0 * f.asz;
  if (f.Fp.x - f.P2.x < 2.0 * f.asz) f.P2.x = f.Fp.x - 2.0 * f.asz;
  // Text beside the leader: the leader runs on under it to its far end.
  if (f.textAbove) f.Lp.x -= f.w + std::fabs(f.g);
  const double exo = getDimexo(style);
  const bool fixed = m_extLineFixLenEnable && std::fabs(f.P2.x - f.Fp.x) > exo + m_extLineFixLen;
  if (getDimse1(style) && getDimse2(style)) return;
  const ZaGePoint3d start(f.Fp.x - exo, f.Fp.y, f.Fp.z);
  if (std::fabs(f.P1.y - f.P2.y) > 1e-10) {
    const ZaGePoint3d first = fixed ? f.P2 + ZaGeVector3d(m_extLineFixLen, 0.0, 0.0) : start;
    appendLeaderLine(f.fromLeader(first), f.fromLeader(f.P2), 0, ents, style);
    appendLeaderLine(f.fromLeader(f.P2), f.fromLeader(f.P1), 1, ents, style);
    appendLeaderLine(f.fromLeader(f.P1), f.fromLeader(f.Lp), 2, ents, style);
  } else if (fixed) {
    appendLeaderLine(f.L + f.d * m_extLineFixLen, f.L, 2, ents, style);
  } else {
    appendLeaderLine(f.fromLeader(start), f.fromLeader(f.Lp), 2, ents, style);
  }
}

// The value text (split at its last "\X" when placed automatically and
// not turned), the inspection texts and the text box's size.
void ZaOrdinateDimRecomputor::setUpTexts(Frame& f, ZaRecomputorEngine& engine, ZaDbDimStyleTableRecord* style) {
  namespace b = za_ordinate_build;
  engine.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), f.g);
  f.text = createTextEntityForDimGraphic(style);
  engine.m_textRotation = m_textRotation;
  if (f.text)
    f.xText = engine.createXText(f.text.get(), getDimtmove(style), m_userDefTextPos, m_textRotation, m_userDefTextPos);
  engine.m_textPosition = b::flat(m_textPosition);
  engine.calcTextExtents(f.text.get(), false, false);
  if (m_inspection) {
    engine.setInspection(m_inspectionFrame & 0x10, m_inspectionFrame & 0x20, (m_inspectionFrame & 0x03) != 0);
    if (f.text) {
      createInspectionEntitisForDimGraphic(f.label, f.rate, style);
      engine.calcInspectionExtents(f.label.get(), f.rate.get(), true);
    }
  }
  f.D = b::turned(m_usingXAxis && b::zero(m_textRotation) ? f.Yu : f.Xu, m_textRotation);
  f.n = b::turned(f.D, M_PI / 2);
  if (!f.text) return;
  f.w = std::max(0.0, engine.textWidth() - 2 * engine.m_gap);
  // A text that held "\X" is measured before the sizes of its parts are
  // known: its box is the gaps alone, so that a split pair straddles the
  // leader.
  f.h = engine.m_hasXText ? 2 * std::fabs(f.g) : engine.textHeight();
}

// The part after "\X" below the lifted upper part, with the alignment
// code of DIMTOLJ and, for a negative DIMGAP, the box round both drawn
// like the leader.
void ZaOrdinateDimRecomputor::appendLowerText(Frame& f, ZaRecomputorEngine& engine, ZaDimEntityArray& ents,
                                              ZaDbDimStyleTableRecord* style) const {
  const double hx = (engine.m_mainTextHeight + (getDimtad(style) == 0 ? 2 * engine.m_gap : 0.0)) / 2;
  engine.m_textPosition += f.n * hx;
  f.text->setLocation(engine.m_textPosition);
  engine.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), f.g);
  ZaArray<ZaGePoint3d> corners;
  engine.applyXText(f.xText.get(), corners);
  alignLowerText(f.xText.get(), style);
  ents.append(ZaSmartPtr<ZaDbEntity>(f.xText.get()));
  if (!(f.g < 0)) return;
  if (corners.length() < 4) throw ZaError(eInvalidIndex);
  for (int i = 0; i < 4; ++i) appendLeaderLine(corners[i], corners[(i + 1) % 4], -1, ents, style);
}

void ZaOrdinateDimRecomputor::appendTexts(Frame& f, ZaRecomputorEngine& engine, ZaDimEntityArray& ents,
                                          ZaDbDimStyleTableRecord* style) {
  if (m_inspection) {
    if (f.text) engine.m_textRotation = f.text->rotation();
    appendInspectionTexts(style, engine, f.text.get(), f.label.get(), f.rate.get(), ents);
    return;
  }
  if (!f.text) return;
  ents.append(ZaSmartPtr<ZaDbEntity>(f.text.get()));
  if (f.xText) appendLowerText(f, engine, ents, style);
  else buildBoundaryBox(style, f.text.get(), ents);
}

void ZaOrdinateDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  namespace b = za_ordinate_build;
  Frame f;
  f.g = getDimgap(style);
  f.asz = getDimasz(style);
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(m_normal);
  f.F = b::flat(toPlane * m_definingPoint);
  f.O = b::flat(toPlane * m_defPoint);
  const ZaGePoint3d l0 = toPlane * m_leaderEndPoint;
  f.elevation = l0.z;
  f.L0 = f.L = b::flat(l0);
  getUCS(f.Xu, f.Yu);
  orientLeader(f, style);

  ZaRecomputorEngine engine;
  setUpTexts(f, engine, style);
  if (f.text) {
    if (!m_userDefTextPos) placeAutomaticText(f, engine);
    f.text->setLocation(b::flat(m_textPosition));
    f.text->setDirection(f.D);
    // The texts and the frame stay in the block's plane, z 0, as every
    // entity built here.
    engine.m_textPosition = b::flat(m_textPosition);
    engine.m_textDirection = f.D;
  }
  if (m_userDefTextPos) followMovedText(f, engine, style);
  f.setBends();
  appendLeader(f, ents, style);
  appendTexts(f, engine, ents, style);
  appendDefPoint(f.F, ents);
  appendDefPoint(f.L, ents);
  appendDefPoint(f.O, ents);
}
