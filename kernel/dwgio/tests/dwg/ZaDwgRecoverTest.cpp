// The recovering read of damaged drawings: corpus drawings damaged in
// memory (a check sum, the object map, a section locator, an object
// record, the file cut short) recover with the report naming what was
// found, and the recovery report's file services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLinetypeTable.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/ZaDwgRecover.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "../../fuzz/ZaDwgPagedSeeds.h"

namespace zatest_ZaDwgRecoverTest {
namespace fs = std::filesystem;

struct RecoverRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgRecover> recover;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

/// An audit info that keeps every row and line it is given.
class RecordingAudit : public ZaAuditInfo {
 public:
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(std::string((const char*)name) + " | " + std::string((const char*)value) + " | " + std::string((const char*)validation) + " | " + std::string((const char*)fix));
  }
  void printInfo(const ZaString& info) override { lines.push_back(std::string((const char*)info)); }
  bool hasRow(const std::string& text) const {
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }
  bool hasLine(const std::string& text) const {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  std::vector<std::string> rows, lines;
};

std::string recoverBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> recoverCorpusFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char head[7] = {};
    in.read(head, 6);
    std::string v(head);
    if (v == "AC1012" || v == "AC1014" || v == "AC1015") files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// A read of `bytes`, recovering when `audit` is given.
struct ReadDwg {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  ReadDwg(std::string data, ZaAuditInfo* audit) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), audit);
  }
  ZaDwgFileLoader* loader() const { return dynamic_cast<ZaDwgFileLoader*>(controller.get()); }
};

std::uint32_t recoverU32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void recoverSetU32(std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

/// File offset of locator record `number`'s seeker (the file header lists
/// them from byte 25, nine bytes each).
std::size_t locatorAt(const std::string& b, int number) {
  std::uint32_t count = recoverU32(b, 21);
  for (std::uint32_t i = 0; i < count && i < 6; ++i)
    if (b[25 + 9 * i] == char(number)) return 25 + 9 * i + 1;
  return 0;
}

struct Damage {
  const char* name;
  void (*apply)(std::string& bytes);
  /// Text of a row the report must have.
  const char* row;
  /// The object map is rebuilt from the records, giving the same map
  /// (kUnlessSecond: unless the second header gives its address).
  int rebuilt;
};

constexpr int kUnlessSecond = 2;

const Damage kDamages[] = {
    {"file header check sum", [](std::string& b) { b[25 + 9 * recoverU32(b, 21)] ^= 0x01; },
     "CRC does not match in Sections", 0},
    {"object map entry byte",
     [](std::string& b) {
       std::uint32_t map = recoverU32(b, locatorAt(b, 2));
       b[map + 4] ^= 0x10;
     },
     "ObjectMap has errors", 1},
    {"object map locator 0", [](std::string& b) { recoverSetU32(b, locatorAt(b, 2), 0); }, "ObjectMap section-locator",
     kUnlessSecond},
    {"header locator wrong", [](std::string& b) { recoverSetU32(b, locatorAt(b, 0), 40); }, "Header address 00000028",
     0},
    {"classes locator 0", [](std::string& b) { recoverSetU32(b, locatorAt(b, 1), 0); }, "Classes section-locator",
     0},
};

/// A map rebuilt from the records has every handle of the file's map, at
/// the same record or at an earlier copy of it (a drawing saved over keeps
/// its old records, and the scan keeps a handle's first record); handles
/// only the scan finds are those of old records.
void expectSameRecords(const ZaDwgObjectMap& rebuilt, const ZaDwgObjectMap& expected) {
  std::size_t moved = 0;
  for (const auto& [handle, offset] : expected) {
    auto found = rebuilt.find(handle);
    if (found == rebuilt.end()) {
      ADD_FAILURE() << "handle " << handle << " not found";
      continue;
    }
    EXPECT_LE(found->second, offset) << "handle " << handle;
    if (found->second != offset) ++moved;
  }
  if (moved == 0) {
    EXPECT_EQ(rebuilt.size(), expected.size());
  }
}

}  // namespace zatest_ZaDwgRecoverTest
namespace zatest_ZaDwgRecoverTest {

// Each damage of each corpus drawing recovers: the report names it, the
// summary ends the report, and the records are those of the intact
// drawing (a rebuilt object map equals the file's, handle for handle and
// offset for offset).
TEST(DwgRecoverCorpus, DamagedDrawingsRecover) {
  RecoverRuntime rt;
  std::vector<std::string> files = recoverCorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    ReadDwg intact(recoverBytes(path), nullptr);
    const ZaDwgObjectMap& expected = intact.loader()->objectMap();
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(path + ": " + damage.name);
      std::string bytes = intact.bytes;
      damage.apply(bytes);
      RecordingAudit audit;
      try {
        ReadDwg read(bytes, &audit);
        auto* recover = dynamic_cast<ZaDwgRecover*>(read.controller.get());
        ASSERT_NE(recover, nullptr);
        EXPECT_TRUE(audit.hasRow(damage.row)) << damage.row;
        // A second header lists the file header's locators.
        const ZaDwgSectionLocator& second = recover->secondHeaderSections().sections[ZaDwgFileSectionsInfo::kObjectMap];
        const ZaDwgSectionLocator& first = intact.loader()->fileHeader().sections.sections[ZaDwgFileSectionsInfo::kObjectMap];
        if (second.seeker != 0) {
          EXPECT_EQ(second.seeker, first.seeker);
          EXPECT_EQ(second.size, first.size);
        }
        bool rebuilt = damage.rebuilt == kUnlessSecond ? second.seeker == 0 : damage.rebuilt == 1;
        EXPECT_EQ(recover->objectMapRebuilt(), rebuilt);
        expectSameRecords(recover->objectMap(), expected);
        EXPECT_EQ(recover->realObjects() + recover->standIns(), recover->objectMap().size());
        EXPECT_EQ(audit.lines.front(), "Recover .dwg file.");
        EXPECT_EQ(audit.lines.back(),
                  "Total errors found during recover: " + std::to_string(recover->errorCount()) + ".");
        EXPECT_GT(recover->errorCount(), 0u);
      } catch (const ZaError& e) {
        ADD_FAILURE() << "error " << int(e.code());
      }
    }
  }
}

