// A multileader moved, turned, uniformly scaled or mirrored: every context
// (the default one and, for an annotative multileader, each per-scale
// record) takes the matrix; and its explode into plain entities through
// the explode vectorizer.
#include <cmath>

#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/entity/ZaDbUtils.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/fields/ZaDbField.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderTransformDetail {
// The result is brought back to unit length, so a scale in the matrix does not leak into a
// direction. A vector that comes out at 1e-12 or shorter is returned as it is, because it has no
// direction to normalize.
ZaGeVector3d turned(ZaGeVector3d v, const ZaGeMatrix3d& m) {
  v.transformBy(m);
  return v.length() > 1e-12 ? v.normal() : v;
}

// Points take the whole matrix, while plain lengths take the factor `s`. Nothing here reads the
// text, so transformContext measures the root against the text before calling this.
void transformRoot(ML_LeaderRoot& r, const ZaGeMatrix3d& m, double s) {
  r.m_lastLeaderPoint.transformBy(m);
  if (std::fabs(r.m_landingDistance) > 1e-10) {
    // Direction and length travel as one vector, so turn and scale are both read back from it.
    // With direction (1,0,0), distance 8 and a quarter turn about Z at scale 2, d is (0,16,0): the
    // distance becomes 16 and the direction (0,1,0).
    ZaGeVector3d d = r.m_doglegDirection * r.m_landingDistance;
    d.transformBy(m);
    r.m_landingDistance = d.length();
    r.m_doglegDirection = d.length() > 1e-12 ? d.normal() : ZaGeVector3d();
  } else {
    // A landing of no length would give a zero vector above and lose its direction, so here the
    // direction is transformed by itself.
    r.m_doglegDirection = turned(r.m_doglegDirection, m);
  }
  for (ZaGePoint3d& p : r.m_breakStartPoints) p.transformBy(m);
  for (ZaGePoint3d& p : r.m_breakEndPoints) p.transformBy(m);
  for (ML_Leader& l : r.m_leaderLines) {
    for (ZaGePoint3d& p : l.m_points) p.transformBy(m);
    for (ZaDbMLeaderBreaks::BreakInfo& b : l.m_breaks) {
      for (ZaGePoint3d& p : b.m_startPoints) p.transformBy(m);
      for (ZaGePoint3d& p : b.m_endPoints) p.transformBy(m);
    }
    l.m_arrowSize *= s;
    l.m_doglegLength *= s;
  }
}

bool near(double a, double b, double tol = 1e-10) { return std::fabs(a - b) <= tol; }
// The cross product of two unit vectors has the sine of their angle as its length, so `tol` is a
// sine and opposite vectors count as parallel. A zero vector is parallel to nothing.
bool parallel(const ZaGeVector3d& a, const ZaGeVector3d& b, double tol) {
  if (a.isZeroLength() || b.isZeroLength()) return false;
  return a.normal().crossProduct(b.normal()).length() <= tol;
}
bool isNegative(const ZaGeScale3d& s) { return s.sx < 0.0 || s.sz < 0.0; }

/// `v` points against the drawing's UCS Y (`useY`) or X axis; the world
/// axis outside a drawing.
bool isNegate(const ZaGeVector3d& v, bool useY, const ZaDbDatabase* db) {
  ZaGeVector3d axis = useY ? ZaGeVector3d::kYAxis : ZaGeVector3d::kXAxis;
  if (db) axis = useY ? db->getUCSYDIR() : db->getUCSXDIR();
  // A vector at right angles to the axis gives 0 and counts as not negative.
  return v.dotProduct(axis) < 0.0;
}

