// The angular layout engine's text placement: along the arc by DIMJUST,
// off it by DIMTAD, turned to read from left to right, beyond an end of the
// arc when it does not fit, moved away by DIMTMOVE, or where the user put
// it.
#include "annotation/recompute/ZaAngularRecomputorEngine.h"

#include "ZaAngularEngineMath.h"

// Places the text and sets its reading direction, its offset direction and whether it sits on the
// dimension line. For a default position inside the arc, adjustTextByHor first chooses a point and
// directions along the arc, and adjustTextByVert then shifts that point off the line; the order
// matters because the shift uses those directions. Text that does not fit goes beyond an arc end
// through textToOutside or is moved off the arc by applyDimMoveForDefaultPos. User-placed text
// takes a separate path through adjustUserDefText, which chooses by dimtmove.
void ZaAngularRecomputorEngine::adjustTextLocation(unsigned dimtmove, double dimexe) {
  namespace a = za_angular_math;
  if (m_textInside) {
    adjustTextByHor(dimexe);
    if (m_hasTextRotation || m_textHorizontal) {
      const ZaGeVector3d d = m_defPoint1 - m_defPoint2;
      // True when the chord between the definition points runs along the UCS X axis in either
      // direction; with m_dimtad 1, horizontal text is lifted only then.
      const bool level = a::sameWay(d, m_ucsXAxis) || a::sameWay(d, -m_ucsXAxis);
      if (m_dimjust > 2 || (m_textHorizontal && (m_dimtad >= 2 || (m_dimtad == 1 && level)))) adjustTextByVert();
    } else {
      adjustTextByVert();
    }
    if (m_dimjust > 2) m_textInside = false;
  } else {
    // Clearing this makes intersectTextBoxWithDimArc leave the arc in one piece.
    m_textOnDimLine = false;
    if (m_dimjust <= 2 && (dimtmove == 1 || dimtmove == 2)) {
      applyDimMoveForDefaultPos(dimtmove);
      // Marking the moved text as inside keeps addTailDimLineArc from drawing a tail towards an
      // arc end.
      m_textInside = true;
    } else if (m_arrowsInside) {
      textOnlyToOutside();
    } else {
      textAndArrowToOutside();
    }
  }
  // Comes last because the placement steps above set a tangent direction, which horizontal text
  // must not keep.
  if (m_textHorizontal) m_textDirection = m_ucsXAxis;
}

void ZaAngularRecomputorEngine::placeAlongArc(const ZaGePoint3d& start, double b) {
  m_textPosition = za_angular_math::rot(start, b, m_arcCenter);
}

void ZaAngularRecomputorEngine::tangentDirections() {
  namespace a = za_angular_math;
  // The offset direction points away from the centre and the reading direction is the clockwise
  // tangent: at the top of the circle these are up and to the right.
  const ZaGeVector3d d = a::flat(m_textPosition - m_arcCenter);
  m_textVerticalDir = a::unit(d);
  m_textDirection = a::unit(a::crossZ(d));
}

