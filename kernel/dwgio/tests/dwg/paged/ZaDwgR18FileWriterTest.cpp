// Paged drawings saved in their own version: loaded again they give the
// same records, classes and header, the sections not made again are kept
// as read, and a second save of the reloaded drawing is the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbHeaderVariables.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filedeps/ZaFileDependency.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgPagedInfoSections.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR18FileWriterTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using SaveRuntime = DwgLoaderRuntime<DxfRuntime>;

constexpr auto& saveBytes = dwgFileBytes;

/// Corpus drawings whose first six bytes are `version`.
std::vector<std::string> saveCorpusFiles(const std::string& version) {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [&](const std::string& head) { return head == version; });
}

struct Loaded : DwgDrawing {
  using DwgDrawing::DwgDrawing;
  const ZaDwgFileLoader& loader() const { return *DwgDrawing::loader(); }
  Bytes save() const {
    Bytes out;
    zadwgWritePaged(db.get(), loader(), out, 0x5EED);
    return out;
  }
};

/// What the drawing says of one record: class, owner, layer of a stand-in.
struct Facts {
  std::string name;
  std::uint64_t owner = 0;
  std::uint64_t layer = 0;
  bool operator==(const Facts&) const = default;
};

std::map<std::uint64_t, Facts> factsOf(const Loaded& dwg) {
  std::map<std::uint64_t, Facts> all;
  for (const auto& [handle, offset] : dwg.loader().objectMap()) {
    ZaDbObjectId id = dwg.db->getZaDbObjectId(ZaDbHandle(handle));
    if (id.isNull()) continue;
    Facts& f = all[handle];
    ZaDbStub* owner = static_cast<ZaDbStub*>(id)->owner();
    f.owner = owner ? std::uint64_t(owner->handle()) : 0;
    ZaRxObject* object = static_cast<ZaDbStub*>(id)->getObject();
    if (auto* kept = dynamic_cast<ZaDbDwgStandIn*>(object)) {
      f.name = static_cast<const char*>(kept->dxfName());
      f.layer = std::uint64_t(kept->layerHandle());
    } else if (object) {
      f.name = static_cast<const char*>(object->isA()->dxfName());
    }
  }
  return all;
}

std::uint64_t handleOf(const ZaDbObjectId& id) {
  return id.isNull() ? 0 : std::uint64_t(static_cast<ZaDbStub*>(id)->handle());
}

/// Header variables whose values differ (records by handle).
std::vector<std::string> headerDiffs(ZaDbDatabase* first, ZaDbDatabase* second) {
  std::vector<std::string> names;
  const ZaDbDatabaseImpl& a = *ZaDbDatabaseImpl::getImpl(first);
  const ZaDbDatabaseImpl& b = *ZaDbDatabaseImpl::getImpl(second);
  auto compare = [&names](const char* name, const auto& x, const auto& y) {
    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, ZaDbObjectId>) {
      if (handleOf(x) != handleOf(y)) names.push_back(name);
    } else if constexpr (requires { x == y; }) {
      if (!(x == y)) names.push_back(name);
    }
  };
#define ZATEST_R18WRITER_COMPARE(T, N, ...) compare(#N, a.get##N(), b.get##N());
  ZA_DB_HEADER_VARS(ZATEST_R18WRITER_COMPARE)
#undef ZATEST_R18WRITER_COMPARE
  // Files up to 2010 hold XCLIPFRAME as one bit.
  if (b.getXCLIPFRAME() == (a.getXCLIPFRAME() & 1)) std::erase(names, std::string("XCLIPFRAME"));
  return names;
}

/// Every section of a paged file by name.
std::map<std::string, Bytes> sectionsOf(const std::string& file) {
  std::map<std::string, Bytes> all;
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  if (file.compare(0, 6, "AC1021") == 0) {
    ZaDwgR21FileController c(bytes);
    c.loadMetadata();
    for (const auto& s : c.sections()) c.readSection(s, all[s.name]);
  } else {
    ZaDwgR18FileController c(bytes);
    c.loadMetadata();
    for (const auto& s : c.sections()) c.readSection(s, all[s.name]);
  }
  return all;
}