/// What the transformation of one context keeps track of.
struct Pass {
  ZaDbObject* object;
  ZaDbMLeaderImpl* e;
  ZaDbMLeaderAnnotContextImpl& c;
  const ZaGeMatrix3d& m;
  // `rotation` and `mirror` are never both set: transformBy looks for a mirror only when it found
  // no rotation.
  bool isCopy, rotation, mirror;
  double s;
  const ZaDbDatabase* db;
  // Null as well when the content has a text but no MText could be had from it, so a set `text`
  // means `mtext` can be used.
  MLContent_Text* text = nullptr;
  MLContent_Block* block = nullptr;
  ZaSmartPtr<ZaDbMText> mtext{};
  bool hasWidth = false;
  bool along = false;  // the last leader's landing runs with the text
  // Holds the attachment of the root measured last, whereas `shifts` adds up the shifts of all
  // roots.
  std::int16_t attachment = 0;
  ZaGeVector3d shifts{};
  bool sideCorrected = false;
  // Sides of the plane axes before (0) and after (1) the matrix; a differing pair means that this
  // axis turned over.
  bool xNeg0 = false, yNeg0 = false, xNeg1 = false, yNeg1 = false;
  // The plane axes after the matrix, at unit length. The text steps compare them with the old axes
  // still held in the context.
  ZaGeVector3d x1{}, y1{};
};

ZaGeVector3d attachmentShift(const Pass& p, std::int16_t type, ZaDbMText& text) {
  // Starting from the origin makes the shifted point itself the offset.
  ZaGePoint3d at = ZaGePoint3d::kOrigin;
  ZaDbMLeaderGeometry::shiftConnectionPointAttachment(at, ZaDbMLeaderGeometry::textUp(text), p.e, type, text, false,
                                                      true, false);
  return at.asVector();
}

/// The side the root's landing meets the text and its attachment shift.
void measureRoot(Pass& p, const ML_LeaderRoot& r) {
  // Both directions must still be the ones from before the matrix, since the text is transformed
  // only after all roots.
  p.along = r.m_doglegDirection.dotProduct(p.text->m_direction) >= 0.0;
  // Goes in as the side found here and may come back changed; the comparison below detects that.
  bool other = !p.along;
  p.attachment = ZaDbMLeaderGeometry::getStyleLeftRightAttachmentType(p.e, &p.c, r, *p.mtext, &other);
  // A corrected side leaves `along` true in both cases. `sideCorrected` is set only if the landing
  // already ran with the text, and shiftBase reads it later.
  if (other != !p.along) {
    if (p.along) p.sideCorrected = true;
    p.along = true;
  }
  p.shifts += attachmentShift(p, p.attachment, *p.mtext);
}

void transformPlane(Pass& p) {
  ZaDbMLeaderAnnotContextImpl& c = p.c;
  // The old sides have to be read before the axes are overwritten further down.
  p.xNeg0 = isNegate(c.m_planeXAxis, false, p.db);
  p.yNeg0 = isNegate(c.m_planeYAxis, true, p.db);
  c.m_contentBasePoint.transformBy(p.m);
  c.m_planeOrigin.transformBy(p.m);
  p.x1 = turned(c.m_planeXAxis, p.m);
  p.y1 = turned(c.m_planeYAxis, p.m);
  // With a text the axes stay as they were for now, because mirrorAxes needs the old ones to
  // recognise which axis a mirror turned over. transformText stores the new ones.
  if (!p.text) {
    c.m_planeXAxis = p.x1;
    c.m_planeYAxis = p.y1;
  }
  c.updatePlane();
  c.m_textHeight *= p.s;
  c.m_arrowSize *= p.s;
  c.m_landingGap *= p.s;
  p.xNeg1 = isNegate(p.x1, false, p.db);
  p.yNeg1 = isNegate(p.y1, true, p.db);
}

void swapSides(ZaDbMLeaderAnnotContextImpl& c) {
  // Centre alignment matches neither branch and stays.
  if (c.m_textAlignmentType == ZaDbMLeaderStyle::kLeftAlignment) c.m_textAlignmentType = ZaDbMLeaderStyle::kRightAlignment;
  else if (c.m_textAlignmentType == ZaDbMLeaderStyle::kRightAlignment) c.m_textAlignmentType = ZaDbMLeaderStyle::kLeftAlignment;
}

