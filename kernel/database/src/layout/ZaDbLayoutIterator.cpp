// The walk over the layouts of a database in tab order.
#include "database/layout/ZaDbLayoutIterator.h"

#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/layout/ZaDbLayout.h"
#include "runtime/rx/ZaError.h"

// Takes a snapshot of the database's layouts, sorted by ascending tab order, and steps an index
// through it. Layouts added or reordered later are not reflected. A missing dictionary or an entry
// of another class throws eNotThatKindOfClass.
ZaSmartPtr<ZaDbLayoutIterator> ZaDbLayoutIterator::createObject(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbLayoutIterator> it = ZaRxObjectImpl<ZaDbLayoutIterator>::createObject();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject().get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  for (auto entry = dict->newIterator(ZaRx::kDictIdOrder); entry && !entry->done(); entry->next()) {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(entry->objectId().safeOpenObject().get());
    if (!layout) throw ZaError(eNotThatKindOfClass);
    it->m_layouts.push_back(layout);
  }
  // std::sort is not stable, so layouts with equal tab orders may come out in either order.
  std::sort(it->m_layouts.begin(), it->m_layouts.end(),
            [](const ZaSmartPtr<ZaDbLayout>& a, const ZaSmartPtr<ZaDbLayout>& b) {
              return a->getTabOrder() < b->getTabOrder();
            });
  return it;
}

bool ZaDbLayoutIterator::done() const { return m_index >= m_layouts.size(); }

// Returns whether the walk had already ended: with two layouts, two calls give false and the third
// true.
bool ZaDbLayoutIterator::next() {
  const bool wasDone = done();
  if (!wasDone) ++m_index;
  return wasDone;
}

ZaRxObjectPtr ZaDbLayoutIterator::object() const {
  return done() ? ZaRxObjectPtr() : ZaRxObjectPtr(m_layouts[m_index].get());
}