void ZaAngularRecomputorEngine::adjustTextByHor(double dimexe) {
  namespace a = za_angular_math;
  double hw = textWidthG(true) / 2;
  const bool turned = m_hasTextRotation || m_textHorizontal;
  if (m_dimjust == 0) {
    m_textPosition = m_arcMidPoint;
    tangentDirections();
  } else if (m_dimjust == 1 || m_dimjust == 2) {
    // The zero test avoids a division by a radius of 0.
    const double along = (a::zero(m_arcRadius) ? 0.0 : 2 * m_gap / m_arcRadius) + m_arrow2Angle;
    if (turned) hw = widthRotText() / 2;
    double b = chordAngle(hw) + along;
    // Text off the line needs less clearance from the arrowhead, so the angle of two gaps is taken
    // back.
    if (m_dimtad != 0 && !turned) b -= chordAngle(2 * m_gap);
    // The positive angle b leads into the sweep: clockwise from the second end, counter-clockwise
    // from the first.
    if (m_dimjust == 1) placeAlongArc(m_dimLinePoint2, -b);
    else placeAlongArc(m_dimLinePoint1, b);
    tangentDirections();
  } else if (m_dimjust == 3 || m_dimjust == 4) {
    const ZaGePoint3d& q = m_dimjust == 3 ? m_dimLinePoint1 : m_dimLinePoint2;
    const ZaGePoint3d& o = m_dimjust == 3 ? m_defPoint1 : m_defPoint2;
    ZaGeVector3d u = a::unit(q - m_arcCenter) * (hw + dimexe);
    const ZaGeVector3d w = o - m_arcCenter;
    m_textPosition = q;
    m_textVerticalDir = a::unit(a::crossZ(u));
    // The text goes to the side of the arc away from the definition point: with radius 10 and an
    // offset of 4, a definition point at 15 puts it at 6, one at 5 puts it at 14.
    if (std::hypot(w.x, w.y) > m_arcRadius) u = -u;
    m_textPosition += u;
    m_textDirection = u;
    m_dimLineParts = 1;
  }
  m_textDirection = a::unit(m_textDirection);
  correctTextDir();
}

void ZaAngularRecomputorEngine::correctTextDir() {
  namespace a = za_angular_math;
  const auto backwards = [&] {
    const double t = a::ccw(m_textDirection, m_ucsXAxis);
    // Both limits are excluded, so vertical text is not turned.
    return t > a::kPi / 2 && t < 3 * a::kPi / 2;
  };
  if (m_dimjust > 2) {
    if (backwards()) m_textDirection = -m_textDirection;
  } else if (!m_hasTextRotation && !m_textHorizontal) {
    // The arc's middle decides, not the text's own position. A middle at 270 degrees gives 90 here
    // and turns the text; one at 90 degrees gives 270 and leaves it.
    if (a::ccw(m_arcMidPoint - m_arcCenter, m_ucsXAxis) < a::kPi) m_textDirection = -m_textDirection;
  }
}

void ZaAngularRecomputorEngine::adjustTextByVert() {
  namespace a = za_angular_math;
  const double e = m_textFrame ? m_gap : 0.0;
  const bool ownTurn = m_hasTextRotation && !m_textHorizontal;
  const auto slanted = [&](const ZaGeVector3d& t) {
    const double an = a::unsignedAngle(t, ZaGeVector3d::kYAxis);
    // Half the extent of an upright box along a slanted direction: a box of 8 by 2 at 30 degrees
    // from Y gives 4 * 0.5 + 1 * 0.866 = 2.866, plus the frame's gap.
    return textWidthG(true) / 2 * std::sin(an) + textHeightG(true) / 2 * std::cos(an) + e;
  };
  if (m_dimtad > 4) return;
  if (m_dimtad == 0) {
    m_textOnDimLine = m_textCentered = true;
    return;
  }
  double off = textHeightG(false) / 2 + m_gap + e;
  if (m_dimtad != 2) {
    if (ownTurn && m_dimjust > 2) return;
    // Derived again because correctTextDir may have reversed the reading direction; the offset
    // then points above the text as it is read.
    if (m_dimjust <= 2) m_textVerticalDir = a::unit(a::perp(m_textDirection));
    if (m_dimjust > 2 && m_arcMidPoint.y - m_arcCenter.y > 0) m_textVerticalDir = -m_textVerticalDir;
    if (m_dimjust <= 2 && m_textHorizontal) {
      if (m_dimtad == 3) {
        const double dy = m_arcMidPoint.y - m_arcCenter.y;
        // Below the centre the outward direction points down, so it is reversed to lift the text;
        // a middle exactly on the positive X side is reversed too.
        if (dy < -1e-10 || (std::fabs(dy) <= 1e-10 && m_arcMidPoint.x - m_arcCenter.x > 0))
          m_textVerticalDir = -m_textVerticalDir;
        off = slanted(m_textVerticalDir);
      }
      if (m_dimtad == 1) m_textVerticalDir = m_ucsYAxis;
    }
    if (!m_hasXText) {
      if (m_dimtad == 4) m_textVerticalDir = -m_textVerticalDir;
      m_textPosition += m_textVerticalDir * off;
    }
  } else {
    if (ownTurn && m_dimjust > 2) return;
    // For text along the arc the direction is radial, and reversing it moves the text towards the
    // centre when the definition points lie on or outside the arc.
    const bool reverse = m_dimjust <= 2 || ownTurn ? m_defRadius >= m_arcRadius : m_arcRadius > m_defRadius;
    if (reverse) m_textVerticalDir = -m_textVerticalDir;
    m_textVerticalDir = a::unit(m_textVerticalDir);
    if (m_dimjust <= 2 && m_textHorizontal) {
      if (a::sameWay(m_textVerticalDir, ZaGeVector3d::kXAxis)) m_textVerticalDir = -m_textVerticalDir;
      // The upward copy serves just to measure the extent; the shift itself still follows
      // m_textVerticalDir.
      const ZaGeVector3d t = m_textVerticalDir.y <= 1e-10 ? -m_textVerticalDir : m_textVerticalDir;
      off = slanted(t);
    }
    m_textPosition += m_textVerticalDir * off;
  }
  m_textOnDimLine = false;
  if (!ownTurn) addUnderline();
}

