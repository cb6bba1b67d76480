// A multileader's vertices, landings, plane and moves: stored vertices are
// kept in the context plane; setting the implicit last vertex moves the
// connection point and the content with it.
#include <cmath>

#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderVertexDetail {
/// The current context and the line with `lineIndex` in it.
struct Found {
  // All three start out null. Callers test `line` before they use `root`.
  ZaDbMLeaderAnnotContextImpl* ctx = nullptr;
  ML_LeaderRoot* root = nullptr;
  ML_Leader* line = nullptr;
};

Found find(const ZaDbMLeader* m, std::int32_t lineIndex) {
  Found f;
  f.ctx = m->mleaderImpl()->getCurContextData(m, nullptr);
  f.line = ZaDbMLeaderImpl::findLeaderLine(f.ctx, lineIndex, &f.root);
  return f;
}

ZaGePoint3d onPlane(const Found& f, const ZaGePoint3d& p) { return p.orthoProject(f.ctx->m_plane); }

const MLContent_Text* textOf(const ZaDbMLeaderAnnotContextImpl* ctx) {
  // The type is tested first so that a block content is never cast to a text; callers get null for
  // it.
  return ctx->m_contentType == ZaDbMLeaderStyle::kMTextContent
             ? static_cast<const MLContent_Text*>(ctx->getContent(ZaDbMLeaderStyle::kMTextContent))
             : nullptr;
}
}  // namespace ZaDbMLeaderVertexDetail
using ZaDbMLeaderVertexDetail::find;

ZaResult ZaDbMLeader::addFirstVertex(std::int32_t lineIndex, const ZaGePoint3d& point) {
  assertWriteEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  // On a line with no vertices at all the point becomes the implicit last vertex held by the root.
  // Otherwise it is projected onto the context plane and the stored vertices move up by one.
  if (f.line->m_points.isEmpty() && !f.root->m_hasLastLeaderPoint) (void)addLastVertex(lineIndex, point);
  else f.line->m_points.insertAt(0, ZaDbMLeaderVertexDetail::onPlane(f, point));
  return eOk;
}

ZaResult ZaDbMLeader::removeFirstVertex(std::int32_t lineIndex) {
  assertWriteEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  // Only stored vertices can be removed here. A line that has just the implicit last vertex keeps
  // it, and the call still succeeds.
  if (!f.line->m_points.isEmpty()) f.line->m_points.removeAt(0);
  return eOk;
}

ZaResult ZaDbMLeader::getFirstVertex(std::int32_t lineIndex, ZaGePoint3d& point) const {
  assertReadEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  if (!f.line->m_points.isEmpty()) point = f.line->m_points[0];
  else if (f.root->m_hasLastLeaderPoint) point = mleaderImpl()->getLastVertex(f.ctx, *f.root, *f.line, false);
  else return eInvalidIndex;
  return eOk;
}

ZaResult ZaDbMLeader::setFirstVertex(std::int32_t lineIndex, const ZaGePoint3d& point) {
  assertWriteEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  if (f.line->m_points.isEmpty()) return addLastVertex(lineIndex, point);
  f.line->m_points[0] = ZaDbMLeaderVertexDetail::onPlane(f, point);
  return eOk;
}

ZaResult ZaDbMLeader::addLastVertex(std::int32_t lineIndex, const ZaGePoint3d& point) {
  assertWriteEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  ZaDbMLeaderImpl* impl = mleaderImpl();
  // Must be read before the flag is set below, as it tells a line being extended from one getting
  // its first point.
  const bool placed = f.root->m_hasLastLeaderPoint;
  const ZaGePoint3d last = impl->getLastVertex(f.ctx, *f.root, *f.line, true);
  // The former implicit vertex becomes a stored one before the new point replaces it: stored A, B
  // with last C, given D, turns into stored A, B, C with last D.
  if (placed) f.line->m_points.append(last);
  f.root->m_hasLastLeaderPoint = true;
  const ZaResult r = impl->setLastVertex(this, f.ctx, *f.root, f.line, point);
  // Only the first placement in a context with a single root goes on to set the content base
  // point. The result of setLastVertex is not passed on to the caller.
  if (placed || r != eOk || f.ctx->m_leaderRoots.length() != 1) return eOk;
  f.ctx->m_contentBasePoint = last;
  if (const MLContent_Text* text = ZaDbMLeaderVertexDetail::textOf(f.ctx)) {
    const double gap = f.ctx->m_landingGap;
    // The base steps back by the gap against the landing, then down by the gap. From (10,5,0) with
    // gap 2, landing (1,0,0) and text up (0,1,0) it ends at (8,3,0).
    if (impl->isDoglegEnabled(f.ctx, f.line, *f.root, false)) f.ctx->m_contentBasePoint -= f.root->m_doglegDirection * gap;
    // Normal cross direction points up the text: (0,0,1) x (1,0,0) = (0,1,0).
    ZaGeVector3d up = text->m_normal.crossProduct(text->m_direction);
    if (!up.isZeroLength()) up.normalize();
    f.ctx->m_contentBasePoint -= up * gap;
  }
  return eOk;
}

