// Switching layouts in real drawings: each paper layout of the corpus DXF
// files made current brings its sheet variables (limits, base point,
// PSLTSCALE and LIMCHECK, as a plain scan of its LAYOUT record gives them)
// into the paper-space header and has an overall viewport; undo puts the
// header, the current layout and the paper block back. Skipped when the
// corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbLayoutActivationCorpusTest {
namespace fs = std::filesystem;

/// A LAYOUT record's values as its groups give them: the page's paper size
/// (before the layout marker) and the layout part's own groups after it.
struct ScannedLayout {
  // The two parts are kept apart because they reuse group codes with different meanings, such as
  // 1, 10 and 70. A code repeated within one part keeps its last value.
  std::map<int, std::string> page, own;
  // A missing group counts as 0, and so does text that does not start with a number, because
  // strtod then returns 0.
  double num(const std::map<int, std::string>& m, int code) const {
    auto it = m.find(code);
    return it == m.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
  }
  std::string name() const { return own.count(1) ? own.at(1) : std::string(); }
};

std::string acTrim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// Walks the file as pairs of lines, a group code and its value. Group 0 opens or closes a LAYOUT
// record, and the AcDbLayout marker moves the following groups from `page` to `own`.
std::vector<ScannedLayout> scanLayouts(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<ScannedLayout> out;
  std::string code, value;
  bool inLayout = false, own = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = acTrim(code), v = acTrim(value);
    // A code that is not made of digits means the file is no text DXF, so whatever was collected
    // so far is dropped too. The test must come before stoi, which throws on empty text.
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return {};
    const int g = std::stoi(c);
    if (g == 0) {
      // Each new record starts in its page part again, even when one LAYOUT directly follows
      // another.
      inLayout = v == "LAYOUT", own = false;
      if (inLayout) out.emplace_back();
    } else if (inLayout && g == 100) {
      // Once the layout marker was seen, a later marker in the same record does not switch back to
      // `page`.
      own = own || v == "AcDbLayout";
    } else if (inLayout) {
      (own ? out.back().own : out.back().page)[g] = v;
    }
  }
  return out;
}

std::vector<std::string> corpusDxf() {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code form a missing folder does not throw; the loop ends at once and the empty
  // list makes the test skip.
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (ext == ".dxf" || ext == ".DXF") files.push_back(it->path().string());
  }
  // Directory order is unspecified, so sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

/// The classes a DXF read, a layout switch and its undo need.
struct ActivationCorpusRuntime : DxfRuntime {
  // Members are built after the DxfRuntime base and destroyed in reverse order before it.
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
};

// The paper-space header variables at one moment, taken before the switch and compared after the
// undo. The defaulted comparison covers every member, so a new one is compared without further
// code.
struct PaperHeader {
  ZaGePoint2d limMin, limMax;
  ZaGePoint3d extMin, extMax, insBase;
  bool ltScale, limCheck, tileMode;
  bool operator==(const PaperHeader&) const = default;
};

PaperHeader paperHeader(ZaDbDatabase* db) {
  const ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db);
  // Filled by position: the order must match the members of PaperHeader, as two swapped values of
  // the same type would still compile.
  return {h->getPLIMMIN(), h->getPLIMMAX(), h->getPEXTMIN(), h->getPEXTMAX(), h->getPINSBASE(),
          h->getPSLTSCALE(), h->getPLIMCHECK(), h->getTILEMODE()};
}

