// The file dependency section: both text forms round trip, damaged
// sections are refused, an empty manager writes the default entry, every
// paged corpus drawing with the section reads the entries a plain scan of
// the file finds, and a save writes the drawing's current dependencies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/database/ZaDbHostAppServices.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "dwgio/dwg/ZaDwgFileDepList.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDwgFileDepListTest {
namespace F = ZaDbFileLiterals::FileDependency;
using Bytes = std::vector<std::uint8_t>;

/// Finds every file under the name it is given.
class EveryFileHost : public ZaDbHostAppServices {
 public:
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override { return name; }
};

struct Runtime : DwgLoaderRuntime<DxfRuntime> {
  ScopedRxClass<ZaFileDependencyInfo> info;
  ScopedRxClass<ZaFileDependencyManager> manager;
  ScopedRxClass<ZaDbRasterImageDef> imageDef;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ZaStaticRxObject<EveryFileHost> host;

  ZaSmartPtr<ZaDbDatabase> drawing() {
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
    return db;
  }
};

/// One entry as the section stores it.
struct Stored {
  std::wstring feature, name, folder, fingerprint, version;
  std::int32_t stamp = 0, size = 0, count = 0;
  bool graphics = false;
  bool operator==(const Stored&) const = default;
};

std::vector<Stored> entriesOf(ZaDbDatabase* db) {
  std::vector<Stored> out;
  ZaFileDependencyManagerPtr deps = db->fileDependencyManager();
  deps->iteratorInitialize(ZaString(), false, false, false);
  for (std::uint32_t i = deps->iteratorNext(); i; i = deps->iteratorNext()) {
    ZaFileDependencyInfoPtr e;
    deps->getEntry(i, e, true);
    out.push_back({e->m_Feature.c_str(), e->m_FullFileName.c_str(), e->m_FoundPath.c_str(), e->m_FingerprintGuid.c_str(),
                   e->m_VersionGuid.c_str(), e->m_nTimeStamp, e->m_nFileSize, int(e->m_nReferenceCount),
                   e->m_bAffectsGraphics});
  }
  deps->iteratorUnInitialize();
  return out;
}

void fill(ZaDbDatabase* db, const std::vector<Stored>& entries) {
  ZaFileDependencyManagerPtr deps = db->fileDependencyManager();
  for (const Stored& s : entries) {
    ZaFileDependencyInfoPtr e;
    deps->getEntry(deps->createEntry(s.feature.c_str(), s.name.c_str(), s.graphics, false), e, true);
    e->m_FoundPath = s.folder.c_str();
    e->m_FingerprintGuid = s.fingerprint.c_str();
    e->m_VersionGuid = s.version.c_str();
    e->m_nTimeStamp = s.stamp;
    e->m_nFileSize = s.size;
    e->m_nReferenceCount = s.count;
  }
}

const std::vector<Stored> kEntries = {
    {F::kText, L"romans.shx", L"/fonts/", L"", L"", 0x3B56A040, 0xBC860, 2, true},
    {F::kXRef, L"site/plan.dwg", L"/work/site/", L"{8E1A6B4C-2D3F-4A5B-9C8D-7E6F5A4B3C2D}",
     L"{11111111-2222-3333-4444-555555555555}", 100, 2000, 1, false},
    {F::kImage, L"Gr\u00FCn.jpg", L"", L"", L"", -1, 0, 3, false},
    {F::kText, L"txt.shx", L"", L"", L"", 0, 0, 1, false},
    {F::kPlotConfig, L"DWG To PDF.pc3", L"", L"", L"", 0, 0, 1, false},
    {F::kPlotStyle, L"monochrome.ctb", L"", L"", L"", 0, 0, 1, false},
};

// Catches the wrong text form of either generation, a feature index off
// by one, and stored values (folder, GUIDs, stamp, size, count, flag) lost.
TEST(ZaDwgFileDepList, SectionRoundTripsInBothForms) {
  Runtime rt;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "16-bit units" : "code page");
    ZaSmartPtr<ZaDbDatabase> from = rt.drawing();
    ZaDbDatabaseImpl::getImpl(from.get())->setDWGCODEPAGE(30);
    fill(from.get(), kEntries);
    const Bytes bytes = zadwgWriteFileDepList(from.get(), wide, 29);
    // Five features; the first "Acad:Text" as 9 bytes or 9 units.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[4], wide ? 18 : 9);
    EXPECT_EQ(bytes[8], 'A');
    ZaSmartPtr<ZaDbDatabase> to = rt.drawing();
    ZaDbDatabaseImpl::getImpl(to.get())->setDWGCODEPAGE(30);
    zadwgReadFileDepList(to.get(), bytes, wide);
    EXPECT_EQ(entriesOf(to.get()), kEntries);
  }
}

