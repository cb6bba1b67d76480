// The file dependency manager: keys and counts, lookups by index, the
// host's file search and the file check, iteration, the depending
// object's record, and the objects that keep their files in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestDatabase.h"

namespace zatest_ZaFileDependencyManagerTest {
using namespace zatest_sysvar_support;
namespace F = ZaDbFileLiterals::FileDependency;
namespace fs = std::filesystem;

/// A host whose search answers from a map of names (case as given), and
/// counts its searches.
class FindHost : public ZaDbHostAppServices {
 public:
  // Keys match exactly, case included; a name that is not in the map counts as a missing file.
  // Tests fill it after the fixture is built, since entries are searched late.
  std::map<std::wstring, ZaString> files;
  // One hint per search, in call order, so a test can check both how many searches ran and what
  // kind each one was.
  std::vector<FindFileHint> hints;
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint hint) override {
    // Noted before the lookup, so a search that finds nothing is counted too.
    hints.push_back(hint);
    auto it = files.find(name.c_str());
    return it == files.end() ? ZaString() : it->second;
  }
};

// Member order matters: the runtime and the class registrations come before the host and the
// database that need them, and destruction runs the other way, so the manager and drawing go
// before the host.
struct Fixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaFileDependencyInfo> info;
  ScopedRxClass<ZaFileDependencyManager> manager;
  ZaStaticRxObject<FindHost> host;
  // A drawing without contents: its manager starts empty.
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(false);
  ZaFileDependencyManagerPtr deps = db->fileDependencyManager();

  // Passing true reads the entry as it stands, without a search or file check, so looking at it
  // changes nothing. A failed lookup leaves the pointer null.
  ZaFileDependencyInfoPtr entry(std::uint32_t index) {
    ZaFileDependencyInfoPtr e;
    deps->getEntry(index, e, true);
    return e;
  }
  // Gives 0 when the lookup fails, so a 0 in the tests means that the key has no entry.
  int count(const ZaString& feature, const ZaString& name) {
    ZaFileDependencyInfoPtr e;
    return deps->getEntry(feature, name, e, true) == eOk ? int(e->m_nReferenceCount) : 0;
  }
};

