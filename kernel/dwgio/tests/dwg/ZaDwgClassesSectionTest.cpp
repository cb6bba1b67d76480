// The classes section of R2004 and later files: a record layout built bit
// by bit as the format gives it reads with its object count, class version
// and maintenance release, up to the record of the highest number or the
// end of the data; the R2004 corpus files read as a plain bit walk of
// their sections finds them; and a save writes each record in that
// layout, a proxy class registered since the load with its registered
// names and flags, was-a-proxy false and the proxy's count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/testsupport/DwgTestSupport.h"

namespace zatest_ZaDwgClassesSectionTest {
namespace fs = std::filesystem;
using Runtime = DwgLoaderRuntime<DxfRuntime>;

/// Bits written most significant first, in the codings of the format:
/// BS, BL, B, and narrow texts (a BS length, then the bytes).
struct BitWriter {
  std::vector<bool> bits;
  void raw(std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bits.push_back((v >> i) & 1);
  }
  void rawLe(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) raw((v >> (8 * i)) & 0xFF, 8);
  }
  void b(bool v) { bits.push_back(v); }
  void bs(std::uint16_t v) {
    if (v == 0) return raw(2, 2);
    raw(0, 2);
    rawLe(v, 2);
  }
  void bl(std::uint32_t v) {
    if (v == 0) return raw(2, 2);
    raw(0, 2);
    rawLe(v, 4);
  }
  void tv(const std::string& s) {
    bs(std::uint16_t(s.size()));
    for (char c : s) raw(std::uint8_t(c), 8);
  }
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
      if (bits[i]) out[i / 8] |= std::uint8_t(0x80 >> (i % 8));
    return out;
  }
};

/// The same codings read back, apart from the code under test.
struct BitReader {
  std::span<const std::uint8_t> data;
  std::size_t at = 0;
  std::uint64_t raw(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i, ++at) v = (v << 1) | ((data[at / 8] >> (7 - at % 8)) & 1);
    return v;
  }
  std::uint64_t rawLe(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= raw(8) << (8 * i);
    return v;
  }
  bool b() { return raw(1) != 0; }
  std::uint16_t bs() {
    switch (raw(2)) {
      case 0: return std::uint16_t(rawLe(2));
      case 1: return std::uint16_t(raw(8));
      case 2: return 0;
      default: return 256;
    }
  }
  std::uint32_t bl() {
    switch (raw(2)) {
      case 0: return std::uint32_t(rawLe(4));
      case 1: return std::uint32_t(raw(8));
      default: return 0;
    }
  }
  std::string tv() {
    std::string s(bs(), '\0');
    for (char& c : s) c = char(raw(8));
    // Files count the texts' terminating zero.
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
  }
};

struct Record {
  std::uint16_t number, flags;
  std::string app, name, dxf;
  bool wasProxy;
  std::uint16_t item;
  std::uint32_t count, version, release;
};

void put(BitWriter& w, const Record& r) {
  w.bs(r.number);
  w.bs(r.flags);
  w.tv(r.app);
  w.tv(r.name);
  w.tv(r.dxf);
  w.b(r.wasProxy);
  w.bs(r.item);
  for (std::uint32_t v : {r.count, r.version, r.release, 0u, 0u}) w.bl(v);
}

Record take(BitReader& in, std::uint32_t reserved[2]) {
  Record r{};
  r.number = in.bs();
  r.flags = in.bs();
  r.app = in.tv();
  r.name = in.tv();
  r.dxf = in.tv();
  r.wasProxy = in.b();
  r.item = in.bs();
  r.count = in.bl();
  r.version = in.bl();
  r.release = in.bl();
  reserved[0] = in.bl();
  reserved[1] = in.bl();
  return r;
}

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