ZaResult readError(ZaDbDatabase* db, const Bytes& bytes, bool wide) {
  try {
    zadwgReadFileDepList(db, bytes, wide);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

// Catches a reader that trusts a count or a feature index, takes an odd
// byte count as 16-bit units, or fills the manager before it fails.
TEST(ZaDwgFileDepList, DamagedSectionsAreRefused) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> from = rt.drawing();
  fill(from.get(), {kEntries[0], kEntries[1]});
  const Bytes good = zadwgWriteFileDepList(from.get(), false, 29);
  auto patched = [&](std::size_t at, std::uint32_t value) {
    Bytes b = good;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  // Features "Acad:Text" and "Acad:XRef": the entry count follows them.
  const std::size_t entryCount = 4 + 2 * (4 + 9);
  const std::size_t firstFeatureIndex = entryCount + 4 + (4 + 10) + (4 + 7) + 4 + 4;
  struct Row {
    const char* what;
    Bytes bytes;
    bool wide;
  };
  const std::vector<Row> rows = {
      {"feature count past the end", patched(0, 0x7FFFFFFF), false},
      {"text longer than the section", patched(4, 0xFFFFFFF0), false},
      {"entry count past the end", patched(entryCount, 1000), false},
      {"feature index out of range", patched(firstFeatureIndex, 2), false},
      {"odd byte count of 16-bit text", patched(4, 9), true},
      {"cut inside an entry", Bytes(good.begin(), good.end() - 3), false},
      {"empty", Bytes(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaDbDatabase> db = rt.drawing();
    EXPECT_EQ(readError(db.get(), row.bytes, row.wide), eDwgObjectImproperlyRead);
    EXPECT_EQ(db->fileDependencyManager()->countEntries(), 0u);
  }
}

// Catches the wrong default for a drawing with no dependencies, and a
// file the host cannot find left out of the save.
TEST(ZaDwgFileDepList, EmptyManagerWritesTheDefault) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();  // no host: nothing is found
  const Bytes older = zadwgWriteFileDepList(db.get(), false, 31);
  const Bytes expected = {1, 0, 0, 0, 9, 0, 0, 0, 'A', 'c', 'a', 'd', ':', 'T', 'e', 'x', 't', 1, 0, 0, 0, 7,
                          0, 0, 0, 't', 'x', 't', '.', 's', 'h', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(older, expected);
  EXPECT_EQ(zadwgWriteFileDepList(db.get(), true, 33), Bytes(8, 0));
  db->fileDependencyManager()->createEntry(F::kImage, L"nowhere.png", false, false);
  ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
  zadwgReadFileDepList(back.get(), zadwgWriteFileDepList(db.get(), false, 31), false);
  ZaFileDependencyInfoPtr e;
  EXPECT_EQ(back->fileDependencyManager()->getEntry(F::kImage, L"nowhere.png", e, true), eOk);
}

/// The entries of the section found by a plain scan of the file: a
/// feature list whose names start with "Acad:", as 8-bit or 16-bit texts,
/// and the entries after it; empty when the file has none that parses.
/// The section's pages are stored plain; past the first page the scan
/// reads the next page's header as data, so only the texts of the first
/// entry are sure.
std::vector<Stored> scanSection(const std::string& file) {
  for (bool wide : {false, true}) {
    const std::string marker = wide ? std::string("A\0c\0a\0d\0:\0", 10) : std::string("Acad:");
    for (std::size_t at = file.find(marker); at != std::string::npos; at = file.find(marker, at + 1)) {
      if (at < 8) continue;
      std::size_t pos = at - 8;
      auto u32 = [&](std::uint32_t& v) {
        if (pos + 4 > file.size()) return false;
        std::memcpy(&v, file.data() + pos, 4);
        pos += 4;
        return true;
      };
      auto str = [&](std::wstring& s) {
        std::uint32_t n = 0;
        if (!u32(n) || n > 4096 || pos + n > file.size() || (wide && n % 2)) return false;
        s.clear();
        for (std::uint32_t i = 0; i < n; i += wide ? 2 : 1)
          s.push_back(wide ? wchar_t(std::uint8_t(file[pos + i]) | std::uint8_t(file[pos + i + 1]) << 8)
                           : wchar_t(std::uint8_t(file[pos + i])));
        pos += n;
        return true;
      };
      std::uint32_t features = 0, entries = 0;
      if (!u32(features) || features == 0 || features > 16) continue;
      std::vector<std::wstring> names(features);
      bool ok = true;
      for (auto& n : names) ok = ok && str(n) && n.rfind(L"Acad:", 0) == 0;
      if (!ok || !u32(entries) || entries > 256) continue;
      std::vector<Stored> out(entries);
      for (Stored& s : out) {
        std::uint32_t feature = 0, stamp = 0, size = 0, count = 0;
        ok = ok && str(s.name) && str(s.folder) && str(s.fingerprint) && str(s.version) && u32(feature) &&
             feature < features && u32(stamp) && u32(size) && pos + 2 <= file.size();
        if (!ok) break;
        s.graphics = file[pos] != 0;
        pos += 2;
        ok = u32(count);
        s.feature = names[feature];
        s.stamp = std::int32_t(stamp);
        s.size = std::int32_t(size);
        s.count = std::int32_t(count);
      }
      if (ok) return out;
    }
  }
  return {};
}

std::vector<std::string> pagedCorpusFiles() {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) {
    return head == "AC1018" || head == "AC1021" || head == "AC1024" || head == "AC1027" || head == "AC1032";
  });
}

/// A drawing read from bytes it keeps, with the host that finds every file;
/// the controller goes before the drawing.
struct Read {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db;
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  Read(Runtime& rt, std::string data) : bytes(std::move(data)), db(rt.drawing()) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
};

// Catches entries of real files lost, merged or read with other values,
// and a save that drops them or writes the section's old bytes.
TEST(ZaDwgFileDepList, CorpusSectionsReadAndSaveAgain) {
  Runtime rt;
  int withSection = 0;
  for (const std::string& path : pagedCorpusFiles()) {
    const std::string file = dwgFileBytes(path);
    const std::vector<Stored> scanned = scanSection(file);
    if (scanned.empty()) continue;
    SCOPED_TRACE(path);
    ++withSection;
    Read drawing(rt, file);
    ZaDbDatabase* db = drawing.db.get();
    ZaFileDependencyManagerPtr deps = db->fileDependencyManager();
    for (const Stored& s : scanned) {
      if (s.name.empty()) continue;
      ZaFileDependencyInfoPtr e;
      ASSERT_EQ(deps->getEntry(s.feature.c_str(), s.name.c_str(), e, true), eOk) << s.name.size();
      // The numbers may stand past a page break the scan does not see.
      EXPECT_EQ(std::wstring(e->m_FoundPath.c_str()), s.folder);
    }
    const std::vector<Stored> read = entriesOf(db);
    deps->createEntry(F::kPlotStyle, L"added.ctb", false, false);
    Bytes saved;
    zadwgWritePaged(db, *dynamic_cast<ZaDwgFileLoader*>(drawing.controller.get()), saved, 0x5EED);
    Read reread(rt, std::string(saved.begin(), saved.end()));
    std::vector<Stored> expected = read;
    expected.push_back({F::kPlotStyle, L"added.ctb", L"", L"", L"", 0, 0, 1, false});
    std::vector<Stored> back = entriesOf(reread.db.get());
    // The file check of the save gives the added entry its time and size.
    ASSERT_EQ(back.size(), expected.size());
    back.back().stamp = back.back().size = 0;
    EXPECT_EQ(back, expected);
  }
  if (withSection == 0) GTEST_SKIP() << "no paged corpus drawing with a file dependency section";
  EXPECT_GE(withSection, 70);
}

// Catches a fresh save that writes the default entry in place of the
// drawing's fonts, references, images, plot configurations and styles.
TEST(ZaDwgFileDepList, SaveWritesTheDrawingsDependencies) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  {
    ZaSmartPtr<ZaDbTextStyleTableRecord> style =
        ZaDbTextStyleTableRecord::cast(ZaDbSymUtil::textStyleStandardId(db.get()).openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(style);
    style->setFileName(L"romans.shx");
    ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::createObject();
    db->addZaDbObject(def.get());
    def->setSourceFileName(L"photo.png");
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(L"SITE");
    db->addZaDbObject(block.get());
    block->setPathName(L"site.dwg");
    ZaSmartPtr<ZaDbPlotSettings> setup = ZaDbPlotSettings::createObject();
    db->addZaDbObject(setup.get());
    ZaDbPlotSettingsImpl* d = ZaDbPlotSettingsImpl::getImpl(setup.get());
    d->m_plotCfgName = L"DWG To PDF.pc3";
    d->m_styleSheet = L"monochrome.ctb";
    d->syncFileDependencies(db.get(), true);
  }
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    Bytes out;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), version, out, nullptr, 3));
    Read back(rt, std::string(out.begin(), out.end()));
    ZaFileDependencyManagerPtr deps = back.db->fileDependencyManager();
    const std::pair<const wchar_t*, const wchar_t*> wanted[] = {{F::kText, L"romans.shx"},
                                                                {F::kImage, L"photo.png"},
                                                                {F::kXRef, L"site.dwg"},
                                                                {F::kPlotConfig, L"DWG To PDF.pc3"},
                                                                {F::kPlotStyle, L"monochrome.ctb"}};
    for (const auto& [feature, name] : wanted) {
      ZaFileDependencyInfoPtr e;
      EXPECT_EQ(deps->getEntry(feature, name, e, true), eOk) << ZaString(name).c_str();
    }
  }
}

}  // namespace zatest_ZaDwgFileDepListTest
