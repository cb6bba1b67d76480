// The multileader's data model: registration, leader lines and their
// override word, the content objects of a context, the plane, the choice
// of the context in use and the MText built from a text content (drawing
// in ZaDbMLeaderDraw.cpp, filing in ZaDbMLeaderFiling.cpp).
#include "entities/mleader/ZaDbMLeader.h"

#include <cmath>

#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/mleader/ZaDbMLeaderAnnotativePE.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbMLeader, ZaDbEntity)
ZaRxObjectPtr ZaDbMLeader::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbMLeader, kZaRxObjAttach); }
void ZaDbMLeader::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbMLeaderDesc) throw ZaError(eExtendedError);
  g_pZaDbMLeaderDesc = newZaRxClass(ZaDbFileLiterals::kMLeaderClassName, ZaDbEntity::desc(), &pseudoConstructor,
                                    ZaDb::kDHL_1021, 25, 0x401, ZaDbFileLiterals::kMLeaderDxfName,
                                    ZaDbFileLiterals::kMLeaderAppName, appNameChangeFunc,
                                    int(ZaDbFileLiterals::kCustomFlags));
  zadbAttachMLeaderAnnotationPEs();
}

ZaDbMLeader::ZaDbMLeader() : ZaDbEntity(new ZaDbMLeaderImpl) {}

void ML_Leader::mark(int bit, bool on) {
  const std::uint32_t b = 1u << unsigned(bit);
  m_overrideFlags = on ? (m_overrideFlags | b) : (m_overrideFlags & ~b);
}
void ML_Leader::setLeaderType(std::int16_t type) {
  m_leaderType = type;
  mark(kOverrideLeaderType, type != ZaDbMLeaderStyle::kStraightLeader);
}
void ML_Leader::setLineColor(const ZaCmColor& color) {
  m_lineColor = color;
  mark(kOverrideLineColor, !color.isByBlock());
}
void ML_Leader::setLineTypeId(const ZaDbObjectId& id) {
  m_lineTypeId = id;
  mark(kOverrideLineTypeId, !id.isNull());
}
void ML_Leader::setLineWeight(std::int32_t weight) {
  m_lineWeight = weight;
  mark(kOverrideLineWeight, weight != -2);
}
void ML_Leader::setArrowSize(double size) {
  m_arrowSize = size;
  mark(kOverrideArrowSize, size != 0.0);
}
void ML_Leader::setArrowSymbolId(const ZaDbObjectId& id) {
  m_arrowSymbolId = id;
  mark(kOverrideArrowSymbolId, !id.isNull());
}

ZaResult ML_LeaderRoot::getLastLeaderPoint(ZaGePoint3d& point) const {
  if (!m_hasLastLeaderPoint) return eInvalidContext;
  point = m_lastLeaderPoint;
  return eOk;
}
void ML_LeaderRoot::setLastLeaderPoint(const ZaGePoint3d& point) {
  m_lastLeaderPoint = point;
  m_hasLastLeaderPoint = true;
}

void CMLContent::copyFrom(const CMLContent& source) {
  m_location = source.m_location;
  m_normal = source.m_normal;
  m_rotation = source.m_rotation;
}
void MLContent_Text::copyFrom(const CMLContent& source) {
  CMLContent::copyFrom(source);
  if (const auto* t = dynamic_cast<const MLContent_Text*>(&source)) {
    const std::int16_t type = m_type;
    *this = *t;
    m_type = type;
  }
}
void MLContent_Block::copyFrom(const CMLContent& source) {
  CMLContent::copyFrom(source);
  if (const auto* b = dynamic_cast<const MLContent_Block*>(&source)) {
    m_blockId = b->m_blockId;
    m_scale3d = b->m_scale3d;
    m_color = b->m_color;
    m_transform = b->m_transform;
  }
}

namespace ZaDbMLeaderDetail {
std::unique_ptr<CMLContent> makeContent(std::int16_t type) {
  if (type == ZaDbMLeaderStyle::kBlockContent) return std::make_unique<MLContent_Block>();
  if (type == ZaDbMLeaderStyle::kMTextContent) return std::make_unique<MLContent_Text>();
  return nullptr;
}
}  // namespace ZaDbMLeaderDetail

