// Editing a multileader's leaders, leader lines and vertices by their
// indexes: the indexes stay with their items, a new item takes the
// smallest free one, and a line's last vertex is its leader's connection
// point once that is placed.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

ZaArray<ZaDbMLeaderAnnotContextImpl*> ZaDbMLeaderImpl::contextDataList(const ZaDbObject* object) const {
  ZaArray<ZaDbMLeaderAnnotContextImpl*> list;
  ZaDbObjectContextDataManager* manager = m_enableAnnotationScale && object ? contextDataManager() : nullptr;
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (store)
    for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next())
      if (ZaSmartPtr<ZaDbMLeaderObjectContextData> data = ZaDbMLeaderObjectContextData::cast(it.contextData().get()))
        list.append(ZaDbMLeaderObjectContextData::getImpl(data.get()));
  if (list.isEmpty()) list.append(&m_defaultContext);
  return list;
}

std::int32_t ZaDbMLeaderImpl::findMissingRootIndex(const ZaArray<ML_LeaderRoot>& roots) {
  for (std::int32_t i = 0;; ++i) {
    bool used = false;
    for (const ML_LeaderRoot& r : roots) used = used || r.m_leaderIndex == i;
    if (!used) return i;
  }
}

ML_LeaderRoot* ZaDbMLeaderImpl::findLeaderRoot(ZaArray<ML_LeaderRoot>& roots, std::int32_t leaderIndex) {
  for (ML_LeaderRoot& r : roots)
    if (r.m_leaderIndex == leaderIndex) return &r;
  return nullptr;
}

ML_Leader* ZaDbMLeaderImpl::findLeaderLine(ZaDbMLeaderAnnotContextImpl* ctx, std::int32_t lineIndex,
                                           ML_LeaderRoot** root) {
  if (!ctx) return nullptr;
  for (ML_LeaderRoot& r : ctx->m_leaderRoots)
    for (ML_Leader& l : r.m_leaderLines)
      if (l.m_leaderLineIndex == lineIndex) {
        if (root) *root = &r;
        return &l;
      }
  return nullptr;
}

ML_Leader* ZaDbMLeaderImpl::safeGetLeaderLine(ZaDbMLeaderAnnotContextImpl* ctx, std::int32_t lineIndex,
                                              ML_LeaderRoot** root) {
  ML_Leader* line = findLeaderLine(ctx, lineIndex, root);
  if (!line) throw ZaError_InvalidIndex();
  return line;
}

std::int32_t ZaDbMLeaderImpl::getNewLeaderIndex(const ZaDbMLeaderAnnotContextImpl* ctx, ZaGePoint3d* point) {
  for (std::int32_t i = 0;; ++i) {
    bool used = false;
    for (const ML_LeaderRoot& r : ctx->m_leaderRoots)
      for (const ML_Leader& l : r.m_leaderLines) {
        if (l.m_leaderLineIndex != i) continue;
        used = true;
        if (point && l.m_points.length() == 1 && !r.m_hasLastLeaderPoint) *point = l.m_points[0];
      }
    if (!used) return i;
  }
}

void ZaDbMLeaderImpl::removeLeader(ZaDbMLeaderAnnotContextImpl* ctx, std::int32_t leaderIndex) {
  for (ZaArray<ML_LeaderRoot>::size_type i = 0; i < ctx->m_leaderRoots.length(); ++i)
    if (ctx->m_leaderRoots[i].m_leaderIndex == leaderIndex) {
      ctx->m_leaderRoots.removeAt(i);
      return;
    }
  throw ZaError(eInvalidIndex);
}

bool ZaDbMLeaderImpl::isDoglegEnabled(const ZaDbMLeaderAnnotContextImpl* ctx, const ML_Leader* line,
                                      const ML_LeaderRoot& root, bool force) const {
  using Style = ZaDbMLeaderStyle;
  if (!m_enableDogleg) return false;
  if (root.m_attachmentDirection != Style::kAttachmentVertical && m_leaderLineType != Style::kSplineLeader &&
      (ctx->m_contentType == Style::kBlockContent || force || std::fabs(root.m_landingDistance) > 1e-8))
    return true;
  if (line && !line->m_points.isEmpty()) return false;
  return (m_contentType == Style::kMTextContent && !ctx->m_hasMText) ||
         (m_contentType == Style::kBlockContent && !ctx->m_hasBlock);
}

