// Underlay definitions: classes, the file and item names, the search for
// the kind's host module, loading through the host extension, unloading
// with its "NOLOAD" mark, the per-kind dictionary and the filing.
#include "entities/underlay/ZaDbUnderlayDefinition.h"

#include <mutex>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/underlay/ZaDbDgnUnderlayItem.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace ulit = ZaDbFileLiterals::Underlay;

namespace zadb_underlaydef {
/// Each kind searches for its module once per process.
struct ModuleSearch {
  std::once_flag once;
};

// Tells whether this call ran the search, not whether a module was found. The first call for a
// given `search` returns true even if nothing could be loaded; later calls return false without
// looking again. A caller therefore has to check for the module's effect itself, as load() does by
// asking for the host extension a second time.
bool searchOnce(ModuleSearch& search, const wchar_t* const* names, std::size_t count, bool tryLoaded) {
  bool searched = false;
  std::call_once(search.once, [&] {
    searched = true;
    ZaRxDynamicLinker* linker = zarxDynamicLinker();
    if (!linker) return;
    // The whole list is checked for a loaded module before anything is loaded, so a later name
    // that is already present wins over loading an earlier one.
    if (tryLoaded)
      for (std::size_t i = 0; i < count; ++i)
        if (!linker->getModule(ZaString(names[i])).isNull()) return;
    for (std::size_t i = 0; i < count; ++i)
      if (!linker->loadModule(ZaString(names[i]), true).isNull()) return;
  });
  return searched;
}

class PdfDefinitionImpl : public ZaDbUnderlayDefinitionImpl {
 public:
  // The static search belongs to this override, so all definitions of the kind share one attempt,
  // while each other kind has its own.
  bool loadHostModule() override {
    static ModuleSearch search;
    static const wchar_t* const kNames[] = {L"PDFiumModule", L"PdfModulePX"};
    return searchOnce(search, kNames, 2, true);
  }
};
class DwfDefinitionImpl : public ZaDbUnderlayDefinitionImpl {
 public:
  bool loadHostModule() override {
    static ModuleSearch search;
    static const wchar_t* const kNames[] = {L"KV_DwfUnderlay"};
    return searchOnce(search, kNames, 1, false);
  }
};
class DgnDefinitionImpl : public ZaDbUnderlayDefinitionImpl {
 public:
  bool loadHostModule() override {
    static ModuleSearch search;
    static const wchar_t* const kNames[] = {L"KV_DgnUnderlay"};
    return searchOnce(search, kNames, 1, false);
  }
};
}  // namespace zadb_underlaydef

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbUnderlayDefinition, ZaDbObject)
ZaRxObjectPtr ZaDbUnderlayDefinition::pseudoConstructor() { return ZaRxObjectPtr(); }
// Registering twice throws. The base pseudoConstructor returns null, so no plain underlay
// definition can be created through the class; the kinds below name this descriptor as their
// parent, so it has to be registered before them.
void ZaDbUnderlayDefinition::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbUnderlayDefinitionDesc) throw ZaError(eExtendedError);
  g_pZaDbUnderlayDefinitionDesc =
      newZaRxClass(ulit::kDefinitionClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_2100a, 0, 0x481,
                   ulit::kDefinitionDxfName, ulit::kAppName, appNameChangeFunc, 0x180);
}

// Expands to the class members of one concrete kind. Its pseudoConstructor attaches the new
// object, so the pointer takes over the first reference instead of adding one. The constructor
// hands the kind's own implementation to the base, and that is what makes loadHostModule() pick
// the right module names.
#define ZA_UNDERLAY_DEFINITION_KIND(Kind, ImplClass, ClassName, DxfName)                                      \
  ZA_DEFINE_RX_COMMON_MEMBERS(Kind, ZaDbUnderlayDefinition)                                                   \
  ZaRxObjectPtr Kind::pseudoConstructor() { return ZaRxObjectPtr(new Kind, kZaRxObjAttach); }                 \
  void Kind::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                                 \
    if (g_p##Kind##Desc) throw ZaError(eExtendedError);                                                       \
    g_p##Kind##Desc = newZaRxClass(ClassName, ZaDbUnderlayDefinition::desc(), &pseudoConstructor,             \
                                   ZaDb::kDHL_2100a, 0, 0x481, DxfName, ulit::kAppName, appNameChangeFunc, 0x180); \
  }                                                                                                           \
  Kind::Kind() : ZaDbUnderlayDefinition(new zadb_underlaydef::ImplClass) {}

