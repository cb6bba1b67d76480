// The resource font map (files found through the host, later files winning,
// the fast font added under the host's name), the font table records and
// their filing, the lookups with their resource-font and host fallbacks,
// adding fonts, and the V7 fonts mapper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/fonts/ZaDgRscFontMap.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "fonts/DgRscFontFixtures.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgFontTableTest {
using namespace zatest_DgRscFontFixtures;
using zatest_DgTestModule::DgModuleTest;
namespace fs = std::filesystem;

// A host that finds files in one folder and counts missing resource fonts.
class DgFontHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override {
    const fs::path path = m_folder / std::wstring(name.c_str());
    return fs::exists(path) ? ZaString(path.wstring().c_str()) : ZaString();
  }
  fs::path m_folder;
};

class DgFontTable : public DgModuleTest {
 protected:
  DgFontTable() {
    m_folder = fs::temp_directory_path() / ("dgnfont_" + std::to_string(::getpid()));
    fs::create_directories(m_folder);
    m_host.m_folder = m_folder;
    ZaDgRscFontMap::uninit();
  }
  ~DgFontTable() override {
    ZaDgRscFontMap::uninit();
    fs::remove_all(m_folder);
  }
  void writeRsc(const char* name, const std::vector<FixtureFont>& fonts) {
    const Bytes bytes = RscBuilder().build(fonts);
    std::ofstream(m_folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static FixtureFont font(std::uint32_t number, const char* name) {
    return FixtureFont{number, name, 0, {{65, 90, {1, 2, 0, 0, 45, 90}}}};
  }
  std::wstring name(std::uint32_t n) const { return ZaDgRscFontMap::getRscFontName(n).c_str(); }

  ZaDgDatabasePtr database() {
    ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    db->setAppServices(&m_host);
    return db;
  }
  ZaDgFontTablePtr newTable(const ZaDgDatabasePtr& db) {
    ZaDgFontTablePtr table = ZaDgFontTable::cast(ZaDgFontTable::desc()->create().get());
    db->addZaDgElement(table.get());
    // As the reader files a file's font table.
    db->dbImpl()->m_fontTable = table;
    return table;
  }
  ZaDgFontTableRecordPtr newFont(const wchar_t* fontName, ZaTagFontType kind) {
    ZaDgFontTableRecordPtr record = ZaDgFontTableRecord::cast(ZaDgFontTableRecord::desc()->create().get());
    record->setName(fontName);
    static_cast<CDGFont*>(record->impl())->setType(kind);
    return record;
  }

  fs::path m_folder;
  DgFontHost m_host;
};

// Catches a map that reads the files in the wrong order or loses the fast
// font: the symbol file's font 3 replaces the main file's, the fast font
// goes to 127.
TEST_F(DgFontTable, MapReadsTheHostsFilesInOrder) {
  EXPECT_TRUE(ZaDgRscFontMap::isEmpty());
  EXPECT_TRUE(ZaDgRscFontMap::needToInitialize(&m_host));
  EXPECT_TRUE(name(5).empty());
  writeRsc("ustation.rsc", {font(1, "A"), font(3, "B")});
  writeRsc("symb.rsc", {font(3, "C"), font(300, "FAR")});
  ZaArray<ZaString> symbols;
  symbols.append(ZaString(L"symb.rsc"));
  m_host.setMS_SYMBRSRC(symbols);
  ZaDgRscFontMap::init(&m_host);
  EXPECT_TRUE(ZaDgRscFontMap::isInitialized());
  EXPECT_FALSE(ZaDgRscFontMap::needToInitialize(&m_host));
  EXPECT_EQ(name(1), L"A");
  EXPECT_EQ(name(3), L"C");
  EXPECT_EQ(name(127), L"CHAR_FAST_FONT");
  for (std::uint32_t n : {0u, 2u, 256u, 300u}) EXPECT_TRUE(name(n).empty()) << n;
  ASSERT_NE(ZaDgRscFontMap::getRscFont(127), nullptr);
  EXPECT_EQ(ZaDgRscFontMap::getRscFont(127)->characters.size(), 89u);
  ZaDgRscFontMap::uninit();
  EXPECT_TRUE(name(1).empty());
}

// Catches the fast font missing or misplaced: case matters for its name,
// a taken 127 sends it to the lowest free number, a full map renames 127.
TEST_F(DgFontTable, FastFontPlacement) {
  writeRsc("ustation.rsc", {font(127, "OTHER"), font(0, "char_fast_font")});
  ZaDgRscFontMap::init(&m_host);
  EXPECT_EQ(name(0), L"char_fast_font");
  EXPECT_EQ(name(127), L"OTHER");
  EXPECT_EQ(name(1), L"CHAR_FAST_FONT");
  ZaDgRscFontMap::uninit();
  std::vector<FixtureFont> all;
  for (std::uint32_t n = 0; n < 256; ++n) all.push_back(font(n, ("F" + std::to_string(n)).c_str()));
  writeRsc("ustation.rsc", all);
  ZaDgRscFontMap::init(&m_host);
  EXPECT_EQ(name(127), L"CHAR_FAST_FONT");
  EXPECT_EQ(ZaDgRscFontMap::getRscFont(127)->characters.size(), 1u) << "keeps its glyphs";
}

// Catches a host that cannot take in a changed list, add one file or drop
// the map back to the fast font.
TEST_F(DgFontTable, HostReloadsAddsAndCleansTheMap) {
  writeRsc("ustation.rsc", {font(1, "A")});
  writeRsc("more.rsc", {font(2, "MORE")});
  ZaDgRscFontMap::init(&m_host);
  m_host.setMS_RSRC(L"more.rsc");
  ZaDgRscFontMap::init(&m_host);
  EXPECT_TRUE(name(2).empty()) << "an initialised map reads nothing more";
  m_host.reloadRscFonts();
  EXPECT_EQ(name(2), L"MORE");
  EXPECT_TRUE(name(1).empty());
  m_host.loadRscFont(L"ustation.rsc");
  EXPECT_EQ(name(1), L"A");
  m_host.loadRscFont(L"missing.rsc");
  EXPECT_EQ(name(2), L"MORE");
  m_host.cleanupRscFontMap();
  for (std::uint32_t n : {1u, 2u}) EXPECT_TRUE(name(n).empty()) << n;
  EXPECT_EQ(name(127), L"CHAR_FAST_FONT");
}

// Catches a map without fonts when no resource file exists (as on a
// machine without any): the fast font alone, under the host's name.
TEST_F(DgFontTable, NoResourceFileLeavesTheFastFont) {
  ZaDgRscFontMap::init(&m_host);
  EXPECT_FALSE(ZaDgRscFontMap::isInitialized());
  EXPECT_EQ(name(127), L"CHAR_FAST_FONT");
  EXPECT_FALSE(ZaDgRscFontMap::needToInitialize(&m_host)) << "the missing file counts as tried";
  EXPECT_FALSE(ZaDgRscFontMap::readRscFont(L"missing.rsc", &m_host));
  ZaDgRscFontMap::uninit();
  ZaDgRscFontMap::initDefaultFont(&m_host);
  EXPECT_EQ(name(127), L"CHAR_FAST_FONT");
}

// Catches a font record filed wrongly or typed from the wrong range.
TEST_F(DgFontTable, RecordFilingAndKindFromNumber) {
  const struct { std::uint32_t number; ZaTagFontType kind; } rows[] = {
      {0, kFontTypeRsc}, {255, kFontTypeRsc}, {300, kFontTypeUnknown}, {511, kFontTypeUnknown},
      {512, kFontTypeShx}, {1023, kFontTypeShx}, {1024, kFontTypeTrueType}, {65534, kFontTypeTrueType},
      {65535, kFontTypeUnknown}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    ZaDgFontTableRecordPtr record = newFont(L"Arial", kFontTypeUnknown);
    static_cast<CDGFont*>(record->impl())->setNumber(row.number);
    ZaDgRecordWriter out;
    record->dgnOut(out);
    ZaDgElementPtr back = zadgElementFromRecord(out.data().getPtr(), out.data().length(), ZaDg::kFileFiler, 2);
    ZaDgFontTableRecordPtr read = ZaDgFontTableRecord::cast(back.get());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->getNumber(), row.number);
    EXPECT_STREQ(read->getName().c_str(), L"Arial");
    EXPECT_EQ(read->getType(), row.kind);
  }
  EXPECT_TRUE(ZaDgFontTable::isRscRange(255));
  EXPECT_FALSE(ZaDgFontTable::isRscRange(256));
  EXPECT_FALSE(ZaDgFontTable::isShxRange(511));
  EXPECT_TRUE(ZaDgFontTable::isShxRange(512));
  EXPECT_TRUE(ZaDgFontTable::isShxRange(1023));
  EXPECT_FALSE(ZaDgFontTable::isShxRange(1024));
}

// Catches lookups that miss the resource fonts or let a table record win
// over them, and a fallback chain that ends without a font.
TEST_F(DgFontTable, LookupsAndFallbacks) {
  writeRsc("ustation.rsc", {font(7, "ABC")});
  ZaDgRscFontMap::init(&m_host);
  ZaDgDatabasePtr db = database();
  ZaDgFontTablePtr table = newTable(db);
  table->add(newFont(L"abc", kFontTypeTrueType));
  table->add(newFont(L"romans", kFontTypeShx));
  ZaDgFontTableRecordPtr a = table->getFont(7u), b = table->getFont(7u);
  ASSERT_FALSE(a.isNull());
  EXPECT_NE(a.get(), b.get()) << "each lookup makes a new transient record";
  EXPECT_STREQ(a->getName().c_str(), L"ABC");
  EXPECT_EQ(a->getType(), kFontTypeRsc);
  EXPECT_TRUE(a->elementId().isNull());
  ZaDgFontTableRecordPtr byName = table->getFont(ZaString(L"abc"));
  EXPECT_EQ(byName->getNumber(), 7u) << "resource fonts win over records";
  EXPECT_EQ(table->getFont(ZaString(L"romans"))->getNumber(), 512u);
  EXPECT_EQ(table->getFont(1024u)->getType(), kFontTypeTrueType);
  EXPECT_TRUE(table->getFont(600u).isNull());
  EXPECT_TRUE(table->getFont(40u).isNull());
  // The fallbacks: the host's alternate font, then the fast font.
  for (std::uint32_t n : {40u, 600u, 2000u}) {
    ZaDgFontTableRecordPtr f = ZaDgFontTable::getFont(db.get(), n);
    ASSERT_FALSE(f.isNull()) << n;
    EXPECT_STREQ(f->getName().c_str(), L"CHAR_FAST_FONT");
    EXPECT_EQ(f->getNumber(), 127u);
  }
  EXPECT_EQ(ZaDgFontTable::getFont(db.get(), 512u)->getNumber(), 512u);
  EXPECT_TRUE(ZaDgFontTable::getFont(nullptr, 7u).isNull());
  ZaArray<std::uint32_t> numbers;
  ZaArray<ZaString> names;
  EXPECT_TRUE(table->getLoadedRscFontInfo(numbers, names));
  EXPECT_EQ(numbers.length(), 2u);
}

// Catches a database without a font table that resolves nothing.
TEST_F(DgFontTable, DatabaseWithoutFontTableFallsBack) {
  ZaDgRscFontMap::init(&m_host);
  ZaDgDatabasePtr db = database();
  ZaDgFontTableRecordPtr f = ZaDgFontTable::getFont(db.get(), 3);
  ASSERT_FALSE(f.isNull());
  EXPECT_STREQ(f->getName().c_str(), L"CHAR_FAST_FONT");
}

// Catches wrong numbering or checks when fonts are added.
TEST_F(DgFontTable, AddingFonts) {
  ZaDgDatabasePtr db = database();
  ZaDgFontTablePtr table = newTable(db);
  table->add(newFont(L"one", kFontTypeShx));
  table->add(newFont(L"two", kFontTypeBig));
  table->add(newFont(L"three", kFontTypeTrueType));
  EXPECT_EQ(table->getFont(ZaString(L"one"))->getNumber(), 512u);
  EXPECT_EQ(table->getFont(ZaString(L"two"))->getNumber(), 513u);
  EXPECT_EQ(table->getFont(ZaString(L"three"))->getNumber(), 1024u);
  const struct { const wchar_t* name; ZaTagFontType kind; ZaResult code; } refused[] = {
      {L"rsc", kFontTypeRsc, eAlreadyInDb}, {L"shape", kFontTypeShape, eInvalidInput},
      {L"unknown", kFontTypeUnknown, eInvalidInput}, {L"", kFontTypeShx, eEmptyRecordName},
      {L"one", kFontTypeShx, eDuplicateRecordName}};
  for (const auto& row : refused) {
    SCOPED_TRACE(row.code);
    try {
      table->add(newFont(row.name, row.kind));
      ADD_FAILURE() << "accepted";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), row.code);
    }
  }
}

// Catches a V7 mapper that overwrites a mapped number or keeps names after
// it is cleared.
TEST(DgV7FontsMapper, MapsOnceAndClears) {
  ZaDgV7FontsMapper::removeAllMatches();
  EXPECT_EQ(ZaDgV7FontsMapper::addFontName(5, L"A"), eOk);
  EXPECT_EQ(ZaDgV7FontsMapper::addFontName(5, L"B"), eInvalidInput);
  EXPECT_STREQ(ZaDgV7FontsMapper::getFontName(5).c_str(), L"A");
  EXPECT_TRUE(ZaDgV7FontsMapper::getFontName(6).isEmpty());
  ZaDgV7FontsMapper::removeAllMatches();
  EXPECT_TRUE(ZaDgV7FontsMapper::getFontName(5).isEmpty());
}
}  // namespace zatest_DgFontTableTest
