// The registered applications of a design file: a table (type 96,
// subtype 10) of entries (type 95, subtype 10) that carry an application
// name; the rest of an entry is kept as stored and written back unchanged.
#pragma once

#include "dgn/database/ZaDgTable.h"

/// An entry: the name is its string linkage with id 1; the other stored
/// fields are kept as bytes.
class CDGRegApp : public ZaDgTableRecordImpl {
 public:
  /// Type 95, subtype 10 (in the level field).
  CDGRegApp();
  ZaString getName() const override { return getStringLinkage(1); }
  /// An empty name removes the linkage.
  void setName(const ZaString& name) override { setStringLinkage(1, name); }
  /// The bytes up to the end of the fixed part.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  const ZaBinaryData& rest() const { return m_rest; }

 private:
  ZaBinaryData m_rest;
};

/// The table: subtype 10; its entries are found by name.
class CDGRegAppTable : public EUniqueNameTable {
 public:
  CDGRegAppTable();
  /// Adds as a complex element does; a registered-application entry is
  /// then found by its name (with entry id 0).
  void add(ZaDgElement* record) override;
};

class ZaDgRegAppTableRecord : public ZaDgTableRecord {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgRegAppTableRecord);
  explicit ZaDgRegAppTableRecord(ZaDgElementImpl* record) : ZaDgTableRecord(record) {}
};
using ZaDgRegAppTableRecordPtr = ZaSmartPtr<ZaDgRegAppTableRecord>;

class ZaDgRegAppTable : public ZaDgTable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgRegAppTable);
  explicit ZaDgRegAppTable(ZaDgElementImpl* record) : ZaDgTable(record) {}
};
using ZaDgRegAppTablePtr = ZaSmartPtr<ZaDgRegAppTable>;