ZA_UNDERLAY_DEFINITION_KIND(ZaDbPdfDefinition, PdfDefinitionImpl, ulit::kPdfDefinitionClassName,
                            ulit::kPdfDefinitionDxfName)
ZA_UNDERLAY_DEFINITION_KIND(ZaDbDwfDefinition, DwfDefinitionImpl, ulit::kDwfDefinitionClassName,
                            ulit::kDwfDefinitionDxfName)
ZA_UNDERLAY_DEFINITION_KIND(ZaDbDgnDefinition, DgnDefinitionImpl, ulit::kDgnDefinitionClassName,
                            ulit::kDgnDefinitionDxfName)

ZaDbUnderlayDefinition::ZaDbUnderlayDefinition(ZaDbUnderlayDefinitionImpl* impl) : ZaDbObject(impl) {}

bool ZaDbDwfDefinition::isDWFx() const {
  const ZaString name = getSourceFileName();
  const int n = name.getLength();
  // The length is tested first so that right(5) has five characters to take; the comparison
  // ignores case, so "Plan.DWFX" counts.
  return n >= 5 && name.right(5).iCompare(L".dwfx") == 0;
}

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDgnUnderlayItem, ZaDbUnderlayItem)

ZaDbDgnUnderlayItem* ZaDbDgnDefinition::loadedModel() const {
  // Reads m_loaded directly and so never starts a load. The result is null while nothing is loaded
  // or when the item is not a DGN item; the getters below then answer with fixed defaults and the
  // setters do nothing.
  const ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  return d->m_loaded ? dynamic_cast<ZaDbDgnUnderlayItem*>(d->m_item.get()) : nullptr;
}
bool ZaDbDgnDefinition::useMasterUnits() const {
  assertReadEnabled();
  const ZaDbDgnUnderlayItem* model = loadedModel();
  return model ? model->useMasterUnits() : true;
}
void ZaDbDgnDefinition::setUseMasterUnits(bool on) {
  assertWriteEnabled();
  if (ZaDbDgnUnderlayItem* model = loadedModel()) model->setUseMasterUnits(on);
}
bool ZaDbDgnDefinition::showRasterRef() const {
  assertReadEnabled();
  const ZaDbDgnUnderlayItem* model = loadedModel();
  return model ? model->showRasterRef() : false;
}
void ZaDbDgnDefinition::setShowRasterRef(bool on) {
  assertWriteEnabled();
  if (ZaDbDgnUnderlayItem* model = loadedModel()) model->setShowRasterRef(on);
}
int ZaDbDgnDefinition::xrefDepth() const {
  assertReadEnabled();
  throw ZaError(eNotImplementedYet);
}
void ZaDbDgnDefinition::setXrefDepth(int) {
  assertWriteEnabled();
  throw ZaError(eNotImplementedYet);
}

// The comma operator runs the read check before the field is touched.
ZaString ZaDbUnderlayDefinition::getSourceFileName() const { return assertReadEnabled(), definitionImpl()->m_sourceFileName; }
ZaString ZaDbUnderlayDefinition::getItemName() const { return assertReadEnabled(), definitionImpl()->m_itemName; }

void ZaDbUnderlayDefinition::setSourceFileName(const ZaString& name) {
  assertWriteEnabled();
  ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  d->m_sourceFileName = name;
  // The cached path belongs to the old name. load() goes through getActiveFileName(), which
  // returns the cache as long as it is not empty.
  d->m_activeFileName.empty();
  // A definition that was unloaded, or whose load failed, only takes the new name; any other is
  // loaded at once, and the outcome shows in isLoaded() and loadFailed().
  if (d->m_unloaded || d->m_loadFailed) return;
  load(ZaString());
  // The load has just been tried, so isLoaded() need not start another one.
  d->m_loadPending = false;
}

