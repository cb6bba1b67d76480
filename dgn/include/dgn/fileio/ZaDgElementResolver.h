// The objects a stub holds instead of an element that is still in its file
// chunk: the multi-threaded loader's plain resolver, and the partial-loading
// resolver that restores its element the first time anything asks it for one.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "dgn/elements/ZaDgElementReactor.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaGeExtents3d;

/// Where an unloaded element lies: its model, its record offset and chunk,
/// and the ids of its components when it is a complex header. The class is
/// not registered: its `isA` is `ZaRxObject`'s, which is how a complex
/// element tells an unloaded child from a loaded one.
class ZaDgElementMTResolver : public ZaRxObject {
 public:
  virtual ZaDgElementId getModelId() const { return m_modelId; }
  virtual void setModelId(const ZaDgElementId& id) { m_modelId = id; }
  virtual void* getChunk() const { return m_pChunk; }
  virtual void setChunk(void* chunk) { m_pChunk = chunk; }
  /// The component ids themselves, for changing.
  virtual ZaArray<ZaDgElementId>& getIdArray() { return m_ids; }
  virtual std::uint64_t getOffset() const { return m_offset; }
  virtual void setOffset(std::uint64_t offset) { m_offset = offset; }
  /// False: the multi-threaded loader restores every such element.
  virtual bool getPartialLoadingFlag() const { return false; }

  std::uint32_t getRecordType() const { return m_recordType; }
  void setRecordType(std::uint32_t type) { m_recordType = type; }

 private:
  ZaDgElementId m_modelId;
  std::uint64_t m_offset = 0;
  void* m_pChunk = nullptr;
  ZaArray<ZaDgElementId> m_ids;
  std::uint32_t m_recordType = 0;
};

/// The partial-loading resolver: opening its id asks it for a `ZaDgElement`
/// (`queryX`), which restores the element from its chunk; complex owners
/// ask it for the element's extents without restoring it.
///
///   stub {flags 0x20000000, object: resolver{id, chunk id 3, offset 16}}
///   --queryX(ZaDgElement)--> chunk 3 restores the record at offset 16 and
///   the stub holds the element.
class ZaDgElementResolver : public ZaDgElementMTResolver {
 public:
  bool getPartialLoadingFlag() const override { return true; }
  /// For `ZaDgElement` and its derived classes: the restored element with
  /// one reference for the caller, or null when the database was not read
  /// by a V8 file controller, the stub holds no partial resolver or the
  /// chunk is no element chunk. Errors of the chunk's restore pass through.
  /// Other classes answer as any `ZaRxObject`.
  ZaRxObject* queryX(const ZaRxClass* c) const override;
  /// True when the element's chunk gave its range; nothing is restored.
  bool getGeomExtents(ZaGeExtents3d& extents) const;

  ZaDgElementId getElementId() const { return m_elementId; }
  void setElementId(const ZaDgElementId& id) { m_elementId = id; }
  std::uint32_t getChunkId() const { return m_chunkId; }
  void setChunkId(std::uint32_t id) { m_chunkId = id; }
  /// Kept until the element is restored, then added to it in this order.
  void addReactor(ZaDgElementReactor* reactor) { m_reactors.append(ZaDgElementReactorPtr(reactor)); }
  const ZaArray<ZaDgElementReactorPtr>& reactors() const { return m_reactors; }
  ZaString getName() const { return m_name; }
  void setName(const ZaString& name) { m_name = name; }
  std::uint32_t getEntryId() const { return m_entryId; }
  void setEntryId(std::uint32_t id) { m_entryId = id; }

 private:
  ZaRxObject* restore() const;

  ZaDgElementId m_elementId;
  std::uint32_t m_chunkId = 0;
  ZaArray<ZaDgElementReactorPtr> m_reactors;
  ZaString m_name;
  std::uint32_t m_entryId = 0;
};