// Catches keys that depend on case, counts that move with the no-count
// flag, and dropped entries that come back under a new index.
TEST(ZaFileDependencyManager, KeysCountsAndIndexes) {
  // The host knows no files here. That does no harm because creating an entry and reading it with
  // the true flag do not search, so nothing is dropped as missing.
  Fixture f;
  ASSERT_TRUE(f.deps);
  const std::uint32_t plan = f.deps->createEntry(F::kXRef, L"Plan.dwg", false, false);
  EXPECT_EQ(plan, 1u);
  EXPECT_EQ(f.deps->createEntry(F::kXRef, L"plan.DWG", false, false), plan);
  EXPECT_EQ(f.count(F::kXRef, L"PLAN.dwg"), 2);
  // The last argument leaves the count alone, so it stays at 2. The graphics flag given here is
  // ignored as well, because the entry exists already and keeps the flag of its first creation.
  EXPECT_EQ(f.deps->createEntry(F::kXRef, L"plan.dwg", true, true), plan);
  EXPECT_EQ(f.count(F::kXRef, L"plan.dwg"), 2);
  ZaFileDependencyInfoPtr e = f.entry(plan);
  ASSERT_TRUE(e);
  // A new entry counts as modified until updateEntry has recorded the state of its file.
  EXPECT_TRUE(e->m_bIsModified);
  EXPECT_FALSE(e->m_bAffectsGraphics);
  // Keys ignore case, but the stored name keeps the spelling of the first call.
  EXPECT_EQ(e->m_FullFileName, ZaString(L"Plan.dwg"));
  // The same name under another feature is another entry.
  const std::uint32_t font = f.deps->createEntry(F::kText, L"plan.dwg", true, false);
  EXPECT_EQ(font, 2u);
  EXPECT_TRUE(f.entry(font)->m_bAffectsGraphics);

  EXPECT_EQ(f.deps->eraseEntry(F::kXRef, L"plan.dwg", false), eOk);
  EXPECT_EQ(f.count(F::kXRef, L"plan.dwg"), 1);
  // The count goes from 1 to 0 and the entry is dropped. From then on a lookup by name fails with
  // eKeyNotFound and one by index with eInvalidIndex.
  EXPECT_EQ(f.deps->eraseEntry(plan, false), eOk);
  EXPECT_EQ(f.count(F::kXRef, L"plan.dwg"), 0);
  EXPECT_EQ(f.deps->eraseEntry(F::kXRef, L"plan.dwg", false), eKeyNotFound);
  EXPECT_EQ(f.deps->eraseEntry(plan, false), eInvalidIndex);
  // The key gets its old index 1 again, while its count starts afresh at 1 rather than going on
  // from the earlier one.
  EXPECT_EQ(f.deps->createEntry(F::kXRef, L"plan.dwg", false, false), plan);
  EXPECT_EQ(f.count(F::kXRef, L"plan.dwg"), 1);
  f.deps->createEntry(F::kXRef, L"plan.dwg", false, false);
  // With true the entry goes at once whatever its count, here 2; with false each call takes off
  // one.
  EXPECT_EQ(f.deps->eraseEntry(F::kXRef, L"plan.dwg", true), eOk);
  EXPECT_EQ(f.count(F::kXRef, L"plan.dwg"), 0);

  ZaFileDependencyInfoPtr none;
  // Indexes start at 1, so 0 is free to mean no entry.
  EXPECT_EQ(f.deps->getEntry(0, none, true), eInvalidIndex);
  EXPECT_EQ(f.deps->getEntry(99, none, true), eInvalidIndex);
  // The bit above the low 16 is ignored: 0x10002 reaches index 2, the font's entry.
  EXPECT_EQ(f.deps->getEntry(0x10002, none, true), eOk);
  EXPECT_EQ(none.get(), f.entry(font).get());
  EXPECT_EQ(f.deps->updateEntry(7), eInvalidIndex);
}

// Catches a search per lookup, a lost folder of the found path, and a file
// that is not found but still counted.
TEST(ZaFileDependencyManager, SearchResolvesOnceAndDropsMissingFiles) {
  Fixture f;
  f.host.files[L"romans.shx"] = L"/fonts/romans.shx";
  f.host.files[L"/abs/plan.dwg"] = L"/abs/plan.dwg";
  const std::uint32_t font = f.deps->createEntry(F::kText, L"romans.shx", false, false);
  const std::uint32_t plan = f.deps->createEntry(F::kXRef, L"/abs/plan.dwg", false, false);
  const std::uint32_t image = f.deps->createEntry(F::kImage, L"gone.png", false, false);
  // Entered before the host knows the file. It is still found below, because the search waits
  // until countEntries needs it.
  const std::uint32_t sheet = f.deps->createEntry(F::kPlotStyle, L"mono.ctb", false, false);
  f.host.files[L"mono.ctb"] = L"mono.ctb";
  // Counting searches for the four unresolved entries and drops the image, which the host cannot
  // find, leaving 3.
  EXPECT_EQ(f.deps->countEntries(), 3u);
  // One search per entry in index order. The feature picks the hint, and the plot style falls back
  // to the default one.
  EXPECT_EQ(f.host.hints, (std::vector<FindFileHint>{kFontFile, kXRefDrawing, kEmbeddedImageFile, kDefault}));
  ZaFileDependencyInfoPtr e = f.entry(font);
  EXPECT_EQ(e->m_FileName, ZaString(L"romans.shx"));
  // The found folder keeps its closing slash, so folder and file name join directly into the
  // actual name.
  EXPECT_EQ(e->m_FoundPath, ZaString(L"/fonts/"));
  EXPECT_EQ(e->actualFileName(), ZaString(L"/fonts/romans.shx"));
  EXPECT_EQ(f.entry(plan)->m_FileName, ZaString(L"plan.dwg"));
  // The file was found just where the given name said, so no separate folder is stored.
  EXPECT_TRUE(f.entry(plan)->m_FoundPath.isEmpty());
  EXPECT_EQ(f.entry(sheet)->actualFileName(), ZaString(L"mono.ctb"));
  ZaFileDependencyInfoPtr missing;
  EXPECT_EQ(f.deps->getEntry(image, missing, true), eInvalidIndex);
  EXPECT_EQ(f.deps->getEntry(F::kImage, L"gone.png", missing, true), eKeyNotFound);
  // Resolved entries are not searched again.
  f.host.hints.clear();
  // False asks for a fresh look at the file, yet the entry is already resolved, so the host is not
  // asked again.
  EXPECT_EQ(f.deps->getEntry(font, e, false), eOk);
  EXPECT_EQ(f.deps->countEntries(), 3u);
  EXPECT_TRUE(f.host.hints.empty());
  // A later entry of a missing file's key takes its old index.
  EXPECT_EQ(f.deps->createEntry(F::kImage, L"gone.png", false, false), image);
  // The new entry is unresolved, so this lookup searches, finds nothing and drops it again.
  EXPECT_EQ(f.deps->getEntry(F::kImage, L"gone.png", missing, false), eKeyNotFound);
  EXPECT_FALSE(missing);
  EXPECT_EQ(f.deps->countEntries(), 3u);
}

