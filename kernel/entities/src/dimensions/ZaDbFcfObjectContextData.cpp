// Per-scale data of annotative feature control frames: registration,
// accessors, copying from a frame, transformation, DWG and DXF forms.
#include "entities/dimensions/ZaDbFcfObjectContextData.h"

#include <utility>

#include "runtime/rx/RxInit.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"

// Stores a location and a horizontal direction for one annotation scale and carries them through
// DWG, DXF, copying and transformation. Both file formats run the same `fields` list through a
// visitor that either reads or writes, so a member added there reaches all four filing paths. The
// base class files its part first in each of them, and a failed base read returns before this
// class's members are touched. The accessors check the open state and then work directly on the
// implementation object.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbFcfObjectContextData, ZaDbAnnotScaleObjectContextData)
ZaRxObjectPtr ZaDbFcfObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbFcfObjectContextData, kZaRxObjAttach);
}
void ZaDbFcfObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The descriptor must still be null here: a repeated registration throws instead of replacing a
  // class descriptor that may already be in use.
  if (g_pZaDbFcfObjectContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbFcfObjectContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kFcfContextDataClassName, ZaDbAnnotScaleObjectContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kFcfContextDataDxfName, ZaDbFileLiterals::kObjectDbxClasses,
      appNameChangeFunc, 0x180);
}

ZaResult ZaDbFcfObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  fields(*this, v);
  return eOk;
}

void ZaDbFcfObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  ZaDbDwgOutVisitor v(filer);
  fields(*this, v);
}

ZaGeVector3d ZaDbFcfObjectContextData::horizontal() const { return assertReadEnabled(), fcfDataImpl()->m_horizontal; }
ZaGePoint3d ZaDbFcfObjectContextData::location() const { return assertReadEnabled(), fcfDataImpl()->m_location; }
void ZaDbFcfObjectContextData::setHorizontal(const ZaGeVector3d& v) { assertWriteEnabled(), fcfDataImpl()->m_horizontal = v; }
void ZaDbFcfObjectContextData::setLocation(const ZaGePoint3d& p) { assertWriteEnabled(), fcfDataImpl()->m_location = p; }

void ZaDbFcfObjectContextData::transformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  transformScaleData(m);
}

// Makes no open-state check of its own; transformBy does that before calling it.
void ZaDbFcfObjectContextData::transformScaleData(const ZaGeMatrix3d& m) {
  ZaDbFcfObjectContextDataImpl* impl = fcfDataImpl();
  impl->m_location.transformBy(m);
  // A negative determinant means the matrix mirrors. The direction is then reversed without
  // applying the matrix, so no scale reaches it: mirroring in x with a factor of 2 turns (1,0,0)
  // into (-1,0,0), not (-2,0,0).
  if (m.det() < 0.0) impl->m_horizontal = -impl->m_horizontal;
  else impl->m_horizontal.transformBy(m);
}

void ZaDbFcfObjectContextData::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  // Only an exact class match takes the general object copy. Any other source has to be a frame,
  // and one that is not leaves this object unchanged.
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  ZaSmartPtr<ZaDbFcf> fcf = ZaDbFcf::cast(source);
  if (!fcf) return;
  const auto* from = static_cast<const ZaDbFcfImpl*>(ZaDbSystemInternals::getImpl(fcf.get()));
  fcfDataImpl()->m_location = from->m_location;
  // The frame's direction is kept here as the horizontal, taken over as stored without
  // normalizing.
  fcfDataImpl()->m_horizontal = from->m_direction;
}

ZaResult ZaDbFcfObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  ZaDbDxfOutVisitor v(filer, true);
  // The implementation is viewed as const so that the shared `fields` gets the same kind of object
  // as in dwgOutContextData, where `*this` is already const.
  ZaDbFcfObjectContextDataImpl::fields(std::as_const(*fcfDataImpl()), v);
  return eOk;
}

ZaResult ZaDbFcfObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  ZaDbFcfObjectContextDataImpl* impl = fcfDataImpl();
  // A new visitor is built for each group code and walks the whole field list, so groups need not
  // arrive in the order of that list. The code -1 ends the loop.
  for (int code; (code = zaDbContextDataNextGroup(filer)) != -1;) {
    ZaDbDxfInVisitor v(filer, code);
    ZaDbFcfObjectContextDataImpl::fields(*impl, v);
  }
  return eOk;
}
