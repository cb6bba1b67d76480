// The record of every DGN element: the state that the element object only
// points at (ids, flags, open state, reference count, linkages and
// XAttributes) and the virtual defaults that the element records override.
#pragma once

#include <atomic>
#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "dgn/elements/ZaDgElementId.h"
#include "dgn/elements/ZaDgPlotStyleData.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

class ZaDgElement;
class ZaDgElementIterator;
class ZaDgElementReactor;
class ZaDgRecordReader;
class ZaDgRecordWriter;
class ZaGsCache;

/// Flag bits of the record.
namespace ZaDgElementFlags {
enum : std::uint16_t {
  kIdsInFlux = 0x0001,
  kModifiedGraphics = 0x0002,
  kNewObject = 0x0004,
  kReadEnabled = 0x0008,
  kWriteEnabled = 0x0010,
  kNotifyEnabled = 0x0020,
  kNotifying = 0x0040,
  kUndoing = 0x0080,
  kLinkagesModified = 0x0100,
  kModified = 0x0200,
  kErasedAtOpen = 0x0400,
  kInTransaction = 0x0800,
  kAppendUndoOnErase = 0x1000,
  /// What closing keeps.
  kKeptOnClose = 0xE001,
  /// A new record: new object, open for read and write, modified.
  kInitial = 0x021C,
};
}  // namespace ZaDgElementFlags

/// The element record base. Records made apart from their element come from
/// the ordinary heap; a wrapped element embeds its record.
class ZaDgElementImpl {
 public:
  ZaDgElementImpl() = default;
  ZaDgElementImpl(const ZaDgElementImpl&) = delete;
  ZaDgElementImpl& operator=(const ZaDgElementImpl&) = delete;
  virtual ~ZaDgElementImpl();

  virtual void setRangeModifiedFlag(bool flag);
  virtual bool isRangeModified() const { return m_rangeModified; }
  virtual void setModified(bool modified);
  virtual int numRefsToClose() const { return 2; }
  virtual std::uint64_t getUniqueId() const { return 0; }
  virtual void setUniqueId(std::uint64_t) {}
  virtual bool isDBROEmulation() const { return false; }
  virtual bool allowMTInit() const { return true; }
  virtual bool allowToDrawChildren() const { return true; }
  virtual bool allowPartialLoading() const { return true; }
  virtual void* entContainer() { return nullptr; }
  virtual void* getProxyStuff() { return nullptr; }
  virtual void setOwnerIdEvent() {}
  virtual bool subErasePermanently() { return true; }
  virtual void audit() {}
  virtual std::uint32_t getLevelEntryId() const { return 0; }
  virtual void setLevelEntryId(std::uint32_t, bool) {}
  virtual std::uint32_t getLineStyleEntryId() const { return 0; }
  virtual void setLineStyleEntryId(std::uint32_t) {}
  virtual bool getLockedFlag() const { return false; }
  virtual void setLockedFlag(bool) {}
  /// The stored record: headers, fields, linkages (each eOk or nothing in
  /// the base).
  virtual ZaResult dgnInHeader(ZaDgRecordReader&) { return eOk; }
  virtual void dgnOutHeader(ZaDgRecordWriter&) const {}
  virtual void updateHeader(std::uint32_t, std::uint32_t) {}
  virtual ZaResult dgnInFields(ZaDgRecordReader&) { return eOk; }
  virtual void dgnOutFields(ZaDgRecordWriter&) const {}
  virtual ZaResult dgnInLinkages(ZaDgRecordReader&, std::uint32_t) { return eOk; }
  virtual void dgnOutLinkages(ZaDgRecordWriter&) const {}
  virtual void updateLinkageBasedData(std::uint16_t, bool) {}
  virtual void addElementId(const ZaDgElementId&) {}
  /// No iterator: a record without children.
  virtual ZaSmartPtr<ZaDgElementIterator> createIterator(bool atBeginning = true, bool skipErased = true) const;
  virtual void add(ZaDgElement*) {}
  /// Residence changes of the record's own lists (records with children).
  virtual void makeDbroList() {}
  virtual void makeNonDbroList() {}
  virtual void handOverToComplete() {}
  virtual void swapIdsComplete() {}
  virtual double getLastModifiedTime() const { return 0.0; }
  /// The base keeps no time: throws ZaError(eNotImplementedYet).
  virtual void setLastModifiedTime(double);
  /// Takes the source's database as its own; throws ZaError(eAlreadyInDb)
  /// when resident and the source has one (elements/ZaDgElementProperties.cpp).
  virtual void setPropertiesFrom(const ZaDgElementImpl* source, bool recurse);

  // Open state and flags.
  std::uint16_t flags() const { return m_flags; }
  bool hasFlag(std::uint16_t bits) const { return (m_flags & bits) != 0; }
  void setFlag(std::uint16_t bits, bool on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }
  void setOpenMode(ZaDg::OpenMode mode);
  ZaDg::OpenMode getOpenMode() const;

  // Identity.
  const ZaDgElementId& elementId() const { return m_elementId; }
  void setElementId(const ZaDgElementId& id) { m_elementId = id; }
  ZaRxObject* ownDatabase() const { return m_pDatabase; }
  void setOwnDatabase(ZaRxObject* database) { m_pDatabase = database; }
  /// The element id is set, has a database and a non-zero handle.
  bool isDBRO() const;
  /// Stores the owner in the stub; throws ZaError(eNotInDatabase) without id.
  void setOwnerId(const ZaDgElementId& owner);
  ZaDgElementId ownerId() const;