/// `sections` after the highest number `highest` and the bool, read by
/// the reader under test up to the end of the bits written.
std::vector<ZaDwgClassRecord> readBuilt(std::uint32_t highest, const std::vector<Record>& records) {
  BitWriter w;
  w.bl(highest);
  w.b(true);
  for (const Record& r : records) put(w, r);
  const std::int64_t end = std::int64_t(w.bits.size());
  std::vector<std::uint8_t> bytes = w.bytes();
  ZaBinaryData buffer;
  buffer.resize(ZaBinaryData::size_type(bytes.size()));
  std::memcpy(buffer.asArrayPtr(), bytes.data(), bytes.size());
  ZaSmartPtr<ZaDwgStream> stream = ZaRxObjectImpl<ZaDwgStream>::createObject();
  stream->openR(&buffer);
  return zadwgReadClassesR18(*stream, end);
}

const std::vector<Record> kBuilt = {
    {500, 0x0481, "ObjectDBX Classes", "AcDbScale", "SCALE", false, 499, 17, 24, 6},
    {501, 0x047F, "ObjectDBX Classes", "AcDbWipeout", "WIPEOUT", true, 498, 2, 25, 0},
    {502, 0, "App", "AcDbLater", "LATER", true, 499, 3, 27, 1},
};

TEST(DwgClassesSection, R2004RecordsKeepCountVersionAndRelease) {
  Runtime rt;
  // The highest number given is 501: the record after it is not read.
  std::vector<ZaDwgClassRecord> read = readBuilt(501, kBuilt);
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    const Record& want = kBuilt[i];
    EXPECT_EQ(read[i].number, want.number);
    EXPECT_EQ(read[i].proxyFlags, want.flags);
    EXPECT_EQ(narrow(read[i].className), want.name);
    EXPECT_EQ(narrow(read[i].dxfName), want.dxf);
    EXPECT_EQ(read[i].wasZombie, want.wasProxy);
    EXPECT_EQ(read[i].itemClassId, want.item);
    EXPECT_EQ(read[i].numObjects, std::int32_t(want.count));
    EXPECT_EQ(read[i].classVersion, std::int32_t(want.version));
    EXPECT_EQ(read[i].maintVersion, std::int32_t(want.release));
  }
  // No record carries the highest number: the end of the data stops it.
  read = readBuilt(600, kBuilt);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[2].numObjects, 3);
  EXPECT_EQ(read[2].maintVersion, 1);
}

// Files before R2004 give no highest number: the record of number 32767
// ends the records, whatever follows it.
TEST(DwgClassesSection, R2000RecordsEndAtTheLastNumber) {
  Runtime rt;
  auto built = [](std::initializer_list<std::uint16_t> numbers) {
    BitWriter w;
    for (std::uint16_t n : numbers) {
      w.bs(n);
      w.bs(0);
      w.tv("App");
      w.tv("AcDbThing");
      w.tv("THING");
      w.b(false);
      w.bs(499);
    }
    std::vector<std::uint8_t> bytes = w.bytes();
    bytes.push_back(0);  // the section's last byte holds no record
    return zadwgReadClasses(bytes);
  };
  const std::vector<ZaDwgClassRecord> read = built({500, 32767, 502});
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].number, 32767);
  EXPECT_EQ(narrow(read[1].dxfName), "THING");
}

fs::path corpusFile(const char* name) { return fs::path(ZA_CORPUS_DIR) / "dwg" / name; }

/// The classes section of a paged file, walked bit by bit: the highest
/// number, the bool, and each record with its two reserved longs.
struct WalkedClasses {
  std::uint32_t highest = 0;
  bool flag = false;
  std::vector<Record> records;
  bool reservedZero = true;
};

WalkedClasses walkClasses(const std::vector<std::uint8_t>& file) {
  ZaDwgR18FileController c(file);
  c.loadMetadata();
  std::vector<std::uint8_t> section;
  EXPECT_TRUE(c.readSection(ZaDbFileLiterals::kDwgSectionClasses, section));
  WalkedClasses out;
  if (section.size() < 20) return out;
  const std::size_t size = section[16] | section[17] << 8 | section[18] << 16 | std::size_t(section[19]) << 24;
  BitReader in{std::span<const std::uint8_t>(section).subspan(20, size)};
  out.highest = in.bl();
  out.flag = in.b();
  while (in.at + 8 < size * 8) {
    std::uint32_t reserved[2];
    out.records.push_back(take(in, reserved));
    out.reservedZero = out.reservedZero && reserved[0] == 0 && reserved[1] == 0;
    if (out.records.back().number == out.highest) break;
  }
  return out;
}