void ZaAngularRecomputorEngine::addUnderline() {
  namespace a = za_angular_math;
  if (m_dimjust != 3 && m_dimjust != 4) return;
  // A reference, so the end of the line itself moves under the text. The arrow points are separate
  // copies and stay on the arc.
  ZaGePoint3d& q = m_dimjust == 3 ? m_dimLinePoint1 : m_dimLinePoint2;
  const ZaGePoint3d& o = m_dimjust == 3 ? m_defPoint1 : m_defPoint2;
  ZaGeVector3d u = a::unit(q - m_arcCenter);
  const ZaGeVector3d w = q - o;
  // The line may grow only away from its definition point; if neither radial direction agrees with
  // it, nothing is changed.
  const auto along = [&] { return !a::zeroLength(w) && a::unsignedAngle(u, w) <= 1e-8; };
  if (!along()) u = -u;
  if (!along()) return;
  q += u * (textWidthG(false) + m_gap);
}

void ZaAngularRecomputorEngine::textOnlyToOutside() {
  if (m_dimjust > 2) return;
  // One arrow length leaves room for a short tail between the arc end and the text;
  // textAndArrowToOutside doubles it for the arrowhead outside.
  textToOutside(std::fmax(m_arrowSize1, m_arrowSize2), chordAngle(m_arrowSize));
}

void ZaAngularRecomputorEngine::textAndArrowToOutside() {
  if (m_dimjust > 2) return;
  textToOutside(std::fmax(m_arrowSize1, m_arrowSize2), 2 * chordAngle(m_arrowSize));
}

void ZaAngularRecomputorEngine::textToOutside(double length, double angle) {
  namespace a = za_angular_math;
  ZaGeVector3d m = m_middleVector, o;
  if (m_dimjust == 1) {
    // Half the measured angle leads from the middle to the arc end: a middle of 90, an angle of 60
    // and a clearance of 5 degrees give 125 here, or 55 on the other side.
    m = a::rot(m, m_angle / 2 + angle);
    o = a::perp(m);
  } else {
    m = a::rot(m, -(angle + m_angle / 2));
    o = a::unit(a::crossZ(m));
  }
  m = a::unit(m);
  const ZaGePoint3d base = m_arcCenter + m * m_arcRadius;
  const double w = textWidthG(false), h = textHeightG(false);
  // The text is set off along the straight tangent at the base point, not along the circle.
  m_textPosition = base + o * (w / 2 + m_gap);
  m_textDirection = a::unit(a::crossZ(m));
  m_textVerticalDir = m;
  correctTextDir();
  if (!m_hasTextRotation && !m_textHorizontal) {
    if (m_dimtad == 0) return;
    adjustTextByVert();
    m_textLineStart = base;
    m_textLineEnd = base + o * (w + 2 * m_gap);
    m_hasTextLine = true;
    return;
  }
  m_textLineStart = base;
  m_hasTextLine = true;
  ZaGeVector3d hdir = m_ucsXAxis;
  const ZaGeVector3d mv = getMiddleVector();
  // Picks the horizontal direction leading away from the arc: beyond the second end of an arc with
  // its middle above the centre, that is to the left.
  if (m_dimjust == 1 ? mv.y > 0 : mv.y < 0) hdir = -hdir;
  m_textPosition = base + hdir * (w / 2 + m_gap + length);
  m_textLineEnd = base + hdir * length;
  if (m_textHorizontal && m_dimtad != 0) {
    m_textPosition += m_ucsYAxis * (h / 2 + m_gap + (m_textFrame ? m_gap : 0.0));
    m_textLineEnd += hdir * (w + 2 * m_gap);
  }
}

