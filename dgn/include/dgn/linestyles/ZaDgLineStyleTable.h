// The line styles of a design file: the line style table (type 96,
// subtype 7) with its memory-only built-in styles, and its records (type
// 95, subtype 7), each with its name, entry id, flags, type and the handle
// of the definition element it refers to.
#pragma once

#include <array>
#include <cstdint>

#include "dgn/database/ZaDgTable.h"
#include "gi/linetype/GiLinetype.h"

class ZaDgDatabase;

namespace ZaDg {
enum LineStyleUnitsType : std::uint32_t { kLsMasterUnits = 0, kLsUORS = 1, kLsDeviceUnits = 2 };
enum LineStyleType : std::int32_t {
  kLsTypeUndefined = -1,
  kLsTypeInternal = 0,
  kLsTypePointSymbol = 1,
  kLsTypeCompound = 2,
  kLsTypeLineCode = 3,
  kLsTypeLinePoint = 4
};
}  // namespace ZaDg

/// The stored fields of a line style record (192 bytes). The words the
/// record does not interpret are written back as read.
struct ZaDgLineStyleData {
  static constexpr std::uint32_t m_rawDataSize = 192;
  static constexpr std::uint32_t m_nameUnits = 64;
  std::uint32_t wordA = 0, wordB = 0;
  std::uint16_t shortC = 0, shortD = 0;
  std::uint16_t recordFlags = 0;  // bit 0 refers to element, bit 1 snappable
  std::uint16_t shortE = 0;
  std::array<std::uint32_t, 4> wordsF{};
  std::uint32_t attributes = 0;  // bits 0-1 units type, bit 7 physical
  std::array<std::uint32_t, 3> wordsJ{};
  std::uint64_t refersToHandle = 0;
  std::uint16_t type = 0;
  std::uint16_t shortM = 0;
  std::uint32_t entryId = 0;
};

/// The record of a line style. Besides its stored fields it keeps the
/// plain dash pattern of a built-in style.
class ZaDgLineStyleTableRecordImpl : public ZaDgTableRecordImpl {
 public:
  /// Type 95, subtype 7 (in the level field), component of its table.
  ZaDgLineStyleTableRecordImpl();
  ZaString getName() const override { return m_name; }
  /// Tells the owning table of the new name, then keeps it.
  void setName(const ZaString& name) override;
  std::uint32_t getEntryId() const override { return m_data.entryId; }
  void setEntryId(std::uint32_t id) override { m_data.entryId = id; }
  /// The fields, then the name (64 UTF-16 units up to the first zero).
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  /// The fields, then the name padded with zero units to 64 (a longer
  /// name is cut at 64 units).
  void dgnOutFields(ZaDgRecordWriter& out) const override;

  const ZaDgLineStyleData& data() const { return m_data; }
  ZaDgLineStyleData& data() { return m_data; }

  // The plain dash pattern.
  bool isCached() const { return m_cached; }
  void setCached(bool on) { m_cached = on; }
  void resetCached() { m_cached = false; }
  const ZaGiLinetypeDashArray& dashes() const { return m_dashes; }
  ZaGiLinetypeDashArray& dashes() { return m_dashes; }
  double patternLength() const { return m_patternLength; }
  void setPatternLength(double length) { m_patternLength = length; }
  /// When set, the drawing attributes say the linetype has extents.
  bool hasExtentsFlag() const { return m_hasExtents; }
  using ZaDgTableRecordImpl::hasLineTypeExtents;
  /// Whether strokes drawn with the style can reach beyond the line.
  // TODO-INTEGRATION: waits for the evaluation of line style definitions:
  // until then the record's flag answers for the records of a file (set
  // unless cleared); the built-in and logical styles never widen.
  virtual bool hasLineTypeExtents() const {
    return m_hasExtents && m_data.entryId > 7 && m_data.entryId != 0x7FFFFFFEu && m_data.entryId != 0x7FFFFFFFu;
  }
  void setHasExtentsFlag(bool on) { m_hasExtents = on; }

 private:
  ZaDgLineStyleData m_data;
  ZaString m_name;
  ZaGiLinetypeDashArray m_dashes;
  double m_patternLength = 0.0;
  bool m_cached = false;
  bool m_hasExtents = true;
};

class ZaDgLineStyleTableRecord : public ZaDgTableRecord {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLineStyleTableRecord);
  explicit ZaDgLineStyleTableRecord(ZaDgElementImpl* record) : ZaDgTableRecord(record) {}
  std::uint32_t getEntryId() const { return data().entryId; }
  bool getRefersToElementFlag() const { return (data().recordFlags & 0x1) != 0; }
  void setRefersToElementFlag(bool on);
  bool getSnappableFlag() const { return (data().recordFlags & 0x2) != 0; }
  ZaDg::LineStyleUnitsType getUnitsType() const { return ZaDg::LineStyleUnitsType(data().attributes & 0x3); }
  /// Keeps the low two bits of `type`.
  void setUnitsType(ZaDg::LineStyleUnitsType type);
  bool getPhysicalFlag() const { return (data().attributes & 0x80) != 0; }
  ZaDg::LineStyleType getType() const { return ZaDg::LineStyleType(std::int16_t(data().type)); }
  void setType(ZaDg::LineStyleType type) { rec().data().type = std::uint16_t(type); }
  /// The element of the stored handle in the record's database; null for
  /// handle 0 or without a database.
  ZaDgElementId getRefersToId() const;
  void setRefersToId(const ZaDgElementId& id);
  /// String linkage 3.
  ZaString getRscFileName() const { return rec().getStringLinkage(3); }
  void setRscFileName(const ZaString& name);

  ZaDgLineStyleTableRecordImpl& rec() const { return *static_cast<ZaDgLineStyleTableRecordImpl*>(m_pImpl); }

 private:
  const ZaDgLineStyleData& data() const { return rec().data(); }
};
using ZaDgLineStyleTableRecordPtr = ZaSmartPtr<ZaDgLineStyleTableRecord>;

