// The DXF reader: sections, stand-in records, handles and owners, damaged
// input, and the writer's reproduction of what was read.
#include <cstdio>

#include <gtest/gtest.h>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbStub.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zatest_ZaDxfLoaderTest {

namespace dxf_loader_test {
/// A small R2000 drawing: header, classes, a table, a block with one
/// entity, two entities (one in paper space) and a dictionary.
const char* kDrawing =
    "999\nmade by hand\n"
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n80\n"
    "  9\n$EXTMIN\n 10\n-1.5\n 20\n2.25\n 30\n0.0\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nLAYOUT\n  2\nAcDbLayout\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
    "  0\nLAYER\n  5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n  2\nWalls\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  5\n20\n330\n1F\n  8\n0\n  2\nDoor\n"
    "  0\nARC\n  5\n21\n330\n1F\n  8\nWalls\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n0.5\n 50\n0.0\n 51\n90.0\n"
    "  0\nENDBLK\n  5\n22\n330\n1F\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  5\n30\n102\n{ACAD_REACTORS\n330\n40\n102\n}\n330\n1F\n100\nAcDbEntity\n  8\nWalls\n"
    " 10\n0.1\n 20\n0.2\n 30\n0.0\n 11\n1e3\n 21\n-4\n 31\n0\n"
    "  0\nTEXT\n  5\n31\n330\n1F\n 67\n1\n  8\n0\n  1\nA^JB\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\n40\n330\n0\n100\nAcDbDictionary\n  3\nK\n350\n30\n"
    "  0\nENDSEC\n  0\nEOF\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace dxf_loader_test
using namespace dxf_loader_test;

// Records lost, misplaced in their containers, or given other handles and
// owners than the file states.
TEST(DxfLoader, SectionsRecordsHandlesOwners) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), kDrawing);
  const ZaDbDxfContents& c = loader->contents();
  EXPECT_EQ(loader->getDwgVer(nullptr), ZaDb::kDHL_1015);
  EXPECT_EQ(db->originalFileVersion(), ZaDb::kDHL_1015);
  EXPECT_EQ(db->originalFileType(), ZaDb::kDxf);
  EXPECT_TRUE(loader->warnings().empty());
  ASSERT_EQ(c.sections.size(), 6u);
  EXPECT_EQ(c.headerText("$EXTMIN", 1), "2.25");
  EXPECT_TRUE(c.sections[1].keptRaw);
  EXPECT_EQ(c.sections[2].records.size(), 2u);  // TABLE, LAYER (the table writes its ENDTAB)
  std::map<std::pair<std::string, std::string>, int> expected = {
      {{"Door", "ARC"}, 1}, {{"*Model_Space", "LINE"}, 1}, {{"*Paper_Space", "TEXT"}, 1}};
  EXPECT_EQ(c.entityCounts(), expected);
  ZaDbObjectId line = db->getZaDbObjectId(ZaDbHandle(0x30u));
  ASSERT_FALSE(line.isNull());
  // The file names no block record 1F: the entities go to the spaces by
  // group 67, made for them.
  EXPECT_EQ(ZaDbObjectId(line->owner()), db->modelSpaceId());
  EXPECT_EQ(ZaDbObjectId(db->getZaDbObjectId(ZaDbHandle(0x31u))->owner()), db->paperSpaceId());
  EXPECT_EQ(ZaDbObjectId(db->getZaDbObjectId(ZaDbHandle(0x10u))->owner()), db->getZaDbObjectId(ZaDbHandle(2u)));
  // A record without a handle gets one above the file's handle seed.
  ZaDbObjectId paperSpace = db->paperSpaceId();
  EXPECT_GE(std::uint64_t(paperSpace->handle()), 0x80u);
}

