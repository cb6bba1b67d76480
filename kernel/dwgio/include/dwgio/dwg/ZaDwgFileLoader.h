// The loader of R13 to R2000 drawing files ("AC1012", "AC1014", "AC1015").
#pragma once

#include <cstdint>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <span>
#include <string_view>
#include <vector>

#include "database/database/ZaDbDatabaseHeader.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "dwgio/dwg/ZaDwgSummaryInfo.h"
#include "dwgio/dwg/paged/ZaDwgPagedInfoSections.h"

class ZaBitBinaryData;
class ZaByteReader;
class ZaDbObject;
class ZaDwgFileStream;
class ZaDwgR21Stream;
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
  /// are tested unless switched off (on by default), here or by a host
  /// whose `doFullCRCCheck` declines them.
  void setCrcCheck(bool check) { m_checkCrc = check; }
  void startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) override;
  void endDbLoading() override;
  /// The file header and the header variables alone, into a new database
  /// of `host` (no default contents): no object is read and the database
  /// is not left waiting for any. Errors of the file header or the header
  /// section pass to the caller; a null `host` is ZaError(eNullObjectPointer).
  ZaSmartPtr<ZaDbDatabase> loadDbHeader(ZaDbHostAppServices* host) override;
  using ZaDbFilerController::loadObject;
  /// Reads the object whose record starts at `filePosition` of the object
  /// records, for the load resolver of a drawing opened partially (or read
  /// on several threads): the object is bound to its id, completed for the
  /// file's version like the objects of a whole read and returned (null
  /// when the record names no id of the map). Errors of the record pass to
  /// the caller. Undo recording is off meanwhile. In a whole read a record
  /// opened before its turn is read here as in its turn, and completed
  /// with the others; nested too deep, it waits for its turn (null).
  ZaSmartPtr<ZaDbObject> loadObject(std::uint64_t filePosition) override;

  const ZaDwgFileHeader& fileHeader() const { return m_header; }
  const ZaDwgObjectMap& objectMap() const { return m_map; }
  const std::vector<ZaDwgClassRecord>& classes() const { return m_classes; }
  const ZaThumbnailImage& previewImage() const { return m_preview; }
  /// The file's preview: the one a load read, else read alone from the
  /// stream (the file header, or the paged maps and the preview section).
  /// Errors of those reads pass to the caller.
  void getPreviewImg(ZaThumbnailImage* image) override;
  /// Objects read by their own class, and kept as stand-ins.
  std::size_t realObjects() const { return m_real.load(); }
  std::size_t standIns() const { return m_standIns.load(); }
  /// Objects read on worker threads (a read on several threads).
  std::size_t objectsReadTogether() const { return m_readTogether.load(); }
  /// The type code of the record read under `handle`; 0 when none was.
  std::int16_t recordType(std::uint64_t handle) const;
  /// The words after the texts of the summary section read (zeros without one).
  const ZaDwgSummaryWords& summaryWords() const { return m_summaryWords; }
  /// The object free-space record of a paged file (all zero without one).
  const ZaDwgObjFreeSpace& objFreeSpace() const { return m_objFreeSpace; }
  /// Errors the audit of a recovering read found (0 for a plain read):
  /// while there are any, saves of the drawing rewrite its file whole
  /// rather than keep pages of the damaged one. A successful whole save
  /// clears the count.
  std::int32_t auditErrorCount() const { return m_auditErrorCount; }
  void setAuditErrorCount(std::int32_t count) const { m_auditErrorCount = count; }
  /// The record of `handle` as the file holds it (its data, and from 2010
  /// on the bits of its reference part), for an object read by its own
  /// class in a read without recovery and not modified since: false for
  /// any other. Saves of the file's own version write such records as read.
  bool unchangedRecord(std::uint64_t handle, std::vector<std::uint8_t>& data, std::uint64_t& handleBits) const;
  /// True when a save of the file's own version writes the record of
  /// `handle` as read (see `unchangedRecord`); also for a record the
  /// load's completion erased, while its owner's record is written as read.
  bool keptAsRead(std::uint64_t handle) const;
  /// Saves of the file's own version: the records of `handles`, live and
  /// unchanged before the save's conversion, are written as read even where
  /// the conversion erases them (it puts them back afterwards). An empty
  /// set ends that.
  void keepThroughSave(std::set<std::uint64_t> handles) const { m_keptThroughSave = std::move(handles); }
  /// Stand-ins whose owner could not be read from their record.
  std::size_t ownerless() const { return m_ownerless.load(); }
  /// The password a protected drawing is opened with; without one, the
  /// host is asked (`ZaDbHostAppServices::getPassword`) until it declines.
  void setPassword(const ZaString& password) override { m_password = password; }
  /// Threads that decode the pages of a paged drawing's sections together
  /// (0, the default: as many as the host's services give for loading).
  /// While they run the database is in its multi-threaded loading mode.
  void setLoadThreads(unsigned threads) { m_loadThreads = threads; }

 protected:
  /// The file's structure up to the objects: file header, object map,
  /// classes, header variables, template and preview of an R13 to R2000
  /// file. Loaders of other containers read theirs and hand the sections'
  /// bodies to the steps below.
  virtual void loadStructure();
  /// The part of `loadStructure` that the header variables need: the file
  /// header (or the paged container's maps and security) and the header
  /// section.
  virtual void loadHeaderOnly();
  /// The file header and section locators of an R13 to R2000 file; the
  /// drawing takes its version and code page.
  void loadMetadata();
  /// What the paged loaders read once their container is open: the named
  /// sections (pages decoded on `loadThreads` threads), the summary and
  /// the free-space, application and revision sections. A recovering read
  /// tests no check sums of the sections and records.
  void loadPagedStructure();
  /// Threads that decode a paged container's pages; none here.
  virtual void setSectionThreads(unsigned) {}
  /// The preview alone from the file's bytes, without a load.
  virtual void loadPreviewOnly();
  /// The drawing's version into the controller and the database; a version
  /// outside [first, last] throws ZaError(eInvalidFileVersion).
  void setFileVersion(const char* version, std::uint8_t maint, ZaDb::DwgVersion first, ZaDb::DwgVersion last);
  /// The code page the file header names becomes the drawing's
  /// (DWGCODEPAGE); a value outside the known pages leaves it.
  void setFileCodePage(std::int32_t page);
  /// One id stub per handle of the object map, each holding the load
  /// resolver of its record (those of a read on several threads get theirs
  /// once the threads end).
  void bindHandles();
  /// The load resolver of the record at `offset` into the stub of `id`.
  void installResolver(const ZaDbObjectId& id, std::uint32_t offset);
  /// A load resolver for each id of the map that holds no object yet.
  void installResolversOfUnread();
  /// The resolvers of records a whole read did not read go: their ids hold
  /// no object, and the references to them are repaired.
  void dropResolversOfUnread();
  /// Entities whose layer or linetype is one of the `unread` ids take layer
  /// "0" or the by-layer linetype, each a warning (an audit row when
  /// recovering).
  void repairReferencesToUnread(const std::set<const ZaDbStub*>& unread);
  void unreadReference(const ZaString& text, const wchar_t* fix);
  /// The class records read join the drawing's class list by number.
  void indexClasses();
  /// Header variables from the bit-coded body of the header section.
  void loadHeaderData(const std::vector<std::uint8_t>& data);
  /// The class records of R2004 and later from the classes section's body.
  void loadClassData(const std::vector<std::uint8_t>& data);
  /// MEASUREMENT from the template record's last two bytes.
  void loadTemplateBytes(std::span<const std::uint8_t> record);
  /// The number of saves and the educational stamp of the auxiliary
  /// header (`isEMR`); a record too short for them leaves the drawing's.
  void loadAuxHeaderBytes(std::span<const std::uint8_t> record);
  /// The bytes of the named section of a paged file; false when there is
  /// none or it is empty (always false here).
  virtual bool sectionBytes(std::string_view name, std::vector<std::uint8_t>& out);
  /// The same for a section the drawing cannot do without: missing, it is
  /// ZaError(eDwgNeedsRecovery).
  std::vector<std::uint8_t> requiredSection(std::string_view name);
  /// The named sections of a paged file through the steps below: object
  /// map, objects, classes, header variables, template.
  void loadPagedSections();
  /// The header variables of a paged file's header section.
  void loadHeaderSection();
  /// The document properties of a paged file's summary section, when it
  /// has one; a damaged section is reported and passed over in recovery.
  void loadSummaryInfo();
  /// The file dependency section of a paged file, kept until the objects
  /// are read (`keepFileDepList`), then read into the drawing's manager
  /// (`loadFileDepList`), so that the stored counts stand; a damaged
  /// section is reported and passed over in recovery.
  void keepFileDepList();
  void loadFileDepList();
  /// The trace section of a paged file, when it has one and the drawing no
  /// trace storage yet (ZaDwgTraceSection.h).
  void loadTraceSection();
  /// The object free-space record (kept, `objFreeSpace`), the application
  /// information and the revision history of a paged file, each when the
  /// file has it. A damaged free-space record fails the read; damage in
  /// the other two, which the drawing keeps nothing of, is a warning.
  void loadInfoSections();
  /// Object records are read at map offsets into `records`; offsets at or
  /// past `limit` (when not 0) are skipped.
  void setObjectRecords(std::span<const std::uint8_t> records, std::uint32_t limit);
  /// Every object of the map read, then the records wired to their blocks.
  void loadObjects();
  /// Every entity read by its own class completes itself for the file's
  /// version (composeForLoad), once all are read and wired, the lists of
  /// complex entities joined first; one that fails is reported and the
  /// others go on. Objects that are not entities keep their records as read.
  void composeLoadedObjects();
  /// Once every object is read and completed, the objects read by their
  /// own class lose their modified mark and count as unchanged (reads
  /// without recovery only). Records the completion erased (data kept for a
  /// later version, taken back into its owner) are noted with their owners
  /// (`liveBefore`: the objects live before the completion, with theirs):
  /// while the owner's record is written as read, so are they.
  void markObjectsUnchanged(const std::map<std::uint64_t, std::uint64_t>& liveBefore);
  /// The objects read that are live now: handle and owner's handle (0
  /// without owner).
  std::map<std::uint64_t, std::uint64_t> liveObjectsRead() const;
  /// R13 to R2000 drawings: the document properties of the "DWGPROPS"
  /// xrecord move into the database's stored copy and the entry goes. A
  /// drawing without a named-objects dictionary keeps none; a failure is a
  /// row of the audit report when recovering.
  void resolveDocumentProperties();
  /// Reads the object of the map's `handle`, unless its record was read;
  /// damaged records reported and passed over when recovering.
  void loadMapObject(std::uint64_t handle, std::uint32_t offset);
  /// True when objects are read as they are first opened: each id of the
  /// map gets a load resolver instead of being read by endDbLoading.
  bool readsOnDemand() const { return isPartiallyOpened(); }
  /// Run between reading the objects and wiring them; nothing here.
  virtual void completeRootObjects() {}
  /// Damaged records are reported and passed over (with an audit report,
  /// and always in a recovering read) instead of failing the read.
  virtual bool recovering() const { return getAuditInfo() != nullptr; }
  /// One error of the audit report under ".dwg file".
  virtual void auditRow(const ZaString& value, const wchar_t* defaultValue, bool fixed);
  /// Paged drawings whose header names security `flags` and whose security
  /// section holds data: the host's crypt service proves the password
  /// (ZaError(eInvalidPassword) for a wrong one given,
  /// ZaError(eDwgFileIsEncrypted) when the host gives none) and is kept to
  /// decipher the pages; the database keeps the parameters, signing bit
  /// cleared. Null for a drawing without protection.
  ZaDbCrypt* loadSecurity(std::uint32_t flags);
  /// The threads of `setLoadThreads`, or the host's count for loading.
  unsigned loadThreads() const;
  /// `loadPagedSections` with the database in its multi-threaded loading
  /// mode while more than one thread decodes (`loadThreads`).
  void loadPagedSectionsTogether();
  void readFile();
  void raiseHandleSeed();
  /// Records the type code of the record under `handle`.
  void noteRecordType(std::uint64_t handle, std::int16_t type) { m_types[handle] = type; }

  std::vector<std::uint8_t> m_file;
  ZaDwgFileHeader m_header;
  ZaDwgObjectMap m_map;
  std::vector<ZaDwgClassRecord> m_classes;
  ZaThumbnailImage m_preview;
  ZaDwgSummaryWords m_summaryWords;
  std::vector<std::uint8_t> m_fileDepList;
  ZaDwgObjFreeSpace m_objFreeSpace;
  /// The arrow block names an R13 or R14 header gives.
  ZaDbHeaderLoadInfo m_headerInfo;
  bool m_checkCrc = true;

 private:
  /// One object record being read.
  struct Record;

  /// Header and classes sizes with a high part (2010 and 2013 files of a
  /// maintenance release above 3, 2018 files).
  bool wideSectionSizes() const;
  void loadObjectMapSection();
  void loadClassSection();

  void loadHandles();
  /// The progress meter started with `text`; its limit the drawing's
  /// approximate object count, or `limit` when not negative.
  void startMeter(const ZaString& text, int limit);
  ZaString objectsMeterText() const;
  void loadClasses();
  void loadHeader();
  void loadTemplate();
  void loadAuxHeader();
  /// R13 and R14 headers name the arrow blocks of DIMBLK, DIMBLK1 and
  /// DIMBLK2; once the blocks are read the variables take their ids.
  void convertR14ArrowNames();
  void loadObject(std::uint64_t handle, std::uint32_t offset);
  /// The objects read on demand, completed once the outermost read ends
  /// (reading one object may read others).
  void completeReadOnDemand();
  /// Every entity read composes itself for the file's version, then is
  /// counted unchanged (reads without recovery).
  void completeObjects(const std::vector<ZaDbObjectId>& ids);
  bool sliceRecord(std::uint32_t offset, Record& record);
  /// Notes the record of `handle` read; false when it was already.
  bool noteLoaded(std::uint64_t handle, std::int16_t type);
  /// A warning of the read, safe from any thread.
  void sharedWarning(const ZaString& text);
  /// True when the objects of the map are made on several threads: a
  /// whole read (neither partial nor recovering) of a paged file, with
  /// more than one loading thread (`setLoadThreads`, else the host's).
  bool loadsTogether() const;
  /// The objects whose classes are safe for worker threads
  /// (`isClassMTAware`) are read on the loading threads; the others are
  /// left to the pass in handle order that follows. The first error of a
  /// record in map order is thrown once the threads end.
  void loadMapObjectsTogether();
  /// Whether records of `type` may be read on a worker thread: the
  /// controller's answer for the class (`isClassMTAware`), false for a type
  /// of no class.
  bool workerMayRead(std::int16_t type) const;
  /// The type code of the record at `offset`; 0 when it cannot be read.
  std::int16_t recordTypeAt(std::uint32_t offset);
  /// Whether the record at `offset` is of an entity class, from its type
  /// code (true for a record whose type cannot be read).
  bool recordIsEntity(std::uint32_t offset);
  /// A record size past the file: with an audit report, the bytes left
  /// (one error found and fixed); else ZaError(eDwgNeedsRecovery).
  std::uint32_t resizedRecord(std::uint32_t offset, std::uint32_t size, std::size_t left);
  /// ZaError(eDwgCRCError) for a wrong record check sum, an audit row when
  /// there is a report.
  void checkRecordCrc(std::uint32_t offset, std::size_t length);
  /// Type code, the R2000 data size and the record's handle.
  std::uint64_t readHead(ZaDwgFileStream& in, Record& record);
  /// Past the extended data: the entity graphics skipped, the main data's
  /// end and the string data found.
  void readPrefix(ZaDwgFileStream& in, Record& record, bool entity);
  /// The streams of a record's fields: main data, handle part, strings.
  struct FieldStreams {
    ZaSmartPtr<ZaDwgFileStream> in;
    ZaSmartPtr<ZaDwgFileStream> ids;
    ZaSmartPtr<ZaDwgR21Stream> strings;
  };
  FieldStreams fieldStreams(std::uint64_t handle);
  /// Opens the streams on the record, the main one at its fields.
  void openFields(FieldStreams& streams, Record& record);
  /// Opens the streams on a header or classes section's body copied into
  /// `buffer`; R2007 and later bodies are split like object records. The
  /// end of the main data, in bits, less the last byte before R2007.
  std::int64_t openSection(FieldStreams& streams, ZaBitBinaryData& buffer, const std::vector<std::uint8_t>& data);
  ZaRxClass* classOf(std::int16_t type, bool& entity, ZaString& className, ZaString& dxfName) const;
  /// Reads a record into `object`; false (the record stays for a stand-in)
  /// when its fields cannot be read, which is reported.
  bool readReal(ZaDbObject* object, Record& record, bool entity);
  /// A record of a custom class whose object asks to become a proxy, read
  /// again into a proxy entity or proxy object of the class's record; false
  /// (reported) when the proxy cannot read it either.
  bool readAsProxy(Record& record, bool entity);
  /// The warning (audit row when recovering) of a record of `cls` whose
  /// fields could not be read, naming its handle, class and error.
  void reportUnreadRecord(std::uint64_t handle, const ZaRxClass* cls, ZaResult code);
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
  /// The spaces, which the block table's list leaves apart, join it.
  void wireBlockTable();
  /// The linetype table keeps its ByBlock and ByLayer records in slots
  /// of their own, read after its list; a table saved by an older version
  /// of this program lists them instead, and the header's ids take them out
  /// of the list into the slots. The database's ids follow the slots.
  void wireLinetypeTable(ZaDbObject* object);
  /// Each entity read joins the container of the block record owning it.
  void wireContainers();
  void fillContainer(const ZaDbObjectId& blockId, const std::vector<ZaDbObjectId>& entities);

  std::span<const std::uint8_t> m_records;
  std::vector<std::uint8_t> m_objectSection;
  std::uint32_t m_recordLimit = 0;
  std::map<int, std::size_t> m_classByNumber;
  /// Handles whose record has been read.
  std::set<std::uint64_t> m_loaded;
  /// Handles of objects read by their own class, unchanged since the read
  /// unless their modified mark says otherwise.
  std::set<std::uint64_t> m_unchanged;
  /// Records the load's completion erased, with their owners as read.
  std::map<std::uint64_t, std::uint64_t> m_consumed;
  /// Records a save of the file's own version writes as read although its
  /// conversion erased them.
  mutable std::set<std::uint64_t> m_keptThroughSave;
  std::map<std::uint64_t, std::int16_t> m_types;
  /// Reading on demand: the map's handle of each record offset, the
  /// nesting of reads and the objects read and not completed yet.
  std::unordered_map<std::uint32_t, std::uint64_t> m_handleAt;
  int m_demandDepth = 0;
  /// Records a whole read reads ahead of their turn, one inside another.
  static constexpr int kMaxNestedReads = 32;
  std::vector<ZaDbObjectId> m_readOnDemand;
  /// Set once endDbLoading has wired the drawing: from then on objects
  /// read on demand are completed as they come.
  bool m_wired = false;
  /// Stand-in entities owned by model space (2) or paper space (1).
  std::vector<std::pair<std::uint64_t, int>> m_spaceOwned;
  std::atomic<std::size_t> m_real{0};
  std::atomic<std::size_t> m_standIns{0};
  std::atomic<std::size_t> m_ownerless{0};
  std::atomic<std::size_t> m_readTogether{0};
  /// Guards what records read on several threads share: the handles read,
  /// the warnings, the stand-ins' bindings and the spaces they name.
  std::mutex m_sharedLock;
  /// The host's answers tried until one proves right.
  void askHostForPassword(ZaDbCrypt& crypt, ZaSecurityParams& params, const ZaDwgSecuritySection& section);
  ZaString m_password;
  std::unique_ptr<ZaDbCrypt> m_crypt;
  unsigned m_loadThreads = 0;
  /// Save state of the drawing read, which its saves update.
  mutable std::int32_t m_auditErrorCount = 0;
};