// Catches a check that ignores the file's size or time, and an update
// that leaves the modified flag.
TEST(ZaFileDependencyManager, FileCheckSetsAndUpdateClearsModified) {
  Fixture f;
  const fs::path file = fs::temp_directory_path() / "za_filedeps_check.ctb";
  { std::ofstream(file) << "one"; }
  const ZaString path(file.string().c_str());
  f.host.files[path.c_str()] = path;
  const std::uint32_t index = f.deps->createEntry(F::kPlotStyle, path, false, false);
  // Takes the file's present state, 3 bytes, as the one later checks compare with.
  EXPECT_EQ(f.deps->updateEntry(F::kPlotStyle, path), eOk);
  ZaFileDependencyInfoPtr e = f.entry(index);
  EXPECT_FALSE(e->m_bIsModified);
  EXPECT_EQ(e->m_nFileSize, 3);
  EXPECT_EQ(f.deps->getEntry(index, e, false), eOk);
  EXPECT_FALSE(e->m_bIsModified);
  { std::ofstream(file) << "longer"; }
  // The size goes from 3 to 6 bytes, so the change shows even if both writes fall in the same
  // clock tick.
  EXPECT_EQ(f.deps->getEntry(F::kPlotStyle, path, e, false), eOk);
  EXPECT_TRUE(e->m_bIsModified);
  EXPECT_EQ(e->m_nFileSize, 6);
  EXPECT_EQ(f.deps->updateEntry(index), eOk);
  // The pointer is to the manager's own entry, so the update shows here without another lookup.
  EXPECT_FALSE(e->m_bIsModified);
  EXPECT_EQ(f.deps->updateEntry(F::kText, path), eKeyNotFound);
  fs::remove(file);
}

// Collects the indexes that pass the filters. The loop can end on 0 because no entry has that
// index; an empty feature name stands for all features.
std::vector<std::uint32_t> walk(ZaFileDependencyManager& deps, const ZaString& feature, bool modifiedOnly,
                                bool graphicsOnly) {
  std::vector<std::uint32_t> out;
  deps.iteratorInitialize(feature, modifiedOnly, graphicsOnly, false);
  while (const std::uint32_t i = deps.iteratorNext()) out.push_back(i);
  deps.iteratorUnInitialize();
  return out;
}