// An intact drawing read through the recovering path finds nothing.
TEST(DwgRecoverCorpus, IntactDrawingHasNoErrors) {
  RecoverRuntime rt;
  std::vector<std::string> files = recoverCorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    RecordingAudit audit;
    ReadDwg read(recoverBytes(path), &audit);
    auto* recover = dynamic_cast<ZaDwgRecover*>(read.controller.get());
    ASSERT_NE(recover, nullptr);
    EXPECT_FALSE(audit.hasRow(".dwg file"));
    EXPECT_EQ(recover->errorCount(), 0u);
    EXPECT_TRUE(audit.hasLine("Total errors found during recover: 0."));
    EXPECT_FALSE(recover->objectMapRebuilt());
  }
}


/// The offset of the record of the map's middle handle.
std::uint32_t middleRecord(const ZaDwgObjectMap& map) {
  auto it = map.begin();
  std::advance(it, std::ptrdiff_t(map.size() / 2));
  return it->second;
}


// Damaged object records and files cut short: the read recovers what is
// there and reports the rest; a file with nothing left to recover fails
// with eRecoveryFailed after its summary.
TEST(DwgRecoverCorpus, DamagedRecordsAndCutFiles) {
  RecoverRuntime rt;
  std::vector<std::string> files = recoverCorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ReadDwg intact(recoverBytes(path), nullptr);
    const ZaDwgObjectMap& expected = intact.loader()->objectMap();
    std::uint32_t record = middleRecord(expected);
    {
      SCOPED_TRACE("record byte flipped");
      std::string bytes = intact.bytes;
      bytes[record + 4] ^= 0x24;
      RecordingAudit audit;
      ReadDwg read(bytes, &audit);
      EXPECT_TRUE(audit.hasRow("CRC does not match"));
      // The damaged record is kept as far as it reads, or skipped.
      std::size_t kept = read.loader()->realObjects() + read.loader()->standIns();
      EXPECT_GE(kept + 1, expected.size());
    }
    {
      SCOPED_TRACE("record size past the file");
      std::string bytes = intact.bytes;
      bytes[record] = char(0xFF);
      bytes[record + 1] = char(0x7F);
      RecordingAudit audit;
      ReadDwg read(bytes, &audit);
      EXPECT_FALSE(audit.rows.empty());
    }
    {
      SCOPED_TRACE("cut after the middle record");
      std::string bytes = intact.bytes.substr(0, record + 2);
      RecordingAudit audit;
      ReadDwg read(bytes, &audit);
      auto* recover = dynamic_cast<ZaDwgRecover*>(read.controller.get());
      ASSERT_NE(recover, nullptr);
      EXPECT_TRUE(recover->objectMapRebuilt());
      EXPECT_TRUE(audit.hasRow("ObjectMap address"));
      EXPECT_FALSE(recover->objectMap().empty());
      for (const auto& [handle, offset] : recover->objectMap()) {
        EXPECT_LT(offset, record) << "handle " << handle;
        EXPECT_EQ(expected.count(handle), 1u) << "handle " << handle;
      }
    }
    {
      SCOPED_TRACE("cut inside the file header");
      RecordingAudit audit;
      EXPECT_ZA_ERROR(ReadDwg(intact.bytes.substr(0, 30), &audit), eRecoveryFailed);
      EXPECT_TRUE(audit.hasRow("Section-locator records"));
      ASSERT_FALSE(audit.lines.empty());
      EXPECT_EQ(audit.lines.back(), "Recovery failed.");
    }
  }
}


