// The recovering loader of damaged R13 to R2000 drawings, and the recovery
// report shared by the recovering loaders.
#pragma once

class ZaDbDictionary;
class ZaRxClass;

#include <cstdint>
#include <span>

#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "runtime/text/ZaString.h"

class ZaAuditInfo;
class ZaDbBaseHostAppServices;
class ZaDbDatabase;

/// The recovery report of a recovering read: counts the errors found,
/// takes every text from the message catalogue and hands each finding, one
/// row of name, value, validation and fix, to the caller's audit info. The
/// file-level services (address checks, check sums, searches for a byte
/// pattern) report instead of failing.
class ZaDbRecover {
 public:
  /// Table kinds, in the order recovery visits them.
  enum ZaDwgTableType {
    kBlockTable = 0,
    kLayerTable,
    kTextStyleTable,
    kLinetypeTable,
    kViewTable,
    kUcsTable,
    kViewportTable,
    kRegAppTable,
    kDimStyleTable,
    kVxTable
  };

  virtual ~ZaDbRecover();

  /// Where report rows go; null is ZaError(eNullObjectPointer).
  void setRecoverAuditInfo(ZaAuditInfo* audit);
  /// Takes the database's host services; with an audit info switches its
  /// fix-errors mode on and prints "Recover .dwg file.".
  virtual void startDbRecover(ZaDbDatabase* db);
  /// The loader's summary.
  virtual void endDbRecover() = 0;

  void printError(const ZaString& name, const ZaString& value, const ZaString& validation, const ZaString& fix);
  void printInfo(const ZaString& text);
  /// Catalogue message `id` filled from the arguments (texts as const
  /// wchar_t*).
  ZaString message(unsigned id, ...) const;
  /// One counted error row under ".dwg file".
  void reportRow(const ZaString& value, const ZaString& validation, const ZaString& fix);
  void countError() { ++m_errors; }
  std::uint32_t errorCount() const { return m_errors; }

  /// True when `address` lies inside a file of `fileSize` bytes; otherwise
  /// (also for 0) one counted row "%ls address %08X" / "Skip".
  bool checkAddr(std::uint64_t address, std::size_t fileSize, const ZaString& name);
  /// `crc` is the register after a section and its stored check sum: not 0
  /// is one counted row "CRC does not match in %ls".
  void checkCRC(std::uint16_t crc, const ZaString& name);
  /// Offset of the first occurrence of `pattern` (1 to 255 bytes) in
  /// `file`, 0 when there is none. An empty file is the row "File too
  /// short" / "Failed" and ZaError(eRecoveryFailed).
  std::uint32_t findSequence(std::span<const std::uint8_t> file, std::span<const std::uint8_t> pattern);

 protected:
  ZaAuditInfo* recoverAudit() const { return m_audit; }

 private:
  ZaAuditInfo* m_audit = nullptr;
  ZaDbBaseHostAppServices* m_host = nullptr;
  std::uint32_t m_errors = 0;
};

