// The base of everything a DGN database stores: a drawable that holds only a
// pointer to its record, counts its references in the record and closes
// itself when the last user lets it go.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "dgn/elements/ZaDgElementImpl.h"
#include "runtime/gi/GiDrawable.h"

class ZaGeExtents3d;

class ZaDgElement : public ZaGiDrawable {
 public:
  ZA_DECLARE_MEMBERS(ZaDgElement);

  /// Element types used across the library.
  enum ElementTypes : std::uint32_t {
    kTypeCellHeader = 2,
    kTypeLine = 3,
    kTypeLineString = 4,
    kTypeShape = 6,
    kTypeComplexShape = 14,
    kTypeEllipse = 15,
    kTypeArc = 16,
    kTypeText = 17,
    kTypeSurface = 18,
    kTypeSolid = 19,
    kTypeBSplineCurve = 27,
    kTypeSharedCellReference = 35,
    kTypeMultiline = 36,
    kTypeReferenceAttachmentHeader = 100,
    kTypeMesh = 105,
  };

  /// A fresh base record with the initial values.
  ZaDgElement();
  /// Takes ownership of `record`, which may be null.
  explicit ZaDgElement(ZaDgElementImpl* record);
  ~ZaDgElement() override;
  ZaDgElement(const ZaDgElement&) = delete;
  ZaDgElement& operator=(const ZaDgElement&) = delete;

  void addRef() override;
  /// Closes a resident element when the count reaches numRefsToClose, and
  /// deletes the element at the last release.
  void release() override;
  int numRefs() const override;

  // Drawable.
  bool isPersistent() const override { return m_pImpl->elementId().isValid(); }
  ZaDbStub* id() const override { return m_pImpl->elementId().stub(); }
  void setGsNode(ZaGsCache* node) override { m_pImpl->setGsNode(node); }
  ZaGsCache* gsNode() const override { return m_pImpl->gsNode(); }
  /// The empty box and eNotApplicable in the base.
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// Makes this element equal to another of its class by writing the source
  /// through a copy filer and reading it back; the XAttributes are copied
  /// too. Throws ZaError(eNullObjectPointer) for no source,
  /// ZaError(eWrongObjectType) for another class and ZaError(eWrongDatabase)
  /// when both have different databases, before anything changes.
  void copyFrom(const ZaRxObject* other) override;

  virtual std::uint32_t getElementType() const { return 0; }
  virtual std::uint32_t getElementSubType() const { return 0xFFFFFFFFu; }
  virtual ZaDgElementId ownerId() const;
  virtual void setOwnerId(const ZaDgElementId& owner);
  virtual ZaDgElementId elementId() const { return m_pImpl->elementId(); }
  virtual bool isErased() const { return m_pImpl->elementId().isErased(); }
  virtual bool isUndoing() const { return m_pImpl->hasFlag(ZaDgElementFlags::kUndoing); }
  virtual ZaResult subOpen(ZaDg::OpenMode) { return eOk; }
  virtual ZaResult subClose() { return eOk; }
  virtual ZaResult subErase(bool) { return eOk; }
  /// Writes the record: provisional header, fields, linkages, then the
  /// header again with the final sizes.
  virtual void dgnOut(ZaDgRecordWriter& out) const;
  /// Reads the record: header, fields, a pad byte to the next word, linkages.
  virtual ZaResult dgnIn(ZaDgRecordReader& in);
  virtual bool getLockedFlag() const { return m_pImpl->getLockedFlag(); }
  virtual void setLockedFlag(bool locked);

