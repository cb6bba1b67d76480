#include "database/fonts/ZaDbFontServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/testsupport/FontServicesTestSupport.h"

namespace zatest_FontServicesTest {

std::vector<std::wstring> texts(const ZaArray<ZaString>& a) {
  std::vector<std::wstring> out;
  for (const ZaString& s : a) out.push_back(s.c_str());
  return out;
}

std::wstring str(const ZaString& s) { return s.c_str(); }

ZaTtfDescriptor face(const wchar_t* typeface, bool bold = false, bool italic = false) {
  ZaTtfDescriptor d;
  d.setTypeFace(typeface);
  d.setBold(bold);
  d.setItalic(italic);
  return d;
}

const char kDejaVuBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char kLiberationItalic[] = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf";

using FontServices = FontServicesFixture;

// Catches empty or untrimmed pieces of "ZEVU" and a missing default folder.
TEST_F(FontServices, SystemFontFolders) {
  ZaArray<ZaString> folders;
  host.zevu = L"  /a/b : :/c  ::";
  EXPECT_TRUE(services->getSystemFontFolders(folders, &host));
  EXPECT_EQ(texts(folders), (std::vector<std::wstring>{L"/a/b", L"/c"}));
  host.zevu = L"   ";
  EXPECT_TRUE(services->getSystemFontFolders(folders, &host));
  ASSERT_FALSE(folders.isEmpty());
  EXPECT_EQ(str(folders[0]), L"/usr/share/fonts/truetype");
  const std::vector<std::wstring> all = texts(folders);
  if (std::filesystem::is_directory("/usr/share/fonts/truetype/dejavu")) {
    EXPECT_NE(std::find(all.begin(), all.end(), L"/usr/share/fonts/truetype/dejavu"), all.end());
  }
  // The base host services ask the registered font services.
  host.zevu = L"/x";
  EXPECT_TRUE(host.ZaDbBaseHostAppServices::getSystemFontFolders(folders));
  EXPECT_EQ(texts(folders), (std::vector<std::wstring>{L"/x"}));
}

// Catches a listing that depends on letter case, treats the dot as a
// wildcard, or doubles the folder separator.
TEST_F(FontServices, CollectFilePathsByPattern) {
  for (const char* name : {"A.TTF", "bttf", "c.ttf", "d.otf"}) dir.write(name, {0});
  ZaArray<ZaString> paths;
  services->collectFilePathsInDirectory(paths, dir.zpath() + L"/", L"*.ttf");
  std::vector<std::wstring> got = texts(paths);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::wstring>{str(dir.zpath() + L"/A.TTF"), str(dir.zpath() + L"/c.ttf")}));
  services->collectFilePathsInDirectory(paths, dir.zpath() + L"/absent", L"");
  EXPECT_EQ(paths.size(), 2u);
}

// Catches a search that depends on letter case or misses the font folders.
TEST_F(FontServices, FindFileWithoutRegardToCase) {
  const ZaString stored = dir.write("MyFont.TTF", {0});
  EXPECT_EQ(str(services->iFindFile(dir.zpath() + L"/myfont.ttf", &host)), str(stored));
  host.zevu = dir.zpath();
  EXPECT_EQ(str(services->iFindFile(L"MYFONT.ttf", &host)), str(stored));
  EXPECT_EQ(str(services->iFindFile(L"other.ttf", &host)), L"");
  EXPECT_EQ(str(services->iFindFile(L"", &host)), L"");
}