// Read, write and read again changing any record, handle, owner or value,
// in text and in binary DXF.
TEST(DxfLoader, WriteBackKeepsEverything) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> first = readDrawing(db.get(), kDrawing);
  std::string dump = savedDumpOf(db.get(), *first);
  for (ZaDb::SaveType type : {ZaDb::kDxf, ZaDb::kDxb}) {
    SCOPED_TRACE(int(type));
    std::string written = writeBack(db.get(), *first, type);
    ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> second = readDrawing(db2.get(), written);
    EXPECT_EQ(dumpOf(*second), dump);
    EXPECT_TRUE(second->warnings().empty());
  }
  std::string text = writeBack(db.get(), *first, ZaDb::kDxf);
  EXPECT_NE(text.find("  0\r\nLINE\r\n  5\r\n30\r\n102\r\n{ACAD_REACTORS\r\n"), std::string::npos);
  EXPECT_NE(text.find("  1\r\nA^JB\r\n"), std::string::npos);
}

// Damage that must be passed over with a warning, not fail the drawing or
// lose the records before it.
TEST(DxfLoader, RecoverableDamage) {
  DxfRuntime rt;
  std::string drawing = kDrawing;
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t entities;  // records of the ENTITIES section kept
  } cases[] = {
      {"stray group code", replaced(drawing, "  2\nENTITIES\n", "  2\nENTITIES\n 62\n5\n"), 2},
      {"missing ENDSEC", replaced(drawing, "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n", "  0\nSECTION\n  2\nOBJECTS\n"),
       2},
      {"truncated in a record", drawing.substr(0, drawing.find("  0\nTEXT\n") + 20), 1},
      {"duplicate handle", replaced(drawing, "  5\n31\n", "  5\n30\n"), 2},
      {"last handle", replaced(drawing, "  5\n31\n", "  5\nFFFFFFFFFFFFFFFF\n"), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), c.bytes);
    EXPECT_EQ(loader->warnings().size(), 1u);
    const ZaDbDxfContents::Section* entities = nullptr;
    for (const auto& s : loader->contents().sections)
      if (s.name == "ENTITIES") entities = &s;
    ASSERT_NE(entities, nullptr);
    EXPECT_EQ(entities->records.size(), c.entities);
  }
}