// Works like setSourceFileName(), except that the cached path stays: another item of the same file
// does not change where the file is.
void ZaDbUnderlayDefinition::setItemName(const ZaString& name) {
  assertWriteEnabled();
  ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  d->m_itemName = name;
  if (d->m_unloaded || d->m_loadFailed) return;
  load(ZaString());
  d->m_loadPending = false;
}

// Resolves the source name to a path and keeps it in the implementation, even though the object is
// open for read only. An empty result is not remembered in effect, since the next call finds the
// cache empty and searches again.
ZaString ZaDbUnderlayDefinition::getActiveFileName() const {
  assertReadEnabled();
  ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  if (!d->m_activeFileName.isEmpty()) return d->m_activeFileName;
  ZaDbDatabase* db = database();
  if (db && db->appServices()) {
    d->m_activeFileName =
        db->appServices()->findFile(d->m_sourceFileName, db, kUnderlayFile);
  } else if (!d->m_sourceFileName.isEmpty()) {
    // Without a database or its host services there is no search; the source name is taken as it
    // stands if the system can access it.
    ZaRxSystemServices* system = zarxSystemServices();
    if (system && system->accessFile(d->m_sourceFileName, int(0x80000000u))) d->m_activeFileName = d->m_sourceFileName;
  }
  return d->m_activeFileName;
}

namespace zadb_underlaydef {
/// The host extension on the definition's class; queryX hands out a
/// reference of its own, which the pointer takes over.
ZaSmartPtr<ZaDbUnderlayHostPE> hostOf(const ZaDbUnderlayDefinition* definition) {
  return ZaSmartPtr<ZaDbUnderlayHostPE>(
      static_cast<ZaDbUnderlayHostPE*>(definition->queryX(ZaDbUnderlayHostPE::desc())), kZaRxObjAttach);
}
}  // namespace zadb_underlaydef

// Gets the host extension, resolves the path, lets the host open the file and takes one item from
// it. Success sets m_loaded and clears both m_unloaded and m_loadFailed. A file or item that
// cannot be had sets m_loadFailed, which keeps isLoaded() and getUnderlayItem() from trying again.
// A missing host or a wrong password does not set it, so a later call may still succeed.
ZaResult ZaDbUnderlayDefinition::load(const ZaString& password) {
  ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  // Loading after an unload also removes the "NOLOAD" mark from the extended data, which needs
  // write access; otherwise read access is enough.
  if (d->m_unloaded) assertWriteEnabled(false, true);
  else assertReadEnabled();
  ZaSmartPtr<ZaDbUnderlayHostPE> host = zadb_underlaydef::hostOf(this);
  if (host.isNull()) {
    // True only says that the search ran now, so the extension is asked for again before it is
    // used.
    if (!d->loadHostModule()) return eBadProtocolExtension;
    host = zadb_underlaydef::hostOf(this);
    if (host.isNull()) return eBadProtocolExtension;
  }
  ZaDbDatabase* db = database();
  const ZaString path = getActiveFileName();
  ZaSmartPtr<ZaDbUnderlayFile> file;
  ZaResult result = host->load(db, path, password, file);
  // The password dialogue of the host services is not part of loading here:
  // a file that wants another password stays unloaded and is tried again.
  if (result == eInvalidPassword) return db ? result : eNoDatabase;
  // A host that reports success but gives no file counts as a failure too.
  if (result != eOk || file.isNull()) {
    d->m_loadFailed = true;
    return result != eOk ? result : eKeyNotFound;
  }
  ZaSmartPtr<ZaDbUnderlayItem> item;
  try {
    // Without an item name the first item is taken. A ZaError thrown here is treated like a null
    // item, so both end in eKeyNotFound.
    item = d->m_itemName.isEmpty() ? file->getItem(0) : file->getItem(d->m_itemName);
  } catch (const ZaError&) {
    item = nullptr;
  }
  d->m_item = item;
  d->m_loaded = !item.isNull();
  if (!d->m_loaded) {
    d->m_loadFailed = true;
    return eKeyNotFound;
  }
  // Has to come before m_unloaded is cleared, because the test reads it to know whether there is a
  // mark to remove.
  if (d->m_unloaded && isWriteEnabled()) setNoLoadFlag(false);
  d->m_unloaded = false;
  d->m_loadFailed = false;
  return eOk;
}