/// Reads a damaged drawing of the R13 to R2000 generation. Nothing is read
/// when loading starts; endDbLoading recovers the file structure (file
/// header, classes, object map, header variables, template, preview),
/// each section found by its locator or, failing that, by a search for its
/// sentinel; an object map that cannot be read is rebuilt from the object
/// records themselves. Then every object is read as the normal loader
/// reads it, damaged records reported and passed over. Every finding is a
/// counted row of the audit report, and a summary ends the read.
class ZaDwgRecover : public ZaDwgFileLoader, public ZaDbRecover {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgRecover);

  void endDbLoading() override;
  void endDbRecover() override;
  bool supportsPartialLoading() const override { return false; }
  /// True when the object map was rebuilt from the records.
  bool objectMapRebuilt() const { return m_rebuilt; }
  /// The locators the second header gives; all 0 without one.
  const ZaDwgFileSectionsInfo& secondHeaderSections() const { return m_second; }

 protected:
  void loadStructure() override;
  bool recovering() const override;
  /// Tables whose ids the header did not give (or gave wrongly) are taken
  /// from the first table object of their class in the object map, and the
  /// spaces from the block table by name.
  void completeRootObjects() override;
  void auditRow(const ZaString& value, const wchar_t* defaultValue, bool fixed) override;

 private:
  void recoverFileHeader();
  void recoverLocators();
  /// The second header after the object free space, else found by its
  /// sentinel; its locators are the sections' second addresses.
  void recoverSecondHeader();
  /// Reads the second header at `at`; false when it does not hold one.
  bool loadSecondHeader(std::uint32_t at);
  void recoverClasses();
  void recoverHeader();
  void recoverObjectMap();
  void recoverObjectMapFromObjects();
  void recoverTemplate();
  void recoverPreview();
  /// The offset of a sentinel-framed section: its locator's seeker when
  /// the sentinel is there, else the second header's seeker, else the
  /// sentinel found by a search; none is the row "Unable to recover address of section %ls" and
  /// ZaError(eRecoveryFailed).
  std::uint32_t seekSection(int record, const ZaString& name, const std::uint8_t* sentinel);
  /// Where the scan of object records starts: the lowest offset of the map
  /// read so far when a record starts there, else the first record after
  /// the classes section's end sentinel; 0 when neither is found.
  std::uint32_t scanStart() const;
  /// The record at `at` reads with its check sum right.
  bool validRecordAt(std::uint32_t at) const;
  /// Scans one record at `at`: its handle (0 when it cannot be decoded)
  /// and where the next record starts (0 ends the scan).
  std::uint32_t scanRecord(std::uint32_t at, std::uint32_t end, std::uint64_t& handle);
  /// Type code and handle of the record at `at`.
  void recordHead(std::uint32_t at, std::int16_t& type, std::uint64_t& handle) const;
  /// Without header variables, the tables and block records are read
  /// before the other objects, so that entities find their spaces.
  void loadTablesFirst();
  /// The object map's locator: the file header's, else the second
  /// header's when the first does not lie in the file.
  ZaDwgSectionLocator mapLocator() const;
  std::uint32_t objectMapEnd() const;
  /// The linetypes ByBlock, ByLayer and Continuous, the layer "0" and the
  /// application of the drawing's own data, each made (a row "Created")
  /// when its table lacks it or it could not be read.
  void recoverStandardRecords();
  /// A standard record: its name, the type code of its records and the
  /// message of its row.
  struct StandardRecord {
    const wchar_t* name;
    std::int16_t type;
    unsigned row;
  };
  /// `current` when it opens, else the record of the name in the table or
  /// among the map's records of its type, else a new one.
  ZaDbObjectId ensureRecord(const ZaDbObjectId& tableId, ZaRxClass* cls, const StandardRecord& wanted,
                            const ZaDbObjectId& current);
  /// The record of a type code whose name is `name` (without case).
  ZaDbObjectId recordNamed(std::int16_t type, const wchar_t* name) const;
  /// `current` when it opens, else a new block record of the name in the
  /// block table (a row `row` / "Created"); one that cannot be made is a
  /// row "Failed" and ends the read (ZaError(eRecoveryFailed)).
  ZaDbObjectId ensureSpace(const ZaDbObjectId& current, const wchar_t* name, unsigned row);
  /// The named-objects dictionary (made when lost) and its group and
  /// multiline-style dictionaries, and from R2000 on (or where the drawing
  /// names them) the plot-style-name, plot-settings and layout ones.
  void recoverDictionaries();
  /// The slot takes the entry `key` of `nod` when the slot's own object
  /// is lost; when neither opens, a new object of `cls` becomes the entry.
  void recoverDictionary(ZaDbDictionary& nod, ZaDbObjectId& slot, ZaRxClass* cls, const wchar_t* key);
  /// A plot-style-name dictionary whose default does not open gets the
  /// placeholder "Normal" as its entry and default (a row "Created").
  void recoverDefaultPlotStyle(const ZaDbObjectId& dictId);
  /// Ids that something referred to but no object filled are erased.
  void markHangingIds();
  /// The block record of `name` (without case) among the map's records.
  ZaDbObjectId blockRecordNamed(const wchar_t* name) const;

  ZaDwgFileSectionsInfo m_second;
  bool m_rebuilt = false;
  bool m_headerLost = false;
  bool m_inObjects = false;
  std::uint32_t m_objectRows = 0;
  std::uint32_t m_objectSkips = 0;
};