  // Open state.
  bool isReadEnabled() const { return m_pImpl->hasFlag(ZaDgElementFlags::kReadEnabled); }
  bool isWriteEnabled() const { return m_pImpl->hasFlag(ZaDgElementFlags::kWriteEnabled); }
  bool isNotifyEnabled() const { return m_pImpl->hasFlag(ZaDgElementFlags::kNotifyEnabled); }
  bool isNewObject() const { return m_pImpl->hasFlag(ZaDgElementFlags::kNewObject); }
  bool isModifiedGraphics() const { return m_pImpl->hasFlag(ZaDgElementFlags::kModifiedGraphics); }
  /// Throws ZaError(eNotOpenForRead) unless open for read.
  void assertReadEnabled() const;
  /// Throws ZaError(eNotOpenForWrite) unless open for write.
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  void upgradeOpen();
  void downgradeOpen();
  /// Sets or clears the stub's erased flag; eNoDatabase without id.
  ZaResult erase(bool erasing = true);
  bool isDBRO() const { return m_pImpl->isDBRO(); }
  /// `newElement` takes over this element's id; this element takes the
  /// new one's former id. eIllegalReplacement without an id or for a
  /// resident new element.
  void handOverTo(ZaDgElement* newElement);
  /// Exchanges the ids of two resident elements of one database; each stub
  /// keeps its own erased state.
  void swapIdWith(const ZaDgElementId& otherId);
  /// Gives an element that is not resident its database: eNoDatabase with
  /// none anywhere, eWrongDatabase for another one, eAlreadyInDb for a
  /// resident general element.
  void setDatabaseDefaults(ZaRxObject* database, bool doSubElements = false);
  /// The record takes the source's properties and database (needs write
  /// access); ZaError(eAlreadyInDb) for a resident element whose source
  /// has a database.
  void setPropertiesFrom(const ZaDgElement* source, bool recurse);
  virtual void subSetDatabaseDefaults(ZaRxObject*, bool) {}
  virtual void subHandOverTo(ZaDgElement*) {}
  virtual void subSwapIdWith(const ZaDgElementId&) {}
  /// The id's database when resident, else the record's own.
  ZaRxObject* database() const;

  // Linkages and XAttributes of the element (changes need write access).
  void addLinkage(std::uint16_t linkageId, const std::uint8_t* bytes, std::uint32_t size, bool update = true);
  void removeLinkages(std::uint16_t linkageId, bool update = true);
  /// All linkages as objects (proxies where no reader takes them).
  void getLinkages(ZaArray<ZaRxObjectPtr>& linkages) const;
  void getLinkages(std::uint16_t linkageId, ZaArray<ZaRxObjectPtr>& linkages) const;
  /// Stores a linkage object's header and data under its primary id.
  void addLinkage(std::uint16_t linkageId, const ZaRxObjectPtr& linkage, bool update = true);
  /// Stores `data` as one raw linkage of the id.
  void addLinkage(std::uint16_t linkageId, const ZaBinaryData& data, bool update = true);
  /// Replaces every linkage of the id by the objects, in their order.
  void setLinkages(std::uint16_t linkageId, const ZaArray<ZaRxObjectPtr>& linkages, bool update = true);
  /// Through the element class's ZaDgElementXDataPE: null without the
  /// extension or without an XData linkage.
  ZaRxObjectPtr getXDataLinkage(const ZaString& appName) const;
  /// Through the extension; nothing without one.
  void setXDataLinkage(const ZaRxObjectPtr& data);
  void getXAttributes(ZaArray<ZaRxObjectPtr>& xAttributes) const;
  void getXAttributes(std::uint32_t handlerId, ZaArray<ZaRxObjectPtr>& xAttributes) const;
  /// A null object is ignored.
  void addXAttribute(std::uint32_t handlerId, const ZaRxObjectPtr& xAttribute);
  void removeXAttributes(std::uint32_t handlerId);
  /// Replaces every XAttribute of the handler by the objects, in their order.
  void setXAttributes(std::uint32_t handlerId, const ZaArray<ZaRxObjectPtr>& xAttributes);
  bool hasXAttributes(std::uint32_t handlerId) const { return m_pImpl->hasXAttributes(handlerId); }
  /// The type of the element's first extended element type XAttribute; 0
  /// for a null element or one without such an XAttribute.
  static std::uint32_t getElementExtendedType(const ZaDgElement* element);

  // Reactors.
  /// Appends a transient reactor (duplicates are notified twice).
  void addReactor(ZaDgElementReactor* reactor) const;
  /// Removes its first entry; an absent reactor is ignored.
  void removeReactor(ZaDgElementReactor* reactor) const;
  void getTransientReactors(ZaArray<ZaSmartPtr<ZaDgElementReactor>>& out) const;
  void addPersistentReactor(const ZaDgElementId& id);
  void removePersistentReactor(const ZaDgElementId& id);
  void getPersistentReactors(ZaArray<ZaDgElementId>& out) const { out = m_pImpl->persistentReactors(); }
  bool hasPersistentReactor(const ZaDgElementId& id) const { return m_pImpl->persistentReactors().contains(id); }

  ZaDgElementImpl* impl() const { return m_pImpl; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

  template <class, class>
  friend class ZaDgObjectWithImpl;
  friend class ZaDgStub;
  ZaDgElementImpl* m_pImpl;

 private:
  void closeOnRelease();
  void sayGoodbye();
  void collect(ZaDgLinkageData::const_iterator first, ZaDgLinkageData::const_iterator last,
               ZaArray<ZaRxObjectPtr>& out) const;
};
using ZaDgElementPtr = ZaSmartPtr<ZaDgElement>;