int entityCount(const ZaDbObjectId& blockId) {
  int n = 0;
  auto block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
  for (auto it = block->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

void expectNear2(const ZaGePoint2d& got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
}

// Switches to `s`, checks the header against its groups, and undoes.
void switchAndUndo(ZaDbDatabase* db, const ScannedLayout& s) {
  // The current layout, the header and the entity count are all taken before the undo record
  // starts, because the checks after the undo compare against them.
  const ZaDbObjectId before = db->currentLayoutId();
  const ZaDbObjectId target = db->findLayoutNamed(ZaString(s.name().c_str()));
  // A failed ASSERT leaves only this function; the calling test goes on with the next layout.
  ASSERT_FALSE(target.isNull());
  const ZaDbObjectId block = ZaDbLayout::cast(target.safeOpenObject().get())->getBlockTableRecordId();
  const PaperHeader header = paperHeader(db);
  const int entities = entityCount(block);
  // Must come before the switch, so that the single undo() below takes back the whole of it.
  db->startUndoRecord();
  db->setCurrentLayout(target);
  const ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db);
  EXPECT_FALSE(h->getTILEMODE());
  // Bit 1 is PSLTSCALE and bit 2 is LIMCHECK: 3 means both on, 2 only LIMCHECK. A record without
  // group 70 gives 0, so both are expected off.
  const int flags = int(s.num(s.own, 70));
  EXPECT_EQ(h->getPSLTSCALE(), (flags & 1) != 0);
  EXPECT_EQ(h->getPLIMCHECK(), (flags & 2) != 0);
  EXPECT_NEAR(h->getPINSBASE().x, s.num(s.own, 12), 1e-9);
  EXPECT_NEAR(h->getPINSBASE().y, s.num(s.own, 22), 1e-9);
  // The limits are compared only for a page with a real paper size, groups 44 and 45; with a zero
  // width or height they are left unchecked.
  if (s.num(s.page, 44) > 1e-10 && s.num(s.page, 45) > 1e-10) {
    expectNear2(h->getPLIMMIN(), s.num(s.own, 10), s.num(s.own, 20));
    expectNear2(h->getPLIMMAX(), s.num(s.own, 11), s.num(s.own, 21));
  }
  EXPECT_FALSE(ZaDbLayout::cast(target.safeOpenObject().get())->overallVportId().isNull());
  db->undo();
  EXPECT_EQ(db->currentLayoutId(), before);
  EXPECT_TRUE(paperHeader(db) == header);
  // An entity that the switch added to the paper block, such as a viewport, and the undo left
  // behind would show up here.
  EXPECT_EQ(entityCount(block), entities);
}

}  // namespace zatest_ZaDbLayoutActivationCorpusTest
namespace zatest_ZaDbLayoutActivationCorpusTest {

// Reads each file into a database of its own, then switches to and undoes its paper layouts one
// after another. They share that database, so each undo must restore it fully for the next layout
// to start clean.
TEST(ZaDbLayoutActivationCorpus, SwitchSetsSheetVariablesAndUndoRestores) {
  std::vector<std::string> files = corpusDxf();
  if (files.empty()) GTEST_SKIP() << "no corpus in " << ZA_CORPUS_DIR;
  ActivationCorpusRuntime rt;
  int switched = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::vector<ScannedLayout> layouts = scanLayouts(path);
    if (layouts.empty()) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    // Declared after the database, so the loader is destroyed before the drawing it read.
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(path));
    zaAdjustLayouts(db.get());
    // Passing false turns recording on. It comes after the load and the layout adjustment, so
    // those are not part of what gets undone.
    db->disableUndoRecording(false);
    for (const ScannedLayout& s : layouts) {
      // The model tab is no paper sheet, and a record without a name could not be looked up.
      if (s.name() == "Model" || s.name().empty()) continue;
      SCOPED_TRACE(s.name());
      try {
        switchAndUndo(db.get(), s);
      } catch (const ZaError& e) {
        // Caught for each layout, so one error is reported under its name and the others are still
        // tried.
        ADD_FAILURE() << "error " << int(e.code());
      }
      ++switched;
    }
  }
  RecordProperty("switched", switched);
  // Keeps the test from passing when the corpus is there but no paper layout was reached.
  EXPECT_GT(switched, 0);
}

}  // namespace zatest_ZaDbLayoutActivationCorpusTest
