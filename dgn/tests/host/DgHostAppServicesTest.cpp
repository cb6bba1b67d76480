// The DGN host services: defaults of the settings, the library information
// and messages, the file search with its hints and "ZAV_DG" folders, and
// reading a missing file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/module/ZaDgServices.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_DgHostAppServicesTest {
namespace fs = std::filesystem;

// The host is made as a local variable or a fixture member, so scope ends its life. The empty
// addRef and release keep smart pointers that hold it from ever deleting it, so whatever uses the
// host has to be gone before it is.
class DgTestHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

// Catches a changed default: each getter of an untouched host is compared with a literal, so an
// intended change of a default has to be made here as well.
TEST(DgHostAppServices, SettingsStartWithTheirDefaults) {
  DgTestHost host;
  EXPECT_EQ(host.getPREVIEW_WIDTH(), 180u);
  EXPECT_EQ(host.getPREVIEW_HEIGHT(), 88u);
  EXPECT_STREQ(host.getFAST_FONT().c_str(), L"CHAR_FAST_FONT");
  EXPECT_STREQ(host.getMS_RSRC().c_str(), L"ustation.rsc");
  EXPECT_EQ(host.getVN_NURBS_GRID(), 10u);
  EXPECT_TRUE(host.getVN_USE_XREFCTBL());
  EXPECT_TRUE(host.getVN_REMAP_CLRIDX());
  EXPECT_FALSE(host.getMS_3DOBJ_WF_ISOLINES());
  EXPECT_TRUE(host.getMS_PENTABLE().isEmpty());
  EXPECT_TRUE(host.getMS_DEFCTBL().isEmpty());
  EXPECT_TRUE(host.getPICKFIRST());
  EXPECT_EQ(host.getPICKBOX(), 3);
  EXPECT_EQ(host.getDG_GRIPSIZE(), 5);
  EXPECT_EQ(host.getDG_GRIPHOT(), 2);
  EXPECT_EQ(host.getDG_GRIPCOLOR(), 119);
  EXPECT_EQ(host.getDG_GRIPHOVER(), 4);
  EXPECT_EQ(host.getDG_GRIPOBJLIMIT(), 100);
  EXPECT_FALSE(host.getDG_ACTIVELEVELALWAYSVISIBLE());
  EXPECT_TRUE(host.getDG_PROCESSTAGASSOC());
  EXPECT_FALSE(host.getMS_REF_NEWLEVELDISPLAY());
  EXPECT_FALSE(host.getDG_EXACT_EXTENTS());
  EXPECT_FALSE(host.getDG_INTERNAL_LS_REGEN_DRAW());
  EXPECT_FALSE(host.getDG_CONE_ISOLINES_REGEN_DRAW());
  EXPECT_EQ(host.getMtMode(), 0);
  EXPECT_EQ(host.getVN_TEXTSIZE(), 2500.0);
  EXPECT_TRUE(host.getDG_PROCESSDIMASSOC());
  EXPECT_TRUE(host.getDG_PROCESSMLINEASSOC());
  EXPECT_TRUE(host.getVN_LSSCALE_TRANSFORM());
  EXPECT_FALSE(host.getVN_DRAW_CELLHEADERS());
  EXPECT_TRUE(host.getDG_RAYANDXLINE_REGEN_DRAW());
  EXPECT_FALSE(host.getDG_ZEVU_DIM_ANNOTATION_SCALE());
  EXPECT_TRUE(host.getDG_DOUBLE_INTERNAL_LINESTYLE_SCALE());
  EXPECT_FALSE(host.getDG_SELECT_EMPTY_SHAREDCELLS());
  EXPECT_FALSE(host.getDG_AUTO_TEXTNODE_RECALCULATION());
  // Both getters append to the list they are given, so one list serves for both: it stays empty
  // only if neither setting has an entry.
  ZaArray<ZaString> list;
  host.getMS_SYMBRSRC(list);
  host.getMS_FONTPATH(list);
  EXPECT_TRUE(list.isEmpty());
}

