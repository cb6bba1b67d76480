// Per-scale data of annotative classic leaders: registration, the vertex
// list and its accessors, copying from a leader, DWG and DXF forms, and the
// leader's object context extension that makes it.
#include "entities/leaders/ZaDbLeaderObjectContextData.h"

#include <algorithm>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbLeaderObjectContextData, ZaDbAnnotScaleObjectContextData)
ZaRxObjectPtr ZaDbLeaderObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
}
void ZaDbLeaderObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbLeaderObjectContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbLeaderObjectContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kLeaderContextDataClassName, ZaDbAnnotScaleObjectContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kLeaderContextDataDxfName, ZaDbFileLiterals::kObjectDbxClasses,
      appNameChangeFunc, 0x180);
}

namespace ZaDbLeaderObjectContextDataDetail {
/// The most vertices a record can hold: its count is 16 bits wide.
constexpr unsigned kMaxVertices = 32767;

void checkIndex(int index, unsigned count) {
  if (index < 0) throw ZaError(eInvalidInput);
  if (unsigned(index) >= count) throw ZaError_InvalidIndex();
}
}  // namespace ZaDbLeaderObjectContextDataDetail

ZaResult ZaDbLeaderObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  const std::int16_t n = filer->rdInt16();
  // Each point takes at least six bits.
  const std::uint64_t left = filer->bytesLeft();
  if (n < 0 || (left < (std::uint64_t(1) << 56) && std::uint64_t(n) * 6 > left * 8 + 7)) return eInvalidInput;
  m_values.vertices.setLogicalLength(unsigned(n));
  for (ZaGePoint3d& p : m_values.vertices) p = filer->rdPoint3d();
  m_values.horizontal = filer->rdVector3d();
  m_values.hookDirSameAsHorizon = filer->rdBool();
  m_values.blockInsertOffset = filer->rdVector3d();
  m_values.annotationOffset = filer->rdVector3d();
  return eOk;
}

void ZaDbLeaderObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  const unsigned n = std::min(m_values.vertices.length(), ZaDbLeaderObjectContextDataDetail::kMaxVertices);
  filer->wrInt16(std::int16_t(n));
  for (unsigned i = 0; i < n; ++i) filer->wrPoint3d(m_values.vertices[i]);
  filer->wrVector3d(m_values.horizontal);
  filer->wrBool(m_values.hookDirSameAsHorizon);
  filer->wrVector3d(m_values.blockInsertOffset);
  filer->wrVector3d(m_values.annotationOffset);
}

bool ZaDbLeaderObjectContextData::addLast(const ZaGePoint3d& point) {
  assertWriteEnabled();
  leaderDataImpl()->m_values.vertices.append(point);
  return true;
}
ZaGeVector3d ZaDbLeaderObjectContextData::annotationOffset() const {
  return assertReadEnabled(), leaderDataImpl()->m_values.annotationOffset;
}
ZaGeVector3d ZaDbLeaderObjectContextData::blockInsertOffset() const {
  return assertReadEnabled(), leaderDataImpl()->m_values.blockInsertOffset;
}
void ZaDbLeaderObjectContextData::clearFurtherVertices() {
  assertWriteEnabled();
  leaderDataImpl()->m_values.vertices.setLogicalLength(0);
}
ZaResult ZaDbLeaderObjectContextData::endPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = leaderDataImpl()->m_values.vertices;
  if (v.isEmpty()) return eInvalidInput;
  point = v.last();
  return eOk;
}
const ZaGePoint3dArray& ZaDbLeaderObjectContextData::furtherVertices() const {
  return assertReadEnabled(), leaderDataImpl()->m_values.vertices;
}
ZaGePoint3d ZaDbLeaderObjectContextData::getVertex(int index) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = leaderDataImpl()->m_values.vertices;
  ZaDbLeaderObjectContextDataDetail::checkIndex(index, v.length());
  return v[unsigned(index)];
}
bool ZaDbLeaderObjectContextData::hookLineDirSameAsHorizon() const {
  return assertReadEnabled(), leaderDataImpl()->m_values.hookDirSameAsHorizon;
}
ZaGeVector3d ZaDbLeaderObjectContextData::horizontal() const {
  return assertReadEnabled(), leaderDataImpl()->m_values.horizontal;
}
int ZaDbLeaderObjectContextData::numFurtherVertices() const {
  return assertReadEnabled(), int(leaderDataImpl()->m_values.vertices.length());
}
void ZaDbLeaderObjectContextData::removeLastVertex() {
  assertWriteEnabled();
  ZaGePoint3dArray& v = leaderDataImpl()->m_values.vertices;
  if (!v.isEmpty()) v.removeLast();
}
ZaResult ZaDbLeaderObjectContextData::setAnnotationOffset(const ZaGeVector3d& offset) {
  assertWriteEnabled();
  leaderDataImpl()->m_values.annotationOffset = offset;
  return eOk;
}
ZaResult ZaDbLeaderObjectContextData::setBlockInsertOffset(const ZaGeVector3d& offset) {
  assertWriteEnabled();
  leaderDataImpl()->m_values.blockInsertOffset = offset;
  return eOk;
}
ZaResult ZaDbLeaderObjectContextData::setFurtherVertices(const ZaGePoint3dArray& vertices) {
  assertWriteEnabled();
  leaderDataImpl()->m_values.vertices = vertices;
  return eOk;
}
ZaResult ZaDbLeaderObjectContextData::setHookLineDirSameAsHorizon(bool same) {
  assertWriteEnabled();
  leaderDataImpl()->m_values.hookDirSameAsHorizon = same;
  return eOk;
}
ZaResult ZaDbLeaderObjectContextData::setHorizontal(const ZaGeVector3d& direction) {
  assertWriteEnabled();
  leaderDataImpl()->m_values.horizontal = direction;
  return eOk;
}
void ZaDbLeaderObjectContextData::setVertex(int index, const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaGePoint3dArray& v = leaderDataImpl()->m_values.vertices;
  ZaDbLeaderObjectContextDataDetail::checkIndex(index, v.length());
  v[unsigned(index)] = point;
}