CMLContent* ZaDbMLeaderAnnotContextImpl::newContent(std::int16_t type) {
  if (type == m_contentType && m_content) return m_content.get();
  clearContent();
  if (type < 0 || type > 3) type = 0;
  m_content = ZaDbMLeaderDetail::makeContent(type);
  m_hasBlock = type == ZaDbMLeaderStyle::kBlockContent;
  m_hasMText = type == ZaDbMLeaderStyle::kMTextContent;
  if (m_hasMText) static_cast<MLContent_Text*>(m_content.get())->m_direction = m_planeXAxis;
  m_contentType = type;
  return m_content.get();
}

CMLContent* ZaDbMLeaderAnnotContextImpl::newContent(const CMLContent& source) {
  clearContent();
  m_content = ZaDbMLeaderDetail::makeContent(source.m_type);
  if (m_content) m_content->copyFrom(source);
  m_hasBlock = m_content && source.m_type == ZaDbMLeaderStyle::kBlockContent;
  m_hasMText = m_content && source.m_type == ZaDbMLeaderStyle::kMTextContent;
  m_contentType = source.m_type;
  return m_content.get();
}

CMLContent* ZaDbMLeaderAnnotContextImpl::getContent(std::int16_t type) const {
  if (!m_content || type != m_contentType || type != m_content->m_type) return nullptr;
  return m_content.get();
}

void ZaDbMLeaderAnnotContextImpl::clearContent() {
  m_content.reset();
  m_contentType = 0;
  m_hasMText = m_hasBlock = false;
}

void ZaDbMLeaderAnnotContextImpl::copyFrom(const ZaDbMLeaderAnnotContextImpl& s) {
  if (&s == this) return;
  m_version = s.m_version;
  m_fileToExtDict = s.m_fileToExtDict;
  m_modified = s.m_modified;
  m_default = s.m_default;
  m_leaderRoots = s.m_leaderRoots;
  m_scale = s.m_scale;
  m_contentBasePoint = s.m_contentBasePoint;
  m_textHeight = s.m_textHeight;
  m_arrowSize = s.m_arrowSize;
  m_landingGap = s.m_landingGap;
  m_textLeftAttachmentType = s.m_textLeftAttachmentType;
  m_textRightAttachmentType = s.m_textRightAttachmentType;
  m_textAlignmentType = s.m_textAlignmentType;
  m_blockConnectionType = s.m_blockConnectionType;
  m_plane = s.m_plane;
  m_planeOrigin = s.m_planeOrigin;
  m_planeXAxis = s.m_planeXAxis;
  m_planeYAxis = s.m_planeYAxis;
  m_planeFlag = s.m_planeFlag;
  m_textTopAttachmentType = s.m_textTopAttachmentType;
  m_textBottomAttachmentType = s.m_textBottomAttachmentType;
  clearContent();
  if (s.m_content) newContent(*s.m_content);
}

void ZaDbMLeaderAnnotContextImpl::updatePlane() {
  ZaGeVector3d x = m_planeXAxis, y = m_planeYAxis;
  const bool noX = x.length() <= 1e-12, noY = y.length() <= 1e-12;
  if (!noX) x.normalize();
  if (!noY) y.normalize();
  if (noX && noY) {
    x = ZaGeVector3d::kXAxis;
    y = ZaGeVector3d::kYAxis;
  } else if (noX) {
    x = y.perpVector();
  } else if (noY) {
    y = x.perpVector();
  }
  m_plane = ZaGePlane(m_planeOrigin, x, y);
}

ZaDbMLeaderStyle::LeaderDirectionType ZaDbMLeaderAnnotContextImpl::directionType(const ML_LeaderRoot& root) const {
  const bool positive = m_planeXAxis.dotProduct(root.m_doglegDirection) > 0.0;
  if (root.m_attachmentDirection == ZaDbMLeaderStyle::kAttachmentVertical)
    return positive ? ZaDbMLeaderStyle::kBottomLeader : ZaDbMLeaderStyle::kTopLeader;
  return positive ? ZaDbMLeaderStyle::kLeftLeader : ZaDbMLeaderStyle::kRightLeader;
}

ML_LeaderRoot* ZaDbMLeaderAnnotContextImpl::leaderRoot(std::int32_t leaderIndex) {
  for (ML_LeaderRoot& r : m_leaderRoots)
    if (r.m_leaderIndex == leaderIndex) return &r;
  return nullptr;
}