ZaGePoint3d ZaDbMLeaderImpl::getLastVertex(const ZaDbMLeaderAnnotContextImpl* ctx, const ML_LeaderRoot& root,
                                           const ML_Leader& line, bool allowEmpty) const {
  const bool byConnection = root.m_hasLastLeaderPoint || (allowEmpty && line.m_points.isEmpty());
  if (!byConnection) return line.m_points.last();
  if (isDoglegEnabled(ctx, &line, root, false) || m_textAttachmentDirection == ZaDbMLeaderStyle::kAttachmentVertical)
    return root.m_lastLeaderPoint;
  return root.m_lastLeaderPoint + root.m_doglegDirection * root.m_landingDistance;
}

namespace ZaDbMLeaderEditDetail {
bool same(double a, double b, double tol = 1e-10) { return std::fabs(a - b) <= tol; }

MLContent_Text* textOf(ZaDbMLeaderAnnotContextImpl* ctx) {
  return ctx->m_contentType == ZaDbMLeaderStyle::kMTextContent
             ? static_cast<MLContent_Text*>(ctx->getContent(ZaDbMLeaderStyle::kMTextContent))
             : nullptr;
}

/// Moves the content of `ctx` by `d`: the text, else the block with its
/// transform.
void moveContent(ZaDbMLeaderAnnotContextImpl* ctx, const ZaGeVector3d& d) {
  if (auto* text = static_cast<MLContent_Text*>(ctx->getContent(ZaDbMLeaderStyle::kMTextContent))) {
    text->m_location += d;
    return;
  }
  if (auto* block = static_cast<MLContent_Block*>(ctx->getContent(ZaDbMLeaderStyle::kBlockContent))) {
    block->m_location += d;
    block->m_transform = block->m_transform * ZaGeMatrix3d::translation(d);
  }
}
}  // namespace ZaDbMLeaderEditDetail

ZaResult ZaDbMLeaderImpl::setLastVertex(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, ML_LeaderRoot& root,
                                        const ML_Leader* line, const ZaGePoint3d& point) {
  namespace d = ZaDbMLeaderEditDetail;
  ZaGePoint3d q = point.orthoProject(ctx->m_plane);
  if (!isDoglegEnabled(ctx, line, root, false) && m_textAttachmentDirection != ZaDbMLeaderStyle::kAttachmentVertical)
    q -= root.m_doglegDirection * root.m_landingDistance;
  const ZaGeVector3d delta = q - root.m_lastLeaderPoint;
  if (delta.isZeroLength()) return eOk;
  if (ctx->m_leaderRoots.length() == 1 &&
      (d::textOf(ctx) || ((!object || object->objectId().isNull()) && ctx->m_contentType == 0)))
    ctx->m_contentBasePoint += delta;
  d::moveContent(ctx, delta);
  root.m_lastLeaderPoint += delta;
  if (!(m_enableAnnotationScale && !d::same(ctx->m_scale, m_scale)))
    moveContentAtAttachmentPoint(object, ctx, root.m_lastLeaderPoint, root.m_doglegDirection, nullptr);
  return eOk;
}

namespace ZaDbMLeaderEditDetail {
bool isOnPlane(const ZaGePoint3d& p, const ZaGePlane& plane) { return p.isEqualTo(p.orthoProject(plane)); }
}  // namespace ZaDbMLeaderEditDetail

ZaGePlane ZaDbMLeaderImpl::checkPlane(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                      const ML_LeaderRoot* root, const ML_Leader* line) const {
  using ZaDbMLeaderEditDetail::isOnPlane;
  if (!object || !ctx) return ZaGePlane();
  ZaGePlane plane = ctx->m_plane;
  if (!isOnPlane(ctx->m_planeOrigin, plane)) return plane;
  bool off = false;
  ZaGePoint3d q;
  if (line && !line->m_points.isEmpty()) {
    q = line->m_points[0];
    if (isOnPlane(q, plane)) return plane;
    off = true;
  }
  if (root) {
    q = root->m_lastLeaderPoint;
    if (isOnPlane(q, plane)) return plane;
    off = true;
  }
  ZaDbDatabase* db = object->database();
  if (!off || !db) return plane;
  const ZaGeVector3d ux = db->getUCSXDIR(), uy = db->getUCSYDIR();
  if (!ctx->m_planeXAxis.isCodirectionalTo(ux) || !ctx->m_planeYAxis.isCodirectionalTo(uy)) {
    if (q.isEqualTo(q.orthoProject(plane))) return plane;
    const ZaGePlane through(q, ctx->m_planeXAxis, ctx->m_planeYAxis);
    return ZaGePlane(ctx->m_planeOrigin.orthoProject(through), ctx->m_planeXAxis, ctx->m_planeYAxis);
  }
  const ZaGePoint3d o = ctx->m_planeOrigin.orthoProject(ZaGePlane(db->getUCSORG(), ux, uy));
  if (o.isEqualTo(ctx->m_planeOrigin)) return plane;
  ctx->m_planeOrigin = o;
  ctx->updatePlane();
  return ctx->m_plane;
}

