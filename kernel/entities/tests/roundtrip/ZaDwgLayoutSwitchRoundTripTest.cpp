// A drawing saved after another paper layout became current: DWG and DXF
// files name that layout's block as the paper space, and every layout
// keeps its own block when the file is read back.
#include <gtest/gtest.h>

#include <string>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDwgLayoutSwitchRoundTripTest {
/// The I/O module's services; the runtime registers the classes.
struct SwitchIOServices : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

struct SwitchRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbBlockBegin> blockBegin;
  ScopedRxClass<ZaDbBlockEnd> blockEnd;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  SwitchRuntime() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<SwitchIOServices>::createModule(L"KV_DbIO.qx"), false);
  }
  ~SwitchRuntime() { zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx"); }
};

std::string saved(ZaDbDatabase* db, int type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  zadbWriteDrawing(db, stream.get(), type, version, 16, false);
  std::string out(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

/// The name of the layout that block `id` shows; empty when none.
ZaString layoutOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject().get());
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(block->getLayoutId().openObject().get());
  return layout ? layout->getLayoutName() : ZaString();
}

/// The blocks of `db` that show a layout.
int layoutBlocksOf(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::cast(db->getBlockTableId().safeOpenObject().get());
  int count = 0;
  for (auto it = table->newIterator(); !it->done(); it->step())
    if (!ZaDbBlockTableRecord::cast(it->getRecord().get())->getLayoutId().isNull()) ++count;
  return count;
}

ZaString nameOf(const ZaDbObjectId& id) {
  return ZaDbSymbolTableRecord::cast(id.safeOpenObject().get())->getName();
}
}  // namespace zatest_ZaDwgLayoutSwitchRoundTripTest
namespace zatest_ZaDwgLayoutSwitchRoundTripTest {

// Catches a switch that leaves the drawing's paper-space id, the block
// names or the table out of step: the file would then name the former
// block as paper space, or two blocks "*Paper_Space".
TEST(ZaDwgLayoutSwitchRoundTrip, CurrentPaperLayoutSurvivesSaves) {
  struct Row {
    const char* name;
    int type;
    ZaDb::DwgVersion version;
  };
  const Row cases[] = {
      {"DWG R2000", ZaDb::kDwg, ZaDb::kDHL_1015},
      {"DWG 2018", ZaDb::kDwg, ZaDb::kDHL_1032},
      {"DXF 2018", ZaDb::kDxf, ZaDb::kDHL_1032},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    SwitchRuntime rt;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    db->initialize();
    const ZaString first = layoutOf(db->paperSpaceId());
    ZaDbObjectId second;
    db->createLayout(L"Second", &second);
    db->setCurrentLayout(L"Second");
    ASSERT_EQ(db->paperSpaceId(), second);
    EXPECT_EQ(nameOf(second), ZaString(L"*Paper_Space"));

    DwgDrawing read(saved(db.get(), c.type, c.version));
    EXPECT_EQ(layoutOf(read.db->paperSpaceId()), ZaString(L"Second"));
    EXPECT_EQ(nameOf(read.db->paperSpaceId()), ZaString(L"*Paper_Space"));
    ZaSmartPtr<ZaDbBlockTable> table =
        ZaDbBlockTable::cast(read.db->getBlockTableId().safeOpenObject().get());
    bool firstFound = false;
    for (auto it = table->newIterator(); !it->done(); it->step()) {
      const ZaDbObjectId id = it->getRecordId();
      if (id != read.db->paperSpaceId() && id != read.db->modelSpaceId() && layoutOf(id) == first) {
        firstFound = true;
        const ZaString name = nameOf(id);
        EXPECT_NE(name, ZaString(L"*Paper_Space"));
        EXPECT_EQ(name.left(12), ZaString(L"*Paper_Space"));
      }
    }
    EXPECT_TRUE(firstFound);
    EXPECT_EQ(layoutBlocksOf(read.db.get()), layoutBlocksOf(db.get()));
  }
}

}  // namespace zatest_ZaDwgLayoutSwitchRoundTripTest