bool madeAgain(const std::string& name) {
  namespace L = ZaDbFileLiterals;
  for (const char* made : {L::kDwgSectionHeader, L::kDwgSectionClasses, L::kDwgSectionHandles,
                           L::kDwgSectionObjects, L::kDwgSectionTemplate, L::kDwgSectionSummaryInfo,
                           L::kDwgSectionAuxHeader, L::kDwgSectionPreview, L::kDwgSectionFileDepList})
    if (name == made) return true;
  return false;
}

void expectSameDrawing(const Loaded& first, const Loaded& second) {
  EXPECT_EQ(factsOf(first), factsOf(second));
  EXPECT_EQ(second.loader().realObjects(), first.loader().realObjects());
  EXPECT_EQ(second.loader().standIns(), first.loader().standIns());
  ASSERT_EQ(second.loader().classes().size(), first.loader().classes().size());
  for (std::size_t i = 0; i < first.loader().classes().size(); ++i) {
    const ZaDwgClassRecord &a = first.loader().classes()[i], &b = second.loader().classes()[i];
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(std::string(static_cast<const char*>(a.className)), static_cast<const char*>(b.className));
    EXPECT_EQ(std::string(static_cast<const char*>(a.dxfName)), static_cast<const char*>(b.dxfName));
  }
  std::vector<std::string> header = headerDiffs(first.db.get(), second.db.get());
  EXPECT_TRUE(header.empty()) << header.front();
  // The preview section is made again, its images the same.
  const ZaThumbnailImage& was = first.loader().previewImage();
  const ZaThumbnailImage& is = second.loader().previewImage();
  EXPECT_TRUE(was.header == is.header && was.bmp == is.bmp && was.wmf == is.wmf && was.png == is.png);
  EXPECT_TRUE(second.loader().warnings().empty())
      << static_cast<const char*>(second.loader().warnings().front());
}