void ZaAngularRecomputorEngine::applyDimMoveForDefaultPos(unsigned dimtmove) {
  namespace a = za_angular_math;
  const double w = textWidthG(false), h = textHeightG(false), g = m_gap;
  if (dimtmove == 2) {
    m_textPosition = m_arcMidPoint + m_middleVector * (2 * m_arrowSize);
    if (m_hasTextRotation || m_textHorizontal) return;
    m_textDirection = a::unit(a::crossZ(m_middleVector));
    correctTextDir();
    return;
  }
  if (dimtmove != 1) return;
  m_textPosition = m_centerPoint + m_middleVector * (2 * m_arrowSize + m_arcRadius);
  if (m_textHorizontal) {
    m_hasLeader = true;
    m_leaderPoint2 = m_textPosition;
    const ZaGeVector3d dir = m_middleVector.x < 0 ? -m_ucsXAxis : m_ucsXAxis;
    if (m_dimtad == 0) {
      m_textPosition += dir * m_arrowSize;
      m_leaderPoint1 = m_textPosition;
      m_textPosition += dir * (w / 2 + g);
      return;
    }
    m_textPosition += dir * (w / 2 + g);
    m_leaderPoint1 = m_leaderPoint2 + dir * (w + g);
    // Changes the member, so later size and gap calculations see the doubled gap; this method goes
    // on with the old value in g.
    if (m_textFrame) m_gap = 2 * g;
    const bool below = m_dimtad == 2 && m_defRadius >= m_arcRadius;
    m_textPosition += m_ucsYAxis * (below ? -(h / 2 + g) : h / 2 + g);
    return;
  }
  m_hasTextLine = true;
  m_textLineStart = m_arcMidPoint;
  double r = 0.0;
  for (const ZaGePoint3d& p : {m_defPoint1, m_defPoint2, m_dimLinePoint1, m_dimLinePoint2})
    r = std::fmax(r, m_centerPoint.distanceTo(p));
  // Pushes the text past the farthest of the four points: with an arc radius of 10 and a point at
  // 14, it moves out by 4.
  if (r > m_arcRadius) m_textPosition += m_middleVector * (r - m_arcRadius);
  m_textLineEnd = m_textPosition;
  if (!m_hasTextRotation) {
    m_textDirection = a::unit(a::crossZ(m_middleVector));
    correctTextDir();
  }
  // Follows the assignment of m_textLineEnd, so the line stops short of the text by the gap.
  m_textPosition += m_middleVector * (h / 2 + g);
}

void ZaAngularRecomputorEngine::adjustUserDefText(unsigned dimtmove, double dimasz, double dimexe) {
  m_dimtmove = dimtmove;
  if (dimtmove == 0) adjustUserDefText0(dimasz);
  else if (dimtmove == 1) adjustUserDefText1(dimasz, dimexe);
  else if (dimtmove == 2) adjustUserDefText2(dimexe);
}

