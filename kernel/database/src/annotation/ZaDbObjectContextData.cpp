// Context data objects: registration, the flags and the cached context,
// the annotation scale link, the block reference placement, and their DWG
// and DXF forms.
#include "database/annotation/ZaDbObjectContextData.h"

#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScale.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaDbObjectToProxy.h"


// Stores what an object looks like in one context, in three layers: version and flags, the link to
// a scale list entry, and the placement of a block reference. Each layer files its own fields
// after those of its base, so the read and write sides have to keep the same order. DWG filing
// goes through the impl classes, DXF filing through the object classes. The context pointer is a
// cache that is not filed; annotation scale data finds it again from the scale id, after loading
// or on first use.
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbObjectContextData, ZaDbObject, ZaDbFileLiterals::kObjectContextDataClassName)

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbAnnotScaleObjectContextData, ZaDbObjectContextData)
ZaRxObjectPtr ZaDbAnnotScaleObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbAnnotScaleObjectContextData, kZaRxObjAttach);
}
void ZaDbAnnotScaleObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The descriptor pointer doubles as the mark that the class is registered, so a second
  // registration throws instead of replacing the descriptor.
  if (g_pZaDbAnnotScaleObjectContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbAnnotScaleObjectContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kAnnotScaleContextDataClassName, ZaDbObjectContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 1153, ZaDbFileLiterals::kAnnotScaleContextDataDxfName, ZaDbFileLiterals::kObjectDbxClasses,
      appNameChangeFunc, 384);
}

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbBlkRefObjectContextData, ZaDbAnnotScaleObjectContextData)
ZaRxObjectPtr ZaDbBlkRefObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
}
void ZaDbBlkRefObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbBlkRefObjectContextDataDesc) throw ZaError(eExtendedError);
  // The parent's descriptor is read at this point, so ZaDbAnnotScaleObjectContextData has to be
  // registered before this class.
  g_pZaDbBlkRefObjectContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kBlkRefContextDataClassName, ZaDbAnnotScaleObjectContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 1153, ZaDbFileLiterals::kBlkRefContextDataDxfName, ZaDbFileLiterals::kObjectDbxClasses,
      appNameChangeFunc, 384);
}

namespace zadb_ctxdata {
/// The group code of the next item of the current subclass section; -1 at
/// its end (the item that ends it stays unread).
int nextInSection(ZaDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData()) return -1;
  const int code = filer->nextItem();
  // In DXF, 0 starts the next object, 100 a subclass, 101 an embedded object and 1001 extended
  // data. These belong to whichever reader comes next, so the item is pushed back.
  if (code == 0 || code == 100 || code == 101 || code == 1001) {
    filer->pushBackItem();
    return -1;
  }
  return code;
}
}  // namespace zadb_ctxdata

// ----- Records -----

// Files before R2000 keep the data only with round-trip data: as it is in
// DWG, as a proxy in DXF.
void ZaDbObjectContextDataImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                                 ZaDb::DwgVersion version) {
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // Versions after kDHL_1014 can hold the data as it is, so nothing more is needed for them.
  if (version > ZaDb::kDHL_1014) return;
  ZaDbDatabase* db = database();
  auto* services = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  // No database, or application services of another class, is treated like SAVEROUNDTRIP being
  // off, and the object is erased. With it on, a DWG save and a DXF save older than kDHL_1012
  // match neither branch and leave the object as it is.
  if (!services || !services->getSAVEROUNDTRIP())
    object->erase(true);
  else if (saveType != ZaDb::kDwg && version >= ZaDb::kDHL_1012)
    zadbSaveAsProxy(object, saveType, version);
}

ZaResult ZaDbObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  m_version = filer->rdInt16();
  m_default = filer->rdBool();
  // This flag is not part of a drawing file and travels only through other kinds of filer.
  // dwgOutContextData makes the same test; if the two differed, the fields after it would be read
  // from the wrong place.
  if (filer->filerType() != ZaDb::kFileFiler) m_fileToExtDict = filer->rdBool();
  return eOk;
}

void ZaDbObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  filer->wrInt16(m_version);
  filer->wrBool(m_default);
  if (filer->filerType() != ZaDb::kFileFiler) filer->wrBool(m_fileToExtDict);
}

ZaResult ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbObjectContextDataImpl::dwgInContextData(filer);
  // After a failure the filer's position is unknown, so this layer's field is not read.
  if (result != eOk) return result;
  m_scaleId = filer->rdHardPointerId();
  return eOk;
}

void ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbObjectContextDataImpl::dwgOutContextData(filer);
  // A hard pointer marks the scale entry as needed by this object, which keeps it from being
  // purged while the data refers to it.
  filer->wrHardPointerId(m_scaleId);
}

ZaSmartPtr<ZaDbObjectContext> ZaDbAnnotScaleObjectContextDataImpl::lookUpContext() const {
  ZaSmartPtr<ZaDbObject> obj;
  if (m_scaleId.isNull() || m_scaleId.openObject(obj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(obj.get());
  // The database comes from the id, so the search runs in the collection of the database that
  // holds the entry.
  ZaDbDatabase* db = m_scaleId.database();
  if (!scale || !db) return {};
  ZaDbObjectContextCollection* scales =
      db->objectContextManager()->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection);
  // Entry and context are matched by scale name. The result is null when the collection has no
  // context of that name.
  return scales ? scales->getContext(scale->scaleName()) : ZaSmartPtr<ZaDbObjectContext>();
}

void ZaDbAnnotScaleObjectContextDataImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType,
                                                         ZaDb::DwgVersion version) {
  ZaDbObjectContextDataImpl::composeForLoad(object, saveType, version);
  // The lookup waits until loading is complete, since the scale entry may not have been read yet
  // when this object's fields are. If it finds nothing, context() tries again later.
  if (!m_scaleId.isNull()) m_context = lookUpContext();
}

ZaResult ZaDbBlkRefObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  m_rotation = filer->rdDouble();
  m_position = filer->rdPoint3d();
  // Separate declarators are evaluated from left to right, so x, y and z are read in file order.
  // As arguments of a single set() call the three reads would have no fixed order.
  const double x = filer->rdDouble(), y = filer->rdDouble(), z = filer->rdDouble();
  m_scale.set(x, y, z);
  return eOk;
}

void ZaDbBlkRefObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  filer->wrDouble(m_rotation);
  filer->wrPoint3d(m_position);
  // The factors go out as x, y, z, the order in which dwgInContextData reads them.
  filer->wrDouble(m_scale.sx);
  filer->wrDouble(m_scale.sy);
  filer->wrDouble(m_scale.sz);
}

// ----- The abstract data -----

ZaResult ZaDbObjectContextData::dwgInContextData(ZaDbDwgFiler* filer) { return dataImpl()->dwgInContextData(filer); }
ZaResult ZaDbObjectContextData::dwgOutContextData(ZaDbDwgFiler* filer) const {
  // The impl's writer returns nothing, so the eOk below says nothing about the state of the filer.
  dataImpl()->dwgOutContextData(filer);
  return eOk;
}

ZaDbObjectContext* ZaDbObjectContextData::context() const { return dataImpl()->m_context.get(); }

bool ZaDbObjectContextData::matchesContext(const ZaDbObjectContext& other) const {
  const ZaDbObjectContext* mine = context();
  // Contexts are compared by identifier, not by address, so two context objects bound to the same
  // scale entry match. Data without a context matches nothing.
  return mine && mine->uniqueIdentifier() == other.uniqueIdentifier();
}

void ZaDbObjectContextData::setContext(const ZaDbObjectContext& context) {
  // The context is shared, not copied: the smart pointer refers to the caller's object, and the
  // const_cast is needed to hold it.
  dataImpl()->m_context = ZaSmartPtr<ZaDbObjectContext>(const_cast<ZaDbObjectContext*>(&context));
}
// Clears the cached pointer only. Annotation scale data keeps its m_scaleId, from which its
// context() can find the context again.
void ZaDbObjectContextData::setContextToNull() { dataImpl()->m_context = nullptr; }