/// The block taken through the matrix: a mirror shows in its scale and
/// reverses its rotation, and left and right text alignment swap.
void transformBlock(Pass& p) {
  MLContent_Block& b = *p.block;
  b.m_location.transformBy(p.m);
  ZaGeVector3d n0, n1;
  ZaGePoint3d at;
  ZaGeScale3d s0, s1;
  double r0 = 0.0, r1 = 0.0;
  // The block transform is taken apart before and after the matrix, so that scale, rotation and
  // normal are written back only where they really differ.
  decompTransform(n0, at, s0, r0, b.m_transform, nullptr);
  // The matrix stands on the left: the block's own transform applies first, then the move.
  b.m_transform = p.m * b.m_transform;
  decompTransform(n1, at, s1, r1, b.m_transform, nullptr);
  bool mirrored = false;
  if (!(near(s1.sx, s0.sx) && near(s1.sy, s0.sy) && near(s1.sz, s0.sz))) {
    b.m_scale3d = s1;
    mirrored = p.mirror;
  }
  // A block whose X and Y scales are opposite, such as (-1, 1, 1), is treated as mirrored even if
  // this matrix left its scale alone.
  if (!mirrored && near(-b.m_scale3d.sx, b.m_scale3d.sy)) mirrored = true;
  // The angle is reversed within a full turn: a quarter turn, pi/2, becomes 3pi/2. The loop lifts
  // results below zero, so 5pi gives -3pi and ends at pi. An angle of 0 is skipped, or it would
  // turn into 2pi.
  if (mirrored && !near(r1, 0.0)) {
    r1 = 2.0 * M_PI - r1;
    while (r1 < 0.0) r1 += 2.0 * M_PI;
  }
  if (!near(r1, r0)) b.m_rotation = r1;
  if (!n1.isEqualTo(n0)) b.m_normal = n1;
  // The alignment is swapped only when the sign test changes its answer, so a block that was
  // negative and stays negative keeps its sides. The override flag goes with the swapped value.
  if (isNegative(s0) != isNegative(b.m_scale3d)) {
    swapSides(p.c);
    p.e->setOverride(ZaDbMLeader::kTextAlignmentType, true);
  }
  ZaDbMLeaderImpl::compTransform(b);
  p.e->setBlockLocation(p.object, &p.c, b.m_location, p.mirror);
  // Only a plane with exactly one axis on the negative side is corrected. For X (1,0,0) and Y
  // (0,1,0) mirrored to X (-1,0,0), the X side changed, so X is turned back to (1,0,0) and the
  // text direction flag flips. If the X side did not change, Y is turned instead.
  if (p.xNeg1 == p.yNeg1) return;
  if (p.xNeg0 != p.xNeg1) {
    p.c.m_planeXAxis = -p.c.m_planeXAxis;
    p.e->m_textDirectionNegative = !p.e->m_textDirectionNegative;
  } else {
    p.c.m_planeYAxis = -p.c.m_planeYAxis;
  }
}
/// The choices the text steps make after a mirror in the text's plane.
struct Mirror {
  bool mirrText = true;     // MIRRTEXT
  bool keep = false;        // the connection point stays
  bool nearX = false;       // a near-horizontal text under an axis mirror
  bool rebase = false;      // the content base point is taken again
  bool reverse = false;     // the normal is to be reversed
  bool moves = false;       // realigned, the text moves by the alignment
  bool keepsSide = false;   // realigned, the text keeps its side
  bool flip = false;        // the alignment was switched
  bool realigned = false;   // right or left alignment given up
  bool remembered = false;
  ZaGeVector3d offset;
  // Set only if the context has exactly one root and its landing direction is not zero. It points
  // into the context's root array.
  ML_LeaderRoot* single = nullptr;
  ZaGeVector3d oldNormal, normal, direction;  // before, and n', D'
};

