// Block reference: registration, placement accessors and the block
// transform in both directions.
#include "database/entity/ZaDbBlockReference.h"

#include <cmath>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr double kBlkRefTwoPi = 6.283185307179586;
}  // namespace

ZaRxClass* ZaDbBlockReference::desc() { return g_zaDbRegistredDwgClasses[7]; }
ZaRxClass* ZaDbBlockReference::isA() const { return g_zaDbRegistredDwgClasses[7]; }
ZaRxObject* ZaDbBlockReference::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_zaDbRegistredDwgClasses[7])) return found;
  return ZaDbEntity::queryX(c);
}
ZaSmartPtr<ZaDbBlockReference> ZaDbBlockReference::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbBlockReference>();
  return ZaSmartPtr<ZaDbBlockReference>(static_cast<ZaDbBlockReference*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbBlockReference> ZaDbBlockReference::createObject() {
  return ZaSmartPtr<ZaDbBlockReference>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbBlockReference::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbBlockReference, kZaRxObjAttach);
}
void ZaDbBlockReference::rxInit() { rxInit(nullptr); }
void ZaDbBlockReference::rxUninit() { zaDbDwgClassMap()->uninitEntry(7); }
void ZaDbBlockReference::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(7, ZaDbEntity::desc(), &pseudoConstructor);
}

ZaDbBlockReference::ZaDbBlockReference() : ZaDbEntity(new ZaDbBlockReferenceImpl) {}
ZaDbBlockReference::ZaDbBlockReference(ZaDbBlockReferenceImpl* impl) : ZaDbEntity(impl) {}

// ----- Free helpers -----
bool is_valid_scale_component(double v) {
  double a = std::fabs(v);
  return a > 1e-15 && a < 1e99;
}

bool is_valid_scale(const ZaGeScale3d& s) {
  return is_valid_scale_component(s.sx) && is_valid_scale_component(s.sy) && is_valid_scale_component(s.sz);
}

bool validate_rotation(double& r) {
  if (std::fabs(r) > 1e15) {
    r = 0.0;
    return false;
  }
  if (r > kBlkRefTwoPi) r = std::fmod(r, kBlkRefTwoPi);
  else if (r < 0.0) r = kBlkRefTwoPi + std::fmod(r, kBlkRefTwoPi);
  return true;
}

void decompTransform(ZaGeVector3d& normal, ZaGePoint3d& position, ZaGeScale3d& scale, double& rotation,
                     const ZaGeMatrix3d& m, const ZaDbBlockTableRecord* block) {
  ZaGeMatrix3d work = m;
  if (block && !block->origin().isEqualTo(ZaGePoint3d::kOrigin))
    work.postMultBy(ZaGeMatrix3d::translation(block->origin().asVector()));
  scale.removeScale(work, true);
  ZaGeVector3d x, y;
  work.getCoordSystem(position, x, y, normal);
  ZaGeVector3d xPlane = ZaGeMatrix3d::worldToPlane(normal) * x;
  rotation = std::atan2(xPlane.y, xPlane.x);
  if (rotation < 0.0) rotation += kBlkRefTwoPi;
}

// ----- Record -----
bool ZaDbBlockReferenceImpl::isValidSubentityClass(ZaRxClass* cls) const {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaRxClass* attribute = classes ? static_cast<ZaRxClass*>(classes->getAt(ZaDbFileLiterals::kAttributeClassName).get())
                                 : nullptr;
  return cls && attribute && cls->isDerivedFrom(attribute);
}

ZaSmartPtr<ZaDbBlockTableRecord> ZaDbBlockReferenceImpl::getBlock() const {
  ZaSmartPtr<ZaDbObject> obj;
  if (m_blockRecordId.isNull() || m_blockRecordId.openObject(obj, ZaDb::kForRead) != eOk) return {};
  return ZaDbBlockTableRecord::cast(obj.get());
}

ZaGeMatrix3d ZaDbBlockReferenceImpl::blockTransform() const {
  ZaGeMatrix3d m = ZaGeMatrix3d::planeToWorld(m_normal) * ZaGeMatrix3d(m_scale);
  m.preMultBy(ZaGeMatrix3d::rotation(m_rotation, m_normal, ZaGePoint3d::kOrigin));
  m.setTranslation(m_position.asVector());
  ZaSmartPtr<ZaDbBlockTableRecord> block = getBlock();
  if (block && !block->origin().isEqualTo(ZaGePoint3d::kOrigin))
    m.postMultBy(ZaGeMatrix3d::translation(-block->origin().asVector()));
  return m;
}

ZaGePoint3d ZaDbBlockReferenceImpl::ocsPosition() const {
  if (m_normal.isEqualTo(ZaGeVector3d::kZAxis)) return m_position;
  return ZaGeMatrix3d::worldToPlane(m_normal) * m_position;
}

void ZaDbBlockReferenceImpl::toWcsPosition() {
  if (!m_normal.isEqualTo(ZaGeVector3d::kZAxis)) m_position = ZaGeMatrix3d::planeToWorld(m_normal) * m_position;
}

// ----- Accessors -----
ZaDbObjectId ZaDbBlockReference::blockTableRecord() const {
  assertReadEnabled();
  return refImpl()->m_blockRecordId;
}

ZaGeVector3d ZaDbBlockReference::normal() const {
  assertReadEnabled();
  return refImpl()->m_normal;
}

void ZaDbBlockReference::setNormal(const ZaGeVector3d& normal) {
  assertWriteEnabled();
  ZaDbBlockReferenceImpl* r = refImpl();
  r->m_position = r->ocsPosition();
  r->m_normal = normal;
  r->m_normal.normalize();
  r->toWcsPosition();
}

ZaResult ZaDbBlockReference::setBlockTransform(const ZaGeMatrix3d& m) {
  if (!m.isScaledOrtho()) return eInvalidInput;
  assertWriteEnabled();
  ZaDbBlockReferenceImpl* r = refImpl();
  ZaSmartPtr<ZaDbBlockTableRecord> block = r->getBlock();
  if (block && block->blockScaling() != 0 && !m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  decompTransform(r->m_normal, r->m_position, r->m_scale, r->m_rotation, m, block.get());
  return eOk;
}

ZaResult ZaDbBlockReference::subGetCompoundObjectTransform(ZaGeMatrix3d& m) const {
  assertReadEnabled();
  m = blockTransform();
  return eOk;
}

ZaDbObjectId ZaDbBlockReference::appendAttribute(ZaDbEntity* attribute) {
  assertWriteEnabled();
  return refImpl()->append(attribute);
}

ZaSmartPtr<ZaDbObjectIterator> ZaDbBlockReference::attributeIterator() const {
  assertReadEnabled();
  return refImpl()->newIterator(true, true);
}

ZaSmartPtr<ZaDbEntity> ZaDbBlockReference::openSequenceEnd(ZaDb::OpenMode mode) const {
  return refImpl()->openSequenceEnd(mode);
}