/// The report's services on their own, without an audit info.
struct BareRecover : ZaDbRecover {
  void endDbRecover() override {}
};

std::vector<std::uint8_t> recoverPattern(const char* text) { return std::vector<std::uint8_t>(text, text + std::strlen(text)); }


// findSequence gives the first occurrence, 0 for none and for one only at
// the start; an empty file fails. Address checks count without a report.
TEST(DwgRecoverReport, SearchAndAddressChecks) {
  RecoverRuntime rt;
  BareRecover r;
  const std::vector<std::uint8_t> file = recoverPattern("xxABCyyABCzz");
  struct Case {
    const char* pattern;
    std::uint32_t at;
  } cases[] = {{"ABC", 2}, {"xxA", 0}, {"zz", 10}, {"ABD", 0}, {"zzz", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(r.findSequence(file, recoverPattern(c.pattern)), c.at);
  }
  EXPECT_ZA_ERROR(r.findSequence({}, recoverPattern("A")), eRecoveryFailed);
  EXPECT_EQ(r.errorCount(), 1u);
  EXPECT_FALSE(r.checkAddr(0, 100, L"Header"));
  EXPECT_FALSE(r.checkAddr(100, 100, L"Header"));
  EXPECT_TRUE(r.checkAddr(99, 100, L"Header"));
  r.checkCRC(0, L"Header");
  EXPECT_EQ(r.errorCount(), 3u);
  EXPECT_ZA_ERROR(r.setRecoverAuditInfo(nullptr), eNullObjectPointer);
  EXPECT_EQ(std::string((const char*)r.message(800, L"Header", 0u)), "Header address 00000000");
}

// A paged drawing without its classes section needs recovery; the
// recovering read loads it and reports the section.
TEST(DwgRecoverPaged, MissingClassesSection) {
  RecoverRuntime rt;
  std::vector<zaseeds::Section> all = zaseeds::sections(zaseeds::Kind::r2010, nullptr);
  ZaDwgR18PagedWriter writer;
  for (const zaseeds::Section& s : all)
    if (std::string(s.name) != ZaDbFileLiterals::kDwgSectionClasses) writer.createSection(s.name, 0x7400, 2, 0);
  for (const zaseeds::Section& s : all)
    if (std::string(s.name) != ZaDbFileLiterals::kDwgSectionClasses) writer.writeSection(s.name, s.data.data(), s.data.size());
  ZaDwgR18PlainHeader plain;
  plain.version = "AC1024";
  zaseeds::Bytes made = writer.finish(plain);
  std::string bytes(made.begin(), made.end());
  EXPECT_ZA_ERROR(ReadDwg(bytes, nullptr), eDwgNeedsRecovery);
  RecordingAudit audit;
  ReadDwg read(bytes, &audit);
  EXPECT_TRUE(audit.hasRow(".dwg file | File section \"AcDb:Classes\" has invalid data |  | Failed"));
  EXPECT_EQ(read.loader()->realObjects(), 1u);
}

// Corpus drawings with bytes changed all over and cut at many lengths,
// read by the recovering loader: each recovers or fails with
// eRecoveryFailed, never anything else (the capped run also bounds their
// memory).
TEST(DwgCorpusMutated, RecoverFlippedAndCut) {
  RecoverRuntime rt;
  std::size_t tried = 0;
  for (const std::string& path : recoverCorpusFiles()) {
    std::string bytes = recoverBytes(path);
    if (bytes.size() > 200000) continue;  // the smaller drawings cover the same code
    SCOPED_TRACE(path);
    ++tried;
    std::vector<std::string> inputs;
    for (std::size_t step = 0; step < 32; ++step) {
      std::string damaged = bytes;
      std::size_t at = (step * 7919 + 29) % damaged.size();
      damaged[at] = char(damaged[at] ^ (0x5A + step));
      inputs.push_back(damaged);
      inputs.push_back(bytes.substr(0, std::max<std::size_t>(24, (step + 1) * bytes.size() / 33)));
    }
    for (const std::string& input : inputs) {
      RecordingAudit audit;
      try {
        ReadDwg read(input, &audit);
      } catch (const ZaError& e) {
        EXPECT_EQ(e.code(), eRecoveryFailed) << "size " << input.size();
      }
    }
  }
  if (tried == 0) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
}

/// The handle records of the second header that starts at `at` of `bytes`,
/// by index.
std::vector<std::uint64_t> secondHeaderHandles(const std::string& bytes, std::size_t at) {
  ZaBinaryData data;
  const std::size_t from = at + 20;
  data.resize(ZaBinaryData::size_type(bytes.size() - from));
  std::memcpy(data.asArrayPtr(), bytes.data() + from, bytes.size() - from);
  ZaSmartPtr<ZaDwgStream> s = ZaRxObjectImpl<ZaDwgStream>::createObject();
  s->openR(&data);
  s->rdInt32();
  std::uint8_t skipped[11];
  s->rdBytes(skipped, 11);
  s->rdUInt8();
  s->rdUInt8();
  s->rdInt16();
  s->rdRawUInt16();
  for (std::int32_t n = s->rdInt32(); n > 0; --n) {
    s->rdUInt8();
    s->rdInt32();
    s->rdInt32();
  }
  std::vector<std::uint64_t> handles(std::size_t(s->rdInt16()), 0);
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const unsigned count = s->rdUInt8();
    const std::size_t index = s->rdUInt8();
    std::uint64_t value = 0;
    for (unsigned b = 0; b < count; ++b) value = value << 8 | s->rdUInt8();
    if (index < handles.size()) handles[index] = value;
  }
  return handles;
}