// Catches a setter that appends or a getter that replaces. After two sets of the same 2 entries
// the getter adds 2 to the 1 already in the list, giving 3; an appending setter would give 5, a
// replacing getter 2.
TEST(DgHostAppServices, ListsAppendOnGetAndReplaceOnSet) {
  DgTestHost host;
  ZaArray<ZaString> given;
  // The colon is part of the entry: unlike the "ZAV_DG" variable, a list entry is not split there
  // and comes back whole.
  given.append(L"a.rsc:b.rsc");
  given.append(L"c.rsc");
  host.setMS_SYMBRSRC(given);
  host.setMS_SYMBRSRC(given);
  ZaArray<ZaString> out;
  out.append(L"first");
  host.getMS_SYMBRSRC(out);
  ASSERT_EQ(out.length(), 3u);
  EXPECT_STREQ(out[1].c_str(), L"a.rsc:b.rsc");
}

TEST(DgHostAppServices, LibraryInformationAndMessages) {
  // Declared before the host, so that it is destroyed after it.
  ScopedRxRuntime runtime;
  DgTestHost host;
  EXPECT_STREQ(host.program().c_str(), L"ZAV DGN SDK");
  EXPECT_STREQ(host.product().c_str(), L"ZAV DGN SDK");
  EXPECT_STREQ(host.companyName().c_str(), L"Sarvon Consortium");
  EXPECT_STREQ(host.versionString().c_str(), L"26.04");
  EXPECT_STREQ(host.releaseMajorMinorString().c_str(), L"26.04");
  EXPECT_STREQ(zadgGetLibraryInfo()->getBuildComments().c_str(), L"ZAV DGN SDK 26.4.0.0");
  EXPECT_STREQ(host.formatMessage(951).c_str(), L"Auditing...");
  EXPECT_STREQ(host.formatMessage(952).c_str(), L"Loading DGN file...");
  // A code without a text does not fail; the answer carries the code, so that the message can
  // still be traced.
  EXPECT_STREQ(host.formatMessage(953).c_str(), L"Unknown message (code: 953)");
  host.setFAST_FONT(L"MYFONT");
  // The substitute is the FAST_FONT setting, whatever font was asked for, whereas no preferable
  // font is named at all.
  EXPECT_STREQ(host.getSubstituteFont(L"x", kFontTypeTrueType).c_str(), L"MYFONT");
  EXPECT_TRUE(host.getPreferableFont(L"x", kFontTypeShape).isEmpty());
  EXPECT_TRUE(host.newUndoController().isNull());
}

// Gives each test four empty folders and a host. The tests put files into the folders with make
// and compare the full path that findFile answers.
class DgFindFile : public ::testing::Test {
 protected:
  DgFindFile() {
    // The process id keeps test programs that run at the same time out of each other's folders.
    m_root = fs::temp_directory_path() / ("za_dgn_find_" + std::to_string(::getpid()));
    fs::create_directories(m_root / "a");
    fs::create_directories(m_root / "b");
    fs::create_directories(m_root / "f1");
    fs::create_directories(m_root / "f2");
  }
  // The environment belongs to the whole process: without the unset, later tests would search
  // folders that are removed here.
  ~DgFindFile() override {
    ::unsetenv("ZAV_DG");
    fs::remove_all(m_root);
  }
  // Writes a one-byte file and answers its full path. The stream is a temporary, so the file is
  // closed before the path is handed out.
  ZaString make(const std::string& relative) {
    std::ofstream(m_root / relative) << "x";
    return path(relative);
  }
  // Only builds the name; nothing has to exist there. It therefore serves for folders and for
  // missing files too.
  ZaString path(const std::string& relative) const { return ZaString((m_root / relative).wstring().c_str()); }
  // The last argument lets a new value replace the old one, so a test can change the folders
  // midway.
  void setFolders(const std::string& value) { ::setenv("ZAV_DG", value.c_str(), 1); }

  // Members are made in this order and destroyed in reverse, so the runtime is there for the
  // host's whole life.
  ScopedRxRuntime m_runtime;
  DgTestHost m_host;
  fs::path m_root;
};

