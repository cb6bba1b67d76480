// Saves through the write entry: the event source's reactors hear that a
// save began and then completed or was aborted; each save stamps the update
// time and the last-saved-by into the drawing and its file, and warns when
// an older file cannot convert the drawing's code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDate.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/root/ZaRxEvent.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgSaveEventsTest {
namespace fs = std::filesystem;

struct SaveRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  bool ownSource = false;
  SaveRuntime() {
    if (zarxEvent()) return;
    zaDbRegisterEventSource();
    ownSource = true;
  }
  ~SaveRuntime() {
    if (ownSource) zaDbUnregisterEventSource();
  }
};

std::string nameOf(const ZaString& name) {
  const std::wstring wide(name.c_str());
  return std::string(wide.begin(), wide.end());  // test paths are ASCII
}

/// Notes each save notice as "<notice> <tag>[ <name>]" in a shared log.
class SaveRecorder : public ZaRxEventReactor {
 public:
  SaveRecorder(std::vector<std::string>& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
  bool throwOnBegin = false;
  void beginSave(ZaDbDatabase*, const ZaString& name) override {
    note("beginSave", name);
    if (throwOnBegin) throw ZaError(eVetoed);
  }
  void saveComplete(ZaDbDatabase*, const ZaString& name) override { note("saveComplete", name); }
  void abortSave(ZaDbDatabase*) override { note("abortSave", ZaString()); }

 private:
  void note(const char* what, const ZaString& name) {
    std::string line = std::string(what) + " " + m_tag;
    if (!name.isEmpty()) line += " " + nameOf(name);
    m_log.push_back(line);
  }
  std::vector<std::string>& m_log;
  std::string m_tag;
};

/// Both recorders registered for one scope.
struct Listening {
  std::vector<std::string> log;
  ZaSmartPtr<SaveRecorder> a = ZaRxObjectImpl<SaveRecorder>::createObject(log, std::string("A"));
  ZaSmartPtr<SaveRecorder> b = ZaRxObjectImpl<SaveRecorder>::createObject(log, std::string("B"));
  Listening() {
    zarxEvent()->addReactor(a.get());
    zarxEvent()->addReactor(b.get());
  }
  ~Listening() {
    zarxEvent()->removeReactor(a.get());
    zarxEvent()->removeReactor(b.get());
  }
};

ZaSmartPtr<ZaDbDatabase> saveEventsDrawing() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  return db;
}

std::string savedBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  zadbWriteDrawing(db, stream.get(), ZaDb::kDwg, version);
  std::string out(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

}  // namespace zatest_ZaDwgSaveEventsTest
namespace zatest_ZaDwgSaveEventsTest {

// A save to a file tells every reactor its begin with the file's name and
// its completion with the name the drawing now has; a save that fails after
// its begin tells the abort instead.
TEST(DwgSaveEvents, BeginThenCompleteOrAbort) {
  SaveRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = saveEventsDrawing();
  Listening listening;
  const fs::path target = fs::temp_directory_path() / ("za_save_events_" + std::to_string(::getpid()) + ".dwg");
  const std::string path = target.string();
  for (int type : {int(ZaDb::kDwg), int(ZaDb::kDxf)}) {
    SCOPED_TRACE(type);
    listening.log.clear();
    zadbWriteDrawingFile(db.get(), ZaString(path.c_str()), type, ZaDb::kDHL_1015);
    EXPECT_EQ(listening.log, (std::vector<std::string>{"beginSave A " + path, "beginSave B " + path,
                                                       "saveComplete A " + path, "saveComplete B " + path}));
  }
  fs::remove(target);
  listening.log.clear();
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  EXPECT_ZA_ERROR(zadbWriteDrawing(db.get(), stream.get(), ZaDb::kDwg, ZaDb::kDHL_1010), eInvalidFileVersion);
  ASSERT_EQ(listening.log.size(), 4u);
  const std::string name = listening.log[0].substr(std::string("beginSave A ").size());
  EXPECT_EQ(listening.log,
            (std::vector<std::string>{"beginSave A " + name, "beginSave B " + name, "abortSave A", "abortSave B"}));
  // A stream without a file names itself: the same name all through.
  listening.log.clear();
  zadbWriteDrawing(db.get(), stream.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  const std::string own = nameOf(ZaDbDatabaseImpl::getImpl(db.get())->fileName());
  EXPECT_EQ(listening.log, (std::vector<std::string>{"beginSave A " + own, "beginSave B " + own,
                                                     "saveComplete A " + own, "saveComplete B " + own}));
}

// A reactor that refuses the begin stops the save: those told so far, it
// included, hear the abort once; nothing is written or stamped.
TEST(DwgSaveEvents, RefusedBeginWritesNothing) {
  SaveRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = saveEventsDrawing();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  const ZaDbDate before = impl->getTDUUPDATE();
  Listening listening;
  listening.a->throwOnBegin = true;
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  EXPECT_ZA_ERROR(zadbWriteDrawing(db.get(), stream.get(), ZaDb::kDwg, ZaDb::kDHL_1015), eVetoed);
  ASSERT_EQ(listening.log.size(), 2u);
  EXPECT_EQ(listening.log[0].rfind("beginSave A ", 0), 0u);
  EXPECT_EQ(listening.log[1], "abortSave A");
  EXPECT_EQ(stream->length(), 0u);
  EXPECT_EQ(impl->getTDUUPDATE(), before);
}

// The update time and last-saved-by are refreshed by each save and carried
// by the file it makes.
TEST(DwgSaveEvents, SaveStampsUpdateTimeAndLastSavedBy) {
  SaveRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = saveEventsDrawing();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  const ZaString user = zarxSystemServices()->getUserName(Zav::UserNameFormat(1));
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    zaDbSetTDUUPDATE(db.get(), ZaDbDate(ZaDbDate::kInitZero));
    zadbStoredSummaryInfo(db.get(), true)->setLastSavedBy(L"someone else");
    const ZaDbDate start(ZaDbDate::kInitUniversalTime);
    DwgDrawing back(savedBytes(db.get(), version));
    ASSERT_NE(back.loader(), nullptr);
    const ZaDbDate stamped = impl->getTDUUPDATE();
    EXPECT_FALSE(stamped.timeStamp() < start.timeStamp());
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(back.db.get())->getTDUUPDATE(), stamped);
    EXPECT_EQ(zadbGetSummaryInfo(db.get())->getLastSavedBy(), user);
    EXPECT_EQ(zadbGetSummaryInfo(back.db.get())->getLastSavedBy(), user);
  }
}