// The comma runs the access check first and then yields the field; the other one-line accessors
// here follow the same pattern.
bool ZaDbObjectContextData::isDefaultContextData() const { return assertReadEnabled(), dataImpl()->m_default; }
void ZaDbObjectContextData::setIsDefault(bool v) { assertWriteEnabled(), dataImpl()->m_default = v; }
bool ZaDbObjectContextData::fileToExtensionDictionary() const {
  return assertReadEnabled(), dataImpl()->m_fileToExtDict;
}
void ZaDbObjectContextData::setFileToExtensionDictionary(bool v) {
  assertWriteEnabled(), dataImpl()->m_fileToExtDict = v;
}
bool ZaDbObjectContextData::isModified() const { return assertReadEnabled(), dataImpl()->m_modified; }
void ZaDbObjectContextData::setModified(bool v) { assertWriteEnabled(), dataImpl()->m_modified = v; }

ZaResult ZaDbObjectContextData::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  // The object's own fields come first in the stream. The derived classes here add theirs through
  // the impl's dwgInContextData, not through another dwgInFields.
  return result != eOk ? result : dwgInContextData(filer);
}

ZaResult ZaDbObjectContextData::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbObject::dwgOutFields(filer);
  return dwgOutContextData(filer);
}

ZaResult ZaDbObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbObject::dxfOutFields(filer);
  // This is a reference into the impl, so writing DXF also changes the stored version, although
  // the method is const. Above kDHL_1021 it becomes 4; otherwise it is capped at 3, so a stored 4
  // turns into 3 while a 2 stays 2.
  std::int16_t& version = dataImpl()->m_version;
  if (filer->dwgVersion() > ZaDb::kDHL_1021) {
    version = 4;
  } else if (version > 3) {
    version = 3;
  }
  filer->wrSubclassMarker(ZaDbFileLiterals::kObjectContextDataClassName);
  filer->wrInt16(70, version);
  filer->wrBool(290, dataImpl()->m_default);
  return eOk;
}

ZaResult ZaDbObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // A missing section is not an error: the version and the flag keep the values they had.
  if (!filer->atSubclassData(ZaDbFileLiterals::kObjectContextDataClassName)) return eOk;
  // The codes may come in any order and unknown ones are passed over. The loop ends at the next
  // subclass marker, which is left for the derived reader.
  for (int code; (code = zadb_ctxdata::nextInSection(filer)) != -1;) {
    if (code == 70) dataImpl()->m_version = filer->rdInt16();
    if (code == 290) dataImpl()->m_default = filer->rdBool();
  }
  return eOk;
}

// ----- Annotation scale data -----

ZaDbObjectContext* ZaDbAnnotScaleObjectContextData::context() const {
  assertReadEnabled();
  ZaDbAnnotScaleObjectContextDataImpl* impl = scaleDataImpl();
  // Fills the cache on first use, even in a const call. A failed lookup leaves it null, so the
  // next call searches again and can find a context added in the meantime.
  if (!impl->m_context && !impl->m_scaleId.isNull()) impl->m_context = impl->lookUpContext();
  return impl->m_context.get();
}

void ZaDbAnnotScaleObjectContextData::setContext(const ZaDbObjectContext& context) {
  ZaDbObjectContextData::setContext(context);
  // Reverses ZaDbAnnotationScale::uniqueIdentifier, which is the address of the entry's stub. The
  // context therefore has to be one whose identifier is such an address. An unbound scale context
  // gives a null id.
  scaleDataImpl()->m_scaleId = ZaDbObjectId(reinterpret_cast<ZaDbStub*>(context.uniqueIdentifier()));
}

ZaDbObjectId ZaDbAnnotScaleObjectContextData::scaleId() const { return assertReadEnabled(), scaleDataImpl()->m_scaleId; }

ZaResult ZaDbAnnotScaleObjectContextData::getScale(double& scale) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId& id = scaleDataImpl()->m_scaleId;
  // For a null id or an entry that cannot be opened, the scale argument stays untouched and the
  // caller chooses a fallback, as scaleRatio does with 1.0.
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return eNullObjectPointer;
  ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(obj.get());
  // An id leading to an object of another class is reported by an exception, not by a result code,
  // so callers that test only the result do not handle it.
  if (!entry) throw ZaError_NotThatKindOfClass(obj->isA(), ZaDbScale::desc());
  scale = entry->scale();
  return eOk;
}

ZaResult ZaDbAnnotScaleObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbObjectContextData::dxfOutFields(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kAnnotScaleContextDataClassName);
  // Group 340 carries a hard pointer handle. It has to follow the marker directly, because
  // dxfInFields accepts nothing else as the first item.
  filer->wrObjectId(340, scaleDataImpl()->m_scaleId);
  return eOk;
}

ZaResult ZaDbAnnotScaleObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kAnnotScaleContextDataClassName)) return eOk;
  // The id has to be the first item of the section. Reading stops right after it, which leaves the
  // rest of the section to a derived class such as the block reference data.
  if (zadb_ctxdata::nextInSection(filer) != 340) return eBadDxfSequence;
  scaleDataImpl()->m_scaleId = filer->rdObjectId();
  return eOk;
}

// ----- Block reference data -----

ZaGePoint3d ZaDbBlkRefObjectContextData::positionInEcs() const { return assertReadEnabled(), blkImpl()->m_position; }
double ZaDbBlkRefObjectContextData::rotation() const { return assertReadEnabled(), blkImpl()->m_rotation; }
ZaGeScale3d ZaDbBlkRefObjectContextData::scaleFactors() const { return assertReadEnabled(), blkImpl()->m_scale; }
void ZaDbBlkRefObjectContextData::setPositionInEcs(const ZaGePoint3d& p) {
  assertWriteEnabled(), blkImpl()->m_position = p;
}
void ZaDbBlkRefObjectContextData::setRotation(double r) { assertWriteEnabled(), blkImpl()->m_rotation = r; }
void ZaDbBlkRefObjectContextData::setScaleFactors(const ZaGeScale3d& s) { assertWriteEnabled(), blkImpl()->m_scale = s; }

void ZaDbBlkRefObjectContextData::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  // Data of the same class is copied by the general object copy. What follows handles a block
  // reference as the source, and other sources change nothing.
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(source);
  if (!ref) return;
  const auto* placement = static_cast<const ZaDbBlockReferenceImpl*>(ZaDbSystemInternals::getImpl(ref.get()));
  // The position is taken in the object's own coordinate system, the form that positionInEcs()
  // returns.
  blkImpl()->m_position = placement->ocsPosition();
  blkImpl()->m_rotation = placement->m_rotation;
  // Only the placement comes from a block reference; the default flag, the context and the scale
  // id keep their values.
  blkImpl()->m_scale = placement->m_scale;
}

ZaResult ZaDbBlkRefObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  const ZaDbBlkRefObjectContextDataImpl* impl = blkImpl();
  // No subclass marker is written here, so these groups continue the annotation scale section that
  // the base class opened. The reader depends on this, as it goes on in the same section after the
  // 340.
  filer->wrDouble(50, impl->m_rotation);
  filer->wrPoint3d(10, impl->m_position);
  filer->wrDouble(41, impl->m_scale.sx);
  filer->wrDouble(42, impl->m_scale.sy);
  filer->wrDouble(43, impl->m_scale.sz);
  return eOk;
}

ZaResult ZaDbBlkRefObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  ZaDbBlkRefObjectContextDataImpl* impl = blkImpl();
  // Continues behind the scale id that the base class has read. The groups may come in any order,
  // and a missing one leaves its field as it was: with only 41 present, the y and z factors do not
  // change.
  for (int code; (code = zadb_ctxdata::nextInSection(filer)) != -1;) {
    switch (code) {
      case 10: filer->rdPoint3d(impl->m_position); break;
      case 41: impl->m_scale.sx = filer->rdDouble(); break;
      case 42: impl->m_scale.sy = filer->rdDouble(); break;
      case 43: impl->m_scale.sz = filer->rdDouble(); break;
      case 50: impl->m_rotation = filer->rdDouble(); break;
      default: break;
    }
  }
  return eOk;
}
