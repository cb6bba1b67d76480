// The display style table of a database: the records it owns, the entry
// ids it gives them, and their lookup by entry id or by name.
//
// Records with entry ids 5 and 6 listed in that order: a new record that
// asks for 5 gets 7 (the number after the run of ids from the first
// record); one that asks for 2 keeps 2. Its id is a stub the table owns,
// with handle 0xF00000 plus the entry id.
#pragma once

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "dgn/views/ZaDgDisplayStyleTableRecord.h"

class ZaDgDatabase;
class ZaDgXAttributeSet;

class ZaDgDisplayStyleTableImpl : public CDGElementGeneral {
 public:
  ZaDgDisplayStyleTableImpl() = default;
  ~ZaDgDisplayStyleTableImpl() override { clearContainer(); }
  ZaDgDisplayStyleTableImpl(const ZaDgDisplayStyleTableImpl&) = delete;
  ZaDgDisplayStyleTableImpl& operator=(const ZaDgDisplayStyleTableImpl&) = delete;

  /// The payload value, then a count that is read and not kept.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  /// The payload value, then the number of records that are not erased.
  void dgnOutFields(ZaDgRecordWriter& out) const override;

  /// The first record of that name (compared case-sensitively) or entry
  /// id; null when none. An id of the table that opens as another class
  /// throws ZaError_NotThatKindOfClass.
  virtual ZaDgElementId getAt(const ZaString& name, bool getErased) const;
  virtual ZaDgElementId getAt(std::uint32_t entryId, bool getErased) const;
  virtual bool has(const ZaDgElementId& id) const;
  /// Gives the record its id, owner and entry id. With `checking`, an empty
  /// name throws ZaError(eEmptyRecordName) and a name the table has
  /// ZaError(eDuplicateRecordName), and nothing is added.
  virtual void add(ZaDgDisplayStyleTableRecord* record, bool checking);
  using ZaDgElementImpl::add;
  /// Null while the table element is being saved.
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipDeleted = true) const override;
  virtual bool getElementSavingFlag() const { return m_elementSaving; }
  virtual void setElementSavingFlag(bool on) { m_elementSaving = on; }
  /// Lets every record go and frees the stubs.
  void clearContainer();
  std::uint32_t count() const;

  // Stored form: the records as XAttributes of the table element.
  /// Rebuilds the records from the table's display style XAttributes; a
  /// record the table refuses (a repeated name) is dropped, the zipped
  /// display style XAttributes move to the record of their XAttr id. An
  /// XML XAttribute of another class throws ZaError_NotThatKindOfClass.
  void loadFromXData();
  /// Rebuilds the table's XAttributes from its records and adds the
  /// 0x56EC0000 marker; ZaError(eNotInitializedYet) without the classes.
  void saveToXData();
  /// After the element's XAttributes were attached: `loadFromXData`.
  ZaResult dgnInXAttributes(ZaDgFiler* filer);
  /// Before the element's XAttributes are written: `saveToXData`.
  ZaResult dgnOutXAttributes(ZaDgFiler* filer);

 private:
  template <class Match>
  ZaDgElementId find(bool getErased, Match match) const;
  std::uint32_t freeEntryId(std::uint32_t requested) const;
  std::uint32_t largestEntryId() const;
  ZaRxObject* tableDatabase() const;

  std::int32_t m_payloadValue = 0;
  bool m_elementSaving = false;
  ZaDgElementContainer m_recordIds;
  ZaArray<ZaDbStub*> m_recordStubs;
  ZaDgStubFactory m_factory;
};

class ZaDgDisplayStyleTable : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgDisplayStyleTable);
  ZaDgDisplayStyleTable();
  explicit ZaDgDisplayStyleTable(ZaDgElementImpl* record) : ZaDgElement(record) {}

  virtual ZaDgElementId getAt(const ZaString& name, bool getErased = false) const;
  virtual ZaDgElementId getAt(std::uint32_t entryId, bool getErased = false) const;
  virtual bool has(const ZaDgElementId& id) const;
  /// Needs write access; throws as the implementation's `add`.
  virtual void add(const ZaSmartPtr<ZaDgDisplayStyleTableRecord>& record, bool checking = true);
  virtual ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipDeleted = true) const;

  ZaDgDisplayStyleTableImpl* tableImpl() const { return static_cast<ZaDgDisplayStyleTableImpl*>(m_pImpl); }
};
using ZaDgDisplayStyleTablePtr = ZaSmartPtr<ZaDgDisplayStyleTable>;

/// Whether a type-107 element with these XAttributes is a display style
/// table: it carries a display style record and no environment map.
bool zadgIsDisplayStyleTableType(const ZaDgXAttributeSet* set);
/// Files a display style table read from a design file as the database's
/// table (the first one) and rebuilds its records; false for any other
/// element.
bool zadgFileDisplayStyleTable(ZaDgDatabase* database, ZaDgElement* element);

void zadgInitDisplayStyleTableClass();
void zadgUninitDisplayStyleTableClass();
