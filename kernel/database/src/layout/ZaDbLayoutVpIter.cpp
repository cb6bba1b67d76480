// The iterator over one of a layout's viewport lists.
#include <algorithm>

#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/layout/ZaDbLayout.h"

/// Walks the live list inside the layout it holds; an index outside the
/// list (stepping before the first element too) is done.
class ZaDbLayoutVpIter : public ZaDbObjectIterator {
 public:
  static ZaSmartPtr<ZaDbObjectIterator> make(const ZaDbLayout* layout, const std::vector<ZaDbObjectId>* list,
                                             bool skipErased) {
    ZaSmartPtr<ZaDbLayoutVpIter> it = ZaRxObjectImpl<ZaDbLayoutVpIter>::createObject();
    // The list is a member of the layout's implementation, so holding the layout keeps the list
    // pointer valid.
    it->m_layout = layout;
    it->m_list = list;
    it->start(true, skipErased);
    return ZaSmartPtr<ZaDbObjectIterator>(it.get());
  }
  void start(bool forward, bool skipErased) override {
    // A backward start on an empty list gives -1, which done() treats as outside the list.
    m_index = forward ? 0 : std::int32_t(m_list->size()) - 1;
    skip(forward, skipErased);
  }
  // The unsigned cast turns -1 into 4294967295, so one comparison covers both ends.
  bool done() const override { return std::uint32_t(m_index) >= m_list->size(); }
  ZaDbObjectId objectId() const override { return done() ? ZaDbObjectId() : (*m_list)[std::size_t(m_index)]; }
  ZaSmartPtr<ZaDbEntity> entity(ZaDb::OpenMode mode, bool openErased) override {
    return ZaDbEntity::cast(objectId().openObject(mode, openErased).get());
  }
  void step(bool forward, bool skipErased) override {
    // Once outside the list, stepping has no effect in either direction. Only start or a
    // successful seek brings the iterator back.
    if (done()) return;
    m_index += forward ? 1 : -1;
    skip(forward, skipErased);
  }
  bool seek(const ZaDbObjectId& id) override {
    auto found = std::find(m_list->begin(), m_list->end(), id);
    // A failed search keeps the current position. A successful one may land on an erased viewport,
    // since nothing is skipped here.
    if (found == m_list->end()) return false;
    m_index = std::int32_t(found - m_list->begin());
    return true;
  }
  bool seek(const ZaDbEntity* entity) override { return entity && seek(entity->objectId()); }

 private:
  void skip(bool forward, bool skipErased) {
    while (skipErased && !done() && objectId().isErased()) m_index += forward ? 1 : -1;
  }
  ZaSmartPtr<const ZaDbLayout> m_layout;
  const std::vector<ZaDbObjectId>* m_list = nullptr;
  std::int32_t m_index = 0;
};

ZaSmartPtr<ZaDbObjectIterator> ZaDbLayoutImpl::newViewportsIterator(const ZaDbLayout* layout, bool skipErased) {
  layout->assertReadEnabled();
  // The lists are brought up to date before the address is taken. A later rebuild changes what a
  // running iterator sees, because it walks the list itself and not a copy.
  return ZaDbLayoutVpIter::make(layout, &getImpl(layout)->validateLists()->m_viewports, skipErased);
}

ZaSmartPtr<ZaDbObjectIterator> ZaDbLayoutImpl::newViewportsActivityIterator(const ZaDbLayout* layout) {
  layout->assertReadEnabled();
  return ZaDbLayoutVpIter::make(layout, &getImpl(layout)->validateLists()->m_activity, true);
}

ZaSmartPtr<ZaDbObjectIterator> zadbNewViewportsIterator(const ZaDbLayout* layout) {
  return ZaDbLayoutImpl::newViewportsIterator(layout, true);
}

ZaSmartPtr<ZaDbObjectIterator> zadbNewViewportsActivityIterator(const ZaDbLayout* layout) {
  return ZaDbLayoutImpl::newViewportsActivityIterator(layout);
}