// Damage that must fail the read with its own error, and an endless run of
// damage that must not collect warnings without bound.
TEST(DxfLoader, Errors) {
  DxfRuntime rt;
  std::string drawing = kDrawing;
  std::string stray;
  for (std::size_t i = 0; i <= ZaDbFilerControllerImpl::kMaxWarnings; ++i) stray += " 62\n5\n";
  struct Case {
    const char* name;
    std::string bytes;
    ZaResult code;
  } cases[] = {
      {"unknown version", replaced(drawing, "AC1015", "AC1099"), eInvalidFileVersion},
      {"section without name", replaced(drawing, "  2\nCLASSES\n", "  3\nCLASSES\n"), eBadDxfSequence},
      {"broken group code", replaced(drawing, " 40\n2.5\n", "X40\n2.5\n"), eInvalidGroupCode},
      {"endless stray codes", replaced(drawing, "  2\nENTITIES\n", "  2\nENTITIES\n" + stray), eBadDxfFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    EXPECT_ZA_ERROR(readDrawing(db.get(), c.bytes), c.code);
  }
}

namespace dxf_loader_test {
/// A drawing without objects whose lines take every even handle from 2 to
/// 0x40 below a seed of 1; the last line carries `last` in its groups.
std::string evenHandleLines(const std::string& last) {
  std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n1\n"
                     "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  char handle[8];
  for (unsigned h = 2; h <= 0x40; h += 2) {
    std::snprintf(handle, sizeof handle, "%X", h);
    text += std::string("  0\nLINE\n  5\n") + handle + "\n" + (h == 0x40 ? last : "") +
            "100\nAcDbEntity\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n";
  }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}
}  // namespace dxf_loader_test

// A reference to the last handle made a stub there, after which the
// database's next handle wrapped to the seed: the dictionaries made after
// the read then took handles of the lines (a duplicate-handle error).
TEST(DxfLoader, ReferenceToLastHandleMakesNoStub) {
  DxfRuntime rt;
  const ZaDbHandle last(~std::uint64_t(0));
  struct Case {
    const char* name;
    std::string groups;
    std::size_t warnings;  // of the owner out of range
  } cases[] = {
      {"owner", "330\nFFFFFFFFFFFFFFFF\n", 1},
      {"reactor", "102\n{ACAD_REACTORS\n330\nFFFFFFFFFFFFFFFF\n102\n}\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader;
    ASSERT_NO_THROW(loader = readDrawing(db.get(), evenHandleLines(c.groups)));
    // The loader's own objects take some of the lines' handles first; those
    // lines get new ones, which is no concern here.
    std::size_t ownerWarnings = 0;
    for (const ZaString& w : loader->warnings()) ownerWarnings += w.find(L"Owner handle") == 0;
    EXPECT_EQ(ownerWarnings, c.warnings);
    EXPECT_TRUE(db->getZaDbObjectId(last).isNull());
    EXPECT_FALSE(db->getNamedObjectsDictionaryId().isNull());
    EXPECT_GT(std::uint64_t(db->handseed()), 0x40u);
    ZaDbObjectId line = db->getZaDbObjectId(ZaDbHandle(0x40u));
    ASSERT_FALSE(line.isNull());
    EXPECT_NE(line->getObject(), nullptr);
  }
}

// A record just below the last handle: the dictionaries made after the read
// ran past the last handle, wrapped to the seed and took the lines' handles
// (a duplicate-handle error); such a file is refused.
TEST(DxfLoader, HandlesNearTheLastFailTheRead) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  const std::string text = replaced(evenHandleLines(""), "  5\n40\n", "  5\nFFFFFFFFFFFFFFF0\n");
  EXPECT_ZA_ERROR(readDrawing(db.get(), text), eBadDxfFile);
}

// An entity's undefined layer whose name a layer may not hold: a name the
// repair can mend gives the mended layer; one whose bad character lies past
// the head the repair checks failed the read (an invalid-name error) when
// the layer took the name.
TEST(DxfLoader, UndefinedLayerNameRepairedOrLayerZero) {
  DxfRuntime rt;
  const std::string longName = std::string(5000, 'A') + "<B";
  struct Case {
    const char* name;
    std::string layer;
    std::wstring expected;
  } cases[] = {
      {"mended", "A<B", L"A_B"},
      {"bad character past the checked head", longName, L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    // The reader places the reference on the first layer it names; the
    // reference's class takes the second.
    const std::string insert = "  0\nINSERT\n  5\n60\n100\nAcDbEntity\n  8\n0\n  8\n" + c.layer +
                               "\n100\nAcDbBlockReference\n  2\nDoor\n 10\n0\n 20\n0\n 30\n0\n";
    ASSERT_NO_THROW(readDrawing(db.get(), replaced(kDrawing, "  0\nTEXT\n", insert + "  0\nTEXT\n")));
    ZaSmartPtr<ZaDbEntity> reference =
        ZaDbEntity::cast(db->getZaDbObjectId(ZaDbHandle(0x60u)).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(reference);
    EXPECT_EQ(std::wstring(reference->layer().c_str()), c.expected);
  }
}

// Files of R12 and earlier (no handles, no owners) read as another version.
TEST(DxfLoader, R12WithoutHandles) {
  DxfRuntime rt;
  std::string r12 =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n  0\nVERTEX\n  8\n0\n 10\n1\n 20\n2\n"
      "  0\nSEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), r12);
  EXPECT_EQ(loader->getDwgVer(nullptr), ZaDb::kDHL_1009);
  EXPECT_EQ(loader->contents().sections.back().records.size(), 3u);
  // The file names no handles: the reader numbers the records in the order
  // read, and the writer adds the tables the database completed. What it
  // writes reads back the same.
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxb));
  ZaSmartPtr<ZaDbDatabase> db3 = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> third = readDrawing(db3.get(), writeBack(db2.get(), *again, ZaDb::kDxb));
  EXPECT_EQ(comparableDump(*third), comparableDump(*again));
  EXPECT_EQ(again->contents().entityCounts(), loader->contents().entityCounts());
}

// An R12 block reference naming no block: the block made for it had no
// name, which the block table refused (an empty-name error ended the read).
TEST(DxfLoader, R12ReferenceWithoutBlockName) {
  DxfRuntime rt;
  const std::string r12 =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\n\n 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader;
  ASSERT_NO_THROW(loader = readDrawing(db.get(), r12));
  ASSERT_EQ(loader->contents().sections.back().records.size(), 1u);
  ZaSmartPtr<ZaDbBlockReference> reference = ZaDbBlockReference::cast(
      loader->contents().sections.back().records.front().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(reference);
  EXPECT_TRUE(reference->blockTableRecord().isNull());
}

// Input that must load as it is: a handle with a trailing blank (read
// without the blank, not as 0) and a proxy record whose counts claim more
// data than the file has (kept as items, nothing sized by them).
TEST(DxfLoader, BlankHandlesAndHugeCounts) {
  DxfRuntime rt;
  std::string drawing = replaced(kDrawing, "  5\n30\n", "  5\n30 \n");
  // Before the paper space entity, where the writer puts it: the spaces
  // that the reader makes take handles in file order.
  drawing = replaced(drawing, "  0\nTEXT\n",
                     "  0\nACAD_PROXY_ENTITY\n  5\n50\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbProxyEntity\n"
                     " 90\n498\n 91\n2147483647\n 92\n2147483647\n310\n0102\n 93\n-1\n 94\n0\n"
                     "  0\nTEXT\n");
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawing);
  EXPECT_TRUE(loader->warnings().empty());
  EXPECT_FALSE(db->getZaDbObjectId(ZaDbHandle(0x30u)).isNull());
  ZaDbObjectId proxy = db->getZaDbObjectId(ZaDbHandle(0x50u));
  ASSERT_FALSE(proxy.isNull());
  const ZaDxfRecordData* record = zadbDxfRecordDataOf(static_cast<ZaDbObject*>(proxy->getObject()));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->firstItem(92)->value, "2147483647");
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  const std::string dump = savedDumpOf(db.get(), *loader);
  EXPECT_EQ(dumpOf(*readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf))), dump);
}