TEST_F(DgFindFile, AnEmptyNameFindsNothing) { EXPECT_TRUE(m_host.findFile(L"").isEmpty()); }

TEST_F(DgFindFile, FoldersOfZavDgAreTriedInOrder) {
  // Only "b" has the file at first, so the search has to pass over "a" and the empty entry to
  // reach it.
  ZaString inB = make("b/lines.rsc");
  // One folder is given without and one with a closing slash, and "::" leaves an empty entry
  // between them. The answer still has to equal the path built by make, with a single separator.
  std::string a = (m_root / "a").string(), b = (m_root / "b").string() + "/";
  setFolders(a + "::" + b);
  EXPECT_STREQ(m_host.findFile(L"lines.rsc").c_str(), inB.c_str());
  // Now both folders hold the name and the earlier one wins, which also shows that the first
  // answer was not remembered.
  ZaString inA = make("a/lines.rsc");
  EXPECT_STREQ(m_host.findFile(L"lines.rsc").c_str(), inA.c_str());
  // A path is reduced to its name for the folders.
  EXPECT_STREQ(m_host.findFile(L"C:\\nowhere\\lines.rsc").c_str(), inA.c_str());
  EXPECT_TRUE(m_host.findFile(L"missing.rsc").isEmpty());
}

TEST_F(DgFindFile, HintsAddTheirExtension) {
  setFolders((m_root / "a").string());
  ZaString shx = make("a/font.shx");
  ZaString ttf = make("a/face.ttf");
  // The dot in "a.ps" must not count as an extension already present: ".shx" is added behind it.
  ZaString ps = make("a/a.ps.shx");
  EXPECT_STREQ(m_host.findFile(L"font", nullptr, kFontFile).c_str(), shx.c_str());
  EXPECT_STREQ(m_host.findFile(L"font", nullptr, kCompiledShapeFile).c_str(), shx.c_str());
  EXPECT_STREQ(m_host.findFile(L"face", nullptr, kTrueTypeFontFile).c_str(), ttf.c_str());
  EXPECT_STREQ(m_host.findFile(L"a.ps", nullptr, kFontFile).c_str(), ps.c_str());
  // Without a font hint nothing is added, so "font" is not found although "font.shx" lies in the
  // folder.
  EXPECT_TRUE(m_host.findFile(L"font", nullptr, kDefault).isEmpty());
}

TEST_F(DgFindFile, TrueTypeFontsAreLookedForInTheFontFolders) {
  // "ZAV_DG" is not set in this test, so the file can only come from the font folders; "f1" is
  // tried first and has no such file.
  ZaString inF2 = make("f2/serif.ttf");
  ZaArray<ZaString> folders;
  folders.append(path("f1"));
  folders.append(path("f2"));
  m_host.setMS_FONTPATH(folders);
  EXPECT_STREQ(m_host.findFile(L"serif", nullptr, kTrueTypeFontFile).c_str(), inF2.c_str());
  // Shape fonts only by a ".shx" name; a ".ttf" name is not looked for there.
  ZaString shape = make("f1/simple.shx");
  EXPECT_STREQ(m_host.findFile(L"simple.shx", nullptr, kFontFile).c_str(), shape.c_str());
  EXPECT_TRUE(m_host.findFile(L"serif.ttf", nullptr, kFontFile).isEmpty());
}

TEST_F(DgFindFile, ReferencesAndImagesAreLookedForBesideTheDatabase) {
  // Declared before the database, so that the database is released while the module is still
  // there.
  zatest_DgTestModule::DgModuleScope module;
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  // "master.dgn" is never written: only the folder of this name matters for the search.
  db->setFilename(path("a/master.dgn"));
  ZaString reference = make("a/ref.dgn");
  ZaString image = make("a/site.png");
  ZaString other = make("a/lines.rsc");
  // The folder of the wanted path is dropped and ".dgn" is added: "C:\\elsewhere\\ref" becomes
  // "ref.dgn" beside the database.
  EXPECT_STREQ(m_host.findFile(L"C:\\elsewhere\\ref", db.get(), kXRefDrawing).c_str(), reference.c_str());
  EXPECT_STREQ(m_host.findFile(L"site.png", db.get(), kEmbeddedImageFile).c_str(), image.c_str());
  // Any other file: beside the database after the "ZAV_DG" folders.
  setFolders((m_root / "b").string());
  EXPECT_STREQ(m_host.findFile(L"lines.rsc", db.get()).c_str(), other.c_str());
  ZaString inB = make("b/lines.rsc");
  EXPECT_STREQ(m_host.findFile(L"lines.rsc", db.get()).c_str(), inB.c_str());
  // A reference is not looked for in the folders.
  make("b/far.dgn");
  EXPECT_TRUE(m_host.findFile(L"far", db.get(), kXRefDrawing).isEmpty());
}