// Catches filters that leak other features or flags, and features listed
// twice or out of their first order.
TEST(ZaFileDependencyManager, IterationFiltersAndFeatures) {
  Fixture f;
  for (const wchar_t* name : {L"a.png", L"b.shx", L"c.png", L"d.pc3", L"lost.png"}) f.host.files[name] = name;
  // This leaves lost.png without a file, so its entry must not turn up in the walks below.
  f.host.files.erase(L"lost.png");
  const std::uint32_t a = f.deps->createEntry(F::kImage, L"a.png", true, false);
  const std::uint32_t b = f.deps->createEntry(F::kText, L"b.shx", false, false);
  const std::uint32_t c = f.deps->createEntry(F::kImage, L"c.png", false, false);
  const std::uint32_t d = f.deps->createEntry(F::kPlotConfig, L"d.pc3", false, false);
  f.deps->createEntry(F::kImage, L"lost.png", false, false);
  EXPECT_EQ(walk(*f.deps, F::kImage, false, false), (std::vector<std::uint32_t>{a, c}));
  EXPECT_EQ(walk(*f.deps, ZaString(), false, true), (std::vector<std::uint32_t>{a}));
  // Clears the modified flag of b alone; the other entries are new and still count as modified,
  // which gives a, c, d.
  f.deps->updateEntry(b);
  EXPECT_EQ(walk(*f.deps, ZaString(), true, false), (std::vector<std::uint32_t>{a, c, d}));
  EXPECT_EQ(walk(*f.deps, ZaString(), false, false), (std::vector<std::uint32_t>{a, b, c, d}));
  ZaRxDictionaryPtr features;
  EXPECT_EQ(f.deps->getFeatures(features), eOk);
  // Five entries were made, three of them images, but a feature is listed once, at the place of
  // its first entry.
  ASSERT_EQ(features->numEntries(), 3u);
  EXPECT_EQ(features->keyAt(0), ZaString(F::kImage));
  EXPECT_EQ(features->keyAt(1), ZaString(F::kText));
  EXPECT_EQ(features->keyAt(2), ZaString(F::kPlotConfig));
  // With the iteration closed, the next index is 0 and not a leftover one.
  EXPECT_EQ(f.deps->iteratorNext(), 0u);
}

// Catches a rename that leaves the old name counted, and a close or erase
// that counts an object twice or not at all.
TEST(ZaFileDependencyManager, DependingRecord) {
  Fixture f;
  ZaDb::FileDependency dep(F::kXRef);
  dep.setFileName(L"a.dwg", f.db.get(), true);
  EXPECT_TRUE(dep.isRegistered());
  EXPECT_EQ(f.count(F::kXRef, L"a.dwg"), 1);
  // A second user of the same file brings the count to 2, so the test can tell the record's own
  // share from someone else's.
  f.deps->createEntry(F::kXRef, L"a.dwg", false, false);
  // An empty name gives back only the record's own count, 2 to 1. The record stays registered, so
  // the close and erase below have nothing to add or take away.
  dep.setFileName(ZaString(), f.db.get(), true);
  EXPECT_EQ(f.count(F::kXRef, L"a.dwg"), 1);
  EXPECT_TRUE(dep.isRegistered());
  EXPECT_TRUE(dep.fileName().isEmpty());
  dep.subClose(f.db.get());
  dep.subErase(true, f.db.get());
  EXPECT_EQ(f.count(F::kXRef, L"a.dwg"), 1);

  ZaDb::FileDependency copy(F::kImage);
  // False marks the record as registered without counting it, so no entry is made.
  copy.setFileName(L"x.png", f.db.get(), false);
  EXPECT_TRUE(copy.isRegistered());
  EXPECT_EQ(f.count(F::kImage, L"x.png"), 0);
  ZaDb::FileDependency fresh(F::kImage);
  // Without a database the name is only stored; the first close with one enters it, and the second
  // close does not count it again.
  fresh.setFileName(L"x.png", nullptr, true);
  EXPECT_FALSE(fresh.isRegistered());
  fresh.subClose(f.db.get());
  EXPECT_EQ(f.count(F::kImage, L"x.png"), 1);
  fresh.subClose(f.db.get());
  EXPECT_EQ(f.count(F::kImage, L"x.png"), 1);
  fresh.subErase(true, f.db.get());
  EXPECT_EQ(f.count(F::kImage, L"x.png"), 0);
  EXPECT_FALSE(fresh.isRegistered());
  // Undoing the erase enters the file again, as the erase had given up the count.
  fresh.subErase(false, f.db.get());
  EXPECT_EQ(f.count(F::kImage, L"x.png"), 1);
}