const ML_Leader* ZaDbMLeaderAnnotContextImpl::leaderLine(std::int32_t lineIndex, const ML_LeaderRoot** root) const {
  for (const ML_LeaderRoot& r : m_leaderRoots)
    for (const ML_Leader& l : r.m_leaderLines)
      if (l.m_leaderLineIndex == lineIndex) {
        if (root) *root = &r;
        return &l;
      }
  return nullptr;
}

ZaDbMLeaderImpl::ZaDbMLeaderImpl() {
  m_defaultContext.m_planeXAxis = ZaGeVector3d::kXAxis;
  m_defaultContext.m_planeYAxis = ZaGeVector3d::kYAxis;
  m_defaultContext.updatePlane();
}

ZaDbMLeaderImpl* ZaDbMLeaderImpl::getImpl(const ZaDbMLeader* leader) { return leader->mleaderImpl(); }

void ZaDbMLeaderImpl::setOverride(int type, bool on) {
  const std::uint32_t b = 1u << (unsigned(type) % 32);
  m_overrideFlags = on ? (m_overrideFlags | b) : (m_overrideFlags & ~b);
}

ZaDbMLeaderAnnotContextImpl* ZaDbMLeaderImpl::getContextData(const ZaDbObject*,
                                                             const ZaDbObjectContextData* data) const {
  if (!m_enableAnnotationScale) return &m_defaultContext;
  ZaSmartPtr<ZaDbMLeaderObjectContextData> d = ZaDbMLeaderObjectContextData::cast(data);
  return d ? ZaDbMLeaderObjectContextData::getImpl(d.get()) : nullptr;
}

ZaDbMLeaderAnnotContextImpl* ZaDbMLeaderImpl::getCurContextData(const ZaDbObject* entity,
                                                                const ZaGiCommonDraw* draw) const {
  if (!m_enableAnnotationScale || !entity) return &m_defaultContext;
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> found;
  if (draw && zadbGetContextDataAndScale(draw, entity, found, nullptr)) {
    if (ZaDbMLeaderAnnotContextImpl* c = getContextData(entity, found.get())) return c;
  }
  ZaSmartPtr<ZaDbObjectContextData> current = getCurrentContextData(entity);
  ZaDbMLeaderAnnotContextImpl* c = current ? getContextData(entity, current.get()) : nullptr;
  return c ? c : &m_defaultContext;
}

ZaDbMLeaderAnnotContextImpl* ZaDbMLeaderImpl::getCurContextData0(const ZaDbObject* entity,
                                                                 const ZaGiCommonDraw* draw) const {
  if (!m_enableAnnotationScale) return &m_defaultContext;
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> found;
  if (!draw || !zadbGetContextDataAndScale(draw, entity, found, nullptr)) {
    // Without any per-scale data the record the file gave is all there is.
    ZaDbObjectContextDataManager* manager = contextDataManager();
    return manager ? nullptr : &m_defaultContext;
  }
  ZaDbMLeaderAnnotContextImpl* c = getContextData(entity, found.get());
  return c ? c : &m_defaultContext;
}

void ZaDbMLeader::setOverride(PropertyOverrideType type, bool on) {
  assertWriteEnabled();
  mleaderImpl()->setOverride(type, on);
}
bool ZaDbMLeader::isOverride(PropertyOverrideType type) const {
  assertReadEnabled();
  return mleaderImpl()->isOverride(type);
}
ZaDbObjectId ZaDbMLeader::mleaderStyle() const {
  assertReadEnabled();
  return mleaderImpl()->m_styleId;
}
bool ZaDbMLeader::isAnnotativeMLeader() const {
  assertReadEnabled();
  return mleaderImpl()->m_enableAnnotationScale;
}

namespace ZaDbMLeaderDetail {
/// A clone lays nothing out again until it is recomputed on purpose.
ZaSmartPtr<ZaDbObject> keepLayout(ZaSmartPtr<ZaDbObject> clone) {
  if (ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(clone.get())) m->mleaderImpl()->m_recomputeFlags |= 0x1000u;
  return clone;
}
}  // namespace ZaDbMLeaderDetail

ZaSmartPtr<ZaDbObject> ZaDbMLeader::subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return ZaDbMLeaderDetail::keepLayout(ZaDbEntity::subDeepClone(mapping, owner, primary));
}
ZaSmartPtr<ZaDbObject> ZaDbMLeader::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return ZaDbMLeaderDetail::keepLayout(ZaDbEntity::subWblockClone(mapping, owner, primary));
}
