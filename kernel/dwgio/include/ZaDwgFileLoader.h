// The loader of R13 to R2000 drawing files ("AC1012", "AC1014", "AC1015").
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "ZaDbFilerControllerImpl.h"
#include "ZaDwgFileSections.h"

class ZaByteReader;
class ZaDbObject;
class ZaDwgFileStream;
class ZaRxClass;

/// Reads a drawing of the R13 to R2000 generation into a database. The
/// whole file is read into memory when loading starts; startDbLoading reads
/// the file header, object map, classes and header variables, and
/// endDbLoading (run by closeInput) reads every object of the object map
/// in handle order. Objects of registered classes read themselves; the
/// others, and those whose own reading fails, are kept as
/// `ZaDbDwgStandIn` with their record bytes. Every count, size, offset and
/// handle taken from the file is checked against the bytes there. With an
/// audit report (setAuditInfo) records past the end of the file are read
/// cut short, records with a wrong check sum are read, and records that
/// cannot be read are skipped, each reported as an error of the report.
class ZaDwgFileLoader : public ZaDbFilerControllerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgFileLoader);

  /// Check sums of the file header, the sections and each object record
  /// are tested unless switched off (on by default).
  void setCrcCheck(bool check) { m_checkCrc = check; }
  void startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) override;
  void endDbLoading() override;

  const ZaDwgFileHeader& fileHeader() const { return m_header; }
  const ZaDwgObjectMap& objectMap() const { return m_map; }
  const std::vector<ZaDwgClassRecord>& classes() const { return m_classes; }
  const ZaThumbnailImage& previewImage() const { return m_preview; }
  /// Objects read by their own class, and kept as stand-ins.
  std::size_t realObjects() const { return m_real; }
  std::size_t standIns() const { return m_standIns; }
  /// The type code of the record read under `handle`; 0 when none was.
  std::int16_t recordType(std::uint64_t handle) const;
  /// Stand-ins whose owner could not be read from their record.
  std::size_t ownerless() const { return m_ownerless; }

 private:
  /// One object record being read.
  struct Record;

  void readFile();
  void loadHandles();
  void loadClasses();
  void loadHeader();
  void raiseHandleSeed();
  void loadTemplate();
  void loadObject(std::uint64_t handle, std::uint32_t offset);
  bool sliceRecord(std::uint32_t offset, Record& record);
  /// A record size past the file: with an audit report, the bytes left
  /// (one error found and fixed); else ZaError(eDwgNeedsRecovery).
  std::uint32_t resizedRecord(std::uint32_t offset, std::uint32_t size, std::size_t left);
  /// ZaError(eDwgCRCError) for a wrong record check sum, an audit row when
  /// there is a report.
  void checkRecordCrc(std::uint32_t offset, std::size_t length);
  /// One error of the audit report under ".dwg file".
  void auditRow(const ZaString& value, const wchar_t* defaultValue, bool fixed);
  /// Type code, the R2000 data size and the record's handle.
  std::uint64_t readHead(ZaDwgFileStream& in, Record& record);
  void readPrefix(ZaDwgFileStream& in, Record& record, bool entity);
  ZaRxClass* classOf(std::int16_t type, bool& entity, ZaString& className, ZaString& dxfName) const;
  bool readReal(ZaDbObject* object, Record& record, bool entity);
  void bindStandIn(Record& record, bool entity, const ZaString& className, const ZaString& dxfName);
  /// The owner and (entities) layer handles a stand-in's record names.
  struct StandInLinks {
    std::uint64_t owner = 0;
    std::uint64_t layer = 0;
  };
  StandInLinks standInLinks(Record& record, bool entity);
  /// The layer handle of an entity record, `in` just past its mode bits.
  std::uint64_t entityLayer(ZaDwgFileStream& in, ZaDwgFileStream& ids);
  void resolveSpaceOwners();

  std::vector<std::uint8_t> m_file;
  ZaDwgFileHeader m_header;
  ZaDwgObjectMap m_map;
  ZaThumbnailImage m_preview;
  std::vector<ZaDwgClassRecord> m_classes;
  std::map<int, std::size_t> m_classByNumber;
  /// Handles whose record has been read.
  std::set<std::uint64_t> m_loaded;
  std::map<std::uint64_t, std::int16_t> m_types;
  /// Stand-in entities owned by model space (2) or paper space (1).
  std::vector<std::pair<std::uint64_t, int>> m_spaceOwned;
  bool m_checkCrc = true;
  std::size_t m_real = 0;
  std::size_t m_standIns = 0;
  std::size_t m_ownerless = 0;
};