// A drawing saved as R2000 carries a second header listing the sections;
// with the header's locator lost and its sentinel damaged, the recovering
// read still finds the header variables through it.
TEST(DwgRecoverCorpus, SecondHeaderOfSavedDrawing) {
  RecoverRuntime rt;
  std::vector<std::string> files = recoverCorpusFiles();
  auto r2000 = std::find_if(files.begin(), files.end(), [](const std::string& f) { return recoverBytes(f).substr(0, 6) == "AC1015"; });
  if (r2000 == files.end()) GTEST_SKIP() << "no R2000 drawings in " ZA_CORPUS_DIR;
  ReadDwg intact(recoverBytes(*r2000), nullptr);
  std::vector<std::uint8_t> saved;
  zadwgWriteR2000(intact.db.get(), *intact.loader(), saved);
  std::string bytes(saved.begin(), saved.end());
  ReadDwg written(bytes, nullptr);
  // and the handles of the tables and standard dictionaries.
  const std::string sentinel(reinterpret_cast<const char*>(ZaDwgSentinels::kSecondHeaderStart), 16);
  const std::vector<std::uint64_t> handles = secondHeaderHandles(bytes, bytes.rfind(sentinel));
  ASSERT_EQ(handles.size(), 14u);
  ZaDbDatabase* db = intact.db.get();
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  const std::pair<std::size_t, ZaDbObjectId> listed[] = {
      {1, db->getBlockTableId()}, {2, db->getLayerTableId()}, {9, db->getDimStyleTableId()},
      {10, ids.vxTable},          {11, ids.namedObjectsDict}, {13, ids.groupDict}};
  for (const auto& [index, id] : listed) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(handles[index], id.isNull() ? 0 : std::uint64_t(id.getHandle()));
  }
  std::uint32_t header = written.loader()->fileHeader().sections.sections[ZaDwgFileSectionsInfo::kHeader].seeker;
  recoverSetU32(bytes, locatorAt(bytes, 0), 0);
  bytes[header] ^= 0x01;
  RecordingAudit audit;
  ReadDwg read(bytes, &audit);
  auto* recover = dynamic_cast<ZaDwgRecover*>(read.controller.get());
  ASSERT_NE(recover, nullptr);
  for (int i = 0; i < ZaDwgFileSectionsInfo::kRecords; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recover->secondHeaderSections().sections[i].seeker, written.loader()->fileHeader().sections.sections[i].seeker);
    EXPECT_EQ(recover->secondHeaderSections().sections[i].size, written.loader()->fileHeader().sections.sections[i].size);
  }
  EXPECT_TRUE(audit.hasRow("Header section-locator"));
  EXPECT_FALSE(audit.hasRow("Database header has errors"));
  EXPECT_FALSE(audit.hasRow("CRC does not match in Second header"));
  EXPECT_EQ(read.db->getBlockTableId().getHandle(), intact.db->getBlockTableId().getHandle());
  EXPECT_EQ(read.db->handseed(), written.db->handseed());
}


