// The records of an R12 drawing file restated as the items of an R12 DXF
// file, which the DXF loader then places in the database.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "dwgio/dwg/r12/ZaDwgR12File.h"
#include "runtime/text/ZaString.h"

class ZaByteReader;
class ZaXDataIterator;
class ZaDwgR12XDataIteratorImpl;

/// Reads the tables, block definitions and entity lists of an R12 drawing
/// and writes them as R12 DXF text. Every index an entity or record names
/// is resolved to the name of the record at that position; every read is
/// checked against the record's bytes.
class ZaDwgR12DxfText {
 public:
  ZaDwgR12DxfText(std::span<const std::uint8_t> file, const ZaDwgR12Header& header, bool checkCrc);
  std::string build();

  /// Recovery: problems are handed to `report` (the problem and the value
  /// used instead) and the read goes on: a table that cannot be read is
  /// skipped, an entity record that cannot be read is skipped by its length
  /// or by a search for the next record, a record index past its table
  /// names a generated record, a wrong record check sum is reported, an
  /// entity handle met before is left for the loader to replace.
  using Report = std::function<void(const ZaString& problem, const ZaString& value)>;
  void setReport(Report report) { m_report = std::move(report); }
  /// Warnings of a read that is not a recovery (names repaired).
  void setWarn(std::function<void(const ZaString&)> warn) { m_warn = std::move(warn); }

  /// Entity records written, and those dropped (block frames outside a
  /// block definition, a second BLOCK in one definition).
  std::size_t written() const { return m_written; }
  std::size_t dropped() const { return m_dropped; }

  /// A viewport entity of the entity list as written: the file address of
  /// its record, its space and its viewport number.
  struct ViewportEntity {
    std::uint32_t start = 0;
    bool paperSpace = false;
    int number = 0;
  };
  /// The viewport entities of the entity list, in writing order.
  const std::vector<ViewportEntity>& viewportEntities() const { return m_viewportEntities; }

  /// The common fields of an entity record.
  struct Common {
    int colour = 256;
    std::string linetype;
    double elevation = 0.0;
    double thickness = 0.0;
    std::uint64_t handle = 0;
    bool paperSpace = false;
  };

 private:
  void group(int code, const std::string& value);
  void real(int code, double value);
  void integer(int code, long value);
  void point(int code, double x, double y, double z);
  void point3(int code, ZaByteReader& in);

  void numberAnonymousBlocks();
  /// Empty names of records other than blocks and shape-file styles become
  /// "$TEMP_REC" and their index; a name an earlier record of the table
  /// has (case ignored) gets "_" and the index appended until it is free,
  /// on the earlier record when that one is marked 0x80, else on the later
  /// one (reported then).
  /// Block names starting with "*", and viewport names, may repeat.
  void repairNames(ZaDwgR12TableRecordType type);
  void reportDuplicate(const std::string& name);
  void headerSection();
  void headerVariables();
  void repairLayerColours();
  void headerValue(int kind, ZaByteReader& in);
  bool headerHas(unsigned offset, unsigned width, int version) const;
  void headerLinetype();
  void headerIndexes();
  void headerView();
  void tableSection();
  /// The DIMSTYLE table: fields in file order under their DXF groups.
  void dimStyles();
  void tableStart(const char* table, ZaDwgR12TableRecordType type);
  /// Whether a table record is written: one marked 0x80 only when
  /// something names it, and with VISRETAIN off none that depends on an
  /// external reference.
  bool r12Kept(ZaDwgR12TableRecordType type, std::size_t index) const;
  /// The name of a record, which marks it as named.
  const std::string& usedName(ZaDwgR12TableRecordType type, std::size_t index);
  /// Marks the records the header's current text style, linetype, UCS
  /// names and dimension style name by index.
  void markHeaderReferences();
  /// The file's VISRETAIN; on for files without it.
  bool visRetain() const;
  /// The text one section step writes.
  std::string sectionText(void (ZaDwgR12DxfText::*write)());
  void recordPoint(ZaByteReader& in, int code, int dims);
  void viewports();
  void views();
  void ucss();
  void linetypes();
  void layers();
  void styles();
  void appIds();
  void tableRecord(const char* table, const ZaDwgR12TableRecord& record, std::uint8_t keep);
  void blockSection();
  void entitySection();
  void walk(ZaDwgR12EntityWalker& walker, bool block);
  bool nextRecord(ZaDwgR12EntityWalker& walker, ZaDwgR12EntityRecord& record);
  void readTable(ZaDwgR12TableRecordType type);
  void entityOrSkip(const ZaDwgR12EntityRecord& record);

