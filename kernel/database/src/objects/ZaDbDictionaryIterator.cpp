// The dictionary's iterators: name order over the index, insertion order
// (forward or reverse) over the item array.
#include "database/objects/ZaDbDictionary.h"

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDictionaryIterator, ZaRxIterator)

namespace {
/// Positions of the index (name order) or of the item array (insertion
/// order); holes and erased entries are passed over.
class DictIteratorImpl : public ZaDbDictionaryIterator {
 public:
  DictIteratorImpl(const ZaDbDictionaryImpl& dict, bool byName, bool reverse)
      : m_dict(dict), m_byName(byName), m_step(reverse ? -1 : 1) {
    m_position = reverse ? std::uint32_t(size() - 1) : 0;
    skipErased();
  }

  bool done() const override { return m_position >= size(); }
  bool next() override {
    std::uint32_t n = size();
    if (n != 0 && ((m_step > 0 && m_position > n) || (m_step < 0 && m_position == n))) {
      m_position = m_step > 0 ? 0 : n - 1;
      skipErased();
    }
    if (done()) return false;
    m_position += std::uint32_t(m_step);
    skipErased();
    return !done();
  }
  ZaRxObjectPtr object() const override { return ZaRxObjectPtr(getObject(ZaDb::kForRead).get()); }
  ZaString name() const override { return entry(m_position).getKey(); }
  ZaDbObjectId objectId() const override { return entry(m_position).getVal(); }
  ZaSmartPtr<ZaDbObject> getObject(ZaDb::OpenMode mode) const override {
    return done() ? ZaSmartPtr<ZaDbObject>() : zaDbOpenEntry(objectId(), mode);
  }
  bool setPosition(const ZaDbObjectId& id) override {
    for (std::uint32_t pos = 0; pos < size(); ++pos) {
      if (entry(pos).getVal() != id) continue;
      m_position = pos;
      return true;
    }
    return false;
  }

 private:
  std::uint32_t size() const { return m_byName ? m_dict.index().size() : m_dict.items().size(); }
  /// The entry at a position; throws ZaError_InvalidIndex when done.
  const ZaDbDictItem& entry(std::uint32_t pos) const {
    if (pos >= size()) throw ZaError_InvalidIndex();
    return m_dict.items()[m_byName ? m_dict.index()[pos] : pos];
  }
  void skipErased() {
    while (!done() && entry(m_position).isErased()) m_position += std::uint32_t(m_step);
  }

  const ZaDbDictionaryImpl& m_dict;
  bool m_byName;
  int m_step;
  std::uint32_t m_position = 0;
};
}  // namespace

ZaSmartPtr<ZaDbDictionaryIterator> ZaDbDictionary::newIterator(ZaRx::DictIterType type) const {
  assertReadEnabled();
  const ZaDbDictionaryImpl& dict = *dictImpl();
  if (type == ZaRx::kDictKeyOrder) dict.sort();
  if (type < ZaRx::kDictKeyOrder || type > ZaRx::kDictReverseIdOrder) return ZaSmartPtr<ZaDbDictionaryIterator>();
  return ZaRxObjectImpl<DictIteratorImpl, ZaDbDictionaryIterator>::createObject(dict, type == ZaRx::kDictKeyOrder,
                                                                               type == ZaRx::kDictReverseIdOrder);
}