// Catches a depending object that does not enter its file, keeps its old
// name counted, or stays counted once erased.
TEST(ZaFileDependencyManager, ObjectsEnterTheirFiles) {
  Fixture f;
  f.db = f.host.createDatabase(true);
  // Each database has its own manager, so the pointer must be fetched again after the drawing is
  // replaced.
  f.deps = f.db->fileDependencyManager();
  zaTestKeepErasedObjects(f.db.get());
  ScopedRxClass<ZaDbRasterImageDef> imageDef;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Deps");
  ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  // The name is entered with the .shx ending added, so the key differs from the name given here.
  style->setFileName(L"romans");
  style->setBigFontFileName(L"bigfont.shx");
  EXPECT_EQ(f.count(F::kText, L"romans.shx"), 1);
  EXPECT_EQ(f.count(F::kText, L"bigfont.shx"), 1);
  style->setFileName(L"simplex.shx");
  EXPECT_EQ(f.count(F::kText, L"romans.shx"), 0);
  EXPECT_EQ(f.count(F::kText, L"simplex.shx"), 1);
  EXPECT_EQ(style->erase(true), eOk);
  EXPECT_EQ(f.count(F::kText, L"simplex.shx"), 0);
  EXPECT_EQ(style->erase(false), eOk);
  EXPECT_EQ(f.count(F::kText, L"simplex.shx"), 1);
  // A TrueType font takes the shape font's place.
  style->setFont(L"Arial", false, false, 0, 0);
  EXPECT_EQ(f.count(F::kText, L"simplex.shx"), 0);

  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  f.db->addZaDbObject(block.get());
  block->setPathName(L"site/plan.dwg");
  EXPECT_EQ(f.count(F::kXRef, L"site/plan.dwg"), 1);
  block->setPathName(L"plan2.dwg");
  EXPECT_EQ(f.count(F::kXRef, L"site/plan.dwg"), 0);
  EXPECT_EQ(f.count(F::kXRef, L"plan2.dwg"), 1);

  ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::createObject();
  f.db->addZaDbObject(def.get());
  def->setSourceFileName(L"photo.jpg");
  EXPECT_EQ(f.count(F::kImage, L"photo.jpg"), 1);
  EXPECT_EQ(def->erase(true), eOk);
  EXPECT_EQ(f.count(F::kImage, L"photo.jpg"), 0);

  ZaSmartPtr<ZaDbPlotSettings> setup = ZaDbPlotSettings::createObject();
  f.db->addZaDbObject(setup.get());
  ZaDbPlotSettingsImpl* d = ZaDbPlotSettingsImpl::getImpl(setup.get());
  d->m_plotCfgName = L"DWG To PDF.pc3";
  d->m_styleSheet = L"monochrome.ctb";
  // The names were set directly in the implementation object, past any setter, so the files are
  // entered only by this call.
  d->syncFileDependencies(f.db.get(), true);
  EXPECT_EQ(f.count(F::kPlotConfig, L"DWG To PDF.pc3"), 1);
  EXPECT_EQ(f.count(F::kPlotStyle, L"monochrome.ctb"), 1);
  d->m_plotCfgName = L"None";
  d->syncFileDependencies(f.db.get(), true);
  // Changing the name to None does not give back the count of the configuration entered before.
  EXPECT_EQ(f.count(F::kPlotConfig, L"DWG To PDF.pc3"), 1);
  (void)styleId;
}

}  // namespace zatest_ZaFileDependencyManagerTest
