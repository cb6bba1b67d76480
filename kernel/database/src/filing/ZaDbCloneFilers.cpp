// The deep clone, wblock clone and id translation filers over the in-memory
// copy filer.
#include "database/filing/ZaDbCloneFilers.h"

#include "database/filing/ZaDbDwgCopyFiler.h"
#include "database/filing/ZaDbXlateFilerImpl.h"
#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDeepCloneFiler, ZaDbDwgFiler)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbWblockCloneFiler, ZaDbDeepCloneFiler)

ZaDbObjectIdContainer::ZaDbObjectIdContainer(ZaDbIdMapping* mapping) : m_pMapping(mapping) {}

void ZaDbObjectIdContainer::add(const ZaDbObjectId& id, bool ownerXlated) {
  if (id.isNull() || id.isErased()) return;
  ZaDbIdPair pair(id);
  if (!m_pMapping->compute(pair) || pair.value().isNull()) {
    m_queue.push_back(id);
    if (ownerXlated) pair.setOwnerXlated(true);
    pair.setPrimary(false);
    m_pMapping->assign(pair);
  } else if (ownerXlated && !pair.isOwnerXlated()) {
    pair.setOwnerXlated(true);
    pair.setPrimary(false);
    m_pMapping->assign(pair);
  }
}

void ZaDbObjectIdContainer::setOwnerXlated(const ZaDbObjectId& id) {
  if (id.isNull() || id.isErased()) return;
  ZaDbIdPair pair(id);
  m_pMapping->compute(pair);
  if (pair.isOwnerXlated()) return;
  pair.setOwnerXlated(true);
  m_pMapping->assign(pair);
}

bool ZaDbObjectIdContainer::next(ZaDbObjectId& id) {
  if (m_cursor >= m_queue.size()) return false;
  id = m_queue[m_cursor++];
  return true;
}

namespace zadb_clonefilers {

/// One object's fields are seldom more than a few hundred bytes.
constexpr std::uint32_t kClonePageSize = 256;

/// Owned objects cloned inside one another; a chain deeper than this comes
/// from damaged data and stops the copy instead of the stack.
constexpr int kMaxCloneNesting = 256;
thread_local int t_cloneNesting = 0;

struct NestingGuard {
  NestingGuard() {
    if (++t_cloneNesting > kMaxCloneNesting) {
      --t_cloneNesting;
      throw ZaError(eDwgNeedsRecovery);
    }
  }
  ~NestingGuard() { --t_cloneNesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

/// The common part of both clone filers: the queue and the walk.
template <class Base, bool Wblock>
class CloneFilerImpl : public ZaDbMemoryCopyFiler<Base> {
  using Copy = ZaDbMemoryCopyFiler<Base>;

 public:
  explicit CloneFilerImpl(ZaDbIdMapping* mapping) : Copy(mapping->origDb()), m_ids(mapping) {
    this->stream().setPageDataSize(kClonePageSize);
  }

  ZaDb::FilerType filerType() const override { return Wblock ? ZaDb::kWblockCloneFiler : ZaDb::kDeepCloneFiler; }
  void start() override { m_ids.rewind(); }
  bool nextReference(ZaDbObjectId& id) override { return m_ids.next(id); }
  ZaDbIdMapping& idMapping() const override { return m_ids.idMap(); }

  void wrHardPointerId(const ZaDbObjectId& id) override {
    Copy::wrHardPointerId(id);
    if (Wblock) m_ids.add(id, false);
  }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override {
    Copy::wrSoftOwnershipId(id);
    if (Wblock)
      m_ids.setOwnerXlated(id);
    else
      m_ids.add(id, true);
  }
  void wrHardOwnershipId(const ZaDbObjectId& id) override {
    Copy::wrHardOwnershipId(id);
    m_ids.add(id, true);
  }
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) override {
    bool follow = type == ZaDb::kHardOwnershipRef || (type == ZaDb::kHardPointerRef && Wblock) ||
                  (type == ZaDb::kSoftOwnershipRef && !Wblock);
    if (follow) m_ids.add(id, false);
  }

  void defaultProcessReferences() override {
    NestingGuard nesting;
    ZaDbIdMapping& mapping = m_ids.idMap();
    m_ids.rewind();
    ZaDbObjectId id;
    while (m_ids.next(id)) cloneReference(mapping, id);
  }

 private:
  void cloneReference(ZaDbIdMapping& mapping, const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
    if (object.isNull()) return;
    if (Wblock && object->database() == mapping.destDb()) return;
    ZaDbIdPair ownerPair(object->ownerId());
    ZaSmartPtr<ZaDbObject> owner;
    if (!ownerPair.key().isNull() && mapping.compute(ownerPair)) owner = ownerPair.value().openObject(ZaDb::kForRead);
    if (Wblock)
      object->wblockClone(mapping, owner.get(), false);
    else
      object->deepClone(mapping, owner.get(), false);
  }

  ZaDbObjectIdContainer m_ids;
};

using DeepCloneFilerImpl = CloneFilerImpl<ZaDbDeepCloneFiler, false>;
using WblockCloneFilerImpl = CloneFilerImpl<ZaDbWblockCloneFiler, true>;

}  // namespace zadb_clonefilers

ZaSmartPtr<ZaDbDeepCloneFiler> ZaDbDeepCloneFiler::createObject(ZaDbIdMapping* mapping) {
  return ZaRxObjectImpl<zadb_clonefilers::DeepCloneFilerImpl, ZaDbDeepCloneFiler>::createObject(mapping);
}

ZaSmartPtr<ZaDbWblockCloneFiler> ZaDbWblockCloneFiler::createObject(ZaDbIdMapping* mapping) {
  return ZaRxObjectImpl<zadb_clonefilers::WblockCloneFilerImpl, ZaDbWblockCloneFiler>::createObject(mapping);
}

void zaDbTranslateObjectIds(ZaDbIdMapping& mapping, ZaDbObject* object, bool onlyInFlux) {
  ZaStaticRxObject<ZaDbXlateFilerImpl> filer(mapping);
  filer.translateObject(object, onlyInFlux);
}

void zaDbTranslateIds(ZaDbIdMapping& mapping) {
  ZaStaticRxObject<ZaDbXlateFilerImpl> filer(mapping);
  filer.translateIds(mapping);
}