class PagedSave : public ::testing::TestWithParam<const char*> {};

}  // namespace zatest_ZaDwgR18FileWriterTest
namespace zatest_ZaDwgR18FileWriterTest {

// Each corpus drawing of the version saved and loaded again; the sections
// not made again are the source's; a second save is the same file.
TEST_P(PagedSave, CorpusLoadsTheSameAfterSave) {
  SaveRuntime rt;
  std::vector<std::string> files = saveCorpusFiles(GetParam());
  if (files.empty()) GTEST_SKIP() << "no " << GetParam() << " drawings in " ZA_CORPUS_DIR;
  std::size_t kept = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    try {
      Loaded first(saveBytes(path));
      Bytes written = first.save();
      Loaded second(std::string(written.begin(), written.end()));
      expectSameDrawing(first, second);
      std::map<std::string, Bytes> before = sectionsOf(first.bytes), after = sectionsOf(second.bytes);
      for (const auto& [name, bytes] : before) {
        if (madeAgain(name) || name == ZaDbFileLiterals::kDwgSectionSignature || bytes.empty()) continue;
        EXPECT_TRUE(after[name] == bytes) << name;
        ++kept;
      }
      EXPECT_EQ(after.count(ZaDbFileLiterals::kDwgSectionSignature), 0u);
      // Counted as the same save, a second save is the same file.
      ZaDbDatabaseImpl* counted = ZaDbDatabaseImpl::getImpl(second.db.get());
      counted->setNumberOfSaves(counted->numberOfSaves() - 1);
      EXPECT_TRUE(second.save() == written) << "a second save differs";
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
  std::cout << GetParam() << ": " << files.size() << " drawings saved, " << kept << " sections kept\n";
}

INSTANTIATE_TEST_SUITE_P(Versions, PagedSave, ::testing::Values("AC1018", "AC1021", "AC1024", "AC1027", "AC1032"));

// Texts of more than 0x7FFF bits take a second length word at the end of
// the data (a whole one in R2007 files); they read back whole.
TEST(PagedSaveTexts, LongTextsReadBack) {
  SaveRuntime rt;
  for (const char* version : {"AC1021", "AC1032"}) {
    std::vector<std::string> files = saveCorpusFiles(version);
    if (files.empty()) continue;
    SCOPED_TRACE(files.front());
    Loaded first(saveBytes(files.front()));
    std::wstring text(3000, L'x');
    text[2999] = L'\x263A';
    ZaDbDatabaseImpl::getImpl(first.db.get())->setHYPERLINKBASE(ZaString(text.c_str()));
    Bytes written = first.save();
    Loaded second(std::string(written.begin(), written.end()));
    EXPECT_TRUE(ZaDbDatabaseImpl::getImpl(second.db.get())->getHYPERLINKBASE() == ZaString(text.c_str()));
    expectSameDrawing(first, second);
  }
}

// Saved incrementally into their own bytes, R2004-family drawings load the
// same, keep their other sections, and saved again reuse the gaps their
// earlier save left: the file stops growing.
TEST(PagedSaveIncremental, CorpusSavedIntoItsOwnFile) {
  SaveRuntime rt;
  std::size_t saved = 0;
  for (const char* version : {"AC1018", "AC1024", "AC1027", "AC1032"}) {
    std::vector<std::string> files = saveCorpusFiles(version);
    for (std::size_t i = 0; i < files.size() && i < 4; ++i) {
      SCOPED_TRACE(files[i]);
      try {
        Loaded first(saveBytes(files[i]));
        Bytes once(first.bytes.begin(), first.bytes.end());
        zadwgSavePagedIncrementally(first.db.get(), first.loader(), once);
        Loaded second(std::string(once.begin(), once.end()));
        expectSameDrawing(first, second);
        std::map<std::string, Bytes> before = sectionsOf(first.bytes), after = sectionsOf(second.bytes);
        for (const auto& [name, bytes] : before) {
          if (madeAgain(name) || name == ZaDbFileLiterals::kDwgSectionSignature) continue;
          EXPECT_TRUE(after[name] == bytes) << name;
        }
        Bytes twice = once, thrice;
        zadwgSavePagedIncrementally(second.db.get(), second.loader(), twice);
        Loaded third(std::string(twice.begin(), twice.end()));
        expectSameDrawing(first, third);
        thrice = twice;
        zadwgSavePagedIncrementally(third.db.get(), third.loader(), thrice);
        Loaded fourth(std::string(thrice.begin(), thrice.end()));
        expectSameDrawing(first, fourth);
        // With the objects' pages in place the other pages may settle into
        // the gaps one save in two; the file grows no further.
        EXPECT_LE(thrice.size(), std::max(once.size(), twice.size())) << "the third save reuses the earlier gaps";
        ++saved;
      } catch (const ZaError& e) {
        ADD_FAILURE() << "error " << int(e.code());
      }
    }
  }
  if (saved == 0) GTEST_SKIP() << "no R2004-family drawings in " ZA_CORPUS_DIR;
}

// The choice of an incremental save: only for the R2004 family, a per cent
// above 0 and no more waste in gaps than that per cent; a full save
// otherwise, the same file as the save in the drawing's version.
TEST(PagedSaveIncremental, ChoiceByWaste) {
  SaveRuntime rt;
  std::vector<std::string> files = saveCorpusFiles("AC1032"), r2007 = saveCorpusFiles("AC1021");
  if (files.empty() || r2007.empty()) GTEST_SKIP() << "no 2018 or R2007 drawings in " ZA_CORPUS_DIR;
  // A save that leaves gaps inside the file: the second of two, for a
  // drawing that gained a class (its classes section grows out of its page).
  Loaded first(saveBytes(files.front()));
  Bytes once(first.bytes.begin(), first.bytes.end());
  zadwgSavePagedIncrementally(first.db.get(), first.loader(), once);
  Loaded second(std::string(once.begin(), once.end()));
  ZaSmartPtr<ZaProxyClass> gained = ZaProxyClass::createObject();
  gained->setName(L"ZzGainedClass");
  gained->setDxfName(L"ZZGAINED");
  gained->setAppName(L"ZzGainedApplication");
  const int number = ZaDbClassList::kFirstClassNumber + int(ZaDbDatabaseImpl::getImpl(second.db.get())->classList().numEntries());
  zaDbAppendClass(second.db.get(), number, gained.get());
  Bytes twice = once;
  zadwgSavePagedIncrementally(second.db.get(), second.loader(), twice);
  Loaded gapped(std::string(twice.begin(), twice.end()));
  const auto* container = dynamic_cast<const ZaDwgR18FileLoader&>(gapped.loader()).container();
  std::uint64_t gaps = 0;
  for (const ZaDwgR18PageEntry& e : container->pageList()) gaps += e.id < 0 ? e.size : 0;
  ASSERT_GT(gaps, 0u);
  // The whole percentage of waste (gaps and obsolete object records), cut:
  // the least that allows an incremental save.
  const double bytes = double(gaps + zadwgObsoleteObjectBytes(gapped.loader()));
  const int waste = int(std::trunc(bytes / double(twice.size()) * 100.0));
  ASSERT_GT(waste, 0) << "the gaps make less than a whole per cent";
  struct Row {
    int percent;
    bool incremental;
  } rows[] = {{waste, true}, {100, true}, {waste - 1, false}, {0, false}, {-5, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.percent);
    Bytes file = twice;
    ZaDbDatabaseImpl* counted = ZaDbDatabaseImpl::getImpl(gapped.db.get());
    const std::uint32_t saves = counted->numberOfSaves();
    EXPECT_EQ(zadwgSavePaged(gapped.db.get(), gapped.loader(), file, r.percent, 0x5EED), r.incremental);
    if (!r.incremental) {
      counted->setNumberOfSaves(saves);
      EXPECT_TRUE(file == gapped.save());
    }
    Loaded back(std::string(file.begin(), file.end()));
    expectSameDrawing(gapped, back);
  }
  Loaded older(saveBytes(r2007.front()));
  Bytes file(older.bytes.begin(), older.bytes.end());
  EXPECT_FALSE(zadwgSavePaged(older.db.get(), older.loader(), file, 100, 0x5EED)) << "R2007 files are saved whole";
  EXPECT_ZA_ERROR(zadwgSavePagedIncrementally(older.db.get(), older.loader(), file), eNotApplicable);
}

// A record renamed in the database (a name beyond 8-bit text, in the
// texts part of R2007 and later records) is what the saved file holds.
TEST(PagedSave, ChangedRecordIsSaved) {
  SaveRuntime rt;
  const ZaString renamed(L"Renamed \x263A layer");
  std::size_t tried = 0;
  for (const char* name : {"example_2004.dwg", "example_2007.dwg", "example_2018.dwg"}) {
    std::string path = std::string(ZA_CORPUS_DIR) + "/dwg/" + name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path);
    Loaded first(saveBytes(path));
    const bool r2007 = first.bytes.compare(0, 6, "AC1021") == 0;
    std::uint64_t layer = 0;
    for (const auto& [handle, offset] : first.loader().objectMap()) {
      ZaDbObjectId id = first.db->getZaDbObjectId(ZaDbHandle(handle));
      ZaSmartPtr<ZaDbObject> open;
      if (id.isNull() || id.openObject(open, ZaDb::kForWrite, true) != eOk) continue;
      auto* record = dynamic_cast<ZaDbLayerTableRecord*>(open.get());
      if (!record || record->getName() == ZaString(L"0")) continue;
      record->setName(renamed);
      layer = handle;
      break;
    }
    ASSERT_NE(layer, 0u) << "a layer other than 0";
    for (bool incremental : {false, true}) {
      if (incremental && r2007) continue;
      Bytes file(first.bytes.begin(), first.bytes.end());
      if (incremental) zadwgSavePagedIncrementally(first.db.get(), first.loader(), file);
      else file = first.save();
      Loaded second(std::string(file.begin(), file.end()));
      ZaSmartPtr<ZaDbObject> open;
      ASSERT_EQ(second.db->getZaDbObjectId(ZaDbHandle(layer)).openObject(open, ZaDb::kForRead, true), eOk);
      auto* record = dynamic_cast<ZaDbLayerTableRecord*>(open.get());
      ASSERT_NE(record, nullptr);
      EXPECT_TRUE(record->getName() == renamed) << (incremental ? "incremental" : "whole");
      ++tried;
    }
  }
  if (tried == 0) GTEST_SKIP() << "no paged drawings in " ZA_CORPUS_DIR;
}


/// The (id, file offset) of every stored page of the objects section.
std::vector<std::pair<std::int32_t, std::uint64_t>> objectPages(const Bytes& file) {
  ZaDwgR18FileController c(file);
  c.loadMetadata();
  std::vector<std::pair<std::int32_t, std::uint64_t>> pages;
  const ZaDwgR18FileSection* s = c.findSection(ZaDbFileLiterals::kDwgSectionObjects);
  if (!s) return pages;
  for (const auto& p : s->pages)
    if (p.id != 0) pages.emplace_back(p.id, c.pageList()[c.pageIndex().at(p.id)].offset);
  return pages;
}


// An incremental save keeps the pages of the objects section: unchanged,
// every page stays; with one record changed, the full pages stay, the
// record follows the records read and the drawing loads with the change.
TEST(PagedSaveIncremental, ObjectPagesKeptChangesAppended) {
  SaveRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2004.dwg", "example_2018.dwg"}) {
    const std::string path = std::string(ZA_CORPUS_DIR) + "/dwg/" + name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path);
    Loaded first(saveBytes(path));
    const Bytes original(first.bytes.begin(), first.bytes.end());
    const auto before = objectPages(original);
    Bytes same = original;
    zadwgSavePagedIncrementally(first.db.get(), first.loader(), same);
    EXPECT_EQ(objectPages(same), before);

