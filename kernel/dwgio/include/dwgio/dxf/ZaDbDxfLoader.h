// The DXF reader: the controller that reads a text or binary DXF file
// section by section into a drawing database.
#pragma once

#include <strings.h>

#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/filing/ZaDbDxfLoadResolver.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxClass.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/datastorage/ZaDwgDataStorage.h"
#include "dwgio/dwg/ZaDwgFileSections.h"

class ZaDbDxfStandIn;
class ZaDbSymbolTable;
class ZaDbSymbolTableRecord;
class ZaRxClass;

// The header variables and the class list live in the database; the layout
// keeps what the database has no place for: the variables as the file gave
// them (record names the load could not resolve, the texts of versions
// without one of their own), the sections in file order with their records
// (the writer's order for records its walk does not reach), sections it
// does not know, the preview and the data-storage records.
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
  /// The preview of the THUMBNAILIMAGE section: its bytes as PNG data when
  /// they start with the PNG signature, else as bitmap data.
  ZaThumbnailImage thumbnail;
  /// The records of the ACDSDATA section (modeler data and thumbnails by
  /// handle) when it could be read; the writer writes the section from
  /// them, and keeps one that could not be read as it stands.
  std::vector<ZaDs::StoredRecord> dataStorage;
  bool dataStorageRead = false;

  /// The variable of that name (case ignored), or null.
  const HeaderVar* headerVar(const char* name) const;
  /// The value text of item `index` of a variable; empty when missing.
  std::string headerText(const char* name, std::size_t index = 0) const;
  /// Listed entities per (container, record name): the block of BLOCKS
  /// entities, "*Model_Space" or "*Paper_Space" for ENTITIES. Attributes
  /// and sequence ends that their block reference writes are not listed.
  std::map<std::pair<std::string, std::string>, int> entityCounts() const;
};

/// What the reader hands on while it reads: every header variable and
/// every record bound to the database (also those a block reference
/// holds, which the section's list leaves out).
class ZaDbDxfLoadSink {
 public:
  virtual ~ZaDbDxfLoadSink() = default;
  /// A HEADER variable with its items as read.
  virtual void headerVariable(const std::string& name, const ZaDxfRawItems& items) = 0;
  /// A record bound to the database, with the name of its section.
  virtual void recordLoaded(const std::string& section, const ZaDbObjectId& id) = 0;
};