/// Hears the databases made.
class DgConstructedLog : public ZaDgRxEventReactor {
 public:
  void addRef() override {}
  void release() override {}
  void databaseConstructed(ZaDgDatabase* database) override { m_heard.push_back(database); }
  // Not owned: the pointers are only compared with databases the test itself keeps alive.
  std::vector<ZaDgDatabase*> m_heard;
};

// A new database is bound to its host, holds the default content only when
// asked, takes the host's default palette file and is announced to the
// event reactors; an empty setting brings the built-in palette back.
// Catches databases made past the host (readFile's own construction), a
// palette setting never applied and a missing construction notice.
TEST_F(DgFindFile, CreatedDatabasesTakeTheHostsPaletteAndAreAnnounced) {
  zatest_DgTestModule::DgModuleScope module;
  DgConstructedLog log;
  zadgRxEventImpl()->addReactor(&log);
  // The palette is static, shared by the whole process, so its first value is kept to compare with
  // later.
  const std::uint32_t builtIn = ZaDgColorTableImpl::defaultPalette()[0];
  std::string bytes(ZaDgColorTableImpl::kPaletteFileSize, '\0');
  bytes[3] = '\x12', bytes[4] = '\x34', bytes[5] = '\x56';  // slot 0 after the background
  std::ofstream(m_root / "own.tbl", std::ios::binary) << bytes;
  // Setting the path is not what the test relies on to change the palette; it checks the colours
  // after the next createDatabase.
  m_host.setMS_DEFCTBL(path("own.tbl"));

  ZaDgDatabasePtr empty = m_host.createDatabase();
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(empty->appServices(), &m_host);
  // Without an argument no default content is made, which shows in the missing design file header.
  EXPECT_TRUE(empty->getDesignFileHeaderId().isNull());
  EXPECT_NE(ZaDgColorTableImpl::defaultPalette()[0], builtIn);
  const std::uint32_t own = ZaDgColorTableImpl::defaultPalette()[0];

  // The next createDatabase takes the empty setting, which also leaves the built-in palette in
  // place for later tests.
  m_host.setMS_DEFCTBL(ZaString());
  ZaDgDatabasePtr filled = m_host.createDatabase(ZaDgHostAppServices::kDefaultContent3d);
  EXPECT_FALSE(filled->getDesignFileHeaderId().isNull());
  EXPECT_EQ(filled->dbImpl()->GetWorkingUnit(), ZaDgModel::kWuMasterUnit);
  EXPECT_EQ(ZaDgColorTableImpl::defaultPalette()[0], builtIn);
  // Each database is announced once, in the order of creation.
  EXPECT_EQ(log.m_heard, (std::vector<ZaDgDatabase*>{empty.get(), filled.get()}));
  // The reactor is a local variable, so it has to be taken out before it goes out of scope.
  zadgRxEventImpl()->removeReactor(&log);
  EXPECT_NE(own, builtIn);
}

TEST_F(DgFindFile, AMissingFileRaisesFileNotFoundWithItsPath) {
  // The folder exists but the file is not made, so only the file itself is missing.
  ZaString missing = path("a/none.dgn");
  try {
    m_host.readFile(missing);
    // Reached only if readFile returns without throwing.
    FAIL() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eFileNotFound);
    EXPECT_NE(e.description().find(missing.c_str()), -1) << e.description().c_str();
  }
}
}  // namespace zatest_DgHostAppServicesTest