namespace dxf_loader_test {
struct OrderResolver : DxfLoadResolver {
  std::vector<int>* log = nullptr;
  int number = 0;
  void resolve() override { log->push_back(number); }
};

struct RecordingSink : ZaDbDxfLoadSink {
  std::vector<std::string> events;
  void headerVariable(const std::string& name, const ZaDxfRawItems& items) override {
    events.push_back(name + "/" + std::to_string(items.size()));
  }
  void recordLoaded(const std::string& section, const ZaDbObjectId& id) override {
    events.push_back(section + "/" + std::to_string(std::uint64_t(id->handle())));
  }
};

struct CountingMeter : ZaDbHostAppProgressMeter {
  int starts = 0, stops = 0, steps = 0, limit = 0;
  void start(const ZaString&) override { ++starts; }
  void stop() override { ++stops; }
  void meterProgress() override { ++steps; }
  void setLimit(int max) override { limit = max; }
};
}  // namespace dxf_loader_test

// Deferred tasks run in the wrong order or not at all; a meter that is
// not started, overrun or left running; variables or records not handed on.
TEST(DxfLoader, ResolversAndMeter) {
  DxfRuntime rt;
  DxfReader r(kDrawing, ZaDb::kDHL_1015);
  std::vector<int> log;
  for (int n : {1, 2}) {
    auto resolver = ZaRxObjectImpl<OrderResolver>::createObject();
    resolver->log = &log;
    resolver->number = n;
    r.loader->addResolver(resolver.get());
  }
  CountingMeter meter;
  RecordingSink sink;
  r.loader->setLoadSink(&sink);
  r.loader->startDbLoading(r.db.get(), &meter);
  r.loader->closeInput();
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  ASSERT_EQ(sink.events.size(), 4u + 2 + 3 + 2 + 1);  // an empty ENDTAB is no record
  EXPECT_EQ(sink.events[1], "$HANDSEED/1");
  EXPECT_EQ(sink.events[2], "$EXTMIN/3");
  EXPECT_EQ(sink.events[4], "TABLES/2");
  EXPECT_EQ(sink.events.back(), "OBJECTS/64");
  EXPECT_EQ(meter.starts, 1);
  EXPECT_EQ(meter.stops, 1);
  EXPECT_EQ(meter.limit, 100);
  EXPECT_GT(meter.steps, 50);
  EXPECT_LE(meter.steps, 100);
}