// Drops the item and marks the definition as unloaded on purpose. m_loadFailed is cleared as well,
// so drawing does not take it for a missing file. The mark in the extended data carries the state
// into the saved drawing, where composeForLoad() picks it up.
void ZaDbUnderlayDefinition::unload() {
  assertWriteEnabled(false, true);
  ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  d->m_loaded = false;
  d->m_unloaded = true;
  d->m_loadPending = false;
  d->m_item = nullptr;
  d->m_loadFailed = false;
  setNoLoadFlag(true);
}

void ZaDbUnderlayDefinition::setNoLoadFlag(bool on) {
  if (on) {
    // The chain is the application name (1001) followed by one string (1000) with the flag;
    // zadbReadUnderlayUnloadFlag() relies on this order when it skips the head.
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
    head->setString(ulit::kUnloadApp);
    ZaSmartPtr<ZaResBuf> flag = ZaResBuf::newRb(1000);
    flag->setString(ulit::kUnloadFlag);
    head->setNext(flag.get());
    setXData(head.get());
    return;
  }
  ZaSmartPtr<ZaResBuf> chain = xData(ulit::kUnloadApp);
  if (chain.isNull()) return;
  // Starts after the head, which holds the application name. `prev` trails by one so that the flag
  // can be cut out of the singly linked chain, leaving other entries in place.
  for (ZaSmartPtr<ZaResBuf> prev = chain, rb = chain->next(); !rb.isNull(); prev = rb, rb = rb->next()) {
    if (rb->restype() == 1000 && rb->getString() == ulit::kUnloadFlag) {
      prev->setNext(rb->next().get());
      break;
    }
  }
  setXData(chain.get());
}

// Loads on demand: a pending load is carried out by the first query. The pending mark is cleared
// whatever the outcome, so this method makes at most one attempt for it.
bool ZaDbUnderlayDefinition::isLoaded() const {
  assertReadEnabled();
  ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  if (d->m_loadPending) {
    if (!d->m_unloaded && !d->m_loadFailed) const_cast<ZaDbUnderlayDefinition*>(this)->load(ZaString());
    d->m_loadPending = false;
  }
  return d->m_loaded;
}

bool ZaDbUnderlayDefinition::loadFailed() const { return assertReadEnabled(), definitionImpl()->m_loadFailed; }

ZaSmartPtr<ZaDbUnderlayItem> ZaDbUnderlayDefinition::getUnderlayItem() const {
  assertReadEnabled();
  ZaDbUnderlayDefinitionImpl* d = definitionImpl();
  // Does not look at m_loadPending: as long as there is no item and the definition is neither
  // unloaded nor failed, each call tries to load. After a wrong password that means another
  // attempt per call. The result may be null.
  if (d->m_item.isNull() && !d->m_unloaded && !d->m_loadFailed)
    const_cast<ZaDbUnderlayDefinition*>(this)->load(ZaString());
  return d->m_item;
}

// Prefix, DXF name and a closing "S" form the key, so each kind gets its own dictionary. A null
// class leaves just the prefix and the "S".
ZaString ZaDbUnderlayDefinition::dictionaryKey(const ZaRxClass* definitionClass) {
  ZaString key(ulit::kDictionaryPrefix);
  if (definitionClass) key += definitionClass->dxfName();
  key += L"S";
  return key;
}