void ZaDbLeaderObjectContextData::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  ZaSmartPtr<ZaDbLeader> leader = ZaDbLeader::cast(source);
  if (!leader) return;
  const auto* from = static_cast<const ZaDbLeaderImpl*>(ZaDbSystemInternals::getImpl(leader.get()));
  leaderDataImpl()->m_values = from->m_default;
}

ZaResult ZaDbLeaderObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  const ZaDbLeaderObjectContextDataImpl* impl = leaderDataImpl();
  const unsigned n = std::min(impl->m_values.vertices.length(), ZaDbLeaderObjectContextDataDetail::kMaxVertices);
  filer->wrInt16(70, std::int16_t(n));
  for (unsigned i = 0; i < n; ++i) filer->wrPoint3d(10, impl->m_values.vertices[i]);
  filer->wrVector3d(11, impl->m_values.horizontal);
  filer->wrBool(290, impl->m_values.hookDirSameAsHorizon);
  filer->wrVector3d(12, impl->m_values.blockInsertOffset);
  filer->wrVector3d(13, impl->m_values.annotationOffset);
  return eOk;
}

ZaResult ZaDbLeaderObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  ZaDbLeaderObjectContextDataImpl* impl = leaderDataImpl();
  impl->m_values.vertices.setLogicalLength(0);
  for (int code; (code = zaDbContextDataNextGroup(filer)) != -1;) {
    if (code == 70) {
      // Only room: the vertices are those the file lists, and a count the
      // record cannot hold reserves nothing.
      const std::int16_t n = filer->rdInt16();
      if (n > 0 && unsigned(n) > impl->m_values.vertices.physicalLength())
        impl->m_values.vertices.setPhysicalLength(unsigned(n));
    } else if (code == 10) {
      ZaGePoint3d p;
      filer->rdPoint3d(p);
      impl->m_values.vertices.append(p);
    } else if (code == 11) {
      filer->rdVector3d(impl->m_values.horizontal);
    } else if (code == 290) {
      impl->m_values.hookDirSameAsHorizon = filer->rdBool();
    } else if (code == 12) {
      filer->rdVector3d(impl->m_values.blockInsertOffset);
    } else if (code == 13) {
      filer->rdVector3d(impl->m_values.annotationOffset);
    }
  }
  return eOk;
}

namespace ZaDbLeaderObjectContextDataDetail {
ZaStaticRxObject<ZaDbObjectContextLeaderPE> g_contextPE;
}  // namespace ZaDbLeaderObjectContextDataDetail

ZaSmartPtr<ZaDbObjectContextData> ZaDbObjectContextLeaderPE::createContextData(const ZaDbObject* object,
                                                                              const ZaDbObjectContext& context,
                                                                              const ZaDbObjectContext&) const {
  if (!ZaDbLeader::cast(object)) return {};
  ZaSmartPtr<ZaDbLeaderObjectContextData> data(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  data->copyFrom(object);
  data->setContext(context);
  return ZaSmartPtr<ZaDbObjectContextData>(data.get());
}

ZaResult ZaDbObjectContextLeaderPE::addContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  if (ZaSmartPtr<ZaDbLeader> leader = ZaDbLeader::cast(object)) leader->leaderImpl()->createContextDataManager();
  return ZaDbObjectContextPE::addContext(object, context);
}

bool ZaDbObjectContextLeaderPE::isValidContextData(const ZaDbObject*, const ZaDbObjectContextData* data) const {
  return ZaDbLeaderObjectContextData::cast(data) != nullptr;
}

void ZaDbObjectContextLeaderPE::attach() {
  if (ZaDbLeader::desc() && ZaDbObjectContextInterface::desc())
    ZaDbLeader::desc()->addX(ZaDbObjectContextInterface::desc(), &ZaDbLeaderObjectContextDataDetail::g_contextPE);
}
void ZaDbObjectContextLeaderPE::detach() {
  if (ZaDbLeader::desc() && ZaDbObjectContextInterface::desc())
    ZaDbLeader::desc()->delX(ZaDbObjectContextInterface::desc());
}