    std::uint64_t changed = 0, lastOffset = 0, recordBytes = 0;
    for (const auto& [handle, offset] : first.loader().objectMap()) {
      lastOffset = std::max<std::uint64_t>(lastOffset, offset);
      ZaSmartPtr<ZaDbObject> open;
      ZaDbObjectId id = first.db->getZaDbObjectId(ZaDbHandle(handle));
      if (changed || id.isNull() || id.openObject(open, ZaDb::kForWrite, true) != eOk) continue;
      if (auto* layer = dynamic_cast<ZaDbLayerTableRecord*>(open.get())) {
        // The record as stored: size word, reference bits (2010 on), data, check sum.
        Bytes data;
        std::uint64_t bits = 0;
        ASSERT_TRUE(first.loader().unchangedRecord(handle, data, bits));
        const bool r24 = first.loader().getDwgVer(nullptr) >= ZaDb::kDHL_2400a;
        ASSERT_LT(data.size(), 0x8000u);
        ASSERT_LT(bits, 0x4000u);
        recordBytes = 2 + (r24 ? (bits < 0x80 ? 1 : 2) : 0) + data.size() + 2;
        layer->setIsOff(!layer->isOff());
        changed = handle;
      }
    }
    ASSERT_NE(changed, 0u);
    Bytes file = original;
    zadwgSavePagedIncrementally(first.db.get(), first.loader(), file);
    const auto after = objectPages(file);
    ASSERT_GE(after.size(), before.size() - 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin())) << "the full pages stay";
    Loaded second(std::string(file.begin(), file.end()));
    EXPECT_GT(second.loader().objectMap().at(changed), lastOffset);
    // The record the change made obsolete counts as waste, so that saves
    // that keep appending turn into a full save in the end.
    EXPECT_EQ(zadwgObsoleteObjectBytes(first.loader()), 0u);
    EXPECT_EQ(zadwgObsoleteObjectBytes(second.loader()), recordBytes);
    EXPECT_EQ(second.loader().realObjects(), first.loader().realObjects());
    ZaSmartPtr<ZaDbObject> open;
    ASSERT_EQ(second.db->getZaDbObjectId(ZaDbHandle(changed)).openObject(open, ZaDb::kForRead, true), eOk);
    ZaSmartPtr<ZaDbObject> was;
    ASSERT_EQ(first.db->getZaDbObjectId(ZaDbHandle(changed)).openObject(was, ZaDb::kForRead, true), eOk);
    EXPECT_EQ(dynamic_cast<ZaDbLayerTableRecord*>(open.get())->isOff(),
              dynamic_cast<ZaDbLayerTableRecord*>(was.get())->isOff());
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no paged drawings in " ZA_CORPUS_DIR;
}