// References queued twice, pointers queued, or marks left on the stubs
// after the controller is gone.
TEST(FilerController, ReferenceList) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbObjectId ids[3];
  for (ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object(new ZaDbDxfStandIn, kZaRxObjAttach);
    ZaDbHandle handle;
    zaDbMakeDBR(db.get(), object.get(), handle);
    id = object->objectId();
  }
  {
    ZaSmartPtr<ZaDbDxfLoader> controller = ZaRxObjectImpl<ZaDbDxfLoader>::createObject();
    controller->setDatabase(db.get());
    controller->addReference(ids[0], ZaDb::kHardOwnershipRef);
    controller->addReference(ids[0], ZaDb::kSoftOwnershipRef);
    controller->addReference(ids[1], ZaDb::kSoftPointerRef);
    controller->addReference(ids[2], ZaDb::kHardPointerRef);
    controller->addReference(ZaDbObjectId(), ZaDb::kHardOwnershipRef);
    EXPECT_TRUE(ids[2]->hasFlag(ZaDbStub::kStubHardReferenced));
    ZaDbObjectIdRefList& list = controller->getIdList();
    EXPECT_EQ(list.getNextReference(), ZaDbObjectIdRefList::Reference(ids[0], ZaDb::kHardOwnershipRef));
    EXPECT_TRUE(list.getNextReference().first.isNull());
  }
  EXPECT_FALSE(ids[0]->hasFlag(ZaDbStub::kStubSaveReached));
  EXPECT_FALSE(ids[2]->hasFlag(ZaDbStub::kStubHardReferenced));
}

namespace dxf_loader_test {
/// Objects of classes that read their own records: a dictionary owning an
/// xrecord and a dictionary given after it, and a dictionary with extended
/// data of an application the file does not register.
const char* kObjects =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1018\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nOBJECTS\n"
    "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n  3\nB_XREC\n360\n2A\n  3\nA_SUB\n350\n2B\n"
    "  0\nXRECORD\n  5\n2A\n102\n{ACAD_REACTORS\n330\nC\n102\n}\n330\nC\n100\nAcDbXrecord\n280\n1\n"
    "  1\nhello\n 40\n2.5\n 70\n7\n"
    "  0\nDICTIONARY\n  5\n2B\n330\nC\n100\nAcDbDictionary\n281\n1\n"
    "  0\nDICTIONARY\n  5\n2C\n330\nC\n100\nAcDbDictionary\n1001\nACAD\n1070\n1\n"
    "  0\nENDSEC\n  0\nEOF\n";
}  // namespace dxf_loader_test

