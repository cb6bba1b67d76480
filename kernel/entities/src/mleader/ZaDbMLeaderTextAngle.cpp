// The text of a single-leader text multileader turned to follow its
// leader (or back to horizontal) after the text angle kind or the landing
// switch changed, with the landing flipped where the text now reads from
// the other side.
#include <cmath>

#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderTextAngleDetail {
using Style = ZaDbMLeaderStyle;
constexpr double kPi = 3.14159265358979323846;

MLContent_Text* heldText(const ZaDbMLeaderAnnotContextImpl* ctx) {
  return ctx->m_contentType == Style::kMTextContent
             ? static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent))
             : nullptr;
}

/// What the turn does besides rotating the text.
struct Turn {
  ZaGeVector3d direction;
  double angle = 0.0;
  // The landing is to point the opposite way, and the connection point moves to its other side.
  bool negateDogleg = false;
  bool moveBaseWithText = false;
  bool moveBaseByWidth = false;
};

/// The text follows the last segment of the leader line.
void followSegment(Turn& t, std::int16_t angleType, bool changed, const ZaGeVector3d& s0, const ZaGeVector3d& x,
                   const MLContent_Text& text, const ZaGePoint3d& last, const ZaGePoint3d& beforeLast) {
  t.direction = last - beforeLast;
  if (t.direction.length() > 1e-10) t.direction.normalize();
  t.angle = t.direction.angleTo(x);
  const bool side = !ZaDbMLeaderGeometry::isOnOneSide(s0, text.m_direction, nullptr);
  bool flip = (!side && s0.x > 0.0) || (side && s0.x < 0.0);
  // A segment running to the left would put the text upside down, so it is turned by half a
  // circle: direction (-1,0,0) becomes (1,0,0).
  const bool reversed = t.direction.x < 0.0 && angleType == Style::kAlwaysRightReadingAngle;
  if (reversed) {
    t.angle += kPi;
    t.direction = -t.direction;
  } else if (angleType == Style::kInsertAngle) {
    // atan2 can give a negative angle, and the loop brings it to zero or above: direction (0,-1,0)
    // gives -pi/2, which becomes 3pi/2.
    t.angle = std::atan2(t.direction.y, t.direction.x);
    while (t.angle < 0.0) t.angle += 2.0 * kPi;
    flip = true;
  }
  if (!flip) return;
  const bool alongX = text.m_direction.isParallelTo(x);
  if (alongX && s0.x > 0.0 && reversed) {
    t.negateDogleg = t.moveBaseWithText = true;
  } else if (angleType == Style::kInsertAngle) {
    if (!ZaDbMLeaderGeometry::isOnOneSide(t.direction, s0, nullptr) && !reversed) {
      t.negateDogleg = true;
      t.moveBaseByWidth = s0.x > 0.0;
    }
  } else if (!changed && !alongX) {
    if ((s0.x < 0.0 && !reversed) || (s0.x > 0.0 && reversed)) t.negateDogleg = t.moveBaseWithText = true;
    else if (!reversed) t.moveBaseWithText = true;
  }
}
}  // namespace ZaDbMLeaderTextAngleDetail