  void entity(const ZaDwgR12EntityRecord& record);
  Common common(const ZaDwgR12EntityRecord& record, ZaByteReader& in);
  void commonGroups(const ZaDwgR12EntityRecord& record, const Common& c);
  bool zOmitted(const ZaDwgR12EntityRecord& record) const;
  /// The record's extended data as groups 1000 to 1071.
  void extendedData(const ZaDwgR12EntityRecord& record);
  void extendedItem(ZaXDataIterator& it, ZaDwgR12XDataIteratorImpl& impl);
  void extrusion(ZaByteReader& in, bool present);
  void line(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void line3d(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void pointEntity(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void circle(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in, bool arc);
  void shape(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void trace(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void face(const ZaDwgR12EntityRecord& r, ZaByteReader& in);
  void text(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void attribute(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in, bool definition);
  void textOptions(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in, unsigned base, bool attribute);
  void blockBegin(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void insert(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void polyline(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void vertex(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  void dimension(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in);
  /// The viewport's number.
  int viewport(ZaByteReader& in);

  std::string counted(ZaByteReader& in);
  const std::string& recordName(ZaDwgR12TableRecordType type, long index);

  std::span<const std::uint8_t> m_file;
  const ZaDwgR12Header& m_header;
  bool m_checkCrc;
  std::string m_out;
  std::vector<ZaDwgR12TableRecord> m_tables[DwgR12FileInfo::kTableTypes];
  /// Per table, the records something names.
  std::vector<bool> m_named[DwgR12FileInfo::kTableTypes];
  /// The block being read, and whether a SEQEND closes an INSERT or
  /// POLYLINE (it then carries a 32-bit value).
  std::string m_blockName;
  bool m_attributesFollow = false;
  int m_polylineFlags = 0;
  Report m_report;
  std::function<void(const ZaString&)> m_warn;
  /// Names generated for record indexes past their table.
  std::map<std::pair<int, long>, std::string> m_generated;
  /// Entity handles met so far (recovery).
  std::set<std::uint64_t> m_handles;
  std::size_t m_written = 0;
  std::size_t m_dropped = 0;
  /// Whether a block definition is being read.
  bool m_inBlock = false;
  std::vector<ViewportEntity> m_viewportEntities;
};

class ZaDbDatabase;

/// The VX records of an R12 drawing, added to the drawing's VX table once
/// its entities are placed: each record's viewport-on flag, and the
/// viewport entity its address names (one of `viewports`, found in its
/// space's block by position), which is switched on or off as the record
/// says; its previous active record by position in the table; the record
/// of the header's current viewport becomes the drawing's current one.
/// Names: "1" for the record of viewport 1, empty for the others, the
/// previous active index as text for a record whose viewport entity was
/// not read. Nothing when the drawing has no VX table (class not
/// registered). A table that cannot be read is a ZaError, or with `report`
/// (recovery) a problem reported and no record.
void zadwgR12LoadVxRecords(ZaDbDatabase* db, std::span<const std::uint8_t> file, const ZaDwgR12Header& header,
                           const std::vector<ZaDwgR12DxfText::ViewportEntity>& viewports,
                           const ZaDwgR12DxfText::Report& report);
