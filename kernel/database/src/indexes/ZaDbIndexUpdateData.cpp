// Index update data, the per-id index state, and the block change
// iterators: who keeps them and how entity changes reach them.
#include "database/indexes/ZaDbIndexUpdateData.h"

#include <map>
#include <memory>
#include <mutex>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/indexes/ZaDbIndexFilterManager.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

// ----- Per-id state -----

namespace zadb_idstate {
constexpr std::uint32_t kItem = ZaDbStub::kStubAuxChangeInfo;

ZaDbStub* stubOf(const ZaDbObjectId& id) { return static_cast<ZaDbStub*>(id); }

/// Flags in bits 32 to 39 of the item, the data in bits 0 to 31.
std::uint64_t packed(const ZaDbObjectId& id) {
  ZaDbStub* stub = stubOf(id);
  return stub ? std::uint64_t(reinterpret_cast<std::uintptr_t>(stub->getData(kItem))) : 0;
}

void store(const ZaDbObjectId& id, std::uint64_t value) {
  if (ZaDbStub* stub = stubOf(id)) stub->setData(kItem, reinterpret_cast<void*>(std::uintptr_t(value)));
}

void setFlag(const ZaDbObjectId& id, std::uint32_t bit, bool on) {
  if (ZaDbStub* stub = stubOf(id)) stub->setFlag(bit, on);
}

bool hasFlag(const ZaDbObjectId& id, std::uint32_t bit) {
  ZaDbStub* stub = stubOf(id);
  return stub && stub->hasFlag(bit);
}
}  // namespace zadb_idstate

using namespace zadb_idstate;

std::uint8_t ZaDbIndexIdState::flags(const ZaDbObjectId& id) { return std::uint8_t(packed(id) >> 32); }
void ZaDbIndexIdState::setFlags(const ZaDbObjectId& id, std::uint8_t flags) {
  store(id, (std::uint64_t(flags) << 32) | (packed(id) & 0xFFFFFFFFu));
}
std::uint32_t ZaDbIndexIdState::data(const ZaDbObjectId& id) { return std::uint32_t(packed(id)); }
void ZaDbIndexIdState::setData(const ZaDbObjectId& id, std::uint32_t value) {
  store(id, (packed(id) & 0xFF00000000ull) | value);
}
bool ZaDbIndexIdState::hasKeyMarker(const ZaDbObjectId& id) { return hasFlag(id, ZaDbStub::kStubIndexKey); }
void ZaDbIndexIdState::setKeyMarker(const ZaDbObjectId& id, bool on) { setFlag(id, ZaDbStub::kStubIndexKey, on); }
bool ZaDbIndexIdState::hasChangeMarker(const ZaDbObjectId& id) { return hasFlag(id, ZaDbStub::kStubChangeQueued); }
void ZaDbIndexIdState::setChangeMarker(const ZaDbObjectId& id, bool on) {
  setFlag(id, ZaDbStub::kStubChangeQueued, on);
}

// ----- Update data -----

namespace S = ZaDbIndexIdState;

void ZaDbIndexUpdateData::addId(const ZaDbObjectId& id) {
  if (!S::hasKeyMarker(id)) m_pImpl->addId(id);
}

bool ZaDbIndexUpdateData::setIdFlags(const ZaDbObjectId& id, std::uint8_t flags) {
  if (!S::hasKeyMarker(id)) return false;
  S::setFlags(id, flags);
  return true;
}

bool ZaDbIndexUpdateData::getIdFlags(const ZaDbObjectId& id, std::uint8_t& flags) const {
  if (!S::hasKeyMarker(id)) return false;
  flags = S::flags(id);
  return true;
}

bool ZaDbIndexUpdateData::setIdData(const ZaDbObjectId& id, std::uint32_t data) {
  if (!S::hasKeyMarker(id)) return false;
  S::setData(id, data);
  return true;
}

bool ZaDbIndexUpdateData::getIdData(const ZaDbObjectId& id, std::uint32_t& data) const {
  if (!S::hasKeyMarker(id)) return false;
  data = S::data(id);
  return true;
}

bool ZaDbIndexUpdateData::getFlagsAndData(const ZaDbObjectId& id, std::uint8_t& flags, std::uint32_t& data) const {
  if (!S::hasKeyMarker(id)) return false;
  flags = S::flags(id);
  data = S::data(id);
  return true;
}

void ZaDbIndexUpdateDataIterator::start() { throw ZaError(eNotImplementedYet); }
void ZaDbIndexUpdateDataIterator::next() { throw ZaError(eNotImplementedYet); }
bool ZaDbIndexUpdateDataIterator::done() { throw ZaError(eNotImplementedYet); }
ZaDbObjectId ZaDbIndexUpdateDataIterator::id() const { throw ZaError(eNotImplementedYet); }
void ZaDbIndexUpdateDataIterator::currentData(ZaDbObjectId&, std::uint8_t&, std::uint32_t&) const {
  throw ZaError(eNotImplementedYet);
}

// ----- Change iterator -----

void ZaDbBlockChangeIterator::start() { m_pImpl->m_pos = 0; }
void ZaDbBlockChangeIterator::next() { ++m_pImpl->m_pos; }
bool ZaDbBlockChangeIterator::done() const { return m_pImpl->m_pos >= m_pImpl->m_changed.size(); }
ZaDbObjectId ZaDbBlockChangeIterator::id() const {
  return done() ? ZaDbObjectId() : m_pImpl->m_changed[m_pImpl->m_pos];
}

