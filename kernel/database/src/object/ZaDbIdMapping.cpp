// The standard id mapping and its iterator.
#include "database/object/ZaDbIdMapping.h"

#include "runtime/rx/ZaError.h"

namespace {
ZaRxObjectPtr zaDbNewStandardIdMapping() { return ZaRxObjectPtr(ZaDbIdMappingImpl::createObject().get()); }
}  // namespace

// A mapping made by name is the standard one.
ZA_DEFINE_MEMBERS_EX(ZaDbIdMapping, ZaRxObject, L"ZaDbIdMapping", zaDbNewStandardIdMapping)
ZA_CONS_DEFINE_MEMBERS(ZaDbIdMappingImpl, ZaDbIdMapping)

ZaSmartPtr<ZaDbIdMapping> ZaDbIdMapping::createObject(ZaDb::DeepCloneType type) {
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setDeepCloneContext(type);
  return ZaSmartPtr<ZaDbIdMapping>(mapping.get());
}

ZaDbIdMappingImpl::ZaDbIdMappingImpl(ZaDbDatabase* source, ZaDbDatabase* dest, ZaDb::DeepCloneType type,
                                     ZaDb::DuplicateRecordCloning drc, ProxyCloningOverride proxy)
    : m_source(source), m_dest(dest), m_type(type), m_drc(drc), m_proxy(proxy) {}

void ZaDbIdMappingImpl::assign(const ZaDbIdPair& pair) {
  std::uint32_t flags = (pair.isCloned() ? kCloned : 0) | (pair.isOwnerXlated() ? kOwnerXlated : 0) |
                        (pair.isPrimary() ? kPrimary : 0);
  auto [it, added] = m_entries.try_emplace(pair.key(), IdMapValue{pair.value(), flags, 0});
  if (added) {
    it->second.position = std::uint32_t(m_items.size());
    m_items.push_back(pair.key());
    return;
  }
  it->second.value = pair.value();
  it->second.flags = flags;
}

bool ZaDbIdMappingImpl::compute(ZaDbIdPair& pair) const {
  auto it = m_entries.find(pair.key());
  if (it == m_entries.end()) return false;
  const IdMapValue& v = it->second;
  pair.setValue(v.value);
  pair.setCloned((v.flags & kCloned) != 0);
  pair.setOwnerXlated((v.flags & kOwnerXlated) != 0);
  pair.setPrimary((v.flags & kPrimary) != 0);
  return true;
}

bool ZaDbIdMappingImpl::del(const ZaDbObjectId& key) {
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return false;
  m_items[it->second.position] = nullptr;
  m_entries.erase(it);
  return true;
}

namespace {
/// Walks the item list by position, so entries added meanwhile are seen.
class ZaDbIdMappingImplIter : public ZaDbIdMappingIter {
 public:
  explicit ZaDbIdMappingImplIter(ZaDbIdMappingImpl* mapping) : m_mapping(mapping) {}
  void start() override {
    m_pos = 0;
    skipDeleted();
  }
  void getMap(ZaDbIdPair& pair) override {
    if (done()) throw ZaError(eOutOfRange);
    pair.setKey(m_mapping->items()[m_pos]);
    m_mapping->compute(pair);
  }
  void next() override {
    if (done()) throw ZaError(eOutOfRange);
    ++m_pos;
    skipDeleted();
  }
  bool done() override { return m_pos >= m_mapping->items().size(); }

 private:
  void skipDeleted() {
    while (!done() && !m_mapping->items()[m_pos]) ++m_pos;
  }
  ZaSmartPtr<ZaDbIdMappingImpl> m_mapping;
  std::size_t m_pos = 0;
};
}  // namespace

std::unique_ptr<ZaDbIdMappingIter> ZaDbIdMappingImpl::newIterator() {
  auto it = std::make_unique<ZaDbIdMappingImplIter>(this);
  it->start();
  return it;
}