std::size_t recoverModelEntities(ZaDbDatabase* db) {
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  std::size_t n = 0;
  if (space)
    for (auto it = space->newIterator(); !it->done(); it->step()) ++n;
  return n;
}


// With the header variables lost (locator, sentinel and second header all
// damaged) the tables are found by their class in the object map, the
// spaces by name, and model space holds its entities.
TEST(DwgRecoverCorpus, LostHeaderFindsTablesInTheMap) {
  RecoverRuntime rt;
  std::vector<std::string> files = recoverCorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ReadDwg intact(recoverBytes(path), nullptr);
    std::string bytes = intact.bytes;
    std::uint32_t header = intact.loader()->fileHeader().sections.sections[ZaDwgFileSectionsInfo::kHeader].seeker;
    recoverSetU32(bytes, locatorAt(bytes, 0), 0);
    bytes[header] ^= 0x01;
    std::string second(reinterpret_cast<const char*>(ZaDwgSentinels::kSecondHeaderStart), 16);
    for (std::size_t at = bytes.find(second); at != std::string::npos; at = bytes.find(second, at + 1))
      for (std::size_t i = 0; i < 20; ++i) bytes[at + i] = 0;
    RecordingAudit audit;
    ReadDwg read(bytes, &audit);
    EXPECT_TRUE(audit.hasRow("Database header has errors"));
    EXPECT_TRUE(audit.hasRow("Root object"));
    EXPECT_EQ(read.db->getBlockTableId().getHandle(), intact.db->getBlockTableId().getHandle());
    EXPECT_EQ(read.db->getLayerTableId().getHandle(), intact.db->getLayerTableId().getHandle());
    EXPECT_EQ(read.db->modelSpaceId().getHandle(), intact.db->modelSpaceId().getHandle());
    EXPECT_EQ(recoverModelEntities(read.db.get()), recoverModelEntities(intact.db.get()));
  }
}

