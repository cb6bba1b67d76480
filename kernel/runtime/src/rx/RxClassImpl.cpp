// Run-time class descriptions: the record, the class interface, protocol
// extensions and registration in the class dictionary.
#include "runtime/rx/RxClassImpl.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

// Keeps the run-time descriptions of classes and enters them by name in the class dictionary.
// newZaRxClass() builds a description, fills its implementation record, locks the parent and puts
// the result in the dictionary; deleteZaRxClass() undoes these steps. The ZaRxClass methods read
// and change the record through m_pImpl, which also holds the protocol extensions and a member
// collection built on demand. zaRxInitClass() and zaRxUninitClass() wrap that pair around a
// caller's slot and have to alternate. The dictionary pointer is shared by all registrations and
// may be null, in which case they go unlisted.
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxClass, ZaRxObject)

namespace {
// Borrowed without a reference; the system registry owns the dictionary. It is null while the root
// classes are registered and unregistered, so those are not entered by name.
ZaRxDictionary* g_pClassDictionary = nullptr;

using CombinedClass = ZaRxObjectImpl<ZaObjectWithImpl<ZaRxClass, ZaRxClassImpl>, ZaRxClass>;
}  // namespace

// ----- ZaRxClassImpl -----

ZaRxClassImpl::~ZaRxClassImpl() {
  while (m_pFirstX) delete std::exchange(m_pFirstX, m_pFirstX->next);
  // std::exchange moves the head on before delete frees the node, so next is not read from freed
  // memory.
  for (OverruleNode*& head : m_pOverrules) {
    while (head) delete std::exchange(head, head->next);
  }
  delete m_pMembers;
}

// Takes the place of a null pseudo-constructor in setConstructor().
ZaRxObjectPtr ZaRxClassImpl::emptyConstructor() { return ZaRxObjectPtr(); }

void ZaRxClassImpl::deleteMember(const ZaRxMember* member) {
  if (!m_pMembers || !m_pMembers->remove(member)) return;
  // Removing the last member drops the whole collection, so a later members() call runs the member
  // constructor again.
  if (m_pMembers->count() == 0) {
    delete m_pMembers;
    m_pMembers = nullptr;
  }
}

// Builds the collection on first use and returns the same one afterwards; the class keeps
// ownership. Null means that there is no member constructor or that it added nothing.
ZaRxMemberCollectionImpl* ZaRxClassImpl::members(const ZaRxClass* owner) {
  if (m_pMembers || !m_memberConstruct) return m_pMembers;
  auto* collection = new ZaRxMemberCollectionImpl();
  try {
    collection->collectMembers(owner, m_memberConstruct, m_memberConstructData);
  } catch (...) {
    delete collection;
    throw;
  }
  // An empty result is dropped so that the constructor runs again next time.
  if (collection->count() == 0) {
    delete collection;
    return nullptr;
  }
  // Stored once it is filled, so a constructor that throws leaves m_pMembers null and the next
  // call starts afresh.
  m_pMembers = collection;
  return m_pMembers;
}

// Matches the exact class pointer; the extensions of parent classes are not searched.
ZaRxClassImpl::XEntry* ZaRxClassImpl::findX(const ZaRxClass* xClass) const {
  for (XEntry* e = m_pFirstX; e; e = e->next) {
    if (e->xClass.get() == xClass) return e;
  }
  return nullptr;
}

ZaRxObjectPtr ZaRxClassImpl::unlinkX(const ZaRxClass* xClass) {
  // link addresses the pointer that leads to the current entry, so unlinking the first entry needs
  // no special case.
  for (XEntry** link = &m_pFirstX; *link; link = &(*link)->next) {
    if ((*link)->xClass.get() != xClass) continue;
    XEntry* e = std::exchange(*link, (*link)->next);
    // This copy keeps the extension alive while its entry is deleted.
    ZaRxObjectPtr object = e->xObject;
    delete e;
    return object;
  }
  return ZaRxObjectPtr();
}

// ----- ZaRxClass -----

ZaRxClass::ZaRxClass() : m_pImpl(new ZaRxClassImpl()) {}

ZaRxClass::ZaRxClass(ZaRxClassImpl* impl) : m_pImpl(impl) {}

// An impl passed to the second constructor is deleted here too, unless m_pImpl has been cleared by
// then.
ZaRxClass::~ZaRxClass() { delete m_pImpl; }

// A class registered with a null pseudo-constructor throws here, while one that had null set
// through setConstructor() returns a null object.
ZaRxObjectPtr ZaRxClass::create() const {
  if (!m_pImpl->m_pseudoConstructor) throw ZaError(eNotApplicable);
  return m_pImpl->m_pseudoConstructor();
}