bool ZaDbMLeaderImpl::adjustByTextAngleType(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                            std::int16_t oldType, bool oldDogleg) {
  using namespace ZaDbMLeaderTextAngleDetail;
  MLContent_Text* text = ctx ? heldText(ctx) : nullptr;
  const std::int16_t angleType = m_textAngleType;
  if (!text || (angleType == Style::kHorizontalAngle && oldType == Style::kHorizontalAngle)) return false;
  // Only one leader with one line gives a single segment to follow. In other cases the text is not
  // turned and false tells resetStyle that the connection points may still be kept.
  if (ctx->m_leaderRoots.length() != 1 || ctx->m_leaderRoots[0].m_leaderLines.length() != 1 ||
      ctx->m_leaderRoots[0].m_leaderLines[0].m_points.isEmpty())
    return false;
  ZaSmartPtr<ZaDbMText> mt = mtext(object, ctx, true, false);
  if (!mt) return false;
  const double width = mt->actualWidth();
  ML_LeaderRoot& root = ctx->m_leaderRoots[0];
  const ML_Leader& line = root.m_leaderLines[0];
  ZaGePoint3d p = root.m_lastLeaderPoint;
  ZaGePoint3d base = ctx->m_contentBasePoint;
  ZaGeVector3d s0 = root.m_doglegDirection;
  const double rotation = text->m_rotation;
  const ZaGeVector3d x = ctx->m_planeXAxis.length() > 1e-10 ? ctx->m_planeXAxis : ZaGeVector3d::kXAxis;
  const ZaGePoint3d last = getLastVertex(ctx, root, line, false);

  Turn t;
  t.direction = s0;
  const bool changed = oldDogleg != m_enableDogleg;
  // With the dogleg off the text follows the leader's last segment, otherwise the context's X
  // axis. Text that always reads from the right and is already slanted goes on following the
  // segment if the switch did not change.
  bool useSegment = !m_enableDogleg;
  if (angleType == Style::kAlwaysRightReadingAngle && !changed && !text->m_direction.isParallelTo(x))
    useSegment = true;
  if (!useSegment) {
    if (t.direction.isEqualTo(ZaGeVector3d::kYAxis)) t.angle = kPi / 2.0;
    else t.direction = x;
  }
  if (useSegment && angleType != Style::kHorizontalAngle)
    followSegment(t, angleType, changed, s0, x, *text, last, line.m_points.last());
  if (t.moveBaseByWidth) base += t.direction * (2.0 * ctx->m_landingGap + width);
  if (t.negateDogleg) {
    s0 = -s0;
    root.m_doglegDirection = s0;
    // s0 is already reversed, so this moves along the old direction: from (10,0,0) with a landing
    // of 8 to the right, p becomes (26,0,0). The landing's far end stays at (18,0,0).
    p += s0 * (-2.0 * root.m_landingDistance);
  }

  mt->setRotation(t.angle);
  if (angleType != Style::kHorizontalAngle) mt->setDirection(t.direction);
  setMText(object, ctx, mt.get(), ctx);
  // setMText may replace the content, so the text and the root are fetched again instead of using
  // the earlier pointers.
  text = heldText(ctx);
  if (text && angleType == Style::kInsertAngle) text->m_direction = t.direction;
  ML_LeaderRoot& now = ctx->m_leaderRoots[0];
  if (text && !now.m_doglegDirection.isParallelTo(s0)) {
    now.m_doglegDirection = s0;
    text->m_rotation = rotation;
    ctx->m_contentBasePoint = base;
    if (angleType != Style::kHorizontalAngle) text->m_direction = t.direction;
  }

  recompute(object, ctx, 2);
  m_recomputeFlags |= 0x1000;
  text = heldText(ctx);
  if (!text || ctx->m_leaderRoots.isEmpty()) return true;
  ML_LeaderRoot& after = ctx->m_leaderRoots[0];
  // The layout may have moved the connection point; it goes back to p and the text moves by the
  // same amount, so their offset holds.
  const ZaGeVector3d delta = p - after.m_lastLeaderPoint;
  after.setLastLeaderPoint(p);
  text->m_location += delta;
  if (t.moveBaseWithText) {
    ctx->m_contentBasePoint += delta;
  } else if (angleType == Style::kInsertAngle) {
    if (!t.negateDogleg) {
      ctx->m_contentBasePoint = base;
    } else if (ZaSmartPtr<ZaDbMText> again = mtext(object, ctx, true, false)) {
      ctx->m_contentBasePoint =
          text->m_location + ZaDbMLeaderGeometry::getTextBasePointShiftOffset(
                                 this, ctx, ctx->m_textLeftAttachmentType, *again, false, true, false);
      // With the landing pointing left the base point belongs at the text's other end, one width
      // and two gaps further: width 20 and gap 2 add 24.
      if (after.m_doglegDirection.isEqualTo(-ZaGeVector3d::kXAxis))
        ctx->m_contentBasePoint += text->m_direction * (2.0 * ctx->m_landingGap + again->actualWidth());
    }
  }
  return true;
}
