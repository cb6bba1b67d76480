// The xrecord: a database object holding any list of group-coded values in
// one byte array of items, with the iterators over that array and its DWG
// and DXF forms.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXDataIterator.h"

/// The R15 item layout: a 16-bit little-endian group code, then the value
/// by the code's kind. Text is a 16-bit byte count, a code-page byte and the
/// bytes (code 300 "abc": 2C 01 03 00 <cp> 61 62 63); handles are eight
/// bytes low byte first; code 1002 is ordinary text. A text count that
/// runs past the array is cut at its end; a fixed-size item cut short, or a
/// code of no kind, throws ZaError(eInvalidGroupCode).
class ZaDbXrecordIteratorImpl : public ZaXDataIteratorImpl {
 public:
  /// Walks `data` (owned by the caller) from its start.
  explicit ZaDbXrecordIteratorImpl(ZaBinaryData* data) { init(data, 0, 0xFFFFFFFFu); }
  int restypeSize() const override { return 2; }
  unsigned dataSize() override;
  int curRestype() const override;
  void setRestype(int code) override;
  ZaString getString() override;
  /// Throws ZaError(eInvalidInput) for text of more than 65535 bytes.
  void setString(int code, const ZaString& text) override;
  ZaDbHandle getHandle() override;
  void setHandle(int code, const ZaDbHandle& handle) override;
  /// True for the R15 layout.
  virtual bool isR15() const { return true; }

 protected:
  /// The stored text count, cut so that the text ends with the array.
  unsigned storedTextCount(unsigned headerBytes, unsigned unitBytes);
};

/// The R21 layout: text is a 16-bit character count and one 16-bit unit
/// per character (code 300 "abc": 2C 01 03 00 61 00 62 00 63 00); a zero
/// unit is an ordinary character. Everything else as in R15.
class ZaDbXrecordR21IteratorImpl : public ZaDbXrecordIteratorImpl {
 public:
  using ZaDbXrecordIteratorImpl::ZaDbXrecordIteratorImpl;
  unsigned dataSize() override;
  ZaString getString() override;
  /// Throws ZaError(eInvalidInput) for text of more than 65535 characters.
  void setString(int code, const ZaString& text) override;
  bool isR15() const override { return false; }
};

/// Appends `rb` as an item at the iterator (standing at the end of the
/// array) and steps past it. eInvalidGroupCode for a code outside 1..4999
/// (a code 0 or a run-time code with a kind is still stored; a negative
/// code, a code above 65535, a code of no kind and a reference code above
/// 4999 store nothing); eInvalidInput, storing nothing, for text or a
/// binary chunk too long for its length field.
ZaResult zaDbXrecordAddItem(ZaDbXrecordIteratorImpl& it, const ZaResBuf* rb);
/// The bytes `rb` takes as an item, code included.
unsigned zaDbXrecordRbSize(const ZaResBuf* rb, bool r15);

/// Walks the items of one xrecord; valid while the xrecord lives.
class ZaDbXrecordIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbXrecordIterator);
  /// Owns `impl`.
  explicit ZaDbXrecordIterator(ZaDbXrecordIteratorImpl* impl = nullptr) : m_pImpl(impl) {}
  ~ZaDbXrecordIterator() override { delete m_pImpl; }
  ZaDbXrecordIterator(const ZaDbXrecordIterator&) = delete;
  ZaDbXrecordIterator& operator=(const ZaDbXrecordIterator&) = delete;

  void start() { m_pImpl->start(); }
  bool done() const;
  /// False (and no move) when done; else steps past the item.
  bool next();
  int curRestype() const { return m_pImpl->curRestype(); }
  /// The current item as a new buffer (references as handles); null for an
  /// item of no kind. Throws ZaError(eInvalidGroupCode) for a damaged item.
  ZaSmartPtr<ZaResBuf> getCurResbuf(ZaDbDatabase* database = nullptr) const;
  ZaDbXrecordIteratorImpl* impl() const { return m_pImpl; }

 private:
  ZaDbXrecordIteratorImpl* m_pImpl;
};

/// Implementation record of an xrecord: merge-style byte (bits 0-3 the
/// style, bit 7 xlate references), the layout flag and the item array.
class ZaDbXrecordImpl : public ZaDbObjectImpl {
 public:
  std::uint8_t m_mergeStyle = ZaDb::kDrcIgnore | 0x80;
  bool m_r15Layout = false;
  ZaBinaryData m_items;

  /// A new iterator of the stored layout over the items.
  ZaDbXrecordIteratorImpl* newIteratorImpl() {
    return m_r15Layout ? new ZaDbXrecordIteratorImpl(&m_items) : new ZaDbXrecordR21IteratorImpl(&m_items);
  }
};

/// Group-coded values (codes 1 to 4999) stored under a dictionary entry.
/// Readers need read access, changes write access (errors of the object
/// base otherwise).
class ZaDbXrecord : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbXrecord);
  ZaDbXrecord() : ZaDbObject(new ZaDbXrecordImpl) {}

  /// The items as a new chain, null when there are none. A damaged item
  /// throws ZaError(eInvalidGroupCode), or with `status` ends the chain
  /// there and reports the code (a success leaves `status` untouched).
  ZaSmartPtr<ZaResBuf> rbChain(ZaDbDatabase* database = nullptr, ZaResult* status = nullptr) const;
  /// Replaces the items by the chain (code 5000 skipped); the last bad
  /// item's result, the others still stored.
  ZaResult setFromRbChain(const ZaResBuf* chain, ZaDbDatabase* database = nullptr);
  /// Appends the chain after the items; results as setFromRbChain.
  ZaResult appendRbChain(const ZaResBuf* chain, ZaDbDatabase* database = nullptr);
  ZaSmartPtr<ZaDbXrecordIterator> newIterator(ZaDbDatabase* database = nullptr) const;

  ZaDb::DuplicateRecordCloning mergeStyle() const override;
  virtual void setMergeStyle(ZaDb::DuplicateRecordCloning style);
  bool isXlateReferences() const;
  void setXlateReferences(bool xlate);

  /// Counts and sizes are checked against the bytes left before anything
  /// is allocated: a truncated stream throws ZaError_DwgObjectImproperlyRead
  /// or the filer's end-of-data error.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbXrecordImpl* xrecImpl() const { return static_cast<ZaDbXrecordImpl*>(ZaDbSystemInternals::getImpl(this)); }
};

/// Whether every item of `xrecord` may be saved in `version`: R14 and
/// older refuse codes 160-169, 290-299 and 370-998, AC1015 refuses 160-169
/// and 420-998, the others 160-169. A damaged array answers false; never
/// throws.
bool verifyGroupcodes(const ZaDbXrecord* xrecord, ZaDb::DwgVersion version);