// A style that cannot be opened counts as not pinning the text to the left.
bool alwaysLeft(const ZaDbMLeaderImpl* e) {
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(e->m_styleId.openObject(ZaDb::kForRead).get());
  return style && style->textAlignAlwaysLeft();
}
bool resident(const ZaDbObject* object) { return object && !object->objectId().isNull(); }

/// Steps 2 to 4: a mirror that keeps the text readable.
void mirrorAxes(Pass& p, Mirror& r) {
  ZaDbMLeaderAnnotContextImpl& c = p.c;
  // Outside a drawing the text is mirrored as if MIRRTEXT were on.
  r.mirrText = p.db ? p.db->getMIRRTEXT() : true;
  if (!p.rotation) {
    // The mirror turned over only the plane's Y axis: X (1,0,0) stays and Y (0,1,0) comes out as
    // (0,-1,0). The old Y is put back into `y1`, so the axes written at the end of transformText
    // do not turn the plane over.
    if (c.m_planeXAxis.isEqualTo(p.x1) && c.m_planeYAxis.isEqualTo(-p.y1)) {
      p.y1 = c.m_planeYAxis;
      r.keep = true;
      // With the plane's Y held, MIRRTEXT shows through the reversed normal instead.
      r.reverse = r.mirrText;
    } else if (p.mirror && near(p.m[1][1], -p.m[0][0]) && near(p.m[0][1], 0.0) && near(p.m[1][0], 0.0) &&
               parallel(p.text->m_direction, ZaGeVector3d::kXAxis, 0.0019198621771937623) &&
               !parallel(p.text->m_direction, ZaGeVector3d::kXAxis, 1e-8)) {
      r.nearX = true;
    }
    // The text is almost but not exactly along X: the sine of the angle lies above 1e-8 and at
    // most near 0.0019, and the matrix flips just one of X and Y. MIRRTEXT decides whether the
    // normal or the direction is reversed.
    if (r.nearX) {
      if (r.mirrText) r.reverse = true;
      else p.text->m_direction = r.direction = -r.direction;
      c.m_planeXAxis = -p.x1;
      c.m_planeYAxis = p.y1;
      r.rebase = true;
    }
  }
  if (r.reverse) p.text->m_normal = r.normal = -r.normal;
  if (r.keep) p.e->adjustContextToKeepConnectionPoint(p.object, &c);
}

void toRight(Pass& p) {
  p.c.m_textAlignmentType = ZaDbMLeaderStyle::kRightAlignment;
  // Bit 2 of the text's alignment marks the right side; the other bits are kept. A value of 1
  // becomes 3 here, and toLeft brings it back to 1.
  p.text->m_alignment = std::int16_t(p.text->m_alignment | 2);
}
void toLeft(Pass& p) {
  p.c.m_textAlignmentType = ZaDbMLeaderStyle::kLeftAlignment;
  p.text->m_alignment = std::int16_t(p.text->m_alignment & ~2);
}