/// Reads one DXF file. The read entry attaches a filer (setFiler), opens
/// the stream (openR), binds the database (startDbLoading) and closes the
/// input, which runs the read. Damage the reader can pass over (a stray
/// group between records, a missing ENDSEC, a truncated end) is recorded
/// as a warning; an unknown $ACADVER throws ZaError(eInvalidFileVersion), a
/// SECTION without its name ZaError(eBadDxfSequence), a broken group-code
/// line ZaError(eInvalidGroupCode).
class ZaDbDxfLoader : public ZaDbFilerControllerImpl, public ZaDbDxfResolverQueue {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDxfLoader);
  /// Maps every registered class with a DXF name to it (a later class of
  /// the class dictionary replaces an earlier one of the same name), and
  /// the record names of older files to the class that reads them.
  ZaDbDxfLoader();

  /// One entry of the class map: a DXF record name and its class.
  class DXFClassItem {
   public:
    DXFClassItem() = default;
    DXFClassItem(const ZaString& name, const ZaSmartPtr<ZaRxClass>& cls) : m_name(name), m_class(cls) {}
    const ZaString& getKey() const { return m_name; }
    const ZaSmartPtr<ZaRxClass>& getVal() const { return m_class; }
    void setVal(const ZaSmartPtr<ZaRxClass>& cls) { m_class = cls; }

   private:
    ZaString m_name;
    ZaSmartPtr<ZaRxClass> m_class;
  };
  using ClassMap = ZaBaseDictionaryImpl<ZaString, ZaSmartPtr<ZaRxClass>, ZaString::lessnocase, DXFClassItem>;

  /// The class mapped to a record name (case ignored), or null.
  ZaRxClass* getRxClass(const ZaString& recordName) const;
  /// Maps the record name to `cls`, replacing a mapping of the name.
  void setRxClass(const ZaString& recordName, ZaRxClass* cls);
  /// A new object of the class mapped to the name; null when none is. A
  /// class record of the CLASSES section makes an object of the class it
  /// names, or a proxy carrying the record when that class is not loaded.
  ZaRxObjectPtr createObject(const ZaString& recordName) const;

  /// Attaches the filer (null detaches it) and drops queued resolvers
  /// without running them.
  void setFiler(ZaDbCommonDxfFilerImpl* filer);
  /// Whether the read sends the DXF-in events (not when the items restate
  /// another form, an R12 drawing file).
  void setFiresEvents(bool fires) { m_firesEvents = fires; }
  /// Whether the version defaults of the header go in before the round
  /// trips are resolved (not for the items of an R12 drawing file, whose
  /// header stays as read).
  void setInitsVersionVariables(bool inits) { m_initsVersionVariables = inits; }
  /// Queues a resolver with the attached filer; it runs after the sections.
  void addResolver(DxfLoadResolver* resolver) override;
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
  ZaDbStub* objectBeingLoading() const override { return m_loadingId; }
  /// The layout read; filled by endDbLoading.
  const ZaDbDxfContents& contents() const { return m_contents; }
  /// Also hands header variables and records to `sink` (not owned; null
  /// for none).
  void setLoadSink(ZaDbDxfLoadSink* sink) { m_sink = sink; }

  /// The pre-scan of the HEADER: version, handle seed and code page.
  struct FileInfo {
    ZaDb::DwgVersion version = ZaDb::kDHL_1009;
    /// Whether the header named the version ($ACADVER).
    bool versionRead = false;
    ZaDbHandle handseed;
    std::string codePage;
    ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  };
  FileInfo getFileInfo();
  /// The version of a file whose header does not name it, by its records
  /// from the filer's place on: subclass markers (group 100) are written
  /// from R13 on, so a file with one is read as R2000, else as R12.
  ZaDb::DwgVersion versionByContent();

  /// The records a drawing needs, made where the database lacks them: layer
  /// "0", text style "Standard" (font file "txt"), application "ACAD",
  /// linetype "Continuous" (the drawing's continuous linetype), and a
  /// current dimension style: "Standard", else the table's first, else a
  /// new "Standard" of the English defaults with the standard text style.
  /// A table that cannot be opened is passed over; a record class that is
  /// not registered is ZaError naming it.
  void restoreDefaultObjects();

  /// The preview of the input's THUMBNAILIMAGE section read into `image`
  /// without loading the drawing; the input and the filer must stand at
  /// the start of the file. Files of R14 and older, files shorter than 1024
  /// bytes and files whose last section is another one leave the image as
  /// it is. A SECTION without its name is ZaError(eBadDxfSequence); errors
  /// of the filer pass on.
  void getPreviewImg(ZaThumbnailImage* image) override;

 private:
  void loadDrawing();
  void loadSections();
  void applyFileInfo(const FileInfo& info);
  void initializeDatabase();
  void freeMadeHandle(const ZaDbHandle& handle);
  /// Pre-scan of the TABLES section for the handles the file gives its
  /// APPID table and records, so that applications registered before
  /// their table is read take those handles (and no handle is used up by
  /// a record the file's replaces). Leaves the filer anywhere.
  void scanAppIdHandles();
  void scanAppIdItems();
  /// The application of that name registered with the file's handles
  /// when the pre-scan found them, else with new ones.
  void registerXDataApp(const ZaString& name);
  bool findSectionStart(std::string& name);
  void loadContents();
  void loadHeader(ZaDbDxfContents::Section& section);
  void loadRawSection(ZaDbDxfContents::Section& section);
  /// The records of an ACDSDATA section kept as read; a warning when it
  /// cannot be read.
  void loadDataStorage(const ZaDbDxfContents::Section& section);
  void loadRecords(ZaDbDxfContents::Section& section);
  /// True at the section's end; a SECTION or EOF without ENDSEC stays
  /// pending with a warning.
  bool atSectionEnd();
  void loadRecord(ZaDbDxfContents::Section& section, const ZaString& name);
  /// Whether the header names a version that keeps a preview (R2000 and
  /// later); a file without SECTION records counts as one.
  bool previewVersionOk();
  /// The file offset of the group-code line before the first SECTION line
  /// of the search window at `windowStart`: -2 when the window has none,
  /// -1 when the search ends there.
  std::int64_t previewSectionLine(std::int64_t windowStart);
  /// Reads the section at `offset` into `image` when it is the preview's:
  /// 1 read, 0 another section (stop), -1 not a section (go on searching).
  int readPreviewAt(std::int64_t offset, ZaThumbnailImage* image);
  /// The class that reads records of this name, or null for a stand-in:
  /// the class a CLASS record of the file maps the name to, else the
  /// registered class of the name when its records are read by their class.
  ZaRxClass* realClassOf(const std::string& recordName);
  /// realClassOf without the memo.
  ZaRxClass* findRealClass(const std::string& recordName);
  /// For a class record of the CLASSES section: the registered class it
  /// names when that one reads its records, the record itself (which
  /// makes proxies) when its class is not loaded, else null.
  ZaRxClass* classOfFileRecord(ZaRxClass* record);
  /// Maps the DXF names of the CLASS records read to the drawing's entries
  /// for their classes.
  void mapFileClasses(const ZaDxfRawItems& items);
  /// realClassOf: records of classes later than the version read are
  /// read too (readLaterRecord).
  ZaRxClass* readingClassOf(const std::string& name);
  /// The class that reads this record: by its name, or for POLYLINE and
  /// VERTEX by its subclass markers; null for a stand-in.
  ZaRxClass* recordClassOf(const ZaDbDxfStandIn& read);
  /// The class of an R12 POLYLINE by its flags, and of the VERTEX records
  /// after it by the polyline's flags (their own for a polyface mesh).
  ZaRxClass* r12ChainClassOf(const ZaDbDxfStandIn& read);
  /// For a record `read` of a class that reads its own records: a new
  /// object of the class bound with the record's handle and filled from
  /// its items (a record the class fails to read becomes a stand-in, with
  /// a warning). The null id when the record stays a stand-in.
  ZaDbObjectId loadRealRecord(const ZaDbDxfStandIn& read);
  bool readRealRecord(ZaDbObject* record, const ZaDxfRawItems& items);
  /// readRealRecord for a record of a class that files before R13 cannot
  /// hold, in such a file: read as R2000 writes it, subclass markers
  /// supplied when the record has none.
  bool readLaterRecord(ZaDbObject* record, ZaRxClass* cls, const ZaDxfRawItems& items);
  /// Registers the applications of the extended data in `items` that the
  /// database does not know yet.
  void registerXDataApps(const ZaDxfRawItems& items);
  /// Puts a stand-in holding the record as read in the place of an object
  /// its class failed to read, with a warning.
  void keepAsStandIn(ZaDbObject* record, const ZaDbDxfStandIn& read);
  ZaDbObjectId bindRecord(ZaDbObject* record, ZaDbHandle handle, const ZaDbHandle& owner);
  /// A handle for a record that has none: no id of the database uses it;
  /// the seed moves there, so that records the database adds get it.
  ZaDbHandle freeHandle(ZaDbDatabase* db);
  /// Throws ZaError(eBadDxfFile) when the file's handles reach so near the
  /// last that the objects the read makes would run past it.
  void requireHandleRoom();

  // Records placed in the database (tables, blocks, spaces, chains).
  /// Binds a record read in `section`, places it and tells whether the
  /// section's list keeps it (sub-entities written by their owner are not
  /// listed).
  ZaDbObjectId placeRecord(const std::string& section, const ZaDbDxfStandIn& read, bool& listed);
  ZaDbObjectId bindStandIn(const ZaDbDxfStandIn& read, bool entity);
  ZaDbObjectId loadTable(const ZaDbDxfStandIn& read);
  /// A record of TABLES without an owner is owned by the TABLE it follows.
  ZaDbObjectId ownByTable(const ZaDbObjectId& id);
  ZaDbObjectId loadTableRecord(const ZaDbDxfStandIn& read);
  /// A record of the file that a record already in the table (a standard
  /// one) takes: its handle and data. Null when there is none.
  ZaDbObjectId mergeTableRecord(const ZaDbDxfStandIn& read, ZaRxClass* cls);
  void settleRepeatedRecord(ZaDbSymbolTableRecord* record, const ZaDbObjectId& earlier);
  void addToTable(const ZaDbObjectId& id, const std::string& recordName);
  /// Moves the object of `id` to `handle` when that handle is free.
  void takeFileHandle(const ZaDbObjectId& id, const ZaDbHandle& handle);
  ZaDbObjectId beginBlock(const ZaDbDxfStandIn& read);
  /// A BLOCK or ENDBLK record without an owner is owned by its block.
  void ownByBlock(const ZaDbObjectId& frame);
  ZaDbObjectId loadEntity(const ZaDbDxfStandIn& read, const ZaDbObjectId& block, bool& listed);
  ZaDbObjectId loadSequenceEnd(const ZaDbDxfStandIn& read);
  /// Queues the lookup of a block reference's block when its name did not
  /// resolve while it was read.
  void resolveBlockLater(const ZaDbDxfStandIn& read, const ZaDbObjectId& id);
  /// Makes a record that follows an INSERT or POLYLINE a member of it;
  /// false when it stays in the block beside it. Only a block reference
  /// writes its members itself; the members of other heads stay listed.
  bool attachToChain(const ZaDbObjectId& head, const ZaDbObjectId& id, const std::string& name);
  /// Ends the chain read (at its sequence end or wherever the chain is cut
  /// short): the head finishes its entries.
  void endChain();
  void appendToBlock(const ZaDbObjectId& block, const ZaDbObjectId& id);
  ZaDbObjectId spaceOf(const ZaDbDxfStandIn& read);
  /// The table of that TABLE name, made when the database has none; null
  /// for a table this reader keeps as stand-ins.
  ZaDbObjectId tableId(const std::string& name, bool create, const ZaDbHandle& handle = ZaDbHandle());
  ZaDbObjectId blockRecordNamed(const ZaString& name, bool create);
  /// The layer of that name, made when the table has none.
  ZaDbObjectId layerNamed(const ZaString& name);
  /// The layer of an R12 LAYER record (which stays a stand-in as read):
  /// made with its colour, on/off state and linetype.
  void layerFromR12(const ZaDbDxfStandIn& read);
  /// After the sections: standard records the file lacks, the ids of the
  /// spaces and linetypes, and the header's record names.
  void completeDatabase();
  void auditRequiredObjects();
  void resolveHeaderNames();
  /// The arrowheads ($DIMBLK ...; "." and empty names leave them) and the
  /// dimension linetypes found by name.
  void resolveDimensionNames();
  /// UCSNAME, PUCSNAME, UCSBASE, PUCSBASE and the orthographic references
  /// from the UCS table (a null id for a name it lacks), and the current
  /// multiline style when the file's style dictionary has it.
  void resolveUcsAndStyleNames();
  /// A drawing without an active viewport gets one with the header's view
  /// values (those the file has).
  void ensureActiveViewport();
  void warnAt(const char* what);
  void meterStart();
  void meterStep();

  ZaSmartPtr<ZaDbCommonDxfFilerImpl> m_filer;
  ZaDbObjectId m_loadingId;
  ZaDbDxfContents m_contents;
  ZaSmartPtr<DxfLoadResolver> m_resolvers;
  ZaDbDxfLoadSink* m_sink = nullptr;
  bool m_firesEvents = true;
  bool m_initsVersionVariables = true;
  /// Whether the database had no block table when the read began.
  bool m_startsEmpty = false;
  /// The handles of the objects the read made before the file's records.
  std::unordered_set<std::uint64_t> m_madeHandles;
  ClassMap m_classMap;
  /// realClassOf's answers by record name (null too), forgotten whenever
  /// the class map changes: the same few names come back for every record.
  std::map<std::string, ZaRxClass*> m_realClasses;
  ZaDbObjectId m_table;
  /// The TABLE record read last (its table, or a stand-in).
  ZaDbObjectId m_tableFrame;
  ZaDbObjectId m_block;
  ZaDbObjectId m_chainHead;
  bool m_chainReal = false;
  /// The class of VERTEX records after the last R12 POLYLINE; null: by
  /// their own flags.
  const wchar_t* m_r12VertexClass = nullptr;
  std::set<const void*> m_fileRecords;
  /// The handles of the file's APPID table and of its records by name
  /// (case ignored), from the pre-scan.
  ZaDbHandle m_fileAppTable;
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
  };
  std::map<std::string, ZaDbHandle, NoCaseLess> m_fileAppIds;
  /// Every record bound, listed or held by its head, in file order.
  std::vector<ZaDbObjectId> m_loaded;
  int m_meterPos = 0;
  std::uint64_t m_meterStep = 1;
};

/// The TABLE name ("LAYER", "BLOCK_RECORD", ...) of a symbol table this
/// reader builds, or null for other objects.
const char* zadbDxfTableName(const ZaDbObject* table);

/// The preview held by the items of a THUMBNAILIMAGE section (group 310
/// chunks in their text form; the byte count of group 90 is not checked).
ZaThumbnailImage zadbDxfThumbnailOf(const ZaDxfRawItems& items);