void ZaDbBlockChangeIterator::curIdInfo(ZaDbObjectId& current, std::uint8_t& flags, std::uint32_t& data) const {
  current = id();
  data = S::data(current);
  flags = S::flags(current);
  if (flags & S::kHideReported) flags &= std::uint8_t(~S::kReported);
}

void ZaDbBlockChangeIterator::setCurIdInfo(std::uint8_t flags, std::uint32_t data) {
  const ZaDbObjectId current = id();
  S::setFlags(current, flags);
  S::setData(current, data);
}

ZaDbIndexUpdateData& ZaDbBlockChangeIterator::updateData() {
  ZaDbIndexUpdateDataImpl& data = m_pImpl->m_updateData;
  if (data.ids().empty()) data.ids() = m_pImpl->m_changed;
  return *data.publicData();
}

void ZaDbBlockChangeIterator::clearProcessedFlags() {
  for (const ZaDbObjectId& id : m_pImpl->m_changed) S::setFlags(id, std::uint8_t(S::flags(id) & ~S::kProcessed));
}

// ----- Who keeps the iterators -----

namespace zadb_changes {

class Keeper;

/// The iterators of one database's blocks, and the reactor that lists each
/// changed entity of a block with indexes and drops them all when the
/// database goes.
class Keeper : public ZaDbDatabaseReactor {
 public:
  std::map<ZaDbStub*, std::unique_ptr<ZaDbBlockChangeIteratorImpl>> blocks;
  void objectModified(const ZaDbDatabase* db, const ZaDbObject* object) override;
  void goodbye(const ZaDbDatabase* db) override;
};

std::mutex g_lock;
std::map<const ZaDbDatabase*, ZaSmartPtr<Keeper>> g_keepers;

Keeper* keeperOf(const ZaDbDatabase* db, bool create) {
  auto it = g_keepers.find(db);
  if (it != g_keepers.end()) return it->second.get();
  if (!create) return nullptr;
  ZaSmartPtr<Keeper> keeper = ZaRxObjectImpl<Keeper>::createObject();
  ZaDbDatabaseImpl::getImpl(db)->addReactor(keeper.get());
  return (g_keepers[db] = keeper).get();
}

ZaDbBlockChangeIteratorImpl* iteratorOf(const ZaDbDatabase* db, ZaDbStub* block) {
  Keeper* keeper = keeperOf(db, false);
  if (!keeper) return nullptr;
  auto it = keeper->blocks.find(block);
  return it == keeper->blocks.end() ? nullptr : it->second.get();
}

void Keeper::goodbye(const ZaDbDatabase* db) {
  ZaSmartPtr<Keeper> self(this);
  ZaDbDatabaseImpl::getImpl(db)->removeReactor(this);
  std::lock_guard<std::mutex> guard(g_lock);
  g_keepers.erase(db);
}

void Keeper::objectModified(const ZaDbDatabase* db, const ZaDbObject* object) {
  if (!(const_cast<ZaDbDatabase*>(db)->indexingMode() & 2) || !ZaDbEntity::cast(object)) return;
  ZaDbStub* owner = static_cast<ZaDbStub*>(object->ownerId());
  if (blocks.find(owner) == blocks.end()) return;
  ZaSmartPtr<ZaDbObject> block;
  if (object->ownerId().openObject(block, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.get());
  if (record && ZaDbIndexFilterManager::numIndexes(record.get()) > 0)
    zaDbAddChange(blocks[owner]->publicIterator(), object->objectId());
}

}  // namespace zadb_changes

ZaDbBlockChangeIterator* zaDbGetBlockChangeIterator(const ZaDbBlockTableRecord* block, bool create) {
  block->assertReadEnabled();
  ZaDbDatabase* db = block->database();
  if (!db) return nullptr;
  ZaDbStub* stub = static_cast<ZaDbStub*>(block->objectId());
  std::lock_guard<std::mutex> guard(zadb_changes::g_lock);
  if (ZaDbBlockChangeIteratorImpl* found = zadb_changes::iteratorOf(db, stub)) return found->publicIterator();
  if (!create || !(db->indexingMode() & 2)) return nullptr;
  auto& slot = zadb_changes::keeperOf(db, true)->blocks[stub];
  slot = std::make_unique<ZaDbBlockChangeIteratorImpl>();
  return slot->publicIterator();
}

void zaDbSetBlockChangeIterator(const ZaDbBlockTableRecord* block, ZaDbBlockChangeIteratorImpl* iterator) {
  std::unique_ptr<ZaDbBlockChangeIteratorImpl> owned(iterator);
  ZaDbDatabase* db = block->database();
  if (!db) return;
  std::lock_guard<std::mutex> guard(zadb_changes::g_lock);
  zadb_changes::Keeper* keeper = zadb_changes::keeperOf(db, iterator != nullptr);
  if (!keeper) return;
  ZaDbStub* stub = static_cast<ZaDbStub*>(block->objectId());
  if (owned) keeper->blocks[stub] = std::move(owned);
  else keeper->blocks.erase(stub);
}

void zaDbAddChange(ZaDbBlockChangeIterator* iterator, const ZaDbObjectId& id) {
  if (!iterator || S::hasChangeMarker(id)) return;
  iterator->m_pImpl->changed().push_back(id);
}

void zaDbClearChanges(ZaDbBlockChangeIterator* iterator) {
  if (!iterator) return;
  for (const ZaDbObjectId& id : iterator->m_pImpl->changed()) S::setChangeMarker(id, false);
  iterator->m_pImpl->clear();
}

void zaDbSetObjectBeingIndexed(ZaDbIndexUpdateData& data, const ZaDbObjectId& block) {
  data.m_pImpl->setObjectBeingIndexedId(block);
}
