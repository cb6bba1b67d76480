// The annotation scale collections: contexts by name, the current context,
// adding a name with a new scale list entry, removing one, and iterating.
#include "database/annotation/ZaDbAnnotationScaleCollection.h"

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

// Keeps annotation scale contexts in a map by name and remembers one of them as current. Adding a
// context creates an entry in the database's scale list, binds the context to it and then stores
// it; removing one checks that the name is not in use, erases the entry and drops the name. The
// view collection runs the same code with another impl object, whose context class decides what
// may be added and how the first current context is found. Both ways of changing the scale list
// need m_database, which the createObject overloads taking a database set.
ZA_CONS_DEFINE_MEMBERS(ZaDbAnnotationScaleCollection, ZaDbObjectContextCollection)
ZA_CONS_DEFINE_MEMBERS(ZaDbAnnotationScaleViewCollection, ZaDbAnnotationScaleCollection)
ZA_CONS_DEFINE_MEMBERS(ZaDbAnnotationScaleCollectionIterator, ZaDbObjectContextCollectionIterator)

ZaDbAnnotationScaleCollection::ZaDbAnnotationScaleCollection()
    : m_pImpl(new ZaDbAnnotationScaleCollectionImpl) {}
// Takes ownership of the impl, which the destructor deletes. The view collection uses this to put
// its own impl in place.
ZaDbAnnotationScaleCollection::ZaDbAnnotationScaleCollection(ZaDbAnnotationScaleCollectionImpl* impl)
    : m_pImpl(impl) {}
ZaDbAnnotationScaleCollection::~ZaDbAnnotationScaleCollection() { delete m_pImpl; }
ZaDbAnnotationScaleViewCollection::ZaDbAnnotationScaleViewCollection()
    : ZaDbAnnotationScaleCollection(new ZaDbAnnotationScaleViewCollectionImpl) {}

ZaSmartPtr<ZaDbAnnotationScaleCollection> ZaDbAnnotationScaleCollection::createObject(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbAnnotationScaleCollection> made = createObject();
  if (made) made->m_pImpl->m_database = db;
  return made;
}

ZaSmartPtr<ZaDbAnnotationScaleViewCollection> ZaDbAnnotationScaleViewCollection::createObject(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbAnnotationScaleViewCollection> made = createObject();
  if (made) made->collectionImpl()->m_database = db;
  return made;
}

ZaString ZaDbAnnotationScaleCollection::name() const { return ZaDbFileLiterals::kAnnotationScalesCollection; }
ZaString ZaDbAnnotationScaleViewCollection::name() const {
  return ZaDbFileLiterals::kAnnotationScaleViewCollection;
}

// Without a current context the database's CANNOSCALE becomes it; the view
// collection takes its own context of that name, when it has one.
ZaSmartPtr<ZaDbObjectContext> ZaDbAnnotationScaleCollection::currentContext(const ZaDbObject*) const {
  // The first non-null answer is kept, so later calls do not consult the database again. A null
  // answer is not remembered and is looked up anew on the next call.
  if (m_pImpl->m_current) return m_pImpl->m_current;
  if (!m_pImpl->m_database) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbAnnotationScale> canno = m_pImpl->m_database->cannoscale();
  // The plain collection takes the database's context object itself, even if the map does not hold
  // it. A collection with another context class cannot, and looks up its own context by name.
  if (m_pImpl->annotationContextClass() == ZaDbAnnotationScale::desc())
    return m_pImpl->m_current = ZaSmartPtr<ZaDbObjectContext>(canno.get());
  return m_pImpl->m_current = canno ? getContext(canno->getName()) : ZaSmartPtr<ZaDbObjectContext>();
}

ZaResult ZaDbAnnotationScaleCollection::setCurrentContext(const ZaDbObjectContext* context) {
  if (!context || context->getName().isEmpty()) return eInvalidInput;
  auto found = m_pImpl->m_contexts.find(std::wstring(context->getName().c_str()));
  if (found == m_pImpl->m_contexts.end()) return eKeyNotFound;
  // Only the name of the argument matters: the stored context becomes current, which may be a
  // different object from the one passed.
  m_pImpl->m_current = found->second;
  return eOk;
}

