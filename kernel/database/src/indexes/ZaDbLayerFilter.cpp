// The layer filter object: its layer names, validity for a drawing and its
// DWG and DXF fields.
#include "database/indexes/ZaDbLayerFilter.h"

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layerfilter {
// Registers and files a filter object that holds an ordered list of layer names. rxInit must set
// the class descriptor before objects can be created or cast through it. Edits need write access,
// and the layer index reads the names by position after checking them with isValid. DWG stores a
// count followed by the names; DXF stores one group 8 string per name after a subclass marker,
// with no count.
ZaRxClass* g_desc = nullptr;
}  // namespace zadb_layerfilter

ZaRxClass* ZaDbLayerFilter::desc() { return zadb_layerfilter::g_desc; }
ZaRxClass* ZaDbLayerFilter::isA() const { return zadb_layerfilter::g_desc; }
ZaRxObject* ZaDbLayerFilter::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The class itself is tried first; only then does the query go on to the base class.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_layerfilter::g_desc)) return found;
  return ZaDbFilter::queryX(c);
}
ZaSmartPtr<ZaDbLayerFilter> ZaDbLayerFilter::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbLayerFilter>();
  // Attaching takes over the reference that came with the query result instead of adding a second
  // one.
  return ZaSmartPtr<ZaDbLayerFilter>(static_cast<ZaDbLayerFilter*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbLayerFilter> ZaDbLayerFilter::createObject() {
  return ZaSmartPtr<ZaDbLayerFilter>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbLayerFilter::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbLayerFilter, kZaRxObjAttach); }
void ZaDbLayerFilter::rxInit() { rxInit(nullptr); }
void ZaDbLayerFilter::rxUninit() { ::zaRxUninitClass(zadb_layerfilter::g_desc); }
void ZaDbLayerFilter::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace L = ZaDbFileLiterals;
  // A second registration throws before the existing descriptor is overwritten.
  if (zadb_layerfilter::g_desc) throw ZaError(eExtendedError);
  zadb_layerfilter::g_desc = newZaRxClass(L::kLayerFilterObjectClassName, ZaDbFilter::desc(), &pseudoConstructor,
                                          ZaDb::kDHL_1013, 0, 0x8000, L::kLayerFilterObjectDxfName,
                                          L::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

ZaDbLayerFilter::ZaDbLayerFilter() : ZaDbFilter(new ZaDbLayerFilterImpl) {}

ZaRxClass* ZaDbLayerFilter::indexClass() const { return ZaDbLayerIndex::desc(); }

bool ZaDbLayerFilter::isValid(ZaDbDatabase* db) const {
  // A null argument means the filter's own database. A filter that is in no database then has
  // nothing to be checked against and is not valid.
  if (!db) db = database();
  if (!db) return false;
  ZaSmartPtr<ZaDbObject> object = db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  // One name missing from the layer table makes the whole filter invalid. An empty list is valid,
  // because there is nothing to test.
  for (const ZaString& name : impl()->m_names)
    if (!table || !table->has(name)) return false;
  return true;
}

void ZaDbLayerFilter::add(const ZaString& name) {
  assertWriteEnabled();
  // Duplicates are not checked. A name added twice is listed twice, and the layer index iterator
  // then walks that layer's buffer twice.
  impl()->m_names.append(name);
}

void ZaDbLayerFilter::remove(const ZaString& name) {
  assertWriteEnabled();
  ZaArray<ZaString>& names = impl()->m_names;
  // Only the first match goes. The loop returns at once because removal shifts the later names
  // down; a name that is not found is no error.
  for (ZaArray<ZaString>::size_type i = 0; i < names.size(); ++i)
    if (names[i] == name) return void(names.removeAt(i));
}

ZaString ZaDbLayerFilter::getAt(int index) const {
  assertReadEnabled();
  // With three names, 0 to 2 are accepted, while -1 and 3 throw.
  if (index < 0 || index >= layerCount()) throw ZaError_InvalidIndex();
  return impl()->m_names[index];
}

int ZaDbLayerFilter::layerCount() const {
  assertReadEnabled();
  return int(impl()->m_names.size());
}

ZaResult ZaDbLayerFilter::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  // Both DWG directions call the ZaDbObject version directly, whereas the DXF pair goes through
  // ZaDbFilter. The reader and writer of a pair must keep calling the same base, or the fields no
  // longer line up.
  if (const ZaResult r = ZaDbObject::dwgOutFields(filer); r != eOk) return r;
  filer->wrInt32(std::int32_t(impl()->m_names.size()));
  for (const ZaString& name : impl()->m_names) filer->wrString(name);
  return eOk;
}

// The count comes from the file: each name is read before it is kept, so
// a count larger than the record ends in the filer's error at its end, not
// in a list sized by the count.
ZaResult ZaDbLayerFilter::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  if (const ZaResult r = ZaDbObject::dwgInFields(filer); r != eOk) return r;
  const std::int32_t count = filer->rdInt32();
  ZaArray<ZaString>& names = impl()->m_names;
  // The old names are dropped only after the base fields have been read without error, so an early
  // failure leaves the list as it was.
  names.setLogicalLength(0);
  // A zero or negative count reads no names and leaves the list empty.
  for (std::int32_t i = 0; i < count; ++i) names.append(filer->rdString());
  return eOk;
}

ZaResult ZaDbLayerFilter::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  if (const ZaResult r = ZaDbFilter::dxfOutFields(filer); r != eOk) return r;
  filer->wrSubclassMarker(ZaDbFileLiterals::kLayerFilterObjectClassName);
  for (const ZaString& name : impl()->m_names) filer->wrString(8, name);
  return eOk;
}

ZaResult ZaDbLayerFilter::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const ZaResult r = ZaDbFilter::dxfInFields(filer); r != eOk) return r;
  // Without data under this class's marker the read still succeeds, and the names stay as they
  // are.
  if (!filer->atSubclassData(ZaDbFileLiterals::kLayerFilterObjectClassName)) return eOk;
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    const int code = filer->nextItem();
    // Only group 8 carries a layer name; items with other codes are passed over.
    if (code != 8) continue;
    ZaString name;
    filer->rdString(name);
    impl()->m_names.append(name);
  }
  return eOk;
}