/// Step 6: a horizontal text whose X side turned over.
void horizontalFlip(Pass& p, Mirror& r) {
  const bool left = alwaysLeft(p.e), inDb = resident(p.object);
  switch (p.c.m_textAlignmentType) {
    case ZaDbMLeaderStyle::kCenterAlignment: r.keepsSide = true; break;
    case ZaDbMLeaderStyle::kRightAlignment:
      // Right alignment is kept only when the landing runs with a text whose set width is no
      // greater than its actual width. Width 8 with actual width 8 stays right aligned; width 10
      // with actual width 8 is switched to left.
      r.realigned = !(p.along && p.hasWidth) || p.mtext->width() > p.mtext->actualWidth();
      if (!r.realigned) r.moves = true;
      else {
        toLeft(p);
        // A text with a width, or one outside the database, also moves by the alignment; a
        // widthless text in the database only keeps its side.
        if (p.hasWidth || !inDb) r.flip = r.moves = true;
        else r.keepsSide = true;
      }
      break;
    case ZaDbMLeaderStyle::kLeftAlignment:
      // The style pins the text to the left and MIRRTEXT is off, so the alignment is untouched and
      // the base point is worked out afresh.
      if (left && !r.mirrText) {
        r.rebase = true;
        break;
      }
      r.realigned = p.along || !p.hasWidth;
      if (!r.realigned) r.moves = true;
      else {
        toRight(p);
        if (p.hasWidth || !inDb) r.flip = r.moves = true;
        else if (!r.nearX && !r.rebase) r.keepsSide = true;
      }
      break;
    default: break;
  }
  // With MIRRTEXT off the mirrored direction is not written, so the text keeps the direction it
  // holds.
  if (!r.mirrText) return;
  const bool g = !r.single || r.single->m_doglegDirection.dotProduct(p.text->m_direction) >= 0.0;
  // For a moving copy whose landing runs against the text, the direction is turned back and the
  // switch cancelled. Otherwise the direction flag toggles, and the normal is reversed for a text
  // that moves or keeps its side.
  if (p.isCopy && r.moves && p.xNeg1 != p.yNeg1 && !g) {
    r.flip = false;
    r.direction = -r.direction;
  } else {
    p.e->m_textDirectionNegative = !p.e->m_textDirectionNegative;
    if (r.moves || r.keepsSide) r.normal = -r.normal;
  }
  p.text->m_direction = r.direction;
}

/// Step 7: a text off the horizontal whose Y side turned over.
void slantedFlip(Pass& p, Mirror& r) {
  const bool left = alwaysLeft(p.e);
  // The Y side is looked at first; a turned X side counts only when Y stayed.
  if (p.yNeg0 != p.yNeg1) {
    const std::int16_t a = p.c.m_textAlignmentType;
    if (a == ZaDbMLeaderStyle::kLeftAlignment || a == ZaDbMLeaderStyle::kRightAlignment) {
      if (!left) {
        if (a == ZaDbMLeaderStyle::kLeftAlignment) toRight(p);
        else toLeft(p);
        r.keep = true;
      }
      p.text->m_direction = r.direction = -r.direction;
      r.keepsSide = true;
    }
    // From here on the later steps work as if MIRRTEXT were off, since the direction has already
    // been settled.
    r.mirrText = false;
  } else if (p.xNeg0 != p.xNeg1) {
    p.text->m_direction = r.direction;
    r.mirrText = false;
  }
}

/// Step 9: the content base point moved by the text's new side.
void shiftBase(Pass& p, Mirror& r, double aw, double w, bool underlined) {
  ZaDbMLeaderAnnotContextImpl& c = p.c;
  const bool turnedOver = !r.normal.isEqualTo(r.oldNormal);
  if (turnedOver || !r.flip) {
    if (!r.moves && !r.mirrText && !p.rotation && !r.keep && underlined) {
      r.rebase = true;
    } else {
      // The distance is the text's actual width plus a landing gap on both sides. With direction
      // (1,0,0), gap 1 and width 10, v is (-12,0,0); if the normal turned over, the base moves by
      // (12,0,0) instead.
      ZaGeVector3d v = -p.text->m_direction * (2.0 * c.m_landingGap + aw);
      c.m_contentBasePoint += turnedOver ? -v : v;
    }
  } else if (r.realigned && p.along && p.hasWidth) {
    // The base moves by the unused part of the width: 5 along the text for width 15 and actual
    // width 10.
    c.m_contentBasePoint += p.text->m_direction * (w - aw);
  } else if (p.sideCorrected && r.single) {
    c.m_contentBasePoint += r.single->m_doglegDirection * (2.0 * c.m_landingGap + w);
  }
}