ZaResult ZaDbMLeader::removeLastVertex(std::int32_t lineIndex) {
  assertWriteEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  // Without stored vertices nothing is removed, even if the root holds a last point.
  if (f.line->m_points.isEmpty()) return eOk;
  const ZaGePoint3d p = f.line->m_points.last();
  f.line->m_points.removeLast();
  // The stored vertex just removed takes over as the implicit one: stored A, B, C with last D
  // becomes stored A, B with last C. If the root has no last point, C is simply dropped.
  if (f.root->m_hasLastLeaderPoint) (void)mleaderImpl()->setLastVertex(this, f.ctx, *f.root, f.line, p);
  return eOk;
}

ZaResult ZaDbMLeader::getLastVertex(std::int32_t lineIndex, ZaGePoint3d& point) const {
  assertReadEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  // An error only if there is neither a stored vertex nor a last point on the root.
  if (f.line->m_points.isEmpty() && !f.root->m_hasLastLeaderPoint) return eInvalidIndex;
  point = mleaderImpl()->getLastVertex(f.ctx, *f.root, *f.line, false);
  return eOk;
}

ZaResult ZaDbMLeader::setLastVertex(std::int32_t lineIndex, const ZaGePoint3d& point) {
  assertWriteEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  // A placed last vertex belongs to the root, so moving it goes through the implementation and can
  // take the content along. Without one, the last stored vertex is overwritten on the plane.
  if (f.root->m_hasLastLeaderPoint) return mleaderImpl()->setLastVertex(this, f.ctx, *f.root, f.line, point);
  // An empty line is reported by an exception here, unlike the unknown line above, which returns a
  // code.
  if (f.line->m_points.isEmpty()) throw ZaError_InvalidIndex();
  f.line->m_points.last() = ZaDbMLeaderVertexDetail::onPlane(f, point);
  return eOk;
}

ZaResult ZaDbMLeader::numVertices(std::int32_t lineIndex, std::int32_t& count) const {
  assertReadEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  // The implicit last vertex counts as one more: two stored vertices and a placed root give 3.
  count = std::int32_t(f.line->m_points.length()) + (f.root->m_hasLastLeaderPoint ? 1 : 0);
  return eOk;
}

ZaResult ZaDbMLeader::setVertex(std::int32_t lineIndex, std::int32_t index, const ZaGePoint3d& point) {
  assertWriteEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) return eInvalidIndex;
  const std::int32_t n = std::int32_t(f.line->m_points.length());
  // Index n, one past the stored vertices, is allowed and stands for the implicit last vertex.
  // With two stored vertices, 0 and 1 are stored and 2 is the last.
  if (index < 0 || index > n) return eInvalidVertexIndex;
  ZaDbMLeaderImpl* impl = mleaderImpl();
  // During a grip move bit 0x1 is set and 0x2 is left out; a direct call adds it.
  if (!(impl->m_recomputeFlags & 0x1u)) impl->m_recomputeFlags |= 0x2u;
  const ZaGePlane plane = impl->checkPlane(this, f.ctx, f.root, f.line);
  if (index == n) return impl->setLastVertex(this, f.ctx, *f.root, f.line, point);
  // Projected onto the plane that checkPlane returned, not onto the one read from the context as
  // in the other setters.
  f.line->m_points[unsigned(index)] = point.orthoProject(plane);
  return eOk;
}

