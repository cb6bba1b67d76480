// The record a block index receives when it is rebuilt: the block being
// indexed and the ids the index collects on the way.
#pragma once

#include <vector>

#include "database/object/ZaDbObjectId.h"

class ZaDbIndexUpdateDataImpl;

/// A handle on its implementation; the implementation carries one of these
/// that points back at it, so an index is handed that member.
class ZaDbIndexUpdateData {
 public:
  /// The block table record whose index is rebuilt; null until set.
  ZaDbObjectId objectBeingIndexedId() const;
  /// Appends `id` to the ids collected for the rebuild.
  void addId(const ZaDbObjectId& id);

 private:
  friend class ZaDbIndexUpdateDataImpl;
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

 private:
  ZaDbIndexUpdateData m_public;
  std::vector<ZaDbObjectId> m_ids;
  ZaDbObjectId m_objectBeingIndexed;
};

inline ZaDbObjectId ZaDbIndexUpdateData::objectBeingIndexedId() const { return m_pImpl->objectBeingIndexedId(); }
inline void ZaDbIndexUpdateData::addId(const ZaDbObjectId& id) { m_pImpl->addId(id); }
