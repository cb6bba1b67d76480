// Drawing host services: the settings table, the fixed answers and the
// support-file search with the places it looks in, in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaRxEvent.h"

namespace zatest_ZaDbHostAppServicesTest {

namespace fs = std::filesystem;

/// Logs every path the search tests and takes "ZEVU" from `zevu`.
class LoggingServices : public RecordingServices {
 public:
  std::vector<std::wstring> tested;
  ZaString zevu;
  bool accessFile(const ZaString& path, int mode) override {
    tested.push_back(path.c_str());
    return RecordingServices::accessFile(path, mode);
  }
  ZaResult getEnvVar(const ZaString& name, ZaString& value) override {
    if (name != L"ZEVU" || zevu.isEmpty()) return eKeyNotFound;
    value = zevu;
    return eOk;
  }
};

struct SearchRuntime {
  ZaStaticRxObject<LoggingServices> services;
  ScopedRxRuntime runtime{&services};
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

std::wstring programFolder() {
  return fs::canonical("/proc/self/exe").parent_path().wstring() + L"/";
}

/// A scratch folder with a drawing folder "dwg" inside, removed at the end.
struct Scratch {
  fs::path root = fs::temp_directory_path() / ("za_find_" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(root / "dwg" / "sub.shx"); }
  ~Scratch() { fs::remove_all(root); }
  std::wstring dwgFolder() const { return (root / "dwg").wstring() + L"/"; }
  void touch(const fs::path& p) const { std::ofstream(root / p) << "x"; }
};

// Catches a setting lost from the table or a default copied wrongly.
TEST(ZaDbHostAppServices, SettingsTableAndFixedAnswers) {
#define ZA_TEST_COUNT(T, N, d) +1
  constexpr int count = 0 ZA_DB_HOST_VIRTUAL_SETTINGS(ZA_TEST_COUNT) + 2 ZA_DB_HOST_PLAIN_SETTINGS(ZA_TEST_COUNT);
#undef ZA_TEST_COUNT
  EXPECT_EQ(count, 111);
  ZaStaticRxObject<ZaDbHostAppServices> host;
  EXPECT_EQ(host.getSILHWIDTH(), -4);
  EXPECT_EQ(host.getVerticalApplicationsMode(), 0xFFFFFFFBu);
  EXPECT_EQ(host.getTableIndicatorColor(), 0xC2ADADADu);
  EXPECT_EQ(host.getLWDEFAULT(), ZaDb::kLnWt025);
  EXPECT_EQ(host.getMtMode(), 1);
  EXPECT_EQ(host.getHPCUTPOINTSLIMIT(), 7500u);
  EXPECT_EQ(host.getAlternateFontName(), ZaString(L"simplex.shx"));
  host.setOSMODE(-12345);
  EXPECT_EQ(host.getOSMODE(), -12345);
  // Substitutes: none for shape files, big fonts and the gdt shape font.
  EXPECT_TRUE(host.getSubstituteFont(L"GDT", kFontTypeShx).isEmpty());
  EXPECT_TRUE(host.getSubstituteFont(L"x", kFontTypeShape).isEmpty());
  EXPECT_TRUE(host.getSubstituteFont(L"x", kFontTypeBig).isEmpty());
  EXPECT_EQ(host.getSubstituteFont(L"GDT", kFontTypeTrueType), ZaString(L"simplex.shx"));
  host.setFONTALT(ZaString());
  EXPECT_TRUE(host.getAlternateFontName().isEmpty());
  // Thumbnail sizes by index, out-of-range indexes held at 8.
  const int thumbs[][2] = {{0, 64}, {3, 512}, {8, 2560}, {9, 2560}, {-1, 2560}};
  for (auto& t : thumbs) {
    host.setTHUMBSIZE(std::int16_t(t[0]));
    std::uint32_t w = 0, h = 0;
    host.getThumbSize(w, h);
    EXPECT_EQ(w, std::uint32_t(t[1])) << "THUMBSIZE " << t[0];
    EXPECT_EQ(h, w);
  }
  ZaString password;
  EXPECT_FALSE(host.getPassword(L"a.dwg", true, password));
  EXPECT_EQ(host.fileDialog(0, L"", L"", L"", L""), ZaString(L"*unsupported*"));
  struct Renamed : ZaStaticRxObject<ZaDbHostAppServices> {
    const ZaString program() override { return L"other"; }
  } renamed;
  EXPECT_EQ(renamed.product(), ZaString(L"other"));
  EXPECT_EQ(host.product(), ZaString(L"ZAV SDK"));
  EXPECT_EQ(host.companyName(), ZaString(L"Sarvon Consortium"));
}

// The order of the places searched for each kind of hint, on names that
// exist nowhere.
TEST(ZaDbHostAppServices, FindFileSearchOrder) {
  SearchRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setFileName(L"/nowhere/dwgs/plan.dwg");
  rt.services.zevu = L"/z1:/z2/";
  const std::wstring prog = programFolder();
  struct Case {
    const wchar_t* name;
    bool withDb;
    int hint;
    std::vector<std::wstring> tested;
  };
  const Case cases[] = {
      {L"C:\\fonts\\txt", false, 2, {L"/fonts/txt.shx", L"txt.shx", L"/z1/txt.shx", L"/z2/txt.shx", prog + L"txt.shx"}},
      {L"romans", true, 1,
       {L"romans", L"romans", L"/z1/romans.shx", L"/z2/romans.shx", L"/nowhere/dwgs/romans.shx", prog + L"romans.shx"}},
      {L"arial.ttf", true, 1, {L"arial.ttf", L"arial.ttf", L"/z1/arial.ttf", L"/z2/arial.ttf", prog + L"arial.ttf"}},
      {L"ref", true, 5,
       {L"ref", L"ref", L"/nowhere/dwgs/ref", L"/nowhere/dwgs/ref.dwg", L"/nowhere/dwgs/ref",
        L"/nowhere/dwgs/ref.dwg"}},
      {L"sub/../plot.ctb", true, 0,
       {L"sub/../plot.ctb", L"plot.ctb", L"/nowhere/dwgs/plot.ctb", L"/nowhere/dwgs/plot.ctb"}},
      {L"plot.ctb", false, 0, {L"plot.ctb", L"plot.ctb", prog + L"plot.ctb"}},
      {L"x.dat", true, 7, {L"x.dat", L"x.dat", prog + L"x.dat"}},
      // Names that climb out of the drawing's folder are not looked for there.
      {L"../../etc/za-none", true, 0, {L"../../etc/za-none", L"za-none", L"/nowhere/dwgs/za-none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::wstring(c.name) << " hint " << c.hint);
    rt.services.tested.clear();
    EXPECT_TRUE(rt.host.findFile(c.name, c.withDb ? db.get() : nullptr, FindFileHint(c.hint)).isEmpty());
    EXPECT_EQ(rt.services.tested, c.tested);
  }
  // An empty element of "ZEVU" stands for the root folder.
  rt.services.zevu = L"/z1::/z2";
  rt.services.tested.clear();
  rt.host.findFile(L"a.shx", nullptr, FindFileHint(1));
  EXPECT_EQ(rt.services.tested,
            (std::vector<std::wstring>{L"a.shx", L"a.shx", L"/z1/a.shx", L"/a.shx", L"/z2/a.shx", prog + L"a.shx"}));
}

// Files that exist: found in a "ZEVU" folder and in the drawing's folder; a
// folder of that name is never an answer.
TEST(ZaDbHostAppServices, FindFileFindsFilesNotFolders) {
  SearchRuntime rt;
  Scratch scratch;
  scratch.touch("dwg/hatch.pat");
  scratch.touch("font.shx");
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setFileName((scratch.dwgFolder() + L"plan.dwg").c_str());
  rt.services.zevu = scratch.root.wstring().c_str();
  EXPECT_EQ(std::wstring(rt.host.findFile(L"font", db.get(), FindFileHint(1)).c_str()),
            scratch.root.wstring() + L"/font.shx");
  EXPECT_EQ(std::wstring(rt.host.findFile(L"hatch.pat", db.get(), FindFileHint(0)).c_str()),
            scratch.dwgFolder() + L"hatch.pat");
  EXPECT_TRUE(rt.host.findFile(L"sub.shx", db.get(), FindFileHint(2)).isEmpty());
}

// A warning about an object names it by class and handle, or by handle
// alone when it does not open; repaired records get generated names.
TEST(ZaDbHostAppServices, WarningsAndRepairedNames) {
  ScopedRxRuntime rt;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<CoreTestObject> testObject;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto* obj = new CoreTestObject;
  const ZaDbObjectId id = db->addZaDbObject(obj, ZaDbObjectId::kNull, ZaDbHandle(0x1Au));
  obj->release();
  const ZaDbObjectId dangling = db->getZaDbObjectId(ZaDbHandle(0x2Bu), true);
  host.warning(eInvalidInput, id);
  host.warning("group", eInvalidInput, dangling);
  const std::wstring& text = rt.services().warnings;
  EXPECT_NE(text.find(L"\nCoreTestObject(1A)"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\n(2B)"), std::wstring::npos) << text;
  EXPECT_EQ(std::wstring(host.fixName(id).c_str()), L"$KV_AUDIT_GENERATED_(1A)");
}

/// A host of an educational installation.
class EducationalHost : public ZaDbHostAppServices {
 public:
  bool educationalPlotStamp() override { return true; }
};

// A new drawing carries the educational stamp of the host that made it,
// and only that host's.
TEST(ZaDbHostAppServices, NewDrawingTakesTheEducationalStamp) {
  SearchRuntime rt;
  ZaStaticRxObject<EducationalHost> educational;
  EXPECT_TRUE(educational.createDatabase(false)->isEMR());
  EXPECT_FALSE(rt.host.createDatabase(false)->isEMR());
}

/// Counts the databases the event source announces.
class ConstructedLog : public ZaRxEventReactor {
 public:
  std::vector<ZaDbDatabase*> made;
  void databaseConstructed(ZaDbDatabase* db) override { made.push_back(db); }
};

// The process's event source hears of every database the host makes, empty
// or filled, once; without a source nothing is told.
TEST(ZaDbHostAppServices, NewDatabaseIsAnnounced) {
  SearchRuntime rt;
  EXPECT_FALSE(rt.host.createDatabase(false).isNull());
  zaDbRegisterEventSource();
  ZaStaticRxObject<ConstructedLog> log;
  zarxEvent()->addReactor(&log);
  ZaSmartPtr<ZaDbDatabase> empty = rt.host.createDatabase(false);
  zarxEvent()->removeReactor(&log);
  zaDbUnregisterEventSource();
  EXPECT_EQ(log.made, std::vector<ZaDbDatabase*>{empty.get()});
}

}  // namespace zatest_ZaDbHostAppServicesTest