/// The table: the file's records with their name and entry-id indexes, the
/// ten built-in styles bound to stubs of their own, and the line styles of
/// the symbol resources made so far.
class ZaDgLineStyleTableImpl : public EUniqueNameTable {
 public:
  enum : std::uint32_t { kBuiltInCount = 10, kByCellIndex = 9, kByLevelIndex = 8 };
  static constexpr std::uint32_t kByLevel = 0x7FFFFFFFu;
  static constexpr std::uint32_t kByCell = 0x7FFFFFFEu;
  static constexpr std::uint32_t kFirstRecordEntryId = 10;

  ZaDgLineStyleTableImpl();
  ~ZaDgLineStyleTableImpl() override;
  ZaDgLineStyleTableImpl(const ZaDgLineStyleTableImpl&) = delete;
  ZaDgLineStyleTableImpl& operator=(const ZaDgLineStyleTableImpl&) = delete;

  /// Creates the built-in records (once); halves their dashes when the
  /// host does not double the internal line style scale.
  void initializeDefaults() override;
  /// Built-ins 0 to 7 and "By Level" first, then the records, then the
  /// resource line styles; null for ids with the top bit set; "By Cell"
  /// for 0x7FFFFFFE, and "Solid" for any other id.
  ZaDgElementId getByEntryId(std::uint32_t entryId, bool getErased) const override;
  /// The records first, then built-ins 0 to 7 by exact name.
  ZaDgElementId getByName(const ZaString& name, bool getErased) const override;
  /// Adds as a complex element does; a line style is then found by its
  /// name and entry id.
  void add(ZaDgElement* record) override;
  /// The style drawn for `entryId` with a non-zero line weight: for 1, 4
  /// and 6 their wide-line form, whose dots have a length of their own so
  /// that they show on a wide line; else getByEntryId.
  ZaDgElementId getLineStyleForNonZeroLineWeight(std::uint32_t entryId) const;
  /// The wide-line form of style 1, 4 or 6; null for another id and
  /// before initializeDefaults.
  ZaDgElementId wideLineStyleId(std::uint32_t entryId) const;
  /// Scales the dashes of the seven built-in patterns.
  void scaleDefaultLineStyles(double factor);
  /// Scales the dashes of the three wide-line forms (with the built-ins
  /// when the internal line style scale is doubled or halved).
  void scaleWideLineStyles(double factor);
  static void scaleDefaultLineStyle(ZaDgLineStyleTableRecord* record, double factor);
  /// Keeps a line style of a symbol resource; eAlreadyInDb for a record
  /// that already has a database-resident id.
  void addRscLineStyle(ZaDgLineStyleTableRecordPtr& record);
  ZaDgElementId getRscLineStyleByName(const ZaString& name) const;
  ZaDgElementId getRscLineStyleByEntryId(std::uint32_t entryId) const;
  /// The id of built-in `index` (0 to 9); null before initializeDefaults.
  ZaDgElementId builtInId(std::uint32_t index) const;
  /// The database the table works for.
  ZaRxObject* tableDatabase() const;

 private:
  void makeBuiltIn(std::uint32_t index);
  /// The wide-line forms of 1, 4 and 6 with the base factor `base`.
  void makeWideLineStyles(double base);
  ZaDgElementId rscLookup(const ZaString* name, std::uint32_t entryId) const;

  std::array<ZaDbStub*, kBuiltInCount> m_builtIns{};
  std::array<ZaDbStub*, 3> m_wideStyles{};
  ZaArray<ZaDgElementId> m_rscLineStyleIds;
  ZaArray<ZaDbStub*> m_createdStubs;
  ZaDgStubFactory m_factory;
};

class ZaDgLineStyleTable : public ZaDgTable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLineStyleTable);
  explicit ZaDgLineStyleTable(ZaDgElementImpl* record) : ZaDgTable(record) {}
  /// Adds a named record: an erased record of that name gives up its place
  /// and entry id, else the record takes the lowest free entry id from 10.
  void add(const ZaDgTableRecordPtr& record, bool unused = false) override;
  /// The number of line styles the symbol resources name.
  virtual std::uint32_t getRscLineStyleCount() const;
  virtual ZaSmartPtr<ZaDgTableRecord> getRscLineStyle(std::uint32_t number) const;
  virtual ZaSmartPtr<ZaDgTableRecord> getRscLineStyle(const ZaString& name) const;

  ZaDgLineStyleTableImpl& rec() const { return *static_cast<ZaDgLineStyleTableImpl*>(m_pImpl); }
};
using ZaDgLineStyleTablePtr = ZaSmartPtr<ZaDgLineStyleTable>;

/// The database's line style table, made with its built-in styles on first
/// use when the file has none; null without a database.
ZaDgLineStyleTablePtr zadgLineStyleTable(ZaDgDatabase* database);
/// Files a line style table read from a design file as the database's
/// table, in place of the one held; false for any other element.
bool zadgFileLineStyleTable(ZaDgDatabase* database, ZaDgElement* element);
/// The line style record of `entryId` in the database's table (built-ins
/// included); null without a database.
ZaDgElementId zadgLineStyleIdByEntryId(ZaDgDatabase* database, std::uint32_t entryId);
void zadgInitLineStyleRecordClass();
void zadgInitLineStyleTableClass();
void zadgUninitLineStyleClasses();