// Catches wrong family names or styles of real font files.
TEST_F(FontServices, NamesOfDebianFonts) {
  if (!std::filesystem::exists(kDejaVuBold) || !std::filesystem::exists(kLiberationItalic)) {
    GTEST_SKIP() << "fonts-dejavu-core or fonts-liberation2 not installed";
  }
  ZaTtfDescriptor d;
  ASSERT_TRUE(services->getTTFParamFromFile(ZaString(kDejaVuBold, CP_UTF_8), d));
  EXPECT_EQ(str(d.typeface()), L"DejaVu Sans");
  EXPECT_TRUE(d.isBold());
  EXPECT_FALSE(d.isItalic());
  ZaTtfDescriptor e;
  e.setBold(true);
  ASSERT_TRUE(services->getTTFParamFromFile(ZaString(kLiberationItalic, CP_UTF_8), e));
  EXPECT_EQ(str(e.typeface()), L"Liberation Serif");
  EXPECT_FALSE(e.isBold());
  EXPECT_TRUE(e.isItalic());
}

// Catches surrogate pairs split in two, 8-bit names lost, collections that
// keep one font only, and damaged or foreign files that are read anyway.
TEST_F(FontServices, NamesOfBuiltFiles) {
  struct Case {
    const char* file;
    Bytes bytes;
    bool ok;
    std::wstring typeface;
    bool bold, italic;
  } cases[] = {
      {"pair.ttf", trueTypeFont({wide(1, L"A\U0001D400"), wide(2, L"Bold Italic")}), true, L"A\U0001D400", true, true},
      {"narrow.ttf", trueTypeFont({narrow(1, "Old"), wide(1, L"New"), narrow(2, "Regular")}), true, L"Old & New",
       false, false},
      {"same.ttf", trueTypeFont({narrow(1, "Same"), wide(1, L"Same")}), true, L"Same", false, false},
      {"coll.ttc", collection({{L"A", L"Regular"}, {L"A Math", L"Bold"}}), true, L"A & A Math", true, false},
      {"none.ttf", trueTypeFont({wide(2, L"Bold")}), false, L"", false, false},
      {"text.ttf", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0}, false, L"", false, false},
      {"empty.ttf", Bytes{}, false, L"", false, false},
  };
  for (Case& c : cases) {
    ZaTtfDescriptor d;
    EXPECT_EQ(services->getTTFParamFromFile(dir.write(c.file, c.bytes), d), c.ok) << c.file;
    EXPECT_EQ(str(d.typeface()), c.typeface) << c.file;
    EXPECT_EQ(d.isBold(), c.bold) << c.file;
    EXPECT_EQ(d.isItalic(), c.italic) << c.file;
  }
  // A name table cut short keeps the names read before the cut.
  Bytes cut = trueTypeFont({wide(1, L"Kept"), wide(1, L"Lost")});
  cut.resize(cut.size() - 4);
  ZaTtfDescriptor d;
  EXPECT_TRUE(services->getTTFParamFromFile(dir.write("cut.ttf", cut), d));
  EXPECT_EQ(str(d.typeface()), L"Kept");
  EXPECT_FALSE(services->getTTFParamFromFile(L"", d));
}

