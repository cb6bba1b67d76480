/*
 * Finds database classes by name in the Rx class dictionary, keeps their descriptors in one global
 * table and uses them to fetch the protocol extensions of a given object. initialize() has to run
 * before the getters are of use; until then, and after uninitialize(), they return null and the
 * drawable helpers return false. Extension pointers handed out are borrowed, so callers must not
 * release them. The table is shared by the whole process and accessed without locking.
 */
#include "gs/GsDbRootLinkage.h"

#include <iterator>

#include "runtime/gi/GiDrawable.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbBasePEs.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_db_root_linkage_detail {
enum Entry {
  // Indexes both kNames and Table::classes, so a new entry goes before kCount and needs its name
  // at the same position in kNames.
  kDatabase, kHostServices, kLayer, kVisualStyle, kLayout, kAbstractView, kBlock,
  kBlockRef, kSortEnts, kLongTransaction, kHatch, kMaterial, kAnnotationScale, kLinetype, kCount
};

const wchar_t* const kNames[kCount] = {
    L"ZaDbBaseDatabasePE", L"ZaDbBaseHostAppServices", L"ZaDbBaseLayerPE",   L"ZaDbBaseVisualStylePE",
    L"ZaDbBaseLayoutPE",   L"ZaAbstractViewPE",        L"ZaDbBaseBlockPE",   L"ZaDbBaseBlockRefPE",
    L"ZaDbBaseSortEntsPE", L"ZaDbBaseLongTransactionPE", L"ZaDbBaseHatchPE", L"ZaDbBaseMaterialPE",
    L"ZaDbBaseAnnotationScalePE", L"ZaDbBaseLinetypePE"};

/// The classes found; released at exit, last entry first.
struct Table {
  ZaRxObjectPtr classes[kCount];
  ~Table() {
    for (int i = kCount; i-- > 0;) classes[i].release();
  }
};
Table g_table;

// The cast holds because lookUp() stores nothing but ZaRxClass objects. Null means the name was
// not found or has not been looked up.
ZaRxClass* classAt(Entry e) { return static_cast<ZaRxClass*>(g_table.classes[e].get()); }

void lookUp(Entry e) {
  ZaRxObjectPtr found = zarxClassDictionary()->getAt(ZaString(kNames[e]));
  // The old entry goes first, so a name that is missing, or is not a class, leaves the slot empty
  // rather than stale.
  g_table.classes[e].release();
  if (found.isNull()) return;
  if (!found->isKindOf(ZaRxClass::desc())) throw ZaError_NotThatKindOfClass(found->isA(), ZaRxClass::desc());
  g_table.classes[e] = found;
}

ZaRxObject* extensionOf(const ZaRxObject* object, Entry e) {
  ZaRxClass* ext = classAt(e);
  if (!ext || !object) return nullptr;
  // Climbs from the object's own class, so an extension on a derived class wins over one on its
  // base. ZaRxObject itself ends the climb and is not asked.
  for (ZaRxClass* c = object->isA(); c && c != ZaRxObject::desc(); c = c->myParent()) {
    ZaRxObjectPtr x = c->getX(ext);
    // x drops its reference on return, so the result stays good only while something else, such as
    // the class, holds the extension.
    if (!x.isNull()) return x.get();
  }
  return nullptr;
}
}  // namespace za_gs_db_root_linkage_detail

using namespace za_gs_db_root_linkage_detail;

void ZaGsDbRootLinkage::initialize() {
  if (isInitialized()) return;
  // A missing name is no error. If the database class was not found, the next call looks up every
  // entry again.
  for (int e = 0; e < kCount; ++e) lookUp(Entry(e));
}

// Judges by the database entry alone; other entries may still be null.
bool ZaGsDbRootLinkage::isInitialized() { return classAt(kDatabase) != nullptr; }

// Also true after a partial lookup that missed the database class, where isInitialized() is false.
bool ZaGsDbRootLinkage::isInitializedAny() {
  for (const ZaRxObjectPtr& c : g_table.classes)
    if (!c.isNull()) return true;
  return false;
}

void ZaGsDbRootLinkage::uninitialize() {
  for (ZaRxObjectPtr& c : g_table.classes) c.release();
}