TEST(DwgClassesSection, CorpusRecordsReadAsABitWalkFindsThem) {
  Runtime rt;
  const std::vector<std::string> files =
      dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) { return head.rfind("AC1018", 0) == 0; });
  std::size_t compared = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = dwgFileBytes(path);
    const WalkedClasses walked = walkClasses(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    DwgDrawing drawing(bytes);
    ASSERT_NE(drawing.loader(), nullptr);
    const std::vector<ZaDwgClassRecord>& read = drawing.loader()->classes();
    ASSERT_EQ(read.size(), walked.records.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      const Record& want = walked.records[i];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(read[i].number, want.number);
      EXPECT_EQ(std::uint16_t(read[i].proxyFlags), want.flags);
      EXPECT_EQ(narrow(read[i].className), want.name);
      EXPECT_EQ(read[i].wasZombie, want.wasProxy);
      EXPECT_EQ(read[i].numObjects, std::int32_t(want.count));
      EXPECT_EQ(read[i].classVersion, std::int32_t(want.version));
      EXPECT_EQ(read[i].maintVersion, std::int32_t(want.release));
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "no R2004 drawings at " << ZA_CORPUS_DIR;
}

TEST(DwgClassesSection, SaveWritesRecordsAndARegisteredProxyAsItsClass) {
  const fs::path path = corpusFile("example_2004.dwg");
  if (!fs::exists(path)) GTEST_SKIP() << "no drawing at " << path;
  Runtime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  ASSERT_NE(drawing.loader(), nullptr);
  // The variable class is not registered while the file is read: its
  // objects make a proxy class. Registered now, it is written as itself
  // with the count the file gives.
  const WalkedClasses source = walkClasses(std::vector<std::uint8_t>(drawing.bytes.begin(), drawing.bytes.end()));
  std::uint32_t fileCount = 0;
  for (const Record& r : source.records)
    if (r.name == "AcDbDictionaryVar") fileCount = r.count;
  ASSERT_GT(fileCount, 1u);
  ScopedRxClass<ZaDbDictionaryVar> registered;
  const ZaRxClass* cls = ZaDbDictionaryVar::desc();
  std::vector<std::uint8_t> out;
  zadwgSaveAs(drawing.db.get(), ZaDb::kDHL_1800, out, drawing.loader(), 7);
  const WalkedClasses walked = walkClasses(out);
  EXPECT_TRUE(walked.flag);
  EXPECT_TRUE(walked.reservedZero);
  ASSERT_EQ(walked.records.size(), drawing.loader()->classes().size());
  EXPECT_EQ(walked.highest, walked.records.back().number);
  bool seen = false;
  for (const Record& r : walked.records) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(r.item == 498 || r.item == 499);
    if (r.name != "AcDbDictionaryVar") {
      // Classes registered while reading count one object each.
      if (!r.wasProxy) {
        EXPECT_EQ(r.count, 1u);
      }
      continue;
    }
    seen = true;
    int release = 0;
    const int version = cls->getClassVersion(&release);
    EXPECT_FALSE(r.wasProxy);
    EXPECT_EQ(r.count, fileCount);
    EXPECT_EQ(r.dxf, narrow(cls->dxfName()));
    EXPECT_EQ(r.flags, std::uint16_t(cls->proxyFlags() & 0x7FFF));
    EXPECT_EQ(r.version, std::uint32_t(version));
    EXPECT_EQ(r.release, std::uint32_t(release));
    EXPECT_EQ(r.item, 499);
  }
  EXPECT_TRUE(seen);
}

}  // namespace zatest_ZaDwgClassesSectionTest