// Catches wrong search passes, a drawing folder or system folders scanned
// more than once, and a leading at sign that is not stripped.
TEST_F(FontServices, DescriptorIndexPassesAndScansOnce) {
  TempFolder fonts, empty;
  fonts.write("fam.ttf", simpleFont(L"Fam", L"Regular"));
  fonts.write("math.ttc", collection({{L"A", L"Regular"}, {L"A Math", L"Regular"}}));
  fonts.write("arial.ttf", simpleFont(L"Arial", L"Regular"));
  fonts.write("odd.otf", trueTypeFont({wide(1, L"B"), wide(1, L"B Two"), wide(2, L"Regular")}));
  fonts.write("notafont.ttf", {1, 2, 3});
  std::filesystem::create_directory(fonts.path() + "/folder.ttf");
  host.overrideSystemFolders = true;
  host.systemFolders = {empty.zpath()};

  ZaString pattern = fonts.zpath() + L"/*.*";
  EXPECT_TRUE(services->ttfFileNameByDescriptor(face(L"Fam"), pattern, &host));
  EXPECT_EQ(host.listings, 3);
  EXPECT_EQ(services->indexSize(), 4u);
  const std::pair<ZaTtfDescriptor, const char*> found[] = {
      {face(L"Fam"), "fam.ttf"},      {face(L"fam", true), "fam.ttf"}, {face(L"@Fam"), "fam.ttf"},
      {face(L"A Math", true), "math.ttc"}, {face(L"Arial Narrow"), "arial.ttf"}, {face(L"B Two"), "odd.otf"},
  };
  for (const auto& [d, file] : found) {
    ZaString name;
    EXPECT_TRUE(services->ttfFileNameByDescriptor(d, name, &host)) << str(d.typeface());
    EXPECT_EQ(str(name), str(fonts.zpath() + L"/" + ZaString(file, CP_UTF_8)));
  }
  EXPECT_EQ(host.systemFolderCalls, 0);
  ZaString name;
  EXPECT_FALSE(services->ttfFileNameByDescriptor(face(L"B Two", true), name, &host));
  EXPECT_FALSE(services->ttfFileNameByDescriptor(face(L"Nowhere"), name, &host));
  EXPECT_EQ(host.systemFolderCalls, 1);
  EXPECT_TRUE(services->ttfFileNameByDescriptor(face(L"Fam"), pattern, &host));
  EXPECT_EQ(host.listings, 6);  // the system folder once, the drawing folder not again
  EXPECT_EQ(services->indexSize(), 4u);
}

// Catches a registration that leaves the services out of the registry or
// the switch of not-installed fonts that does not report its old value.
TEST_F(FontServices, RegisteredAndSwitches) {
  ASSERT_FALSE(services.isNull());
  EXPECT_FALSE(services->addFontResource(L"a.ttf"));
  EXPECT_FALSE(services->setUseNotInstalledWindowsFont(true));
  EXPECT_TRUE(services->setUseNotInstalledWindowsFont(false));
  ZaTtfDescriptor d;
  EXPECT_FALSE(services->useFontResourse(L"a.ttf", d));
  EXPECT_FALSE(services->defaultFont().isNull());
  EXPECT_TRUE(zaIsTrueTypeFileName(L"A.TTC"));
  EXPECT_FALSE(zaIsTrueTypeFileName(L"a.shx"));
}

// Catches a root module that leaves the font services out of the registry,
// keeps them after unloading, or keeps the reported names across a restart.
TEST(FontServicesModule, RegisteredWhileTheRootModuleIsLoaded) {
  ScopedRxRuntime rt;
  StaticMapHost host;
  for (int round = 0; round < 2; ++round) {
    zaDbRootInitialize();
    ZaSmartPtr<ZaDbFontServices> services = ZaDbFontServices::cast(zarxSysRegistry()->getAt(L"ZaDbFontServices").get());
    ASSERT_FALSE(services.isNull());
    ZaGiTextStyle style;
    EXPECT_EQ(style.getFont(), services->defaultFont().get());
    ZaSmartPtr<HostDatabasePE> pe = ZaRxObjectImpl<HostDatabasePE>::createObject();
    pe->host = &host;
    {
      ScopedRxClass<FakeDb> fakeDb;
      FakeDb::desc()->addX(ZaDbBaseDatabasePE::desc(), pe.get());
      ZaSmartPtr<FakeDb> db = ZaRxObjectImpl<FakeDb>::createObject();
      style.setFileName(L"missing.shx");
      style.loadStyleRec(db.get());
      FakeDb::desc()->delX(ZaDbBaseDatabasePE::desc());
    }
    services.release();
    zaDbRootUninitialize();
    EXPECT_TRUE(zarxSysRegistry()->getAt(L"ZaDbFontServices").isNull());
    EXPECT_EQ(ZaDbFontServices::desc(), nullptr);
  }
  EXPECT_EQ(host.warnings.size(), 2u);  // once per name and module lifetime
}

}  // namespace zatest_FontServicesTest