// Catches an incremental save that leaves the document properties and the
// aux header as read: a title set since and the save count come back.
TEST(PagedSaveIncremental, PropertiesAndSaveCountWrittenAgain) {
  SaveRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2004.dwg", "example_2018.dwg"}) {
    const std::string path = std::string(ZA_CORPUS_DIR) + "/dwg/" + name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path);
    Loaded first(saveBytes(path));
    const ZaDwgR18FileController* read = dynamic_cast<const ZaDwgR18FileLoader&>(first.loader()).container();
    if (!read->findSection(ZaDbFileLiterals::kDwgSectionSummaryInfo)) continue;
    ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(first.db.get());
    const ZaString title(L"A title set after the read, longer than any title the page held before it");
    info->setTitle(title);
    zadbPutSummaryInfo(info.get());
    const std::uint32_t saves = ZaDbDatabaseImpl::getImpl(first.db.get())->numberOfSaves();
    Bytes file(first.bytes.begin(), first.bytes.end());
    zadwgSavePagedIncrementally(first.db.get(), first.loader(), file);
    Loaded second(std::string(file.begin(), file.end()));
    EXPECT_EQ(zadbGetSummaryInfo(second.db.get())->getTitle(), title);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(second.db.get())->numberOfSaves(), saves + 1);
    EXPECT_EQ(second.loader().realObjects(), first.loader().realObjects());
    EXPECT_TRUE(second.loader().warnings().empty());
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no paged drawings with document properties in " ZA_CORPUS_DIR;
}