// Walks up the parent chain. A class counts as derived from itself, and a null argument gives
// false.
bool ZaRxClass::isDerivedFrom(const ZaRxClass* d) const {
  if (!d) return false;
  for (const ZaRxClass* c = this; c; c = c->m_pImpl->m_pParent) {
    if (c == d) return true;
  }
  return false;
}

ZaString ZaRxClass::name() const { return m_pImpl->m_name; }
ZaString ZaRxClass::dxfName() const { return m_pImpl->m_dxfName; }
ZaString ZaRxClass::appName() const { return m_pImpl->m_appName; }
AppNameChangeFuncPtr ZaRxClass::appNameCallbackPtr() const { return m_pImpl->m_appNameChangeFunc; }
std::uint32_t ZaRxClass::proxyFlags() const { return m_pImpl->m_proxyFlags; }
std::uint32_t ZaRxClass::customFlags() const { return m_pImpl->m_customFlags; }
ZaRxClass* ZaRxClass::myParent() const { return m_pImpl->m_pParent; }
ZaRxModule* ZaRxClass::module() const { return m_pImpl->m_pModule; }
ZaPseudoConstructor ZaRxClass::constructor() const { return m_pImpl->m_pseudoConstructor; }

int ZaRxClass::getClassVersion(int* maintVer) const {
  if (maintVer) *maintVer = m_pImpl->m_maintVer;
  return m_pImpl->m_dwgVer;
}

void ZaRxClass::setConstructor(ZaPseudoConstructor pseudoConstructor) {
  m_pImpl->m_pseudoConstructor = pseudoConstructor ? pseudoConstructor : &ZaRxClassImpl::emptyConstructor;
}

ZaRxObjectPtr ZaRxClass::addX(ZaRxClass* extClass, ZaRxObject* object) {
  // A null object means removal, and the extension that was removed is returned.
  if (!object) return delX(extClass);
  if (ZaRxClassImpl::XEntry* e = m_pImpl->findX(extClass)) {
    // Holds the old extension across the assignment so that the caller still receives it.
    ZaRxObjectPtr previous = e->xObject;
    e->xObject = object;
    return previous;
  }
  auto* e = new ZaRxClassImpl::XEntry{ZaRxClassPtr(extClass), ZaRxObjectPtr(object), m_pImpl->m_pFirstX};
  m_pImpl->m_pFirstX = e;
  return ZaRxObjectPtr();
}

ZaRxObjectPtr ZaRxClass::getX(const ZaRxClass* extClass) const {
  const ZaRxClassImpl::XEntry* e = m_pImpl->findX(extClass);
  return e ? e->xObject : ZaRxObjectPtr();
}

ZaRxObjectPtr ZaRxClass::delX(ZaRxClass* extClass) { return m_pImpl->unlinkX(extClass); }

ZaRxMemberCollectionImpl* ZaRxClass::members() const { return m_pImpl->members(this); }

ZaRxAttributeCollection& ZaRxClass::attributes() { return m_pImpl->m_attributes; }

const ZaRxAttributeCollection& ZaRxClass::attributes() const { return m_pImpl->m_attributes; }

// ----- registration -----

ZaRxClass* newZaRxClass(const ZaString& name, ZaRxClass* parent, ZaPseudoConstructor pseudoConstructor,
                        int dwgVer, int maintVer, int proxyFlags, const ZaString& dxfName,
                        const ZaString& appName, AppNameChangeFuncPtr appNameChangeFunc, int customFlags,
                        ZaRxMemberCollectionConstructorPtr memberConstruct, void* userData) {
  // Null when no module is being loaded; the class then takes no locks in zarxLockParent().
  ZaRxModule* module = zarxLoadingModule();
  ZaRxClassPtr cls = CombinedClass::createObject();
  ZaRxClassImpl* r = ZaRxClassImpl::getImpl(cls);
  r->m_pModule = module;
  r->m_pParent = parent;
  r->m_name = name;
  r->m_pseudoConstructor = pseudoConstructor;
  r->m_dxfName = dxfName;
  r->m_appName = appName;
  r->m_appNameChangeFunc = appNameChangeFunc;
  r->m_proxyFlags = static_cast<std::uint32_t>(proxyFlags);
  r->m_customFlags = static_cast<std::uint32_t>(customFlags);
  // Both versions are cut to 16 bits, so 65537 would be stored as 1.
  r->m_dwgVer = static_cast<std::uint16_t>(dwgVer);
  r->m_maintVer = static_cast<std::uint16_t>(maintVer);
  r->m_memberConstruct = memberConstruct;
  r->m_memberConstructData = userData;
  // Reads the module and parent set above. It runs before the class is published and is undone if
  // putAt() throws.
  zarxLockParent(cls);
  try {
    // The replaced description of the same name is released with the result.
    if (g_pClassDictionary) g_pClassDictionary->putAt(name, cls);
  } catch (...) {
    zarxUnlockParent(cls);
    throw;
  }
  // The creation reference passes to the caller, who gives it back through deleteZaRxClass().
  return cls.detach();
}