ZaRxClass* ZaGsDbRootLinkage::getDbBaseDatabasePEClass() { return classAt(kDatabase); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseHostAppServicesClass() { return classAt(kHostServices); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseLayerPEClass() { return classAt(kLayer); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseVisualStylePEClass() { return classAt(kVisualStyle); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseLayoutPEClass() { return classAt(kLayout); }
ZaRxClass* ZaGsDbRootLinkage::getAbstractViewPEClass() { return classAt(kAbstractView); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseBlockPEClass() { return classAt(kBlock); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseBlockRefPEClass() { return classAt(kBlockRef); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseSortEntsPEClass() { return classAt(kSortEnts); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseLongTransactionPEClass() { return classAt(kLongTransaction); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseHatchPEClass() { return classAt(kHatch); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseMaterialPEClass() { return classAt(kMaterial); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseAnnotationScalePEClass() { return classAt(kAnnotationScale); }
ZaRxClass* ZaGsDbRootLinkage::getDbBaseLinetypePEClass() { return classAt(kLinetype); }

// Type and EntryId must belong together, because the static_cast cannot notice a mismatch.
#define ZA_GS_DB_ROOT_LINKAGE_LOOKUP(Type, Name, EntryId) \
  Type* ZaGsDbRootLinkage::Name(const ZaRxObject* object) { return static_cast<Type*>(extensionOf(object, EntryId)); }
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseDatabasePE, getDbBaseDatabasePE, kDatabase)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseLayerPE, getDbBaseLayerPE, kLayer)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseVisualStylePE, getDbBaseVisualStylePE, kVisualStyle)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseLayoutPE, getDbBaseLayoutPE, kLayout)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaAbstractViewPE, getAbstractViewPE, kAbstractView)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseBlockPE, getDbBaseBlockPE, kBlock)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseBlockRefPE, getDbBaseBlockRefPE, kBlockRef)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseSortEntsPE, getDbBaseSortEntsPE, kSortEnts)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseLongTransactionPE, getDbBaseLongTransactionPE, kLongTransaction)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseHatchPE, getDbBaseHatchPE, kHatch)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseMaterialPE, getDbBaseMaterialPE, kMaterial)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseAnnotationScalePE, getDbBaseAnnotationScalePE, kAnnotationScale)
ZA_GS_DB_ROOT_LINKAGE_LOOKUP(ZaDbBaseLinetypePE, getDbBaseLinetypePE, kLinetype)
#undef ZA_GS_DB_ROOT_LINKAGE_LOOKUP

ZaDbBaseHostAppServices* ZaGsDbRootLinkage::getDbBaseHostAppServices(const ZaRxObject* object) {
  ZaRxClass* c = classAt(kHostServices);
  if (!c || !object) return nullptr;
  // queryX() returns a counted reference, hence the attach. x releases it on return, which leaves
  // the caller a borrowed pointer.
  ZaRxObjectPtr x(object->queryX(c), kZaRxObjAttach);
  return static_cast<ZaDbBaseHostAppServices*>(x.get());
}

ZaDbBaseHostAppServices* ZaGsDbRootLinkage::getDatabaseDbBaseHostAppServices(const ZaRxObject* database) {
  ZaDbBaseDatabasePE* pe = getDbBaseDatabasePE(database);
  return pe ? pe->appServices(const_cast<ZaRxObject*>(database)) : nullptr;
}

bool ZaGsDbRootLinkage::displayWarning(const ZaRxObject* database, const ZaString& message) {
  ZaDbBaseHostAppServices* host = getDatabaseDbBaseHostAppServices(database);
  // False tells the caller that no host was found and the message was not shown.
  if (!host) return false;
  host->warning(message);
  return true;
}

bool ZaGsDbRootLinkage::isLayoutDrawable(const ZaGiDrawable* drawable) {
  ZaDbBaseLayoutPE* pe = getDbBaseLayoutPE(drawable);
  // A drawable whose block id equals its own id is not taken for a layout. A null drawable has no
  // extension, so it is not dereferenced here.
  return pe && pe->getBlockId(drawable) != drawable->id();
}

bool ZaGsDbRootLinkage::isBlockRefDrawable(const ZaGiDrawable* drawable, bool* isMInsert) {
  ZaDbBaseBlockRefPE* pe = getDbBaseBlockRefPE(drawable);
  if (!pe) return false;
  const bool generic = pe->isGeneric(drawable);
  // *isMInsert is written only when the result is true, so the caller has to give it a starting
  // value.
  if (generic && isMInsert) *isMInsert = pe->isMInsert(drawable);
  return generic;
}

bool ZaGsDbRootLinkage::isHatchDrawable(const ZaGiDrawable* drawable) {
  ZaDbBaseHatchPE* pe = getDbBaseHatchPE(drawable);
  // Having the extension is not enough; it is also asked about this very drawable.
  return pe && pe->isReallyHatch(drawable);
}
