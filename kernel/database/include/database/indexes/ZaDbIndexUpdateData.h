// What an index is told when it is rebuilt: the update data (the block
// being indexed, the ids collected and per-id index flags and data) and the
// block change iterator (the entities of a block changed since the last
// update).
#pragma once

#include <cstdint>
#include <vector>

#include "database/object/ZaDbObjectId.h"

class ZaDbBlockTableRecord;
class ZaDbIndexUpdateDataImpl;
class ZaDbBlockChangeIteratorImpl;

/// The index state of one id: eight flag bits and a 32-bit value, kept as
/// the id's change-info item. (They live there rather than in the low bits
/// of the id's flag word, which hold its modified and erased state.)
namespace ZaDbIndexIdState {
/// Flag bits: 4 marks an id processed; 2 hides bit 1 from curIdInfo.
enum : std::uint8_t { kReported = 1, kHideReported = 2, kProcessed = 4 };
std::uint8_t flags(const ZaDbObjectId& id);
void setFlags(const ZaDbObjectId& id, std::uint8_t flags);
std::uint32_t data(const ZaDbObjectId& id);
void setData(const ZaDbObjectId& id, std::uint32_t value);
/// Whether the id carries the key marker (only those keep index state
/// through the update data) and the change marker (listed already).
bool hasKeyMarker(const ZaDbObjectId& id);
void setKeyMarker(const ZaDbObjectId& id, bool on);
bool hasChangeMarker(const ZaDbObjectId& id);
void setChangeMarker(const ZaDbObjectId& id, bool on);
}  // namespace ZaDbIndexIdState

/// A handle on its implementation; the implementation carries one of these
/// that points back at it, so an index is handed that member.
class ZaDbIndexUpdateData {
 public:
  /// The block table record whose index is rebuilt; null until set.
  ZaDbObjectId objectBeingIndexedId() const;
  /// Appends `id` to the ids collected, unless it carries the key marker.
  void addId(const ZaDbObjectId& id);
  // The per-id accessors do nothing and return false for an id without
  // the key marker.
  bool setIdFlags(const ZaDbObjectId& id, std::uint8_t flags);
  bool getIdFlags(const ZaDbObjectId& id, std::uint8_t& flags) const;
  bool setIdData(const ZaDbObjectId& id, std::uint32_t data);
  bool getIdData(const ZaDbObjectId& id, std::uint32_t& data) const;
  bool getFlagsAndData(const ZaDbObjectId& id, std::uint8_t& flags, std::uint32_t& data) const;

 private:
  friend class ZaDbIndexUpdateDataImpl;
  friend void zaDbSetObjectBeingIndexed(ZaDbIndexUpdateData& data, const ZaDbObjectId& block);
  ZaDbIndexUpdateData() = default;
  ZaDbIndexUpdateData(const ZaDbIndexUpdateData&) = delete;
  ZaDbIndexUpdateData& operator=(const ZaDbIndexUpdateData&) = delete;
  ZaDbIndexUpdateDataImpl* m_pImpl = nullptr;
};

/// The data behind the handle: the ids and the block being indexed.
class ZaDbIndexUpdateDataImpl {
 public:
  ZaDbIndexUpdateDataImpl() { m_public.m_pImpl = this; }
  ZaDbIndexUpdateDataImpl(const ZaDbIndexUpdateDataImpl&) = delete;
  ZaDbIndexUpdateDataImpl& operator=(const ZaDbIndexUpdateDataImpl&) = delete;

  ZaDbIndexUpdateData* publicData() { return &m_public; }
  ZaDbObjectId objectBeingIndexedId() const { return m_objectBeingIndexed; }
  void setObjectBeingIndexedId(const ZaDbObjectId& id) { m_objectBeingIndexed = id; }
  void addId(const ZaDbObjectId& id) { m_ids.push_back(id); }
  const std::vector<ZaDbObjectId>& ids() const { return m_ids; }
  std::vector<ZaDbObjectId>& ids() { return m_ids; }

