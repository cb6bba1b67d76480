// A classic leader following its annotation: its last vertex placed again
// next to the text, tolerance frame or block it points to, on the side the
// leader comes from, and the leader's reactions to the annotation's
// changes and erasure.
#include <cmath>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

// Moves a leader's last vertex to fit its annotation and keeps the two linked as the annotation
// changes, is erased or comes back. Both ways into the evaluation, the watcher's modified and
// ZaDbLeader::evaluateLeader, end in ZaDbLeaderImpl::evaluateLeader, which picks a placement rule
// by annotation type. The rules work directly on the leader's current context values, where the
// horizontal and the second-to-last vertex decide the side, and the hook line is recomputed last.
// The notification handlers stay silent during loading, conversion and undo, and reopen the leader
// before writing to it.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbLeaderWatcherPE, ZaDbEvalWatcherPE)

namespace ZaDbLeaderEvaluateDetail {
ZaStaticRxObject<ZaDbLeaderWatcherPE> g_watcher;

/// The local X of `p` in the frame at the second-to-last vertex along the
/// horizontal direction.
double localX(const ZaDbLeaderContextValues& ctx, const ZaGePoint3d& p) {
  // A zero horizontal stays zero, so the result is then 0 instead of a division by zero length.
  ZaGeVector3d x = ctx.horizontal;
  if (!x.isZeroLength()) x.normalize();
  // Needs at least two vertices, which the callers check first. With that vertex at (5,0),
  // horizontal (2,0) and p at (2,3) the result is -3: p lies 3 units to the left.
  return (p - ctx.vertices[ctx.vertices.length() - 2]).dotProduct(x);
}

bool inPlane(const ZaDbLeaderImpl* impl, const ZaGeVector3d& normal, const ZaGePoint3d& at) {
  const ZaGePlane plane(impl->m_planeOrigin, impl->m_normal);
  // Parallel normals alone would accept an annotation lying above or below the leader's plane, so
  // its location is tested too.
  return normal.isParallelTo(impl->m_normal) && plane.isOnPlane(at);
}

void replaceLast(ZaDbLeaderContextValues& ctx, const ZaGePoint3d& p) {
  if (!ctx.vertices.isEmpty()) ctx.vertices.removeLast();
  ctx.vertices.append(p);
}

/// The side rule of one text attachment: the side value, the width left
/// to clear and the attachment switched to (0: none); the hook side flag
/// afterwards.
struct Side {
  double x;
  double w;
  int to = 0;
};

// Attachments 1 to 9 run row by row, left, middle, right. A text on the left of the vertex should
// be held by its right edge, and one on the right by its left edge; a switch happens only when f
// still shows the other side. For a = 1, x = -10, w = 4 and f false, the text's middle is at -8,
// so the result is attachment 3 with no width left to clear, and f becomes true.
Side sideOf(int a, double x, double w, bool& f, bool tad) {
  const int column = (a - 1) % 3, row = (a - 1) / 3;
  // An attachment outside the grid is neither switched nor allowed to change f.
  if (a < 1 || a > 9) return {x, w};
  if (column == 0) {
    Side s{x + w / 2.0, 0.0};
    if (s.x < 0.0 && !f) s.to = row * 3 + 3;
    else if (s.x < 0.0) s.w = tad ? w : 0.0;
    f = s.x < 0.0;
    return s;
  }
  if (column == 2) {
    Side s{x - w / 2.0, 0.0};
    if (s.x > 0.0 && f) s.to = row * 3 + 1;
    else if (s.x > 0.0) s.w = tad ? w : 0.0;
    f = !(s.x > 0.0);
    return s;
  }
  Side s{x, w / 2.0};
  if (s.x > 0.0) {
    if (f) s.to = row * 3 + 1;
    else s.w = tad ? s.w : 0.0;
    f = false;
  } else {
    if (!f) s.to = row * 3 + 3;
    else s.w = tad ? s.w : 0.0;
    f = true;
  }
  return s;
}

ZaResult onText(ZaDbLeaderContextValues& ctx, ZaDbMText* text, ZaDbLeader* leader) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  if (!text) return eNotApplicable;
  if (!inPlane(impl, text->normal(), text->location())) return eNotApplicable;
  const double scale = std::fabs(leader->dimscale()) <= 1e-10 ? 1.0 : leader->dimscale();
  const double g = std::fabs(leader->dimgap()) * scale;
  if (ctx.vertices.length() < 2) return eDegenerateGeometry;
  // Set before localX is called, since localX measures along this direction.
  ctx.horizontal = text->direction();
  const double x = localX(ctx, text->location());
  double w = std::max(text->actualWidth(), text->width());
  const double height = text->actualHeight(), width = text->actualWidth();
  // The box is stored before the empty-text test, so a text without extents still leaves zeros
  // here while the last vertex stays where it was.
  leader->leaderImpl()->m_annoHeight = height;
  leader->leaderImpl()->m_annoWidth = width;
  if (height == 0.0 && width == 0.0) return eNotApplicable;
  const bool tad = leader->dimtad() != 0;
  const int a = int(text->attachment());
  // Also updates the hook side flag, which is passed by reference.
  const Side s = sideOf(a, x, w, ctx.hookDirSameAsHorizon, tad);
  w = s.w;
  if (s.to) text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(s.to));
  ZaGeVector3d d = text->direction();
  if (!d.isZeroLength()) d.normalize();
  // The location is read again here because the attachment switch above may have moved it.
  ZaGePoint3d p = text->location() + ctx.annotationOffset;
  // The end point stops short of the text on the side facing the leader: for a text on the left
  // with g = 1 and w = 4 it lies 5 units along the text direction from the location.
  p += s.x < 0.0 ? d * (g + w) : -d * (g + w);
  if (tad && a >= 1 && a <= 9) {
    // The attachment read before the switch still serves, because a switch changes the column and
    // keeps the row.
    const int row = (a - 1) / 3;
    // The distance from the text's location down to its bottom edge. With height 4 and gap 1 the
    // point drops by 5, 3 or 1 for the top, middle and bottom rows.
    const double t = row == 0 ? height : row == 1 ? height / 2.0 : 0.0;
    // Horizontal X crossed with normal Z gives -Y, which is down in the text's own frame.
    ZaGeVector3d down = ctx.horizontal.crossProduct(text->normal());
    if (!down.isZeroLength()) down.normalize();
    p += down * (t + g);
  }
  replaceLast(ctx, p);
  return eOk;
}