void ZaDbMLeaderImpl::setPlane(ZaDbMLeaderAnnotContextImpl* ctx, const ZaGePlane& plane) {
  ZaGePoint3d o2;
  ZaGeVector3d u, v;
  plane.getCoordSystem(o2, u, v);
  const ZaGeVector3d n = ctx->m_plane.normal(), n2 = plane.normal();
  const ZaGeVector3d x = n.perpVector(), y = n.crossProduct(x);
  const ZaGeMatrix3d m = ZaGeMatrix3d::alignCoordSys(ctx->m_planeOrigin, x, y, n, o2, u, v, n2);
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) {
    r.m_doglegDirection.transformBy(m);
    for (ML_Leader& l : r.m_leaderLines)
      for (ZaGePoint3d& p : l.m_points) p.transformBy(m);
  }
  ctx->m_planeOrigin = o2;
  ctx->m_planeXAxis = u;
  ctx->m_planeYAxis = v;
  ctx->updatePlane();
}

// ----- the public interface -----

namespace ZaDbMLeaderEditDetail {
ZaDbMLeaderAnnotContextImpl* current(const ZaDbMLeader* m) {
  return m->mleaderImpl()->getCurContextData(m, nullptr);
}
}  // namespace ZaDbMLeaderEditDetail
using ZaDbMLeaderEditDetail::current;

int ZaDbMLeader::numLeaders() const {
  assertReadEnabled();
  return int(current(this)->m_leaderRoots.length());
}

void ZaDbMLeader::getLeaderIndexes(ZaArray<std::int32_t>& indexes) const {
  assertReadEnabled();
  indexes.setLogicalLength(0);
  for (const ML_LeaderRoot& r : current(this)->m_leaderRoots) indexes.append(r.m_leaderIndex);
}

void ZaDbMLeader::addLeader(std::int32_t& leaderIndex) {
  assertWriteEnabled();
  leaderIndex = mleaderImpl()->addLeader(this, current(this))->m_leaderIndex;
}

void ZaDbMLeader::removeLeader(std::int32_t leaderIndex) {
  assertWriteEnabled();
  ZaDbMLeaderImpl::removeLeader(current(this), leaderIndex);
}

int ZaDbMLeader::numLeaderLines() const {
  assertReadEnabled();
  int n = 0;
  for (const ML_LeaderRoot& r : current(this)->m_leaderRoots) n += int(r.m_leaderLines.length());
  return n;
}

void ZaDbMLeader::getLeaderLineIndexes(ZaArray<std::int32_t>& indexes) const {
  assertReadEnabled();
  indexes.setLogicalLength(0);
  for (const ML_LeaderRoot& r : current(this)->m_leaderRoots)
    for (const ML_Leader& l : r.m_leaderLines) indexes.append(l.m_leaderLineIndex);
}

void ZaDbMLeader::getLeaderLineIndexes(std::int32_t leaderIndex, ZaArray<std::int32_t>& indexes) const {
  assertReadEnabled();
  const ML_LeaderRoot* root = ZaDbMLeaderImpl::findLeaderRoot(current(this)->m_leaderRoots, leaderIndex);
  if (!root) throw ZaError(eInvalidIndex);
  indexes.setLogicalLength(0);
  for (const ML_Leader& l : root->m_leaderLines) indexes.append(l.m_leaderLineIndex);
}

void ZaDbMLeader::getLeaderIndex(std::int32_t lineIndex, std::int32_t& leaderIndex) const {
  assertReadEnabled();
  leaderIndex = ZaDbMLeaderImpl::safeGetLeaderLine(current(this), lineIndex, nullptr)->m_leaderIndex;
}

ZaResult ZaDbMLeader::addLeaderLine(std::int32_t leaderIndex, std::int32_t& lineIndex) {
  assertWriteEnabled();
  ZaDbMLeaderAnnotContextImpl* ctx = current(this);
  ML_LeaderRoot* root = ZaDbMLeaderImpl::findLeaderRoot(ctx->m_leaderRoots, leaderIndex);
  if (!root) return eInvalidInput;
  lineIndex = ZaDbMLeaderImpl::getNewLeaderIndex(ctx, nullptr);
  ML_Leader line;
  line.m_doglegLength = root->m_landingDistance;
  line.m_leaderLineIndex = lineIndex;
  line.m_leaderIndex = leaderIndex;
  root->m_leaderLines.append(line);
  return eOk;
}