double ZaAngularRecomputorEngine::adjustUserDefText0(double) {
  namespace a = za_angular_math;
  m_textDirection = m_dimtih ? m_ucsXAxis : a::unit(a::crossZ(m_textPosition - m_arcCenter));
  if (m_dimtad == 2) {
    // Taken before the direction is reversed, so a tangent text keeps an offset away from the
    // centre; the other branch takes it afterwards and gets the side above the text.
    m_textVerticalDir = a::perp(m_textDirection);
    if (m_textDirection.x < 0) m_textDirection = -m_textDirection;
  } else {
    const double tx = m_ucsXAxis.isEqualTo(ZaGeVector3d::kXAxis) ? m_textDirection.x
                                                                 : m_textDirection.dotProduct(m_ucsXAxis);
    if (tx < 0) m_textDirection = -m_textDirection;
    m_textVerticalDir = a::perp(m_textDirection);
    if (m_dimtad == 4) m_textVerticalDir = -m_textVerticalDir;
  }
  if (m_dimtad != 0 && !m_hasTextRotation && !m_textHorizontal) {
    const double off = textHeightG(true) / 2 + (m_textFrame ? m_gap : 0.0);
    if (!m_hasXText) m_textPosition += m_textVerticalDir * off;
    m_textOnDimLine = false;
  }
  // Strictly inside the sweep from the start to the end, also when the arc
  // passes the X axis.
  const double at = a::angleOf(m_textPosition - m_arcCenter);
  const double span = a::ccw(m_dimLinePoint1 - m_arcCenter, m_dimLinePoint2 - m_arcCenter);
  const double from = a::ccw(m_dimLinePoint1 - m_arcCenter, m_textPosition - m_arcCenter);
  // Sets the flag but does not clear it; a text outside the sweep keeps the earlier value.
  if (from > 0 && from < span) m_textInside = true;
  return at;
}

void ZaAngularRecomputorEngine::adjustUserDefText1(double dimasz, double) {
  namespace a = za_angular_math;
  m_textOnDimLine = false;
  m_textDirection = ZaGeVector3d::kXAxis;
  m_hasLeader = true;
  const ZaGePoint3d t = a::flat(m_textPosition);
  // Text closer to the arc than its own height gets no leader, and the leader points keep their
  // old values.
  if (textHeightG(true) > std::fabs(m_arcRadius - t.distanceTo(m_arcCenter))) {
    m_hasLeader = false;
    return;
  }
  const double hw = textWidthG(true) / 2, hh = textHeightG(true) / 2;
  const double x0 = t.x - hw, y0 = t.y - hh, x1 = t.x + hw;
  if (m_dimtad >= 2 && !m_hasTextRotation && !m_textHorizontal) {
    // Here the leader's first leg runs under the text; otherwise it is a stub of length dimasz at
    // half height, on the side facing the arc's middle.
    m_leaderPoint1.x = x1 - m_gap;
    m_leaderPoint1.y = y0;
    m_leaderPoint2.x = x0;
  } else {
    m_leaderPoint1.y = t.y;
    const bool right = m_arcMidPoint.x > t.x;
    m_leaderPoint1.x = right ? x1 : x0;
    m_leaderPoint2.x = right ? x1 + dimasz : x0 - dimasz;
  }
  m_leaderPoint2.y = m_leaderPoint1.y;
  m_leaderPoint3 = m_arcMidPoint;
}

void ZaAngularRecomputorEngine::adjustUserDefText2(double) {
  namespace a = za_angular_math;
  // At the arc centre there is no radial direction to derive a tangent from, so the text becomes
  // horizontal.
  if (m_dimtih || a::flat(m_textPosition).isEqualTo(m_arcCenter)) {
    m_textDirection = m_ucsXAxis;
    m_textHorizontal = true;
    return;
  }
  m_textDirection = a::unit(a::crossZ(m_textPosition - m_arcCenter));
  if (!m_hasTextRotation && !m_textHorizontal && m_textDirection.x < 0) m_textDirection = -m_textDirection;
}