 private:
  ZaDbIndexUpdateData m_public;
  std::vector<ZaDbObjectId> m_ids;
  ZaDbObjectId m_objectBeingIndexed;
};

inline ZaDbObjectId ZaDbIndexUpdateData::objectBeingIndexedId() const { return m_pImpl->objectBeingIndexedId(); }

/// A walk over update data that is not implemented: every operation throws
/// ZaError(eNotImplementedYet).
class ZaDbIndexUpdateDataIterator {
 public:
  explicit ZaDbIndexUpdateDataIterator(const ZaDbIndexUpdateData*) {}
  void start();
  void next();
  bool done();
  ZaDbObjectId id() const;
  void currentData(ZaDbObjectId& id, std::uint8_t& flags, std::uint32_t& data) const;
};

/// The changed entities of one block, in the order they were recorded (an
/// entity changed twice is listed twice).
class ZaDbBlockChangeIterator {
 public:
  void start();
  void next();
  bool done() const;
  ZaDbObjectId id() const;
  /// The current id, its data and its flags (bit 1 cleared when bit 2 is
  /// set).
  void curIdInfo(ZaDbObjectId& id, std::uint8_t& flags, std::uint32_t& data) const;
  void setCurIdInfo(std::uint8_t flags, std::uint32_t data);
  /// The update data of the block; empty ids become a copy of the list.
  ZaDbIndexUpdateData& updateData();
  void clearProcessedFlags();

 private:
  friend class ZaDbBlockChangeIteratorImpl;
  friend void zaDbAddChange(ZaDbBlockChangeIterator* iterator, const ZaDbObjectId& id);
  friend void zaDbClearChanges(ZaDbBlockChangeIterator* iterator);
  ZaDbBlockChangeIterator() = default;
  ZaDbBlockChangeIterator(const ZaDbBlockChangeIterator&) = delete;
  ZaDbBlockChangeIterator& operator=(const ZaDbBlockChangeIterator&) = delete;
  ZaDbBlockChangeIteratorImpl* m_pImpl = nullptr;
};

class ZaDbBlockChangeIteratorImpl {
 public:
  ZaDbBlockChangeIteratorImpl() { m_public.m_pImpl = this; }
  ZaDbBlockChangeIteratorImpl(const ZaDbBlockChangeIteratorImpl&) = delete;
  ZaDbBlockChangeIteratorImpl& operator=(const ZaDbBlockChangeIteratorImpl&) = delete;
  ZaDbBlockChangeIterator* publicIterator() { return &m_public; }
  std::vector<ZaDbObjectId>& changed() { return m_changed; }
  /// Empties the list and the ids the update data took from it.
  void clear() {
    m_changed.clear();
    m_pos = 0;
    m_updateData.ids().clear();
  }
  ZaDbIndexUpdateDataImpl& updateData() { return m_updateData; }

 private:
  friend class ZaDbBlockChangeIterator;
  ZaDbBlockChangeIterator m_public;
  std::vector<ZaDbObjectId> m_changed;
  std::size_t m_pos = 0;
  ZaDbIndexUpdateDataImpl m_updateData;
};

/// The block's change iterator (the block open for read); with `create`
/// and bit 2 of the database's indexing mode, an empty one is made when it
/// has none. Null otherwise. The block record owns its iterator: it
/// lasts until it is replaced or the record goes.
ZaDbBlockChangeIterator* zaDbGetBlockChangeIterator(const ZaDbBlockTableRecord* block, bool create);
/// Replaces the block's iterator (null drops it).
void zaDbSetBlockChangeIterator(const ZaDbBlockTableRecord* block, ZaDbBlockChangeIteratorImpl* iterator);
/// Lists `id` unless it carries the change marker.
void zaDbAddChange(ZaDbBlockChangeIterator* iterator, const ZaDbObjectId& id);
/// Empties the list and clears the change marker of every id it held.
void zaDbClearChanges(ZaDbBlockChangeIterator* iterator);
/// Names the block whose indexes the data is handed to.
void zaDbSetObjectBeingIndexed(ZaDbIndexUpdateData& data, const ZaDbObjectId& block);