// Recovering reads of paged drawings go to their own loaders, which read
// an intact drawing whole and report a damaged object record.
TEST(DwgRecoverPaged, CorpusDrawingThroughTheRecoveringRead) {
  RecoverRuntime rt;
  std::string path;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && recoverBytes(it->path().string()).substr(0, 6) == "AC1018") {
      path = it->path().string();
      break;
    }
  if (path.empty()) GTEST_SKIP() << "no R2004 drawings in " ZA_CORPUS_DIR;
  ReadDwg intact(recoverBytes(path), nullptr);
  RecordingAudit audit;
  ReadDwg read(intact.bytes, &audit);
  ASSERT_NE(read.loader(), nullptr);
  EXPECT_EQ(dynamic_cast<ZaDwgRecover*>(read.controller.get()), nullptr);
  EXPECT_EQ(read.loader()->objectMap(), intact.loader()->objectMap());
  EXPECT_TRUE(audit.rows.empty());
  EXPECT_TRUE(audit.hasLine("Total errors found during recover: 0."));
}

// A layer "0" whose record cannot be read is made again, and entities on
// it find it by name.
TEST(DwgRecoverCorpus, LayerZeroMadeAgain) {
  RecoverRuntime rt;
  std::vector<std::string> files = recoverCorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  ReadDwg intact(recoverBytes(files.front()), nullptr);
  auto layers = ZaDbSymbolTable::cast(intact.db->getLayerTableId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(layers);
  std::uint64_t zero = std::uint64_t(layers->getAt(L"0").getHandle());
  ASSERT_NE(zero, 0u);
  std::string bytes = intact.bytes;
  std::uint32_t at = intact.loader()->objectMap().at(zero);
  bytes[at] = 0;
  bytes[at + 1] = 0;
  RecordingAudit audit;
  ReadDwg read(bytes, &audit);
  EXPECT_TRUE(audit.hasRow("Layer Zero |  | Created")) << (audit.rows.empty() ? "" : audit.rows.back());
  auto table = ZaDbSymbolTable::cast(read.db->getLayerTableId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(table);
  ZaDbObjectId made = table->getAt(L"0");
  ASSERT_FALSE(made.isNull());
  EXPECT_FALSE(made.openObject(ZaDb::kForRead).isNull());
  EXPECT_NE(std::uint64_t(made.getHandle()), zero);
}

// A drawing whose named-objects dictionary cannot be read gets a new one
// that lists the standard dictionaries read, and the id of the lost
// record, which nothing fills, is erased.
TEST(DwgRecoverCorpus, NamedObjectsDictionaryMadeAgain) {
  RecoverRuntime rt;
  std::string path;
  for (const std::string& file : recoverCorpusFiles())
    if (recoverBytes(file).compare(0, 6, "AC1015") == 0) path = file;
  if (path.empty()) GTEST_SKIP() << "no R2000 drawings in " ZA_CORPUS_DIR;
  SCOPED_TRACE(path);
  ReadDwg intact(recoverBytes(path), nullptr);
  std::uint64_t nod = std::uint64_t(intact.db->getNamedObjectsDictionaryId().getHandle());
  ASSERT_NE(nod, 0u);
  auto before = ZaDbDictionary::cast(intact.db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(before);
  std::string bytes = intact.bytes;
  std::uint32_t at = intact.loader()->objectMap().at(nod);
  bytes[at] = 0;
  bytes[at + 1] = 0;
  RecordingAudit audit;
  ReadDwg read(bytes, &audit);
  EXPECT_TRUE(audit.hasRow("Root object AcDbDictionary |  | Created"));
  ZaDbObjectId made = read.db->getNamedObjectsDictionaryId();
  auto dict = ZaDbDictionary::cast(made.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(dict);
  EXPECT_NE(std::uint64_t(made.getHandle()), nod);
  for (const wchar_t* key : {L"ACAD_GROUP", L"ACAD_MLINESTYLE", L"ACAD_PLOTSTYLENAME", L"ACAD_PLOTSETTINGS",
                             L"ACAD_LAYOUT"}) {
    SCOPED_TRACE(static_cast<const char*>(ZaString(key)));
    ASSERT_TRUE(dict->has(key));
    // The dictionary read keeps its handle, or a new one is made.
    const bool wasThere = before->has(key);
    EXPECT_EQ(dict->getAt(key).getHandle() == before->getAt(key).getHandle(), wasThere);
  }
  EXPECT_TRUE(read.db->getZaDbObjectId(ZaDbHandle(nod)).isErased());
}

// A plot-style-name dictionary whose default placeholder cannot be read
// gets a new "Normal" placeholder as its default.
TEST(DwgRecoverCorpus, DefaultPlotStyleMadeAgain) {
  RecoverRuntime rt;
  std::string path;
  for (const std::string& file : recoverCorpusFiles())
    if (recoverBytes(file).compare(0, 6, "AC1015") == 0) path = file;
  if (path.empty()) GTEST_SKIP() << "no R2000 drawings in " ZA_CORPUS_DIR;
  SCOPED_TRACE(path);
  ReadDwg intact(recoverBytes(path), nullptr);
  const ZaDbObjectId dictId = ZaDbDatabaseImpl::getImpl(intact.db.get())->dbIds().plotStyleNameDict;
  auto dict = ZaDbDictionaryWithDefault::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict || dict->defaultId().isNull()) GTEST_SKIP() << "no default plot style";
  std::uint64_t normal = std::uint64_t(dict->defaultId().getHandle());
  std::string bytes = intact.bytes;
  std::uint32_t at = intact.loader()->objectMap().at(normal);
  bytes[at] = 0;
  bytes[at + 1] = 0;
  RecordingAudit audit;
  ReadDwg read(bytes, &audit);
  EXPECT_TRUE(audit.hasRow("PlotStyle Normal |  | Created"));
  const ZaDbObjectId readId = ZaDbDatabaseImpl::getImpl(read.db.get())->dbIds().plotStyleNameDict;
  auto again = ZaDbDictionaryWithDefault::cast(readId.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(again);
  ZaDbObjectId made = again->defaultId();
  EXPECT_NE(std::uint64_t(made.getHandle()), normal);
  EXPECT_EQ(again->getAt(L"Normal"), made);
  EXPECT_TRUE(ZaDbPlaceHolder::cast(made.openObject(ZaDb::kForRead).get()));
}

// A drawing whose linetype table and header name no ByBlock or ByLayer
// record: the records found among the linetypes go into the table's
// slots, not only into the drawing's ids.
TEST(DwgRecoverCorpus, LinetypeSlotsFilledFromRecordsFound) {
  RecoverRuntime rt;
  std::string path;
  for (const std::string& file : recoverCorpusFiles())
    if (recoverBytes(file).compare(0, 6, "AC1015") == 0) path = file;
  if (path.empty()) GTEST_SKIP() << "no R2000 drawings in " ZA_CORPUS_DIR;
  SCOPED_TRACE(path);
  ReadDwg intact(recoverBytes(path), nullptr);
  std::uint64_t handles[2] = {};
  {
    auto table = ZaDbLinetypeTable::cast(intact.db->getLinetypeTableId().openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(table);
    table->assertWriteEnabled();
    ZaDbLinetypeTableImpl* impl = table->linetypeImpl();
    handles[0] = std::uint64_t(impl->m_byBlock.getHandle());
    handles[1] = std::uint64_t(impl->m_byLayer.getHandle());
    ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(intact.db.get())->dbIds();
    impl->m_byBlock = impl->m_byLayer = ids.linetypeByBlock = ids.linetypeByLayer = ZaDbObjectId();
  }
  std::vector<std::uint8_t> saved;
  zadwgWriteR2000(intact.db.get(), *intact.loader(), saved);
  RecordingAudit audit;
  ReadDwg read(std::string(saved.begin(), saved.end()), &audit);
  ASSERT_NE(dynamic_cast<ZaDwgRecover*>(read.controller.get()), nullptr);
  EXPECT_FALSE(audit.hasRow("LineType ByBlock"));
  auto table = ZaDbLinetypeTable::cast(read.db->getLinetypeTableId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(table);
  const ZaDbObjectId slots[2] = {table->getLinetypeByBlockId(), table->getLinetypeByLayerId()};
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(read.db.get())->dbIds();
  const ZaDbObjectId cached[2] = {ids.linetypeByBlock, ids.linetypeByLayer};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::uint64_t(slots[i].getHandle()), handles[i]);
    EXPECT_EQ(slots[i], cached[i]);
    EXPECT_EQ(slots[i]->owner(), static_cast<ZaDbStub*>(table->objectId()));
  }
}

}  // namespace zatest_ZaDwgRecoverTest