void deleteZaRxClass(ZaRxClass* cls) {
  if (!cls) return;
  // Whatever now holds the name is removed, even another description.
  if (g_pClassDictionary) g_pClassDictionary->remove(cls->name());
  // Has to come before release(), which may destroy the record that names the parent and the
  // module.
  zarxUnlockParent(cls);
  cls->release();
}

namespace {
// The parent's module, when it differs from the class's own.
ZaRxModule* foreignParentModule(const ZaRxClassImpl* r) {
  // Needs a non-null parent; both callers make sure of that through locksParent().
  ZaRxModule* parentModule = r->m_pParent->module();
  return parentModule && parentModule != r->m_pModule ? parentModule : nullptr;
}

bool locksParent(const ZaRxClass* cls) {
  if (!cls) return false;
  const ZaRxClassImpl* r = ZaRxClassImpl::getImpl(cls);
  return r->m_pModule && r->m_pParent;
}
}  // namespace

// For a class of module B whose parent belongs to module A, this adds a reference to A and one to
// the parent's description, so unloadModule() refuses A until B's class is deleted. If both belong
// to A, just the description is locked.
void zarxLockParent(const ZaRxClass* cls) {
  if (!locksParent(cls)) return;
  const ZaRxClassImpl* r = ZaRxClassImpl::getImpl(cls);
  if (ZaRxModule* m = foreignParentModule(r)) m->addRef();
  r->m_pParent->addRef();
}

void zarxUnlockParent(const ZaRxClass* cls) {
  if (!locksParent(cls)) return;
  const ZaRxClassImpl* r = ZaRxClassImpl::getImpl(cls);
  // The module is found through the parent, so it is released while the parent is still held.
  if (ZaRxModule* m = foreignParentModule(r)) m->release();
  r->m_pParent->release();
}

void zarxSetMemberConstructor(ZaRxClass* cls, ZaRxMemberCollectionConstructorPtr memberConstruct,
                              void* userData) {
  if (!cls) return;
  ZaRxClassImpl* r = ZaRxClassImpl::getImpl(cls);
  // A collection that is already built stays in use, so the constructor should be set before the
  // first members() call.
  r->m_memberConstruct = memberConstruct;
  r->m_memberConstructData = userData;
}

ZaString zadiagDumpLockers() {
  const ZaString dump = zarxDumpLoadedModules();
  return dump.isEmpty() ? dump : ZaString(L"Locked modules:\n") + dump;
}

ZaRxDictionary* zarxClassDictionaryPointer() { return g_pClassDictionary; }

void zarxSetClassDictionaryPointer(ZaRxDictionary* dictionary) { g_pClassDictionary = dictionary; }

// ----- boilerplate helpers -----

ZaRxObject* zaRxQueryOwn(const ZaRxObject* self, const ZaRxClass* c, const ZaRxClass* own) {
  // A non-null result carries a reference that passes to the caller. Just the class itself and its
  // own extensions are tested here; the parents are not walked.
  if (!own) return nullptr;
  if (c == own) {
    const_cast<ZaRxObject*>(self)->addRef();
    return const_cast<ZaRxObject*>(self);
  }
  return own->getX(c).detach();
}

ZaRxObjectPtr zaRxCreateFrom(const ZaRxClass* cls) {
  if (!cls) throw ZaError(eNotInitializedYet);
  return cls->create();
}

void zaRxInitClass(ZaRxClass*& slot, const ZaString& name, ZaRxClass* parent,
                   ZaPseudoConstructor pseudoConstructor, AppNameChangeFuncPtr appNameChangeFunc) {
  // A filled slot means a second initialisation without an uninitialisation between. If
  // newZaRxClass() throws, the slot stays null.
  if (slot) throw ZaError(eExtendedError);
  slot = newZaRxClass(name, parent, pseudoConstructor, 0, 0, 0, ZaString::kEmpty, ZaString::kEmpty,
                      appNameChangeFunc);
}

void zaRxUninitClass(ZaRxClass*& slot) {
  if (!slot) throw ZaError(eNotInitializedYet);
  // The slot is emptied before the deletion, so it does not point at a dying description and can
  // be initialised again.
  deleteZaRxClass(std::exchange(slot, nullptr));
}