// Files of 2004 and older hold 8-bit texts: a code page without a
// conversion table is reported to the system services by name.
TEST(DwgSaveEvents, CodePageWithoutTableWarns) {
  SaveRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = saveEventsDrawing();
  zaDbSetDWGCODEPAGE(db.get(), CP_ANSI_932);
  if (ZaCharMapper::isConversionSupported(CP_ANSI_932)) GTEST_SKIP() << "code page tables installed";
  const std::wstring text = L"Code page conversion is impossible because conversion table for \"ansi_932\" is missing.";
  struct Row {
    ZaDb::DwgVersion version;
    bool warns;
  } rows[] = {{ZaDb::kDHL_1015, true}, {ZaDb::kDHL_1800, true}, {ZaDb::kDHL_1021, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.version));
    rt.runtime.services().warnings.clear();
    savedBytes(db.get(), r.version);
    EXPECT_EQ(rt.runtime.services().warnings.find(text) != std::wstring::npos, r.warns)
        << std::string(rt.runtime.services().warnings.begin(), rt.runtime.services().warnings.end());
  }
  zaDbSetDWGCODEPAGE(db.get(), CP_ANSI_1252);
  rt.runtime.services().warnings.clear();
  savedBytes(db.get(), ZaDb::kDHL_1015);
  EXPECT_EQ(rt.runtime.services().warnings.find(L"Code page conversion"), std::wstring::npos);
}

// Reads of files of 2004 and older report such a code page too; later
// files, whose texts are Unicode, do not.
TEST(DwgSaveEvents, ReadOfCodePageWithoutTableWarns) {
  SaveRuntime rt;
  if (ZaCharMapper::isConversionSupported(CP_ANSI_932)) GTEST_SKIP() << "code page tables installed";
  ZaSmartPtr<ZaDbDatabase> db = saveEventsDrawing();
  zaDbSetDWGCODEPAGE(db.get(), CP_ANSI_932);
  for (const auto& [version, warns] : {std::pair{ZaDb::kDHL_1015, true}, std::pair{ZaDb::kDHL_1021, false}}) {
    SCOPED_TRACE(int(version));
    ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
    zadbWriteDrawing(db.get(), stream.get(), ZaDb::kDxf, version);
    std::string bytes(stream->length(), '\0');
    stream->seek(0, ZaDb::kSeekFromStart);
    stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    rt.runtime.services().warnings.clear();
    DwgDrawing back(bytes);
    EXPECT_EQ(back.db->dwgCodePage(), CP_ANSI_932);
    EXPECT_EQ(rt.runtime.services().warnings.find(L"Code page conversion is impossible") != std::wstring::npos, warns);
  }
}

}  // namespace zatest_ZaDwgSaveEventsTest