// Catches a drawing saved fresh whose section map gives a named section
// the id of the unnamed one or lists the sections in another order, pages
// laid out in another order, and a save without the revision history.
TEST(PagedSave, FreshSaveLaysSectionsOutInTheFormatsOrder) {
  namespace L = ZaDbFileLiterals;
  SaveRuntime rt;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  // The map order, for the sections a new drawing has.
  const std::vector<std::string> mapOrder = {L::kDwgSectionFileDepList, L::kDwgSectionAppInfo,
                                             L::kDwgSectionPreview,     L::kDwgSectionSummaryInfo,
                                             L::kDwgSectionRevHistory,  L::kDwgSectionObjects,
                                             L::kDwgSectionObjFreeSpace, L::kDwgSectionTemplate,
                                             L::kDwgSectionHandles,
                                             L::kDwgSectionClasses,      L::kDwgSectionAuxHeader,
                                             L::kDwgSectionHeader};
  const std::vector<std::string> pageOrder = {L::kDwgSectionSummaryInfo, L::kDwgSectionPreview,
                                              L::kDwgSectionAppInfo,     L::kDwgSectionFileDepList,
                                              L::kDwgSectionObjects,     L::kDwgSectionObjFreeSpace,
                                              L::kDwgSectionTemplate,
                                              L::kDwgSectionHandles,     L::kDwgSectionClasses,
                                              L::kDwgSectionAuxHeader,   L::kDwgSectionHeader};
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    Bytes out;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), version, out, nullptr, 3));
    ZaDwgR18FileController c(out);
    c.loadMetadata();
    std::vector<std::string> names;
    for (const ZaDwgR18FileSection& s : c.sections()) names.push_back(s.name);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "");
    EXPECT_EQ(c.sections().front().sectionId, 0u);
    EXPECT_TRUE(c.sections().front().pages.empty());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()), mapOrder);
    EXPECT_EQ(c.findSection(L::kDwgSectionHeader)->sectionId, 1u);
    EXPECT_EQ(c.findSection(L::kDwgSectionFileDepList)->sectionId, std::uint32_t(mapOrder.size()));
    std::uint64_t last = 0;
    for (const std::string& name : pageOrder) {
      SCOPED_TRACE(name);
      const ZaDwgR18FileSection* s = c.findSection(name);
      ASSERT_TRUE(s);
      // Zeros only (the template of a new drawing) are not stored.
      if (s->pages.empty()) continue;
      const std::uint64_t at = c.pageList()[c.pageIndex().at(s->pages.front().id)].offset;
      EXPECT_GT(at, last);
      last = at;
    }
    Bytes freeSpace;
    ASSERT_TRUE(c.readSection(L::kDwgSectionObjFreeSpace, freeSpace));
    EXPECT_GT(zadwgReadObjFreeSpace(freeSpace, int(version)).approxObjects, 0u);
    DwgDrawing back(std::string(out.begin(), out.end()));
    EXPECT_TRUE(back.loader()->warnings().empty());
  }
  Bytes out;
  ASSERT_NO_THROW(zadwgSaveAs(db.get(), ZaDb::kDHL_1021, out, nullptr, 3));
  ZaDwgR21FileController c(out);
  c.loadMetadata();
  std::vector<std::string> names;
  for (const ZaDwgR21FileSection& s : c.sections()) names.push_back(s.name);
  EXPECT_EQ(names, mapOrder);
  const ZaDwgR21FileSection* history = c.findSection(L::kDwgSectionRevHistory);
  ASSERT_TRUE(history);
  EXPECT_EQ(history->hashCode, 0x60A205B3u);
  Bytes values;
  c.readSection(*history, values);
  EXPECT_EQ(values, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  DwgDrawing back(std::string(out.begin(), out.end()));
  EXPECT_TRUE(back.loader()->warnings().empty());
}


