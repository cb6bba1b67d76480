// The loader of R12-generation drawing files ("AC1001" to "AC1009").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/r12/ZaDwgR12File.h"

class ZaDbDxfLoader;

/// Reads an R12 drawing into a database. startDbLoading reads the whole
/// file into memory, checks the version (files before "AC1001" are refused
/// with eUnsupportedEarlyDwgVersion) and reads the header; endDbLoading
/// (run by closeInput) reads the linetype, layer, text style and
/// application tables, the block definitions and the entity list, restates
/// them as R12 DXF items and places them in the database through the DXF
/// loader, so that records of registered classes become those classes and
/// the others stand-ins. Every count, size and offset is checked against
/// the file; a damaged file fails with a ZaError.
class ZaDwgR12Loader : public ZaDbFilerControllerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgR12Loader);

  /// The header and entity record check sums are tested unless switched
  /// off (on by default).
  void setCrcCheck(bool check) { m_checkCrc = check; }
  void startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) override;
  void endDbLoading() override;
  bool supportsPartialLoading() const override { return false; }

  const ZaDwgR12Header& header() const { return m_header; }
  /// The loader that placed the records; null before endDbLoading.
  const ZaDbDxfLoader* dxfLoader() const;
  /// Entity records placed, and those the DXF form does not carry.
  std::size_t entitiesRead() const { return m_written; }
  std::size_t entitiesDropped() const { return m_dropped; }

 protected:
  /// True for the recovering loader with an audit report.
  bool recovering() const;
  bool m_recover = false;

 private:
  void report(const ZaString& problem, const ZaString& value);
  ZaDwgR12Header recoverHeader();
  void restoreDefaults(ZaDbDxfLoader& loader);

  std::vector<std::uint8_t> m_file;
  ZaDwgR12Header m_header;
  bool m_checkCrc = true;
  ZaSmartPtr<ZaDbFilerControllerImpl> m_dxf;
  std::size_t m_written = 0;
  std::size_t m_dropped = 0;
};

/// The loader of damaged R12 drawings (a read with an audit report): a
/// header that cannot be read or gives no entity list (its missing values
/// taken from the file end, else the entity list from its sentinels), a
/// wrong header check sum, a table that cannot be read, an entity record
/// that cannot be read (skipped by its length or by a search for the next
/// record), a record index past its table (a generated record
/// "$KV_AUDIT_GENERATED_<index>") and wrong record check sums are errors of
/// the report, and the read goes on. The last line of the report gives the
/// number of errors.
class ZaDwgR12Recover : public ZaDwgR12Loader {
 public:
  ZA_DECLARE_MEMBERS(ZaDwgR12Recover);
  ZaDwgR12Recover() { m_recover = true; }
};