  // Reference count (the element object's).
  std::atomic<std::int32_t>& refs() { return m_nRefs; }
  std::int32_t numRefs() const { return m_nRefs.load(); }

  // Linkages (raw) and XAttributes.
  ZaDgLinkageData& linkages() { return m_linkages; }
  const ZaDgLinkageData& linkages() const { return m_linkages; }
  bool hasLinkages(std::uint16_t linkageId) const { return m_linkages.items().count(linkageId) != 0; }
  /// Stores `size` data bytes as one linkage of `linkageId` (id 0 takes
  /// exactly 6 bytes); throws ZaError(eInvalidInput) otherwise.
  void addLinkage(std::uint16_t linkageId, const std::uint8_t* bytes, std::uint32_t size, bool update);
  /// Removes every linkage of the id.
  void removeLinkages(std::uint16_t linkageId, bool update);
  /// The first 0x56D2 linkage of `stringId`, or the container's end.
  ZaDgLinkageData::iterator findStringLinkage(std::uint32_t stringId);
  /// Its text; empty when there is none.
  ZaString getStringLinkage(std::uint32_t stringId) const;
  /// Replaces, adds or (for an empty text) removes the string linkage.
  void setStringLinkage(std::uint32_t stringId, const ZaString& text);
  /// Appends a raw linkage of `linkageId` holding `payload`, cut or padded
  /// to the size its header gives.
  void addLinkageData(std::uint16_t linkageId, const ZaBinaryData& payload);
  ZaDgXAttributeSet* xAttributeSet() const { return m_pXAttributes.get(); }
  /// The set, made on first use with the element's handle.
  ZaDgXAttributeSet* xAttributeSetForWrite();
  void setXAttributeSet(ZaDgXAttributeSet* set) { m_pXAttributes = set; }
  bool hasXAttributes(std::uint32_t handlerId) const;

  // Chunk place and other plain state.
  std::uint32_t getChunkId() const { return m_chunkId; }
  void setChunkId(std::uint32_t id) { m_chunkId = id; }
  std::uint64_t getChunkOffset() const { return m_chunkOffset; }
  void setChunkOffset(std::uint64_t offset) { m_chunkOffset = offset; }
  double getExtraLineStyleScaleTransform() const { return m_extraLsScale; }
  void setExtraLineStyleScaleTransform(double scale) { m_extraLsScale = scale; }
  bool getEnableElementUpdateFlag() const { return m_updateEnabled; }
  void setEnableElementUpdateFlag(bool on) { m_updateEnabled = on; }
  // Print styles: one entry per drawing with a print style, pushed before
  // and popped after it.
  /// Pushes a copy (also of an entry of this stack) and takes the use
  /// flag from it.
  void pushPlotStyleData(const ZaDgPlotStyleData& entry);
  /// Removes the top entry, if any; the use flag comes from the new top,
  /// off for an empty stack.
  void popPlotStyleData();
  /// The top entry; a default one for an empty stack.
  ZaDgPlotStyleData getPlotStyleData() const;
  /// Whether the top entry changes what the element draws.
  bool getUsePlotStyleDataFlag() const { return !m_plotStyleDataOff; }
  ZaGsCache* gsNode() const { return m_pGsNode; }
  void setGsNode(ZaGsCache* node) { m_pGsNode = node; }
  std::int32_t transactionContext(int i) const { return m_transaction[i]; }
  void setTransactionContext(std::int32_t first, std::int32_t second) {
    m_transaction[0] = first;
    m_transaction[1] = second;
  }
  ZaArray<ZaDgElementId>& persistentReactors() { return m_persistentReactors; }
  ZaArray<ZaSmartPtr<ZaDgElementReactor>>& transientReactors() { return m_transientReactors; }
  const ZaArray<ZaSmartPtr<ZaDgElementReactor>>& transientReactors() const { return m_transientReactors; }
  std::int32_t transactionMarker() const { return m_marker.load(); }

 protected:
  /// The part of a whole-record copy this level holds: the cached level and
  /// line-style ids, the linkages (through their stored form) and a new
  /// XAttribute set read from the source's stored set. Identity, flags,
  /// database and the extra line-style scale transform stay. A source set
  /// without its class registered throws ZaError(eNotInitializedYet), the
  /// linkages already copied.
  void copyRecordDataFrom(const ZaDgElementImpl& source);

 private:
  ZaDgElementId m_levelId;
  ZaDgElementId m_lineStyleId;
  double m_extraLsScale = 1.0;
  ZaDgLinkageData m_linkages;
  ZaDgXAttributeSetPtr m_pXAttributes;
  std::uint32_t m_chunkId = 0;
  std::uint64_t m_chunkOffset = 0;
  std::uint16_t m_flags = ZaDgElementFlags::kInitial;
  ZaGsCache* m_pGsNode = nullptr;
  ZaDgElementId m_elementId;
  std::atomic<std::int32_t> m_nRefs{1};
  ZaRxObject* m_pDatabase = nullptr;
  bool m_updateEnabled = true;
  bool m_rangeModified = true;
  std::int32_t m_transaction[2] = {0, 0};
  std::atomic<std::int32_t> m_marker{0};
  bool m_plotStyleDataOff = true;
  ZaArray<ZaDgPlotStyleData> m_plotStyleStack;
  ZaArray<ZaDgElementId> m_persistentReactors;
  ZaArray<ZaSmartPtr<ZaDgElementReactor>> m_transientReactors;
};

/// The record an element object points at (null for a null element).
ZaDgElementImpl* zadgImpl(const ZaDgElement* element);
