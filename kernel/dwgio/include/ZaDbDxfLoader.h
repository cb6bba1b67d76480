// The DXF reader: the controller that reads a text or binary DXF file
// section by section into a drawing database.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZaDbDxfFilerImpl.h"
#include "ZaDbFilerControllerImpl.h"
#include "ZaDbObjectId.h"

class ZaDbDxfStandIn;

// TODO-INTEGRATION: until the header variables (with their declaration
// table), the symbol tables, the block table and the class list land, the
// reader keeps the file's layout here: header variables as read, the
// sections in file order with the records of each. The writer writes from
// it and the dump walks it; the database holds the records themselves.
/// The layout of a DXF file read: header variables and sections.
class ZaDbDxfContents {
 public:
  struct HeaderVar {
    std::string name;
    ZaDxfRawItems items;
  };
  struct Section {
    std::string name;
    /// The section's records, in file order (TABLES, BLOCKS, ENTITIES,
    /// OBJECTS).
    std::vector<ZaDbObjectId> records;
    /// The items of a section kept as it is (CLASSES, THUMBNAILIMAGE,
    /// ACDSDATA and sections this reader does not know).
    ZaDxfRawItems items;
    bool keptRaw = false;
  };

  std::vector<HeaderVar> header;
  std::vector<Section> sections;

  /// The variable of that name (case ignored), or null.
  const HeaderVar* headerVar(const char* name) const;
  /// The value text of item `index` of a variable; empty when missing.
  std::string headerText(const char* name, std::size_t index = 0) const;
  /// Entities per (container, record name): the block of BLOCKS entities,
  /// "*Model_Space" or "*Paper_Space" (group 67) for ENTITIES.
  std::map<std::pair<std::string, std::string>, int> entityCounts() const;
};

// TODO-INTEGRATION: the header variables (with their declaration table)
// and the symbol and block tables take what the reader reads through this
// interface once they land.
/// What the reader hands on while it reads: every header variable and
/// every record bound to the database.
class ZaDbDxfLoadSink {
 public:
  virtual ~ZaDbDxfLoadSink() = default;
  /// A HEADER variable with its items as read.
  virtual void headerVariable(const std::string& name, const ZaDxfRawItems& items) = 0;
  /// A record bound to the database, with the name of its section.
  virtual void recordLoaded(const std::string& section, const ZaDbObjectId& id) = 0;
};

/// A task queued while a DXF file is read and run after its sections,
/// most recently queued first (a dimension linked to its block by name, a
/// header value naming a record read later).
class DxfLoadResolver : public ZaRxObject {
 public:
  ZaDbCommonDxfFilerImpl* filer() const { return m_filer; }
  virtual void resolve() = 0;

 private:
  friend class ZaDbDxfLoader;
  ZaSmartPtr<DxfLoadResolver> m_next;
  ZaDbCommonDxfFilerImpl* m_filer = nullptr;
};

/// Reads one DXF file. The read entry attaches a filer (setFiler), opens
/// the stream (openR), binds the database (startDbLoading) and closes the
/// input, which runs the read. Damage the reader can pass over (a stray
/// group between records, a missing ENDSEC, a truncated end) is recorded
/// as a warning; an unknown $ACADVER throws ZaError(eInvalidFileVersion), a
/// SECTION without its name ZaError(eBadDxfSequence), a broken group-code
/// line ZaError(eInvalidGroupCode).
class ZaDbDxfLoader : public ZaDbFilerControllerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfLoader);

  /// Attaches the filer (null detaches it) and drops queued resolvers
  /// without running them.
  void setFiler(ZaDbCommonDxfFilerImpl* filer);
  /// Queues a resolver with the attached filer; it runs after the sections.
  void addResolver(DxfLoadResolver* resolver);
  /// Runs and drops the queued resolvers, most recently queued first;
  /// errors of a resolver pass through and leave the rest queued.
  void processResolvers();
  ZaDbCommonDxfFilerImpl* filer() const { return m_filer.get(); }
  void endDbLoading() override;
  bool supportsPartialLoading() const override { return false; }
  ZaDbDxfLoader* castToDxfLoader() override { return this; }

  /// The record being read; its references under owner codes make it the
  /// owner of the records they name.
  const ZaDbObjectId& loadingId() const { return m_loadingId; }
  /// The layout read; filled by endDbLoading.
  const ZaDbDxfContents& contents() const { return m_contents; }
  /// Also hands header variables and records to `sink` (not owned; null
  /// for none).
  void setLoadSink(ZaDbDxfLoadSink* sink) { m_sink = sink; }

  /// The pre-scan of the HEADER: version, handle seed and code page.
  struct FileInfo {
    ZaDb::DwgVersion version = ZaDb::kDHL_1009;
    ZaDbHandle handseed;
    std::string codePage;
  };
  FileInfo getFileInfo();

 private:
  void loadDrawing();
  void loadSections();
  void applyFileInfo(const FileInfo& info);
  bool findSectionStart(std::string& name);
  void loadContents();
  void loadHeader(ZaDbDxfContents::Section& section);
  void loadRawSection(ZaDbDxfContents::Section& section);
  void loadRecords(ZaDbDxfContents::Section& section);
  /// True at the section's end; a SECTION or EOF without ENDSEC stays
  /// pending with a warning.
  bool atSectionEnd();
  void loadRecord(ZaDbDxfContents::Section& section, const ZaString& name);
  /// The registered class that reads records of this name, or null for a
  /// stand-in.
  ZaRxClass* realClassOf(const std::string& name);
  /// For a record `read` of a class that reads its own records: a new
  /// object of the class bound with the record's handle and filled from
  /// its items (a record the class fails to read keeps what was read,
  /// with a warning). The null id when the record stays a stand-in.
  ZaDbObjectId loadRealRecord(const ZaDbDxfStandIn& read);
  bool readRealRecord(ZaDbObject* record, const ZaDxfRawItems& items);
  ZaDbObjectId bindRecord(ZaDbObject* record, ZaDbHandle handle, const ZaDbHandle& owner);
  void warnAt(const char* what);
  void meterStart();
  void meterStep();

  ZaSmartPtr<ZaDbCommonDxfFilerImpl> m_filer;
  ZaDbObjectId m_loadingId;
  ZaDbDxfContents m_contents;
  ZaSmartPtr<DxfLoadResolver> m_resolvers;
  ZaDbDxfLoadSink* m_sink = nullptr;
  std::map<std::string, ZaRxClass*> m_realClasses;
  int m_meterPos = 0;
  std::uint64_t m_meterStep = 1;
};