ZaResult ZaDbMLeader::getVertex(std::int32_t lineIndex, std::int32_t index, ZaGePoint3d& point) const {
  assertReadEnabled();
  const auto f = find(this, lineIndex);
  if (!f.line) throw ZaError_InvalidIndex();
  const std::int32_t n = std::int32_t(f.line->m_points.length());
  // Index n is valid only if the root has a last point: with two stored vertices that means 0 to
  // 2, otherwise 0 to 1. Bad indices throw, where setVertex returns a code.
  if (index < 0 || index >= n + (f.root->m_hasLastLeaderPoint ? 1 : 0)) throw ZaError(eInvalidIndex);
  point = index == n ? mleaderImpl()->getLastVertex(f.ctx, *f.root, *f.line, false) : f.line->m_points[unsigned(index)];
  return eOk;
}

// ----- landings -----

namespace ZaDbMLeaderVertexDetail {
ML_LeaderRoot* rootOf(const ZaDbMLeader* m, std::int32_t leaderIndex, ZaResult missing) {
  ML_LeaderRoot* r =
      ZaDbMLeaderImpl::findLeaderRoot(m->mleaderImpl()->getCurContextData(m, nullptr)->m_leaderRoots, leaderIndex);
  // A missing root throws the code the caller chose, so the result is never null and callers use
  // it without a test.
  if (!r) throw ZaError(missing);
  return r;
}
}  // namespace ZaDbMLeaderVertexDetail

ZaResult ZaDbMLeader::getDoglegDirection(std::int32_t leaderIndex, ZaGeVector3d& direction) const {
  assertReadEnabled();
  direction = ZaDbMLeaderVertexDetail::rootOf(this, leaderIndex, eInvalidIndex)->m_doglegDirection;
  return eOk;
}

void ZaDbMLeader::setDoglegDirection(std::int32_t leaderIndex, const ZaGeVector3d& direction) {
  assertWriteEnabled();
  namespace d = ZaDbMLeaderVertexDetail;
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  ML_LeaderRoot* root = d::rootOf(this, leaderIndex, eInvalidInput);
  ZaGeVector3d v = direction;
  // A zero direction is stored as zero, since it cannot be normalized.
  if (!v.isZeroLength()) v.normalize();
  if (ZaDbMLeaderGeometry::checkAutoSwitchDogleg(this, impl, ctx, true) &&
      (impl->m_contentType != ZaDbMLeaderStyle::kMTextContent || d::textOf(ctx))) {
    impl->recompute(this);
    // The root is looked up again after the recompute instead of trusting the earlier pointer.
    root = d::rootOf(this, leaderIndex, eInvalidInput);
    // The recompute already gave the wanted direction, so neither the flags nor the leader point
    // are touched.
    if (root->m_doglegDirection.isEqualTo(v)) return;
  }
  impl->m_recomputeFlags |= 0x6u;
  // Has to be worked out before the old direction is overwritten on the next line.
  const bool turns = !ZaDbMLeaderGeometry::isOnOneSide(root->m_doglegDirection, v, nullptr);
  root->m_doglegDirection = v;
  if (!turns || !d::textOf(ctx)) return;
  // When the landing changes sides of an MText, the last leader point moves too. The shift is
  // taken with the new direction already in the root.
  if (ZaSmartPtr<ZaDbMText> text = impl->mtext(this, ctx, false, false))
    root->m_lastLeaderPoint += ZaDbMLeaderGeometry::getShiftOffsetBySwitchSide(this, impl, ctx, *root, *text);
}

void ZaDbMLeader::setDoglegLength(std::int32_t leaderIndex, double length) {
  assertWriteEnabled();
  mleaderImpl()->setDoglegLength(this, leaderIndex, length);
}

double ZaDbMLeader::doglegLength(std::int32_t leaderIndex) const {
  assertReadEnabled();
  // Landings have a length only for horizontal attachment; this returns 0 before the index is
  // looked up, so a bad index does not throw in that case.
  if (mleaderImpl()->m_textAttachmentDirection != ZaDbMLeaderStyle::kAttachmentHorizontal) return 0.0;
  const ML_LeaderRoot* r = ZaDbMLeaderVertexDetail::rootOf(this, leaderIndex, eInvalidIndex);
  const double scale = mleaderImpl()->getCurContextData(this, nullptr)->m_scale;
  // The stored distance includes the context's scale, which is divided out: 12 at scale 4 is
  // reported as 3. A scale of practically zero returns the stored value instead of dividing by it.
  return std::fabs(scale) > 1e-10 ? r->m_landingDistance / scale : r->m_landingDistance;
}

// ----- plane and moves -----

ZaGePlane ZaDbMLeader::plane() const {
  assertReadEnabled();
  return mleaderImpl()->getCurContextData(this, nullptr)->m_plane;
}

