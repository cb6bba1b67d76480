// The generic child list an owner element can expose: children kept in
// pages of fixed size, as element ids while the owner is in a database and
// as counted element pointers while it is not, with the iterators over the
// pages and the pushing of symbology down to the children.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "dgn/elements/ZaDgElementIterator.h"

class ZaDbDwgFiler;
class ZaDgElement;
class ZaDgElementImpl;
class ZaRxClass;

/// One item of the list: an element's stub in id mode, a counted element in
/// pointer mode.
union ZaDgIdContainerItem {
  ZaDbStub* stub;
  ZaDgElement* element;
};

/// A chain of pages of `pageSize` items each; appending fills the last page
/// first. Example with page size 2 after five appends: pages [a b] [c d] [e].
class ZaDgPagedIdList {
 public:
  struct Page {
    Page* next = nullptr;
    Page* prev = nullptr;
    std::uint32_t count = 0;
    ZaDgIdContainerItem* items() { return reinterpret_cast<ZaDgIdContainerItem*>(this + 1); }
  };

  /// ZaError(eInvalidInput) for a page size of 0.
  explicit ZaDgPagedIdList(std::uint32_t pageSize);
  virtual ~ZaDgPagedIdList();
  ZaDgPagedIdList(const ZaDgPagedIdList&) = delete;
  ZaDgPagedIdList& operator=(const ZaDgPagedIdList&) = delete;

  Page* firstPage() const { return m_first; }
  Page* lastPage() const { return m_last; }
  std::uint32_t pageCount() const { return m_pageCount; }
  std::uint32_t pageSize() const { return m_pageSize; }
  std::uint32_t itemCount() const { return m_count; }

 protected:
  void appendItem(ZaDgIdContainerItem item);
  /// Grows with null items (the last page first) or shrinks from the end,
  /// freeing the pages it empties.
  void resizeItems(std::uint32_t count);
  void clearItems();

 private:
  void linkPage();
  void unlinkLast();

  Page* m_first = nullptr;
  Page* m_last = nullptr;
  std::uint32_t m_pageCount = 0;
  std::uint32_t m_pageSize;
  std::uint32_t m_count = 0;
};

/// Walks the pages in place, forward or backward, optionally passing over
/// erased ids. Done with no current page or an index past the page's count.
class ZaDgElementIteratorImplAnother : public ZaDgElementIterator {
 public:
  /// Stands nowhere until started; ZaError(eNullObjectPointer) for no list.
  static ZaDgElementIteratorPtr createObject(const ZaDgPagedIdList* list);
  explicit ZaDgElementIteratorImplAnother(const ZaDgPagedIdList* list) : m_list(list) {}

  void start(bool forward = true, bool skipErased = true) override;
  bool done() const override;
  ZaDgElementId item() const override;
  void step(bool forward = true, bool skipErased = true) override;
  /// Searches from the first item; ZaError_InvalidIndex at an empty page
  /// before the last.
  bool seek(const ZaDgElementId& id) override;
  bool seek(const ZaDgElement* element);
  /// Moves over erased ids in that direction; answers `done`.
  virtual bool skipDeleted(bool forward);
  ZaRxObjectPtr clone() const override;
  /// The raw item at the position (either kind); ZaError_InvalidIndex when done.
  ZaDgIdContainerItem slot() const;

 protected:
  void move(bool forward);

  const ZaDgPagedIdList* m_list;
  ZaDgPagedIdList::Page* m_page = nullptr;
  std::uint32_t m_index = 0;
};

/// The iterator of a list holding element pointers: positions as its base,
/// but `item` throws ZaError(eNotApplicable) and nothing counts as erased.
class ZaDgNonDBROObjectIteratorImpl : public ZaDgElementIteratorImplAnother {
 public:
  static ZaDgElementIteratorPtr createObject(const ZaDgPagedIdList* list);
  using ZaDgElementIteratorImplAnother::ZaDgElementIteratorImplAnother;
  ZaDgElementId item() const override;
  bool skipDeleted(bool) override { return done(); }
  ZaRxObjectPtr clone() const override;
};

/// The child list of an owner (its record implementation, `owner`). While
/// the owner is in a database its children are ids of the same database;
/// children appended while it is not are held by reference until
/// `makeDBROList` adds them or `freeNonDBROList` lets them go.
class ZaDgElementIdContainer : public ZaDgPagedIdList {
 public:
  /// ZaError(eInvalidInput) for a page size of 0.
  explicit ZaDgElementIdContainer(std::uint32_t pageSize) : ZaDgPagedIdList(pageSize) {}
  ~ZaDgElementIdContainer() override;

  virtual ZaDgElementImpl* owner() const = 0;
  /// Makes the held elements resident (id mode); eInvalidIndex for an empty
  /// first page, eIllegalReplacement for ids of another database.
  virtual void makeDBROList();
  /// Whether elements of the class may be children.
  virtual bool isValidClass(const ZaRxClass* elementClass) const = 0;
  // Symbology pushed down to every child, each opened for write (erased
  // ones too); a child that does not open is skipped and one that is no
  // graphics element throws ZaError_NotThatKindOfClass.
  virtual void setSubentsColorIndex(std::uint32_t index);
  virtual void setSubentsColor(std::uint32_t rgb);
  virtual void setSubentsDatabaseDefaults(ZaRxObject* database);
  virtual void setSubentsLevel(const ZaDgElementId& levelId);
  virtual void setSubentsVisibility(bool visible);
  virtual void setSubentsLineWeight(std::uint32_t weight);
  /// The source's properties on every child that opens, graphics or not.
  virtual void setSubentsPropertiesFrom(const ZaDgElement* source);
  /// The next child after `id` that is not erased; the null id asks for
  /// the first; the null id when there is none.
  virtual ZaDgElementId entNext(const ZaDgElementId& id);
  /// Checks the element and makes its item: errors eNullObjectPointer,
  /// eIllegalEntityType, eAlreadyInDb, eOwnerNotInDatabase.
  virtual ZaDgIdContainerItem appendEntity(ZaDgElement* element);

  /// Appends the element; its id when the owner is resident, else the
  /// null id. eNotInDatabase while ids are held for an owner that left.
  ZaDgElementId append(ZaDgElement* element);
  ZaDgElementIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
  void freeNonDBROList();
  bool isIdMode() const { return m_idMode; }
  /// The count as int32, then each item as a hard-ownership id.
  void writePartialUndo(ZaDbDwgFiler* filer) const;
  /// Reads the list back to exactly the count stored.
  void readPartialUndo(ZaDbDwgFiler* filer);

 protected:
  bool ownerIsResident() const;
  ZaDgElementId ownerIdOf() const;

 private:
  template <class F>
  void forEachOpenedChild(F&& apply);
  template <class F>
  void forEachChildForWrite(F&& apply);
  void makeHeldResident(ZaDgElement* element);

  ZaDgElementIteratorPtr m_iterator;
  bool m_idMode = true;
};
