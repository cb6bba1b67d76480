// The collections a database keeps in memory only.
#include "dgn/database/ZaDgNonModelCollection.h"

#include "dgn/database/ZaDgDatabase.h"
#include "runtime/rx/ZaError.h"

// Keeps element ids in a list held in memory and makes sure that they belong to the collection's
// own database. The element class checks write access and forwards to its implementation, where
// add validates the class and the database before it appends the id.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgNonModelElementCollection, ZaDgElement, 0xFFFF, 0xFF,
                             (&zadgNewObjectWithImpl<ZaDgNonModelElementCollection, ZaDgNonModelElementCollectionImpl>))

ZaRxObject* ZaDgNonDBROCollection::collectionDatabase() const {
  // The database of the collection's own id counts only when that id has a handle; otherwise
  // ownDatabase() decides.
  if (!elementId().isNull() && !elementId().getHandle().isNull() && elementId().database())
    return elementId().database();
  return ownDatabase();
}

void ZaDgNonDBROCollection::add(ZaDgElement* element) {
  if (!element) return;
  if (!isValidChildClass(element->isA())) throw ZaError(eNotThatKindOfClass);
  ZaRxObject* database = collectionDatabase();
  ZaDgElementId id = element->elementId();
  if (!id.isNull()) {
    if (id.database() != database) throw ZaError(eWrongDatabase);
  } else {
    ZaDgDatabase* owner = zadgDatabaseOf(database);
    if (!owner) throw ZaError(eNoDatabase);
    // An element without an id is added to the database first, because the list stores ids.
    id = owner->addZaDgElement(element);
  }
  m_ids.append(id);
}

void ZaDgNonModelElementCollection::add(ZaDgElement* element) {
  assertWriteEnabled(true, true);
  collection()->add(element);
}

ZaDgElementIteratorPtr ZaDgNonModelElementCollection::createIterator(bool atBeginning, bool skipErased) const {
  return collection()->createIterator(atBeginning, skipErased);
}

bool ZaDgNonModelElementCollection::has(const ZaDgElementId& id) const { return collection()->has(id); }