ZaGeVector3d ZaDbMLeader::normal() const { return plane().normal(); }

void ZaDbMLeader::setPlane(const ZaGePlane& plane) {
  assertWriteEnabled();
  ZaDbMLeaderImpl::setPlane(mleaderImpl()->getCurContextData(this, nullptr), plane);
}

namespace ZaDbMLeaderVertexDetail {
void moveParts(ZaDbMLeaderAnnotContextImpl* ctx, const ZaGeVector3d& v, ZaDbMLeader::MoveType type) {
  // kMoveAll starts at vertex 0, the other types at 1, so that the first vertex stays where it
  // points. kMoveContentAndLanding leaves all stored vertices alone.
  if (type != ZaDbMLeader::kMoveContentAndLanding)
    for (ML_LeaderRoot& r : ctx->m_leaderRoots)
      for (ML_Leader& l : r.m_leaderLines)
        for (ZaGePoint3dArray::size_type i = type == ZaDbMLeader::kMoveAll ? 0 : 1; i < l.m_points.length(); ++i)
          l.m_points[i] += v;
  // A context without content still has its connection points and base moved.
  if (CMLContent* c = ctx->getContent(ctx->m_contentType)) c->m_location += v;
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) ZaDbMLeaderGeometry::shiftConnectionPointWithBaseAdjustment(ctx, r, v);
  ctx->m_contentBasePoint += v;
}
}  // namespace ZaDbMLeaderVertexDetail

ZaResult ZaDbMLeader::moveMLeader(const ZaGeVector3d& vector, MoveType type, bool autoSwitchDogleg) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  // Moving everything keeps content and leaders in the same relation, so the landing side is not
  // looked at again.
  const bool follow = autoSwitchDogleg && type != kMoveAll;
  if (!follow) impl->m_recomputeFlags = 2;
  const ZaGeVector3d n = ctx->m_plane.normal();
  // The part along the plane's normal is taken out, so the multileader stays in its plane: (3,4,5)
  // with normal (0,0,1) moves by (3,4,0).
  ZaDbMLeaderVertexDetail::moveParts(ctx, vector - n * vector.dotProduct(n), type);
  if (!follow) return eOk;
  std::uint32_t keep = 0;
  // Flags noted here are put back at the end, but only if switching the landing is turned off by
  // override; otherwise they end up cleared.
  if (impl->m_recomputeFlags != 0 && impl->isOverride(kNoAutoSwitchDogleg)) keep = impl->m_recomputeFlags;
  if (impl->m_textAngleType != ZaDbMLeaderStyle::kInsertAngle) {
    const bool one = ctx->m_leaderRoots.length() == 1 && ZaDbMLeaderVertexDetail::textOf(ctx);
    // Index and direction are saved before the recompute, since the root is then found again by
    // its index and its new side compared with the old.
    const std::int32_t index = one ? ctx->m_leaderRoots[0].m_leaderIndex : -1;
    ZaGeVector3d e = one ? ctx->m_leaderRoots[0].m_doglegDirection : ZaGeVector3d();
    if (!e.isZeroLength()) e.normalize();
    impl->recompute(this, ctx, 0);
    ML_LeaderRoot* r = one ? ZaDbMLeaderImpl::findLeaderRoot(ctx->m_leaderRoots, index) : nullptr;
    // The extra shift applies only to an annotative, right-aligned, widthless text whose landing
    // changed sides and whose alignment is not overridden. With old direction (1,0,0), landing 8
    // and gap 1, the leader point moves by 10 in X.
    if (r && impl->m_enableAnnotationScale && !ZaDbMLeaderGeometry::isOnOneSide(r->m_doglegDirection, e, nullptr) &&
        !impl->isOverride(kTextAlignmentType) && ctx->m_textAlignmentType == ZaDbMLeaderStyle::kRightAlignment)
      if (ZaSmartPtr<ZaDbMText> text = impl->mtext(this, ctx, false, false); text && std::fabs(text->width()) <= 1e-10)
        r->m_lastLeaderPoint += e * (r->m_landingDistance + 2.0 * ctx->m_landingGap);
  } else {
    keep |= 2u;
  }
  // Overwrites whatever the steps above left in the flags.
  impl->m_recomputeFlags = keep;
  return eOk;
}

// ----- content extents -----