/// Step 10: the single leader's attachment after the switch.
void followSingleRoot(Pass& p, Mirror& r, ZaDbMText& text, double aw) {
  ZaDbMLeaderAnnotContextImpl& c = p.c;
  if (!r.moves || !r.single) return;
  if (!p.hasWidth && resident(p.object)) return;
  const ML_LeaderRoot& root = *r.single;
  // Asked again with the new alignment and compared with the attachment measured before the
  // matrix.
  const std::int16_t a2 = ZaDbMLeaderGeometry::getStyleLeftRightAttachmentType(p.e, &c, root, text, nullptr);
  const bool turnedOver = !r.normal.isEqualTo(r.oldNormal);
  if (r.flip && a2 != p.attachment) {
    // Only Y is set, corrected by the difference of old and new shift. With the leader point at y
    // 5, an old shift of 2 and a new one of 0.5, the base lands at 6.5.
    c.m_contentBasePoint.y = root.m_lastLeaderPoint.y + (p.shifts - attachmentShift(p, a2, text)).y;
  } else if (r.flip) {
    if (r.mirrText && turnedOver) p.text->m_location += p.text->m_direction * (p.along ? aw : -aw);
    r.keep = true;
  } else {
    c.m_contentBasePoint.y = root.m_lastLeaderPoint.y;
    if (!r.mirrText && !turnedOver) {
      p.text->m_location += -p.text->m_direction * (2.0 * c.m_landingGap + aw);
      r.offset = p.text->m_location - root.m_lastLeaderPoint;
      r.remembered = true;
    } else {
      r.keep = true;
    }
  }
}

/// Steps 11 and 12: the text placed again on its leaders.
void placeAgain(Pass& p, Mirror& r) {
  ZaDbMLeaderAnnotContextImpl& c = p.c;
  // A new base point wins over `keep`. If none can be computed, the present base is used to place
  // the text.
  if (r.rebase) {
    ZaGePoint3d base = c.m_contentBasePoint;
    if (ZaDbMLeaderGeometry::getContentBasePointByLastPoint(p.object, p.e, &c, base, nullptr))
      c.m_contentBasePoint = base;
    p.text->m_location =
        ZaDbMLeaderGeometry::getMTextLocationByContentBasePoint(p.object, p.e, &c, nullptr, c.m_contentBasePoint);
    return;
  }
  if (r.keep) return;
  ZaGePoint3d point;
  // The connection point is noted before the text is adjusted, so that the content can then be
  // moved back onto it.
  const ZaGeVector3d direction = p.e->getActiveConnectionPoint(p.object, &c, point);
  try {
    p.e->adjustTextLocationForUnknownReason(&c);
  } catch (const ZaError&) {
    // Without a style the text stays where the matrix put it.
  }
  if (c.m_leaderRoots.isEmpty()) return;
  p.e->moveContentAtAttachmentPoint(p.object, &c, point, direction, r.single);
  // `remembered` is set only in followSingleRoot after it has checked `single`, so the pointer is
  // not null here. Only X is restored.
  if (r.remembered) p.text->m_location.x = r.offset.x + r.single->m_lastLeaderPoint.x;
}

