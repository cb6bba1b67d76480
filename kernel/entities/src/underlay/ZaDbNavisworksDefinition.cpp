// The Navisworks model definition: registration, the stored fields, the
// resolved path, the loaded mark and the filing of its record.
#include "entities/underlay/ZaDbNavisworksDefinition.h"

#include "entities/underlay/ZaDbUnderlayDefinition.h"

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace ulit = ZaDbFileLiterals::Underlay;

// Keeps the data of one attached coordination model: its file name, loaded mark, bounding box and
// a visibility flag. Nothing here opens the model file itself; loading and unloading only switch a
// mark, which a reference checks before it draws. The path found for the file is a cache, filled
// on first request and dropped when a new source name is set or the record is read again. Both the
// DWG and the DXF record hold the same six values in one fixed order, so each reader and its
// writer have to change together.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbNavisworksDefinition, ZaDbObject)
ZaRxObjectPtr ZaDbNavisworksDefinition::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbNavisworksDefinition, kZaRxObjAttach);
}
void ZaDbNavisworksDefinition::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The descriptor doubles as the registered mark, so a second registration throws instead of
  // replacing a class that is in use.
  if (g_pZaDbNavisworksDefinitionDesc) throw ZaError(eExtendedError);
  // First filed by R2013 drawings (maintenance release 105); only the
  // proxy warning bit is set.
  g_pZaDbNavisworksDefinitionDesc =
      newZaRxClass(ulit::kNavisworksDefinitionClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1027,
                   105, 0x400, ulit::kNavisworksDefinitionClassName, ulit::kAppName, appNameChangeFunc, 0x180);
}

ZaDbNavisworksDefinition::ZaDbNavisworksDefinition() : ZaDbObject(new ZaDbNavisworksDefinitionImpl) {}

ZaString ZaDbNavisworksDefinition::sourceFileName() const { return assertReadEnabled(), modelImpl()->m_sourceFileName; }

// The old resolved path belongs to the old name, so it is dropped and the next activeFileName()
// searches again. The definition is then marked loaded, unless the unload flag picked up by
// composeForLoad() is set.
void ZaDbNavisworksDefinition::setSourceFileName(const ZaString& name) {
  assertWriteEnabled();
  ZaDbNavisworksDefinitionImpl* m = modelImpl();
  m->m_sourceFileName = name;
  m->m_activeFileName.empty();
  if (!m->m_unloaded) load();
}

// Answers the cached path, or asks the host to find the source file and keeps the result, even
// though the method is const. An empty result is not remembered as a failure: the next call
// searches again. The database is needed only for that search, so a definition outside a database
// throws eNoDatabase only while no path is cached.
ZaString ZaDbNavisworksDefinition::activeFileName() const {
  assertReadEnabled();
  ZaDbNavisworksDefinitionImpl* m = modelImpl();
  if (!m->m_activeFileName.isEmpty()) return m->m_activeFileName;
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  if (db->appServices()) m->m_activeFileName = db->appServices()->findFile(m->m_sourceFileName, db, kUnderlayFile);
  return m->m_activeFileName;
}

// Overrides the search with a path of the caller's choice, which is not checked here. An empty
// path brings the search back, and the path is not filed.
ZaResult ZaDbNavisworksDefinition::setActiveFileName(const ZaString& path) {
  assertWriteEnabled();
  modelImpl()->m_activeFileName = path;
  return eOk;
}

// Only sets the mark, so eOk does not tell that the file exists.
ZaResult ZaDbNavisworksDefinition::load() {
  assertWriteEnabled();
  modelImpl()->m_loaded = true;
  return eOk;
}
void ZaDbNavisworksDefinition::unload() {
  assertWriteEnabled();
  modelImpl()->m_loaded = false;
}
bool ZaDbNavisworksDefinition::isLoaded() const { return assertReadEnabled(), modelImpl()->m_loaded; }