// Unlike onText, this leaves the context and the stored box untouched until every check has
// passed, and it never changes the annotation.
ZaResult onFrame(ZaDbLeaderContextValues& ctx, const ZaDbFcf* frame, ZaDbLeader* leader) {
  if (ctx.vertices.length() < 2) return eDegenerateGeometry;
  if (!frame) return eNotApplicable;
  if (!inPlane(leader->leaderImpl(), frame->normal(), frame->location())) return eNotApplicable;
  ZaGePoint3dArray b;
  // Corners up to index 3 are read below, so fewer than four cannot be used.
  if (frame->getBoundingPoints(b) != eOk || b.length() < 4) return eNotApplicable;
  ctx.horizontal = frame->direction();
  const double e = b[1].distanceTo(b[0]);
  const double x = localX(ctx, frame->location()) + e / 2.0;
  leader->leaderImpl()->m_annoHeight = e;
  leader->leaderImpl()->m_annoWidth = b[3].distanceTo(b[0]);
  ZaGePoint3d p = frame->location() + ctx.annotationOffset;
  ctx.hookDirSameAsHorizon = !(x > 0.0);
  if (ctx.hookDirSameAsHorizon) {
    ZaGeVector3d d = frame->direction();
    if (!d.isZeroLength()) d.normalize();
    p += d * e;
  }
  replaceLast(ctx, p);
  return eOk;
}
}  // namespace ZaDbLeaderEvaluateDetail

// An annotation that is null or of another class than m_annoType says gives eNotApplicable, with
// the last vertex unmoved. The default case places nothing and only refreshes the hook line.
ZaResult ZaDbLeaderImpl::evaluateLeader(ZaDbLeaderContextValues& ctx, ZaDbObject* annotation, ZaDbLeader* leader) {
  namespace d = ZaDbLeaderEvaluateDetail;
  ZaResult r = eOk;
  switch (m_annoType) {
    case ZaDbLeader::kAnnoMText: r = d::onText(ctx, ZaDbMText::cast(annotation).get(), leader); break;
    case ZaDbLeader::kAnnoTolerance: r = d::onFrame(ctx, ZaDbFcf::cast(annotation).get(), leader); break;
    case ZaDbLeader::kAnnoBlock: {
      ZaSmartPtr<ZaDbBlockReference> block = ZaDbBlockReference::cast(annotation);
      if (!block) return eNotApplicable;
      m_annoHeight = m_annoWidth = 0.0;
      // Undoes the subtraction made in erased: a last vertex at (10,5) and a block at (8,5) store
      // the offset (2,0), so a block moved to (20,5) brings the vertex to (22,5) when
      // annotationOffset is zero.
      d::replaceLast(ctx, block->position() + ctx.blockInsertOffset + ctx.annotationOffset);
      break;
    }
    default: break;
  }
  if (r != eOk) return r;
  // Must follow the placement, as the hook line depends on the angle of the last segment.
  leader->updateHookLine();
  return eOk;
}

ZaResult ZaDbLeader::evaluateLeader() {
  assertWriteEnabled();
  ZaDbLeaderImpl* impl = leaderImpl();
  if (impl->m_annoType == kAnnoNone || impl->m_annotation.isNull()) return eNotApplicable;
  ZaSmartPtr<ZaDbObject> annotation;
  // Opened for write because onText may switch the text's attachment. A failed open is passed on
  // as null, which the placement rules turn down.
  if (impl->m_annotation.openObject(annotation, ZaDb::kForWrite) != eOk) annotation = nullptr;
  return impl->evaluateLeader(impl->currentValues(this), annotation.get(), this);
}

