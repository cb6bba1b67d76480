// The fonts of a design file: the font table (type 96, subtype 2) and its
// records (type 95, subtype 2), the resolution of a font number or name to
// a font record (resource fonts 0-255 come from the resource font map as
// transient records), the table's protocol extension for resource-font
// services, and the process-wide map of V7 font numbers to names.
//
// Bytes to objects: the record fields 00000000 00000000 00020000 0A00 and
// the ten bytes of UTF-16 "Arial" (first word 0, referenced font 0, number
// 0x200, a name of 10 bytes) give an SHX font record 512 named "Arial".
#pragma once

#include <cstdint>
#include <map>

#include "database/root/ZaDbBaseHostAppServices.h"
#include "dgn/database/ZaDgTable.h"

class ZaDgDatabase;
class ZaRscFont;

/// The record of a font.
class CDGFont : public ZaDgTableRecordImpl {
 public:
  /// Type 95, subtype 2, flags 0x4400.
  CDGFont();
  ZaString getName() const override { return m_name; }
  /// Renames; the owning table's name index follows.
  void setName(const ZaString& name) override;
  std::uint32_t getEntryId() const override { return m_number; }
  void setEntryId(std::uint32_t id) override { m_number = id; }
  /// The kind from the number: 0-255 resource, 512-1023 SHX, 1024-65534
  /// TrueType; other numbers keep the kind.
  virtual ZaResult setAdditionally();
  virtual std::uint32_t getNumber() const { return m_number; }
  virtual void setNumber(std::uint32_t number) { m_number = number; }
  virtual ZaString getAlternateName() const { return getStringLinkage(41); }
  virtual void setAlternateName(const ZaString& name) { setStringLinkage(41, name); }
  virtual ZaTagFontType getType() const { return m_type; }
  virtual void setType(ZaTagFontType type) { m_type = type; }
  /// First word, referenced font, number, name length in bytes, UTF-16
  /// name (the bytes after it in the fixed part kept as stored); a record
  /// too short throws ZaError(eEndOfFile).
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  std::int32_t firstWord() const { return m_firstWord; }
  std::uint32_t referencedFont() const { return m_referencedFont; }

 private:
  ZaString m_name;
  std::int32_t m_firstWord = 0;
  std::uint32_t m_referencedFont = 0;
  std::uint32_t m_number = 0;
  ZaTagFontType m_type = kFontTypeUnknown;
  ZaBinaryData m_tail;
};

class ZaDgFontTableRecord : public ZaDgTableRecord {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgFontTableRecord);
  explicit ZaDgFontTableRecord(ZaDgElementImpl* record) : ZaDgTableRecord(record) {}
  std::uint32_t getNumber() const { return rec().getNumber(); }
  virtual void setType(ZaTagFontType type);
  virtual ZaTagFontType getType() const { return rec().getType(); }
  virtual ZaString getAlternateName() const { return rec().getAlternateName(); }

 private:
  CDGFont& rec() const { return *static_cast<CDGFont*>(m_pImpl); }
};
using ZaDgFontTableRecordPtr = ZaSmartPtr<ZaDgFontTableRecord>;

/// The table: subtype 2, flags 0x400, four zero bytes of table data.
class CDGFontTable : public EUniqueNameTable {
 public:
  CDGFontTable();
  /// Adds as a complex element does; a font record is then found by its
  /// name and number.
  void add(ZaDgElement* record) override;
  /// The record of `number`, else a transient resource record for 0-255
  /// (null when the map has no font of that number).
  ZaDgFontTableRecordPtr getByFontNumber(std::uint32_t number) const;
  /// A resource font of that name (case-blind, the caller's spelling),
  /// else the record of exactly that name, else null.
  ZaDgFontTableRecordPtr getByFontName(const ZaString& name) const;
  virtual bool getLoadedRscFontInfo(ZaArray<std::uint32_t>& numbers, ZaArray<ZaString>& names) const;
  /// The database the transient records join.
  ZaRxObject* tableDatabase() const;
};