/// The text content taken through the matrix, a mirror in its plane
/// realigned as MIRRTEXT and the text alignment ask.
void transformText(Pass& p) {
  MLContent_Text& t = *p.text;
  ZaDbMLeaderAnnotContextImpl& c = p.c;
  Mirror r;
  r.oldNormal = t.m_normal;
  r.normal = turned(t.m_normal, p.m);
  r.direction = turned(t.m_direction, p.m);
  t.m_location.transformBy(p.m);
  // Only a mirror within the text's plane goes on. Flipping X gives determinant -1 and leaves the
  // normal (0,0,1), so it continues; a turn has a positive determinant, and flipping Z reverses
  // the normal, so both simply take the new axes and return.
  if (!(r.normal.isEqualTo(r.oldNormal) && p.m.det() < 0.0)) {
    t.m_normal = r.normal;
    t.m_direction = r.direction;
    c.m_planeXAxis = p.x1;
    c.m_planeYAxis = p.y1;
    return;
  }
  mirrorAxes(p, r);
  if (c.m_leaderRoots.length() == 1 && !c.m_leaderRoots[0].m_doglegDirection.isZeroLength()) r.single = &c.m_leaderRoots[0];
  // Judged by the direction from before the matrix, except for the near-horizontal case, where the
  // new direction is held against the new plane axis.
  const bool horizontal = r.nearX ? parallel(r.direction, p.x1, 1e-8) : parallel(t.m_direction, ZaGeVector3d::kXAxis, 1e-8);
  if (horizontal && p.xNeg0 != p.xNeg1) horizontalFlip(p, r);
  if (!horizontal) slantedFlip(p, r);
  t.m_normal = r.normal;
  // The MText is taken again because alignment, direction and normal may have changed. Without
  // one, both widths count as 0.
  ZaSmartPtr<ZaDbMText> now = p.e->mtext(p.object, &c, true, false);
  const double aw = now ? now->actualWidth() : 0.0, w = now ? now->width() : 0.0;
  if (r.moves) r.keepsSide = true;
  if (r.keepsSide) shiftBase(p, r, aw, w, ZaDbMLeaderGeometry::isUnderlinedText(now.get(), false));
  if (now) followSingleRoot(p, r, *now, aw);
  placeAgain(p, r);
  // If the X side did not turn over, the plane takes the new axes after all, and the text
  // direction follows only if that altered the plane.
  if (p.xNeg0 == p.xNeg1 || p.rotation) {
    const ZaGeVector3d x = c.m_planeXAxis, y = c.m_planeYAxis;
    c.m_planeXAxis = p.x1;
    c.m_planeYAxis = p.y1;
    c.updatePlane();
    if (!x.isEqualTo(c.m_planeXAxis) || !y.isEqualTo(c.m_planeYAxis)) t.m_direction = r.direction;
  }
}

void transformContext(Pass& p) {
  ZaDbMLeaderGeometry::SwitchBase base;
  ZaDbMLeaderGeometry::getAutoSwitchDoglegBaseData(p.object, p.e, &p.c, base);
  p.text = base.text;
  p.block = static_cast<MLContent_Block*>(p.c.getContent(ZaDbMLeaderStyle::kBlockContent));
  if (p.text) p.mtext = p.e->mtext(p.object, &p.c, true, false);
  // measureRoot dereferences the MText, so a text without one is dropped and the plane is handled
  // as for a multileader without text.
  if (!p.mtext) p.text = nullptr;
  p.hasWidth = p.mtext && std::fabs(p.mtext->width()) > 1e-10;
  for (ML_LeaderRoot& r : p.c.m_leaderRoots) {
    // Measured first: after transformRoot the landing would be in new coordinates and the text
    // still in old ones.
    if (p.text) measureRoot(p, r);
    transformRoot(r, p.m, p.s);
  }
  transformPlane(p);
  if (p.block) transformBlock(p);
  else if (p.text) transformText(p);
  p.c.updatePlane();
}
}  // namespace ZaDbMLeaderTransformDetail