namespace ZaDbMLeaderVertexDetail {
ZaResult blockExtents(const ZaDbMLeader* m, const ZaDbMLeaderAnnotContextImpl* ctx, ZaGeExtents3d& extents) {
  const ZaDbMLeaderImpl* impl = m->mleaderImpl();
  const auto* block = static_cast<const MLContent_Block*>(ctx->getContent(ZaDbMLeaderStyle::kBlockContent));
  if (!block) return eNotApplicable;
  // No block is chosen yet: the caller's empty extents stay and the call succeeds.
  if (block->m_blockId.isNull()) return eOk;
  // The smart pointer takes over the new reference, so this temporary, never added to a drawing,
  // is released on return.
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setBlockTableRecord(block->m_blockId);
  if (ZaDbDatabase* db = m->database()) ref->setDatabaseDefaults(db, false);
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
  const bool contentOverride = impl->isOverride(ZaDbMLeader::kContentType);
  const ZaGeScale3d& s = block->m_scale3d;
  // The block's own scale is used if it is overridden, if there is no style, or if an overridden
  // content has a negative X or Z scale. Otherwise the style's scale applies.
  const bool ownScale = impl->isOverride(ZaDbMLeader::kScale) || impl->isOverride(ZaDbMLeader::kBlockScale) ||
                        !style || (contentOverride && (s.sx < 0.0 || s.sz < 0.0));
  const bool ownRotation = impl->isOverride(ZaDbMLeader::kBlockRotation) || !style ||
                           (contentOverride && std::fabs(block->m_rotation) > 1e-10);
  ref->setNormal(block->m_normal.isZeroLength() ? ZaGeVector3d::kZAxis : block->m_normal);
  ref->setPosition(block->m_location);
  // `style` is read here and below only when the own flag is false, which implies that a style was
  // opened.
  ref->setRotation(ownRotation ? ZaDbMLeaderGeometry::getBlockRotation(ctx, *block) : style->blockRotation());
  ref->setScaleFactors(ownScale ? s : style->blockScale());
  if (ref->getGeomExtents(extents) != eOk) extents = ZaGeExtents3d();
  return eOk;
}
}  // namespace ZaDbMLeaderVertexDetail

ZaResult ZaDbMLeader::getContentGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* ctx = impl->getCurContextData(this, nullptr);
  extents = ZaGeExtents3d();
  // The type comes from the default context, while the content measured below comes from the
  // current one.
  const std::int16_t type = impl->m_defaultContext.m_contentType;
  if (type == ZaDbMLeaderStyle::kBlockContent) return ZaDbMLeaderVertexDetail::blockExtents(this, ctx, extents);
  const bool text = ctx->getContent(ZaDbMLeaderStyle::kMTextContent) != nullptr;
  if (type == ZaDbMLeaderStyle::kMTextContent && text) {
    ZaSmartPtr<ZaDbMText> m = impl->mtext(this, ctx, false, false);
    // An empty text without leaders adds nothing and leaves the extents empty.
    if (!m || (m->contents().isEmpty() && ctx->m_leaderRoots.isEmpty())) return eOk;
    if (m->getGeomExtents(extents) != eOk) return eOk;
    ZaGeVector3d d = m->direction();
    if (!d.isZeroLength()) d.normalize();
    d *= ctx->m_landingGap;
    const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    // The box grows by the landing gap at both ends of the text. Reaching from X 0 to 10 with gap
    // 1 and direction (1,0,0), it comes to span -1 to 11.
    for (const ZaGePoint3d& p : {lo + d, lo - d, hi + d, hi - d}) extents.addPoint(p);
    if (ZaDbMLeaderGeometry::attachmentDirection(impl, ctx) == ZaDbMLeaderStyle::kAttachmentVertical) {
      // At right angles to the text in its plane and as long as the gap, so vertical attachment
      // widens the box above and below as well.
      const ZaGeVector3d u = d.crossProduct(m->normal());
      for (const ZaGePoint3d& p : {lo + u, lo - u, hi + u, hi - u}) extents.addPoint(p);
    }
    return eOk;
  }
  // Reached with no content, or with the MText type but no text in this context; the box is then
  // at most the single centre point.
  if (type == ZaDbMLeaderStyle::kNoneContent || type == ZaDbMLeaderStyle::kMTextContent) {
    ZaGePoint3d center;
    if (impl->getContentCenter(this, ctx, center)) extents.addPoint(center);
  }
  return eOk;
}