bool ZaDbNavisworksDefinition::getDWGModelItemVisible() const {
  return assertReadEnabled(), modelImpl()->m_dwgModelItemVisible;
}
void ZaDbNavisworksDefinition::setDWGModelItemVisible(bool on) {
  assertWriteEnabled();
  modelImpl()->m_dwgModelItemVisible = on;
}
// The box is in the model's own units; the reference applies its unit scale and transform when
// drawing.
ZaGeExtents3d ZaDbNavisworksDefinition::getExtents() const {
  assertReadEnabled();
  return ZaGeExtents3d(modelImpl()->m_extentsMin, modelImpl()->m_extentsMax);
}

int ZaDbNavisworksDefinition::fileType() const { throw ZaError(eNotImplementedYet); }
ZaResult ZaDbNavisworksDefinition::entityCount(int*) const { throw ZaError(eNotImplementedYet); }
bool ZaDbNavisworksDefinition::fileFound() const { throw ZaError(eNotImplementedYet); }

void ZaDbNavisworksDefinitionImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType format,
                                                  ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, format, version);
  // The flag is not among the fields that the two readers below fill, so it is fetched separately,
  // after the base class has composed the object.
  zadbReadUnderlayUnloadFlag(object, m_unloaded);
}

// ----- Filing -----

void ZaDbNavisworksDefinitionImpl::dwgInModel(ZaDbDwgFiler* filer) {
  m_stored = filer->rdInt16();
  m_sourceFileName = filer->rdString();
  m_loaded = filer->rdBool();
  m_extentsMin = filer->rdPoint3d();
  m_extentsMax = filer->rdPoint3d();
  m_dwgModelItemVisible = filer->rdBool();
  m_activeFileName.empty();
}

ZaResult ZaDbNavisworksDefinitionImpl::dxfInModel(ZaDbDxfFiler* filer) {
  // The record is read in its one order; any other is not this class's.
  static constexpr int kOrder[] = {70, 1, 290, 10, 11, 290};
  for (int step = 0; step < 6; ++step) {
    // The end checks come first so that nextItem() is not called past the record. Code 290 occurs
    // twice and only its position tells the loaded mark (step 2) from the visibility flag (step
    // 5). A mismatch stops the reading, and the fields read before it keep their new values.
    if (filer->atEOF() || filer->atEndOfObject() || filer->nextItem() != kOrder[step]) return eMakeMeProxy;
    switch (step) {
      case 0: m_stored = filer->rdInt16(); break;
      case 1: m_sourceFileName = filer->rdString(); break;
      case 2: m_loaded = filer->rdBool(); break;
      case 3: filer->rdPoint3d(m_extentsMin); break;
      case 4: filer->rdPoint3d(m_extentsMax); break;
      default: m_dwgModelItemVisible = filer->rdBool(); break;
    }
  }
  m_activeFileName.empty();
  return eOk;
}

ZaResult ZaDbNavisworksDefinition::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  modelImpl()->dwgInModel(filer);
  return eOk;
}

ZaResult ZaDbNavisworksDefinition::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbNavisworksDefinitionImpl* m = modelImpl();
  filer->wrInt16(m->m_stored);
  filer->wrString(m->m_sourceFileName);
  filer->wrBool(m->m_loaded);
  filer->wrPoint3d(m->m_extentsMin);
  filer->wrPoint3d(m->m_extentsMax);
  filer->wrBool(m->m_dwgModelItemVisible);
  return eOk;
}

ZaResult ZaDbNavisworksDefinition::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Without this class's subclass marker the fields stay as they were and the base result, eOk
  // here, is returned.
  if (!filer->atSubclassData(ulit::kNavisworksDefinitionClassName)) return result;
  return modelImpl()->dxfInModel(filer);
}

ZaResult ZaDbNavisworksDefinition::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbNavisworksDefinitionImpl* m = modelImpl();
  filer->wrSubclassMarker(ulit::kNavisworksDefinitionClassName);
  filer->wrInt16(70, m->m_stored);
  filer->wrString(1, m->m_sourceFileName);
  filer->wrBool(290, m->m_loaded);
  filer->wrPoint3d(10, m->m_extentsMin);
  filer->wrPoint3d(11, m->m_extentsMax);
  filer->wrBool(290, m->m_dwgModelItemVisible);
  return eOk;
}
