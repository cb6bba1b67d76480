// Index update data, the per-id index state, and the block change
// iterators the blocks keep.
#include "database/indexes/ZaDbIndexUpdateData.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

// ----- Per-id state -----

namespace zadb_idstate {
// Keeps small per-id state for index updates on the database stub behind each object id, and runs
// the change iterators that blocks hold. Flags and data share one 64-bit item on the stub, while
// two separate stub bits serve as markers. The update data touches an id's state only when its key
// marker is set; the change iterator reads and writes it without that test. A block's iterator
// walks a list of changed ids and hands a copy of it to its update data. Since the state sits on
// the stub, every holder of the same id sees the same values.
constexpr std::uint32_t kItem = ZaDbStub::kStubAuxChangeInfo;

ZaDbStub* stubOf(const ZaDbObjectId& id) { return static_cast<ZaDbStub*>(id); }

/// Flags in bits 32 to 39 of the item, the data in bits 0 to 31.
std::uint64_t packed(const ZaDbObjectId& id) {
  ZaDbStub* stub = stubOf(id);
  // An id without a stub reads as zero, so its flags and data both come back as 0.
  return stub ? std::uint64_t(reinterpret_cast<std::uintptr_t>(stub->getData(kItem))) : 0;
}

void store(const ZaDbObjectId& id, std::uint64_t value) {
  // The number itself travels in the pointer, which is never followed. The flags sit in the upper
  // half, so this layout needs 64-bit pointers.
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
  // The low half is read back first so that the data survives. Flags 0x05 over data 7 give
  // 0x0000000500000007.
  store(id, (std::uint64_t(flags) << 32) | (packed(id) & 0xFFFFFFFFu));
}
std::uint32_t ZaDbIndexIdState::data(const ZaDbObjectId& id) { return std::uint32_t(packed(id)); }
void ZaDbIndexIdState::setData(const ZaDbObjectId& id, std::uint32_t value) {
  // The mask keeps the upper half, where the flags are: writing 9 over 0x0000000500000007 gives
  // 0x0000000500000009.
  store(id, (packed(id) & 0xFF00000000ull) | value);
}
// The markers are bits of the stub, not part of the packed item, so setFlags and setData leave
// them alone.
bool ZaDbIndexIdState::hasKeyMarker(const ZaDbObjectId& id) { return hasFlag(id, ZaDbStub::kStubIndexKey); }
void ZaDbIndexIdState::setKeyMarker(const ZaDbObjectId& id, bool on) { setFlag(id, ZaDbStub::kStubIndexKey, on); }
bool ZaDbIndexIdState::hasChangeMarker(const ZaDbObjectId& id) { return hasFlag(id, ZaDbStub::kStubChangeQueued); }
void ZaDbIndexIdState::setChangeMarker(const ZaDbObjectId& id, bool on) {
  setFlag(id, ZaDbStub::kStubChangeQueued, on);
}

// ----- Update data -----

namespace S = ZaDbIndexIdState;

// An id that already carries the key marker is not passed on again.
void ZaDbIndexUpdateData::addId(const ZaDbObjectId& id) {
  if (!S::hasKeyMarker(id)) m_pImpl->addId(id);
}

// Returns false and stores nothing when the key marker is missing. An id without a stub fails the
// same way, because its marker reads as unset.
bool ZaDbIndexUpdateData::setIdFlags(const ZaDbObjectId& id, std::uint8_t flags) {
  if (!S::hasKeyMarker(id)) return false;
  S::setFlags(id, flags);
  return true;
}

// On false the output keeps its old value, so the result must be checked before it is used.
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

// Fills both outputs or neither, under the same marker rule as the single getters.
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
// Has no bound of its own. done() compares with >=, so stepping past the end still counts as done.
void ZaDbBlockChangeIterator::next() { ++m_pImpl->m_pos; }
bool ZaDbBlockChangeIterator::done() const { return m_pImpl->m_pos >= m_pImpl->m_changed.size(); }
ZaDbObjectId ZaDbBlockChangeIterator::id() const {
  // Past the end, or on an empty list, the answer is a null id instead of a read outside the list.
  return done() ? ZaDbObjectId() : m_pImpl->m_changed[m_pImpl->m_pos];
}

void ZaDbBlockChangeIterator::curIdInfo(ZaDbObjectId& current, std::uint8_t& flags, std::uint32_t& data) const {
  current = id();
  data = S::data(current);
  flags = S::flags(current);
  // Only the returned copy loses kReported; the bit stays set on the stub.
  if (flags & S::kHideReported) flags &= std::uint8_t(~S::kReported);
}

// Stores the flags exactly as given. Writing back a value got from curIdInfo while kHideReported
// is set therefore clears kReported on the stub.
void ZaDbBlockChangeIterator::setCurIdInfo(std::uint8_t flags, std::uint32_t data) {
  const ZaDbObjectId current = id();
  S::setFlags(current, flags);
  S::setData(current, data);
}

ZaDbIndexUpdateData& ZaDbBlockChangeIterator::updateData() {
  ZaDbIndexUpdateDataImpl& data = m_pImpl->m_updateData;
  // The changed ids are copied only while the update data has none. Once it is filled, ids queued
  // later do not reach it through this call.
  if (data.ids().empty()) data.ids() = m_pImpl->m_changed;
  return *data.publicData();
}

void ZaDbBlockChangeIterator::clearProcessedFlags() {
  // Clears one bit and writes the rest back, so the other flags, the data and the list itself stay
  // as they were.
  for (const ZaDbObjectId& id : m_pImpl->m_changed) S::setFlags(id, std::uint8_t(S::flags(id) & ~S::kProcessed));
}

// ----- The block's iterator -----

ZaDbBlockChangeIterator* zaDbGetBlockChangeIterator(const ZaDbBlockTableRecord* block, bool create) {
  block->assertReadEnabled();
  ZaDbBlockTableRecordImpl* impl = block->blockImpl();
  // An existing iterator is returned whatever `create` and the indexing mode say; both matter only
  // for making a new one.
  if (ZaDbBlockChangeIteratorImpl* found = impl->blockChangeIterator()) return found->publicIterator();
  ZaDbDatabase* db = block->database();
  // Bit 2 of the indexing mode must be set: modes 2 and 3 allow a new iterator, 0 and 1 do not.
  // Callers must expect null.
  if (!create || !db || !(db->indexingMode() & 2)) return nullptr;
  impl->setBlockChangeIterator(new ZaDbBlockChangeIteratorImpl);
  return impl->blockChangeIterator()->publicIterator();
}

void zaDbSetBlockChangeIterator(const ZaDbBlockTableRecord* block, ZaDbBlockChangeIteratorImpl* iterator) {
  block->blockImpl()->setBlockChangeIterator(iterator);
}

void zaDbAddChange(ZaDbBlockChangeIterator* iterator, const ZaDbObjectId& id) {
  // A null iterator is accepted, since zaDbGetBlockChangeIterator returns null for a block that
  // has none and may not get one.
  if (!iterator || S::hasChangeMarker(id)) return;
  iterator->m_pImpl->changed().push_back(id);
}

void zaDbClearChanges(ZaDbBlockChangeIterator* iterator) {
  if (!iterator) return;
  // The list is what tells which ids to unmark, so this loop has to run before clear().
  for (const ZaDbObjectId& id : iterator->m_pImpl->changed()) S::setChangeMarker(id, false);
  iterator->m_pImpl->clear();
}

void zaDbSetObjectBeingIndexed(ZaDbIndexUpdateData& data, const ZaDbObjectId& block) {
  data.m_pImpl->setObjectBeingIndexedId(block);
}
