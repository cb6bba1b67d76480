// Indexes of a block's entities and the id buffers they keep: the index
// base with its last-updated date, the layer index (one id buffer per
// layer) and the id buffer. Their content is what the drawing file holds;
// this system does not rebuild it.
#pragma once

#include <vector>

#include "database/filing/ZaDbDate.h"
#include "database/indexes/ZaLinkedArray.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbFilter;
class ZaDbIndexUpdateData;
class ZaDbBlockChangeIterator;

class ZaDbIndexImpl : public ZaDbObjectImpl {
 public:
  ZaDbDate m_lastUpdated;
};

/// The base of block indexes ("AcDbIndex", DXF "INDEX").
class ZaDbIndex : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbIndex);
  ZaDbIndex();
  explicit ZaDbIndex(ZaDbIndexImpl* impl) : ZaDbObject(impl) {}

  ZaDbDate lastUpdatedAt() const;
  void setLastUpdatedAt(const ZaDbDate& date);
  /// The date in universal time; the setter takes universal time.
  ZaDbDate lastUpdatedAtU() const;
  void setLastUpdatedAtU(const ZaDbDate& date);
  /// False outside a database; else whether the date is not before TDUPDATE.
  bool isUptoDate() const;
  /// The base: ZaError(eNotApplicable).
  virtual ZaRxObjectPtr newIterator(const ZaDbFilter* filter) const;
  /// Rebuilds the whole index for the block `updateData` names; the base
  /// does nothing.
  virtual void rebuildFull(ZaDbIndexUpdateData* updateData);
  /// Brings the index up to date for the listed changes; the base does
  /// nothing.
  virtual void rebuildModified(ZaDbBlockChangeIterator* changes);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 protected:
  ZaDbIndexImpl* indexImpl() const { return static_cast<ZaDbIndexImpl*>(ZaDbSystemInternals::getImpl(this)); }
};

class ZaDbLayerIndex;

class ZaDbLayerIndexImpl : public ZaDbIndexImpl {
 public:
  /// One layer: its name, the id buffer of its entities (owned) and the
  /// number of entries as stored.
  class Item {
   public:
    Item() = default;
    Item(const ZaString& name, const ZaDbObjectId& id, std::int32_t numEntries)
        : m_name(name), m_id(id), m_numEntries(numEntries) {}
    const ZaString& name() const { return m_name; }
    const ZaString& getName() const { return m_name; }
    void setName(const ZaString& name) { m_name = name; }
    /// The id buffer (hard-owned by the index).
    const ZaDbObjectId& id() const { return m_id; }
    const ZaDbObjectId& getId() const { return m_id; }
    std::int32_t getNumEntries() const { return m_numEntries; }
    void setNumEntries(std::int32_t numEntries) { m_numEntries = numEntries; }

   private:
    ZaString m_name;
    ZaDbObjectId m_id;
    std::int32_t m_numEntries = 0;
  };
  std::vector<Item> m_items;
  static const ZaDbLayerIndexImpl* getImpl(const ZaDbLayerIndex* index);
  /// The id buffer of the first item of that name, case ignored; null when
  /// none.
  ZaDbObjectId getEntitiesOnLayer(const ZaString& layer) const;
};

/// The layer index ("AcDbLayerIndex", DXF "LAYER_INDEX").
class ZaDbLayerIndex : public ZaDbIndex {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayerIndex);
  ZaDbLayerIndex();
  const std::vector<ZaDbLayerIndexImpl::Item>& items() const;
  /// A walk over the layers of a layer filter (ZaDbLayerIndexIterator);
  /// null when the index is not up to date or the filter names a layer the
  /// drawing lacks. A filter of another class: ZaError_NotThatKindOfClass.
  ZaRxObjectPtr newIterator(const ZaDbFilter* filter) const override;
  /// Both do nothing: the index keeps what the file carried.
  void rebuildFull(ZaDbIndexUpdateData* updateData) override;
  void rebuildModified(ZaDbBlockChangeIterator* changes) override;
  /// Items only through file and id filers.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  friend class ZaDbLayerIndexImpl;
  ZaDbLayerIndexImpl* layerImpl() const { return static_cast<ZaDbLayerIndexImpl*>(indexImpl()); }
};

class ZaDbIdBufferImpl : public ZaDbObjectImpl {
 public:
  ZaLinkedArray<ZaDbObjectId> m_ids{128};
  std::uint8_t m_leading = 0;
};

class ZaDbIdBuffer;

/// Over a buffer's ids, holding the buffer.
class ZaDbIdBufferIterator : public ZaRxObject {
 public:
  explicit ZaDbIdBufferIterator(const ZaDbIdBuffer* buffer);
  void start();
  bool done() const { return m_pos.done(); }
  void next() { m_pos.next(); }
  /// ZaError_InvalidIndex when done.
  ZaDbObjectId id() const;
  /// To the first occurrence of `id`: true when it is not there (the
  /// iterator is then done), false when found.
  bool seek(const ZaDbObjectId& id);
  /// The buffer open for write; the iterator then designates the next id.
  void removeCurrentId();

 private:
  ZaDbIdBufferImpl* impl() const;
  ZaSmartPtr<ZaDbIdBuffer> m_buffer;
  ZaLinkedArray<ZaDbObjectId>::iterator m_pos;
};

/// A list of ids ("AcDbIdBuffer", DXF "IDBUFFER").
class ZaDbIdBuffer : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbIdBuffer);
  ZaDbIdBuffer();
  ZaSmartPtr<ZaDbIdBufferIterator> newIterator() const;
  std::uint32_t numIds() const;
  void addId(const ZaDbObjectId& id);
  void addIds(const ZaArray<ZaDbObjectId>& ids);
  void removeAll();
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  friend class ZaDbIdBufferIterator;
  ZaDbIdBufferImpl* bufferImpl() const { return static_cast<ZaDbIdBufferImpl*>(ZaDbSystemInternals::getImpl(this)); }
};