namespace zadb_annocoll {
/// A new scale list entry for the context under a fresh anonymous key.
ZaDbObjectId addEntry(ZaDbDatabase* db, const ZaDbAnnotationScale* context) {
  ZaSmartPtr<ZaDbDictionary> list =
      ZaDbDictionary::cast(db->getScaleListDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  if (!list) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbScale> entry(new ZaDbScale, kZaRxObjAttach);
  // The getters read through the entry the context is bound to at this moment, so the values have
  // to be copied before addContext replaces m_scaleId.
  entry->setDrawingUnits(context->getDrawingUnits());
  entry->setPaperUnits(context->getPaperUnits());
  entry->setIsTemporaryScale(false);
  entry->setIsUnitScale(false);
  entry->setScaleName(context->getName());
  // The entry joins the database, with the list as its owner, before the list refers to it.
  db->addZaDbObject(entry.get(), list->objectId());
  // The key says nothing about the scale; its name is held in the entry itself.
  return list->setAt(L"*A", entry.get());
}
}  // namespace zadb_annocoll

ZaResult ZaDbAnnotationScaleCollection::addContext(const ZaDbObjectContext* context) {
  // The class check also covers the static_cast further down, so it has to come first.
  if (!context || !context->isKindOf(m_pImpl->annotationContextClass())) return eInvalidInput;
  const ZaString name = context->getName();
  if (name.isEmpty()) return eInvalidInput;
  // A name already present counts as success and changes nothing: the context passed is neither
  // bound nor stored.
  if (hasContext(name)) return eOk;
  if (!m_pImpl->m_database) throw ZaError(eNoDatabase);
  // The context passed is the one bound and stored.
  auto* scale = const_cast<ZaDbAnnotationScale*>(static_cast<const ZaDbAnnotationScale*>(context));
  // The binding comes before the storing, so an exception from addEntry leaves the map as it was.
  // A context that took its name from an earlier entry still has that name afterwards, because the
  // new entry received a copy of it.
  scale->record().m_scaleId = zadb_annocoll::addEntry(m_pImpl->m_database, scale);
  storeContext(scale);
  return eOk;
}

// The current context, CANNOSCALE and the unit scale stay; a bound entry
// is erased, which takes its name out of both collections of the database.
ZaResult ZaDbAnnotationScaleCollection::removeContext(const ZaString& contextName) {
  // This looks at m_current directly and does not call currentContext(), so the check does not
  // itself choose a current context.
  if (m_pImpl->m_current && m_pImpl->m_current->getName() == contextName) return eObjectIsReferenced;
  if (!m_pImpl->m_database) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbAnnotationScale> canno = m_pImpl->m_database->getCANNOSCALE();
  if (canno && canno->getName() == contextName) return eObjectIsReferenced;
  auto found = m_pImpl->m_contexts.find(std::wstring(contextName.c_str()));
  if (found == m_pImpl->m_contexts.end()) return eKeyNotFound;
  ZaSmartPtr<ZaDbAnnotationScale> scale = ZaDbAnnotationScale::cast(found->second.get());
  // An unbound context has no entry to erase and is only taken out of the map.
  if (scale && !scale->record().m_scaleId.isNull()) {
    const ZaSmartPtr<ZaDbObject> opened = scale->record().m_scaleId.safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(opened.get());
    // The refusal comes before the first change, so a unit scale keeps both its entry and its
    // place in the map.
    if (entry && entry->isUnitScale()) return eObjectIsReferenced;
    if (entry) entry->erase(true);
  }
  // The entry's erase may have taken the name out already.
  m_pImpl->m_contexts.erase(std::wstring(contextName.c_str()));
  return eOk;
}

ZaResult ZaDbAnnotationScaleCollection::lockContext(const ZaDbObjectContext*) { return eNotImplementedYet; }
ZaResult ZaDbAnnotationScaleCollection::unlockContext() { return eNotImplementedYet; }

ZaSmartPtr<ZaDbObjectContext> ZaDbAnnotationScaleCollection::getContext(const ZaString& contextName) const {
  // Names match exactly, including case; an unknown name gives a null pointer.
  auto found = m_pImpl->m_contexts.find(std::wstring(contextName.c_str()));
  return found == m_pImpl->m_contexts.end() ? ZaSmartPtr<ZaDbObjectContext>() : found->second;
}

bool ZaDbAnnotationScaleCollection::hasContext(const ZaString& contextName) const {
  return m_pImpl->m_contexts.count(std::wstring(contextName.c_str())) != 0;
}

void ZaDbAnnotationScaleCollection::storeContext(ZaDbObjectContext* context) {
  // A context already stored under the same name is replaced. The key is taken at this moment, so
  // renaming the context later does not move it in the map.
  m_pImpl->m_contexts[std::wstring(context->getName().c_str())] = ZaSmartPtr<ZaDbObjectContext>(context);
}

ZaSmartPtr<ZaDbObjectContextCollectionIterator> ZaDbAnnotationScaleCollection::newIterator() const {
  ZaSmartPtr<ZaDbAnnotationScaleCollectionIterator> it = ZaDbAnnotationScaleCollectionIterator::createObject();
  // The iterator walks the live map, not a copy. The collection has to outlive it, and removing
  // the context it stands on invalidates its position.
  it->attach(&m_pImpl->m_contexts);
  return ZaSmartPtr<ZaDbObjectContextCollectionIterator>(it.get());
}

// ----- Iterator -----

void ZaDbAnnotationScaleCollectionIterator::attach(
    const std::map<std::wstring, ZaSmartPtr<ZaDbObjectContext>>* contexts) {
  m_contexts = contexts;
  start();
}

ZaResult ZaDbAnnotationScaleCollectionIterator::start() {
  // With no map attached the position stays unset and done() reports true, which keeps next() and
  // getContext() from touching it.
  if (m_contexts) m_at = m_contexts->begin();
  return eOk;
}

bool ZaDbAnnotationScaleCollectionIterator::done() const { return !m_contexts || m_at == m_contexts->end(); }

bool ZaDbAnnotationScaleCollectionIterator::next() {
  // True means that a step was made, not that a context follows: stepping off the last one also
  // returns true. Loops therefore have to test done() before using getContext().
  if (done()) return false;
  ++m_at;
  return true;
}

ZaSmartPtr<ZaDbObjectContext> ZaDbAnnotationScaleCollectionIterator::getContext() const {
  return done() ? ZaSmartPtr<ZaDbObjectContext>() : m_at->second;
}