ZaResult ZaDbMLeader::addLeaderLine(const ZaGePoint3d& point, std::int32_t& lineIndex) {
  assertWriteEnabled();
  ZaDbMLeaderImpl* impl = mleaderImpl();
  for (ZaDbMLeaderAnnotContextImpl* ctx : impl->contextDataList(this))
    if (const ZaResult r = impl->addLeaderLine(this, ctx, point, lineIndex); r != eOk) return r;
  return eOk;
}

void ZaDbMLeader::removeLeaderLine(std::int32_t lineIndex) {
  assertWriteEnabled();
  for (ZaDbMLeaderAnnotContextImpl* ctx : mleaderImpl()->contextDataList(this)) {
    for (ZaArray<ML_LeaderRoot>::size_type i = 0; i < ctx->m_leaderRoots.length(); ++i) {
      ZaArray<ML_Leader>& lines = ctx->m_leaderRoots[i].m_leaderLines;
      ZaArray<ML_Leader>::size_type k = 0;
      while (k < lines.length() && lines[k].m_leaderLineIndex != lineIndex) ++k;
      if (k == lines.length()) continue;
      lines.removeAt(k);
      if (lines.isEmpty()) ctx->m_leaderRoots.removeAt(i);
      break;
    }
  }
}

// ----- lookups and matrix tests -----

ML_LeaderRoot* ZaDbMLeaderGeometry::findLeaderRootByDir(ZaArray<ML_LeaderRoot>& roots, const ZaGeVector3d& direction) {
  for (ML_LeaderRoot& r : roots)
    if (r.m_doglegDirection.dotProduct(direction) >= 0.0) return &r;
  return nullptr;
}

ML_LeaderRoot* ZaDbMLeaderGeometry::findLeaderRootByDirType(ZaDbMLeaderAnnotContextImpl* ctx,
                                                           ZaDbMLeaderStyle::LeaderDirectionType type) {
  if (!ctx) return nullptr;
  for (ML_LeaderRoot& r : ctx->m_leaderRoots)
    if (ctx->directionType(r) == type) return &r;
  return nullptr;
}

ML_LeaderRoot* ZaDbMLeaderGeometry::findLeaderRootByAttachDir(ZaDbMLeaderAnnotContextImpl* ctx, std::int16_t direction) {
  if (!ctx) return nullptr;
  for (ML_LeaderRoot& r : ctx->m_leaderRoots)
    if (r.m_attachmentDirection == direction) return &r;
  return nullptr;
}

void ZaDbMLeaderGeometry::getLeaderLineArrayPtr(ZaDbMLeaderAnnotContextImpl* ctx, ZaArray<ML_Leader*>& lines) {
  lines.setLogicalLength(0);
  for (ML_LeaderRoot& r : ctx->m_leaderRoots)
    for (ML_Leader& l : r.m_leaderLines) lines.append(&l);
}

bool ZaDbMLeaderGeometry::isLastVertexByConnectionPoint(const ML_LeaderRoot& root, const ML_Leader& line,
                                                        bool allowEmpty) {
  return root.m_hasLastLeaderPoint || (allowEmpty && line.m_points.isEmpty());
}

namespace ZaDbMLeaderEditDetail {
bool near(double a, double b) { return std::fabs(a - b) <= 1e-10; }
}  // namespace ZaDbMLeaderEditDetail

bool ZaDbMLeaderGeometry::hasRotation(const ZaGeMatrix3d& m, double* angle) {
  using ZaDbMLeaderEditDetail::near;
  bool rotation = near(m[0][0], m[1][1]) && near(m[0][1], -m[1][0]);
  double a = 0.0;
  if (rotation) {
    a = std::atan2(m[1][0], m[1][1]);
    if (!near(std::cos(a), m[1][1]) || !near(std::sin(a), m[1][0]) || (m[1][1] < 0.0 && m[2][2] < 0.0)) {
      rotation = false;
      a = 0.0;
    }
  }
  if (angle) *angle = a;
  return rotation;
}

bool ZaDbMLeaderGeometry::hasMirror(const ZaGeMatrix3d& m) {
  using ZaDbMLeaderEditDetail::near;
  if (!near(m[0][0], -m[1][1]) || !near(m[0][1], m[1][0])) return false;
  const double a = std::atan2(m[0][1], m[0][0]);
  return near(std::cos(a), m[0][0]) && near(std::sin(a), m[0][1]);
}

bool ZaDbMLeaderGeometry::hasMirrorTwice(const ZaGeMatrix3d& m, double s) {
  using ZaDbMLeaderEditDetail::near;
  return near(m[0][0], -s) && near(m[1][1], -s) && near(m[0][1], 0.0) && near(m[1][0], 0.0);
}