void ZaDbMLeaderImpl::transformBy(ZaDbObject* entity, const ZaGeMatrix3d& m, bool isCopy) {
  using namespace ZaDbMLeaderTransformDetail;
  const double s = m.scale();
  if (std::fabs(s - 1.0) > 1e-10) setOverride(ZaDbMLeader::kScale, true);
  // Belongs to the multileader and not to a context, so it is scaled once here and not in each
  // visit.
  m_doglegLength *= s;
  const bool rotation = ZaDbMLeaderGeometry::hasRotation(m, nullptr);
  const bool mirror = !rotation && ZaDbMLeaderGeometry::hasMirror(m);
  const ZaDbDatabase* db = entity ? entity->database() : nullptr;
  auto visit = [&](ZaDbMLeaderAnnotContextImpl& c) {
    // The values are matched to the fields by position, so reordering the fields of Pass breaks
    // this line.
    Pass p{entity, this, c, m, isCopy, rotation, mirror, s, db};
    transformContext(p);
  };
  visit(m_defaultContext);
  ZaDbObjectContextDataManager* manager = contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!m_enableAnnotationScale || !store) return;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next()) {
    ZaSmartPtr<ZaDbMLeaderObjectContextData> data = ZaDbMLeaderObjectContextData::cast(it.contextData().get());
    // The default context was already visited above; without this test it would take the matrix
    // twice.
    if (data && ZaDbMLeaderObjectContextData::getImpl(data.get()) != &m_defaultContext)
      visit(*ZaDbMLeaderObjectContextData::getImpl(data.get()));
  }
}

ZaResult ZaDbMLeader::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  // Tested before anything is changed, so a refused matrix leaves the multileader as it was.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  mleaderImpl()->transformBy(this, m, false);
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbMLeader::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  assertReadEnabled();
  if (!m.isUniScaledOrtho()) return eExplodeBeforeTransform;
  // The work is done on a clone with `isCopy` true, which horizontalFlip takes into account; this
  // object is not changed, and `copy` is set only on success.
  ZaSmartPtr<ZaDbMLeader> clone = ZaDbMLeader::cast(this->clone().get());
  if (!clone) return eNotApplicable;
  clone->mleaderImpl()->transformBy(clone.get(), m, true);
  clone->xDataTransformBy(m);
  copy = ZaSmartPtr<ZaDbEntity>(clone.get());
  return eOk;
}

ZaResult ZaDbMLeader::subMoveGripPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset) {
  ZaDbMLeaderImpl* impl = mleaderImpl();
  // Bit 0x1 is up while the grips are moved; setVertex sees it and does not add 0x2. It is cleared
  // on both the normal and the throwing path.
  impl->m_recomputeFlags |= 0x1u;
  ZaResult result = eOk;
  try {
    result = ZaDbEntity::subMoveGripPointsAt(indices, offset);
  } catch (...) {
    impl->m_recomputeFlags &= ~0x1u;
    throw;
  }
  impl->m_recomputeFlags &= ~0x1u;
  if (result == eOk)
    impl->adjustByTextAngleType(this, impl->getCurContextData(this, nullptr), impl->m_textAngleType,
                                impl->m_enableDogleg);
  return result;
}

ZaResult ZaDbMLeader::getPlane(ZaGePlane& plane) const {
  assertReadEnabled();
  const ZaDbMLeaderAnnotContextImpl* c = mleaderImpl()->getCurContextData(this, nullptr);
  plane = c->m_plane;
  return eOk;
}

// The pieces the drawing makes: the MText or block reference, the leader
// lines, their arrow heads and the landings.
// The text piece carries a copy of the multileader's field, each attribute
// of the block piece a copy of the field of its value.
ZaResult ZaDbMLeader::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaStaticRxObject<ZaGiDrawObjectForExplodeLeader> explode;
  const ZaResult result = explode.explode(this, pieces);
  if (result != eOk) return result;
  ZaDbFieldPtr field = ZaDbField::cast(getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForRead).get());
  for (const ZaRxObjectPtr& piece : pieces)
    if (ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(piece.get()); text && field) {
      // A field the piece already has under this name is removed before the multileader's own is
      // copied in.
      if (text->hasFields()) text->removeField(ZaString(ZaDbFileLiterals::kTextFieldName));
      copyTextFieldToObject(field, text.get());
    } else if (ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(piece.get())) {
      // Attributes are numbered from 1 in the order the iterator gives them.
      int number = 0;
      for (ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator(); !it->done(); it->step())
        ZaDbMLeaderImpl::copyAttributeField(this, ++number, ZaDbAttribute::cast(it->entity().get()).get());
    }
  return result;
}