// Dictionaries and xrecords made as stand-ins or other classes, entries or
// owners lost, values changed on the way back out.
TEST(DxfLoader, RecordsOfTheirOwnClasses) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), kObjects);
  EXPECT_TRUE(loader->warnings().empty());
  auto objectOf = [&](std::uint64_t handle) { return db->getZaDbObjectId(ZaDbHandle(handle)).openObject(ZaDb::kForRead); };
  ZaSmartPtr<ZaDbDictionary> root = ZaDbDictionary::cast(objectOf(0xC).get());
  ASSERT_TRUE(root.get());
  EXPECT_EQ(db->getNamedObjectsDictionaryId(), root->objectId());
  EXPECT_EQ(root->getAt(ZaString(L"B_XREC")), db->getZaDbObjectId(ZaDbHandle(0x2Au)));
  EXPECT_EQ(root->getAt(ZaString(L"A_SUB")), db->getZaDbObjectId(ZaDbHandle(0x2Bu)));
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(objectOf(0x2A).get());
  ASSERT_TRUE(xrec.get());
  EXPECT_EQ(xrec->ownerId(), root->objectId());
  EXPECT_TRUE(ZaDbDictionary::cast(objectOf(0x2B).get()).get());
  ZaSmartPtr<ZaDbObject> withXData = objectOf(0x2C);
  ASSERT_TRUE(ZaDbDictionary::cast(withXData.get()).get());
  EXPECT_FALSE(db->regAppIdOf(ZaString(L"ACAD")).isNull());
  ZaSmartPtr<ZaResBuf> xdata = withXData->xData(ZaString(L"ACAD"));
  ASSERT_TRUE(xdata.get());
  ASSERT_TRUE(xdata->next().get());
  EXPECT_EQ(xdata->next()->getInt16(), 1);
  std::string dump = dumpOf(*loader);
  EXPECT_NE(dump.find("2A XRECORD owner=C | 102={ACAD_REACTORS 330=C 102=} 330=C 100=AcDbXrecord 280=1 1=hello "
                      "40=2.5 70=7\n"),
            std::string::npos)
      << dump;
  // Entries come back in key order.
  EXPECT_NE(dump.find("C DICTIONARY owner=0 | 330=0 100=AcDbDictionary 281=1 3=A_SUB 350=2B 3=B_XREC "),
            std::string::npos)
      << dump;
  for (ZaDb::SaveType type : {ZaDb::kDxf, ZaDb::kDxb}) {
    SCOPED_TRACE(int(type));
    ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> second = readDrawing(db2.get(), writeBack(db.get(), *loader, type));
    EXPECT_EQ(dumpOf(*second), dump);
  }
}
}  // namespace zatest_ZaDxfLoaderTest
namespace zatest_ZaDxfLoaderTest {

/// A host that keeps the warnings it gets.
class WarningHost : public ZaDbBaseHostAppServices {
 public:
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override { return name; }
  const ZaString program() override { return L"test"; }
  const ZaString product() override { return L"test"; }
  const ZaString companyName() override { return L"test"; }
  ZaString getAlternateFontName() const override { return {}; }
  ZaString getFontMapFileName() const override { return {}; }
  ZaString getPreferableFont(const ZaString& n, ZaFontType) override { return n; }
  ZaString getSubstituteFont(const ZaString& n, ZaFontType) override { return n; }
  using ZaDbBaseHostAppServices::warning;
  void warning(const ZaString& message) override { warnings.emplace_back(message.c_str()); }
  std::vector<std::wstring> warnings;
};

// A colour index no colour has, read by a record's own fields (here the
// viewport record's ambient colour), must be repaired with a warning that
// names the record being read: the colour itself does not know it.
TEST(DxfLoader, BadColorIndexWarningNamesTheRecord) {
  DxfRuntime rt;
  ZaStaticRxObject<WarningHost> host;
  const std::string drawing =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nVPORT\n  5\n8\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
      "  0\nVPORT\n  5\n29\n330\n8\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n  2\n*Active\n"
      " 70\n0\n 63\n300\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawing);
  EXPECT_EQ(host.warnings, (std::vector<std::wstring>{L"AcDbViewportTableRecord(29): Color index 300"}));
}

}  // namespace zatest_ZaDxfLoaderTest