namespace ZaDbLeaderEvaluateDetail {
/// The leader open for write: a leader told of a change is open for notify
/// only, so it is opened again by its id (null when that fails).
ZaSmartPtr<ZaDbLeader> writable(ZaDbObject* object) {
  ZaSmartPtr<ZaDbLeader> leader = ZaDbLeader::cast(object);
  if (!leader || leader->isWriteEnabled()) return leader;
  ZaSmartPtr<ZaDbObject> opened;
  if (leader->objectId().openObject(opened, ZaDb::kForWrite) != eOk || !opened) return nullptr;
  return ZaDbLeader::cast(opened.get());
}
}  // namespace ZaDbLeaderEvaluateDetail

// The result of the evaluation is dropped: every failure returns before the last vertex is
// replaced, so the leader just keeps its old end point. The subject's const is cast away because
// onText may switch its attachment.
void ZaDbLeaderWatcherPE::modified(ZaDbObject* watcher, const ZaDbObject* subject) {
  if (!subject || subject->isErased()) return;
  ZaSmartPtr<ZaDbLeader> leader = ZaDbLeaderEvaluateDetail::writable(watcher);
  if (!leader) return;
  leader->assertWriteEnabled();
  ZaDbLeaderImpl* impl = leader->leaderImpl();
  (void)impl->evaluateLeader(impl->currentValues(leader.get()), const_cast<ZaDbObject*>(subject), leader.get());
}

void ZaDbLeaderWatcherPE::attach() {
  ZaDbLeader::desc()->addX(ZaDbEvalWatcherPE::desc(), &ZaDbLeaderEvaluateDetail::g_watcher);
  ZaDbObjectContextLeaderPE::attach();
}
void ZaDbLeaderWatcherPE::detach() {
  ZaDbObjectContextLeaderPE::detach();
  // The descriptor may already be gone when detaching, hence the test.
  if (ZaDbLeader::desc()) ZaDbLeader::desc()->delX(ZaDbEvalWatcherPE::desc());
}

namespace ZaDbLeaderEvaluateDetail {
/// A file being read, a conversion or an undo of `object`: the leader
/// keeps still.
bool quiet(const ZaDbLeader* leader, const ZaDbObject* object) {
  ZaDbDatabase* db = leader->database();
  const ZaDbDatabaseImpl* dbImpl = db ? ZaDbDatabaseImpl::getImpl(db) : nullptr;
  // Without a database only the undo flag of the object counts. The object is dereferenced here,
  // so both callers test it for null first.
  return (dbImpl && (dbImpl->isDatabaseLoading() || dbImpl->isDatabaseConverting() || dbImpl->filerController())) ||
         ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kUndoing);
}
}  // namespace ZaDbLeaderEvaluateDetail

void ZaDbLeader::modifiedGraphics(const ZaDbObject* object) {
  assertNotifyEnabled();
  if (!object || object->objectId() != leaderImpl()->m_annotation || ZaDbLeaderEvaluateDetail::quiet(this, object))
    return;
  ZaDbObjectImpl::modified(this, object);
}

void ZaDbLeader::erased(const ZaDbObject* object, bool erasing) {
  assertNotifyEnabled();
  if (!object || ZaDbLeaderEvaluateDetail::quiet(this, object)) return;
  const ZaDbLeaderImpl* now = leaderImpl();
  // Erasing matters only for the current annotation. Since that clears the id, a returning object
  // is recognised by the persistent reactor it still holds on this leader, and only a leader that
  // has taken no other annotation meanwhile accepts it.
  if (erasing ? object->objectId() != now->m_annotation
              : !now->m_annotation.isNull() || now->m_annoType != kAnnoNone || !object->hasPersistentReactor(objectId()))
    return;
  ZaSmartPtr<ZaDbLeader> self = ZaDbLeaderEvaluateDetail::writable(this);
  if (!self) return;
  self->assertWriteEnabled();
  ZaDbLeaderImpl* impl = self->leaderImpl();
  if (erasing) {
    // Type and id are cleared together, because audit reports a leader where only one of them is
    // set.
    impl->m_annoType = kAnnoNone;
    impl->m_annotation = ZaDbObjectId();
    return;
  }
  if (ZaDbMText::cast(object)) impl->m_annoType = kAnnoMText;
  else if (ZaDbFcf::cast(object)) impl->m_annoType = kAnnoTolerance;
  else if (const ZaSmartPtr<ZaDbBlockReference> block = ZaDbBlockReference::cast(object)) {
    ZaDbLeaderContextValues& ctx = impl->currentValues(self.get());
    // Checked before the type is set, so the throw leaves the leader without an annotation and not
    // half linked.
    if (ctx.vertices.isEmpty()) throw ZaError_InvalidIndex();
    impl->m_annoType = kAnnoBlock;
    // The offset is taken afresh from the present positions, so the leader's end stays put even if
    // it was moved while the block was erased.
    ctx.blockInsertOffset = ctx.vertices.last() - block->position();
  }
  // An object of any other class leaves the type at none, and then its id is not stored either.
  if (impl->m_annoType != kAnnoNone) impl->m_annotation = object->objectId();
}