ZaDbObjectId ZaDbUnderlayDefinition::postDefinitionToDb(ZaDbDatabase* db, const ZaString& name) {
  if (name.isEmpty() || !db) throw ZaError(eInvalidInput);
  // A definition that already belongs to a database keeps its place and name; `name` is not used
  // then.
  if (database()) return objectId();
  const ZaString key = dictionaryKey(isA());
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
  if (!nod) throw ZaError(eNoDatabase);
  ZaDbObjectId dictId = nod->getAt(key);
  // The kind's dictionary is made on first use. It joins the database, owned by the named objects
  // dictionary, before it is entered under its key.
  if (dictId.isNull()) {
    ZaSmartPtr<ZaDbDictionary> dict(new ZaDbDictionary, kZaRxObjAttach);
    db->addZaDbObject(dict.get(), nod->objectId());
    dictId = nod->setAt(key, dict.get());
  }
  ZaSmartPtr<ZaDbDictionary> kind = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForWrite).get());
  if (!kind) throw ZaError(eNotThatKindOfClass);
  // Tested before the definition is added, so a name already in use leaves the definition outside
  // the database.
  if (kind->has(name)) throw ZaError(eDuplicateKey);
  db->addZaDbObject(this, kind->objectId());
  return kind->setAt(name, this);
}

// The first string entry (1000) decides: true for the flag, false for other text. Without extended
// data or such an entry `unloaded` keeps the value it came with.
void zadbReadUnderlayUnloadFlag(const ZaDbObject* definition, bool& unloaded) {
  ZaSmartPtr<ZaResBuf> chain = definition->xData(ulit::kUnloadApp);
  for (ZaSmartPtr<ZaResBuf> rb = chain.isNull() ? chain : chain->next(); !rb.isNull(); rb = rb->next()) {
    if (rb->restype() != 1000) continue;
    unloaded = rb->getString() == ulit::kUnloadFlag;
    return;
  }
}

void ZaDbUnderlayDefinitionImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType format, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, format, version);
  // Restores the unloaded state after the base has done its part, so that the first isLoaded() on
  // a drawing saved with the mark does not load the file.
  zadbReadUnderlayUnloadFlag(object, m_unloaded);
}

ZaResult ZaDbUnderlayDefinition::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  definitionImpl()->dwgInDefinition(filer);
  return eOk;
}

ZaResult ZaDbUnderlayDefinition::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  // DWG fields carry no tags, so this order, file name then item name, has to match
  // dwgInDefinition().
  filer->wrString(definitionImpl()->m_sourceFileName);
  filer->wrString(definitionImpl()->m_itemName);
  return eOk;
}

ZaResult ZaDbUnderlayDefinition::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without this subclass marker is not an error; the names then stay as they were.
  if (!filer->atSubclassData(ulit::kDefinitionClassName)) return eOk;
  definitionImpl()->dxfInDefinition(filer);
  return eOk;
}

void ZaDbUnderlayDefinitionImpl::dwgInDefinition(ZaDbDwgFiler* filer) {
  m_sourceFileName = filer->rdString();
  m_itemName = filer->rdString();
  // A path resolved for an earlier name must not outlive the names just read.
  m_activeFileName.empty();
}

void ZaDbUnderlayDefinitionImpl::dxfInDefinition(ZaDbDxfFiler* filer) {
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    switch (filer->nextItem()) {
      case 1: m_sourceFileName = filer->rdString(); break;
      case 2: m_itemName = filer->rdString(); break;
      // Groups other than 1 and 2 are passed over, and the two names may come in either order.
      default: break;
    }
  }
  m_activeFileName.empty();
}

ZaResult ZaDbUnderlayDefinition::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  // The marker has to be the string dxfInFields() tests for, and codes 1 and 2 those
  // dxfInDefinition() reads.
  filer->wrSubclassMarker(ulit::kDefinitionClassName);
  filer->wrString(1, definitionImpl()->m_sourceFileName);
  filer->wrString(2, definitionImpl()->m_itemName);
  return eOk;
}