class ZaDgFontTable : public ZaDgTable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgFontTable);
  explicit ZaDgFontTable(ZaDgElementImpl* record) : ZaDgTable(record) {}

  /// The record of a number; for a resource number the map has no font
  /// for, the table's extension hears `rscFontNotFound` (and without one
  /// ZaError_NotThatKindOfClass is thrown). Null when none.
  ZaDgFontTableRecordPtr getFont(std::uint32_t number) const;
  ZaDgFontTableRecordPtr getFont(const ZaString& name) const;
  /// The font of a number with the fallbacks text drawing relies on: the
  /// number, else the host's alternate font, else the host's fast font
  /// (a database without font table resolves through the resource font
  /// map alone). Null without database or when nothing resolves.
  static ZaDgFontTableRecordPtr getFont(const ZaDgDatabase* db, std::uint32_t number);
  /// Adds an SHX, big or TrueType font under the first free number of its
  /// range (512-1022, 1024-65533), reviving an erased record of the same
  /// name. Throws eAlreadyInDb for a resource font, eInvalidInput for other
  /// kinds or a full range, eEmptyRecordName, eDuplicateRecordName.
  void add(const ZaDgTableRecordPtr& record, bool unused = false) override;
  virtual bool getLoadedRscFontInfo(ZaArray<std::uint32_t>& numbers, ZaArray<ZaString>& names) const;
  static bool isRscRange(std::uint32_t number) { return number <= 255; }
  static bool isShxRange(std::uint32_t number) { return number >= 512 && number <= 1023; }

  CDGFontTable* fontTable() const { return static_cast<CDGFontTable*>(m_pImpl); }
};
using ZaDgFontTablePtr = ZaSmartPtr<ZaDgFontTable>;

/// Resource-font services of a font table; the module attaches one static
/// instance to ZaDgFontTable's class. Each operation is false for a null
/// table or a TrueType font.
class ZaDgFontTablePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgFontTablePE);
  void addRef() override { ++m_refs; }
  void release() override { --m_refs; }
  /// TODO-INTEGRATION: false until the DGN import gives the shape files a
  /// folder of the run's own: it would write them where the converter runs
  /// and draw resource fonts through them rather than through their
  /// TrueType substitutes. ZaRscFont::saveToShxFont writes the file.
  virtual bool convertRscFontToShxFont(const ZaDgFontTable* table, const ZaString& name, const ZaString& path);
  virtual bool getRscFontFractionInterval(const ZaDgFontTable* table, const ZaString& name, wchar_t& first,
                                          wchar_t& last);
  virtual bool getRscFontFractionInterval(const ZaDgFontTable* table, std::uint32_t number, wchar_t& first,
                                          wchar_t& last);
  /// Nothing by default.
  virtual void rscFontNotFound(std::uint32_t number);
  virtual bool isFilledRscFont(const ZaDgFontTable* table, const ZaString& name);

 private:
  std::uint64_t m_refs = 0;
};

/// The default extension the module attaches.
ZaDgFontTablePE* zadgFontTablePE();
/// The loaded resource font a record names, null for a TrueType or unknown
/// font.
ZaSmartPtr<ZaRscFont> zadgRscFontOf(const ZaDgFontTableRecordPtr& record);
/// The fraction range of a record's resource font: false for a null record,
/// a TrueType font or a font without range.
bool getRscFractionInterval(const ZaDgFontTableRecordPtr& record, const ZaDgDatabase* db, wchar_t& first,
                            wchar_t& last);

/// V7 font numbers to font names, process-wide, under one recursive lock.
class ZaDgV7FontsMapper {
 public:
  /// Empty when the number is not mapped.
  static ZaString getFontName(std::uint8_t number);
  /// eInvalidInput (nothing changed) for a number already mapped.
  static ZaResult addFontName(std::uint8_t number, const ZaString& name);
  static void removeAllMatches();
};