// Catches a fresh save whose file dependency list keeps a fixed page size
// whatever the number of entries.
/// A host that finds every file it is asked for.
class FindingHost : public ZaDbHostAppServices {
 public:
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override { return name; }
};

TEST(PagedSave, FreshFileDependencyPageSizedForItsEntries) {
  SaveRuntime rt;
  ScopedRxClass<ZaFileDependencyInfo> info;
  ScopedRxClass<ZaFileDependencyManager> manager;
  ZaStaticRxObject<FindingHost> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaFileDependencyManagerPtr deps = db->fileDependencyManager();
  ASSERT_TRUE(deps);
  for (const wchar_t* name : {L"a.shx", L"b.shx", L"c.shx", L"d.shx", L"e.shx"}) deps->createEntry(L"Acad:Text", name);
  ASSERT_GE(deps->countEntries(), 5u);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1021}) {
    SCOPED_TRACE(int(version));
    Bytes out;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), version, out, nullptr, 3));
    const std::uint64_t n = deps->countEntries();
    ASSERT_GE(n, 2u);
    if (version == ZaDb::kDHL_1021) {
      ZaDwgR21FileController c(out);
      c.loadMetadata();
      EXPECT_EQ(c.findSection(ZaDbFileLiterals::kDwgSectionFileDepList)->maxPageSize, (n + n / 2) * 0x80);
    } else {
      ZaDwgR18FileController c(out);
      c.loadMetadata();
      EXPECT_EQ(c.findSection(ZaDbFileLiterals::kDwgSectionFileDepList)->pageSize, n * 0x80);
    }
  }
}


/// A preview with a header and a PNG of `size` bytes (signature first).
ZaThumbnailImage previewOfSize(std::size_t size) {
  ZaThumbnailImage image;
  image.header = Bytes(80, 3);
  image.png = Bytes(size, 0x5A);
  std::copy_n(Bytes{0x89, 'P', 'N', 'G'}.begin(), 4, image.png.begin());
  return image;
}


// Catches an incremental save that keeps the old preview, one whose image
// addresses miss the page it lands in, and a preview larger than the old
// page cut or spread over pages: saved into their own bytes with a new
// preview, larger and then smaller than the one read, drawings read back
// the new one with their objects and the objects' pages as they were.
TEST(PagedSaveIncremental, NewPreviewWrittenIntoTheFile) {
  SaveRuntime rt;
  std::size_t tried = 0;
  for (const char* version : {"AC1018", "AC1032"}) {
    std::vector<std::string> files = saveCorpusFiles(version);
    if (files.empty()) continue;
    SCOPED_TRACE(files.front());
    std::optional<Loaded> source(std::in_place, saveBytes(files.front()));
    const auto objects = source->loader().realObjects();
    Bytes file(source->bytes.begin(), source->bytes.end());
    const auto pages = objectPages(file);
    for (std::size_t size : {std::size_t(40000), std::size_t(300)}) {
      SCOPED_TRACE(size);
      ZaThumbnailImage preview = previewOfSize(size);
      // Files before 2013 keep a BMP.
      if (std::string(version) == "AC1018") std::swap(preview.bmp, preview.png);
      zadwgSavePagedIncrementally(source->db.get(), source->loader(), file, &preview);
      EXPECT_EQ(objectPages(file), pages);
      source.emplace(std::string(file.begin(), file.end()));
      const ZaThumbnailImage& read = source->loader().previewImage();
      EXPECT_EQ(read.header, preview.header);
      EXPECT_EQ(read.png, preview.png);
      EXPECT_EQ(read.bmp, preview.bmp);
      EXPECT_EQ(source->loader().realObjects(), objects);
      EXPECT_TRUE(source->loader().warnings().empty());
      ++tried;
    }
  }
  if (tried == 0) GTEST_SKIP() << "no R2004-family drawings in " ZA_CORPUS_DIR;
}

}  // namespace zatest_ZaDwgR18FileWriterTest
