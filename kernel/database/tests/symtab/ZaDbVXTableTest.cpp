// The VX table: its rebuild from the paper layout's viewports, adding
// records, the erasing for later DWG saves, and its audit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbVXTableTest {
using namespace zatest_sysvar_support;
using Ids = std::vector<ZaDbObjectId>;

/// A new drawing switched to "Layout1", with `count` viewports on it
/// (the first the overall one).
struct VxFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbVXTableRecord> vxRecord;
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedEventSource events;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbObjectId layoutId = db->findLayoutNamed(L"Layout1");
  Ids viewports;
  explicit VxFixture(int count = 3) {
    zaTestKeepErasedObjects(db.get());
    ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1);
    name->setString(L"Layout1");
    map_type_ZATLAYOUTID(db.get(), name.get(), 1);
    db->setSysVar(L"CTAB", name.get());
    viewports.push_back(layout()->overallVportId());
    for (int i = 1; i < count; ++i) viewports.push_back(add());
  }
  ZaDbObjectId add() {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    vp->setCenterPoint(ZaGePoint3d(5, 5, 0));
    vp->setWidth(4);
    vp->setHeight(3);
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return block->appendZaDbEntity(vp.get());
  }
  ZaSmartPtr<ZaDbLayout> layout(ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbLayout::cast(layoutId.safeOpenObject(mode).get());
  }
  ZaSmartPtr<ZaDbVXTable> table(ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbVXTable::cast(ZaDbDatabaseImpl::getImpl(db.get())->dbIds().vxTable.safeOpenObject(mode, true).get());
  }
  /// Every record of the table, erased ones included.
  Ids records() {
    Ids ids;
    for (auto it = table()->newIterator(true, false); !it->done(); it->step(true, false))
      ids.push_back(it->getRecordId());
    return ids;
  }
  static ZaSmartPtr<ZaDbVXTableRecord> record(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbVXTableRecord::cast(id.safeOpenObject(mode, true).get());
  }
  ZaDbObjectId activeRecord() { return ZaDbDatabaseImpl::getImpl(db.get())->headerKept().activeVxRecordId; }
  ZaDbObjectId recordOf(const ZaDbObjectId& viewport) {
    auto vp = ZaDbViewport::cast(viewport.safeOpenObject().get());
    return ZaDbViewportImpl::getImpl(vp.get())->vxTableRecordId();
  }
};

std::string vxNarrow(const ZaString& text) {
  std::string out;
  for (const wchar_t* c = text.c_str(); *c; ++c) out += char(*c);
  return out;
}

class ValueLog : public ZaAuditInfo {
 public:
  std::vector<std::string> values;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString&, const ZaString&) override {
    values.push_back(vxNarrow(value));
  }
};

}  // namespace zatest_ZaDbVXTableTest
namespace zatest_ZaDbVXTableTest {

// Catches a rebuild that misses the blank first record or the name "1",
// leaves a viewport without its record, or builds the activity chain from
// the wrong end or without its null end.
TEST(ZaDbVXTable, RebuildFromThreeViewports) {
  VxFixture f;
  f.layout(ZaDb::kForWrite)->setActiveViewportId(f.viewports[2]);
  ZaDbVXTable::updateVxTable(f.db.get());
  const Ids records = f.records();
  ASSERT_EQ(records.size(), 4u);
  const char* names[] = {"", "1", "", ""};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto record = f.record(records[i]);
    EXPECT_EQ(vxNarrow(record->getName()), names[i]);
    EXPECT_EQ(record->viewportEntityId(), i == 0 ? ZaDbObjectId() : f.viewports[i - 1]);
    if (i > 0) {
      EXPECT_EQ(f.recordOf(f.viewports[i - 1]), records[i]);
    }
  }
  // The chain: the active viewport first, then the rest of the activity list.
  Ids chain;
  for (ZaDbObjectId id = f.activeRecord(); !id.isNull() && chain.size() < 5; id = f.record(id)->prevActiveRecordId())
    chain.push_back(f.record(id)->viewportEntityId());
  Ids activity;
  for (auto it = zadbNewViewportsActivityIterator(f.layout().get()); !it->done(); it->step()) activity.push_back(it->objectId());
  EXPECT_EQ(chain, activity);
  EXPECT_EQ(chain.front(), f.viewports[2]);
}

// Catches a second rebuild that adds records instead of reusing them, and
// a surplus record that survives when a viewport is gone.
TEST(ZaDbVXTable, RebuildReusesAndErasesSurplus) {
  VxFixture f;
  ZaDbVXTable::updateVxTable(f.db.get());
  const Ids first = f.records();
  ZaDbVXTable::updateVxTable(f.db.get());
  EXPECT_EQ(f.records(), first);
  for (const ZaDbObjectId& id : first) EXPECT_FALSE(f.record(id)->isErased());
  ZaDbViewport::cast(f.viewports[2].safeOpenObject(ZaDb::kForWrite).get())->erase(true);
  ZaDbVXTable::updateVxTable(f.db.get());
  EXPECT_EQ(f.records(), first);
  EXPECT_FALSE(f.record(first[2])->isErased());
  EXPECT_TRUE(f.record(first[3])->isErased());
}

// Catches a second record that keeps its own name and a later record
// named "1" refused as a duplicate.
TEST(ZaDbVXTable, AddNamesTheSecondRecordOnly) {
  VxFixture f;
  auto table = f.table(ZaDb::kForWrite);
  zaClearTable(table.get());
  const wchar_t* given[] = {L"a", L"b", L"1"};
  const char* kept[] = {"a", "1", "1"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto record = ZaDbVXTableRecord::createObject();
    record->setName(given[i]);
    const ZaDbObjectId id = table->add(record.get());
    EXPECT_EQ(vxNarrow(f.record(id)->getName()), kept[i]);
  }
}

// Catches a table or records erased for DXF or older DWG saves, and kept
// for later DWG saves.
TEST(ZaDbVXTable, LaterDwgSavesEraseTheTable) {
  struct Row {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool erased;
  };
  const Row rows[] = {{ZaDb::kDwg, ZaDb::kDHL_1015, false}, {ZaDb::kDwg, ZaDb::kDHL_1009, false},
                      {ZaDb::kDxf, ZaDb::kDHL_1800, false}, {ZaDb::kDwg, ZaDb::kDHL_1800, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.type) << " " << int(row.version));
    VxFixture f;
    ZaDbVXTable::updateVxTable(f.db.get());
    auto table = f.table(ZaDb::kForWrite);
    ZaDbSystemInternals::getImpl(table.get())->decomposeForSave(table.get(), row.type, row.version);
    EXPECT_EQ(table->isErased(), row.erased);
  }
}

// Catches an audit that keeps a record whose viewport is gone, a second
// blank record, or a lone blank record, or that erases when not fixing.
TEST(ZaDbVXTable, AuditRemovesBrokenRecords) {
  VxFixture f;
  ZaDbVXTable::updateVxTable(f.db.get());
  const Ids records = f.records();
  ZaDbViewport::cast(f.viewports[1].safeOpenObject(ZaDb::kForWrite).get())->erase(true);
  ZaSmartPtr<ZaDbVXTable> table = f.table();
  auto* impl = static_cast<ZaDbVXTableImpl*>(ZaDbSystemInternals::getImpl(table.get()));
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    ValueLog log;
    log.setFixErrors(fix);
    EXPECT_FALSE(impl->auditVX(&log));
    EXPECT_EQ(log.values, std::vector<std::string>{"Viewport Id"});
    EXPECT_EQ(f.record(records[2])->isErased(), fix);
  }
  ValueLog clean;
  EXPECT_TRUE(impl->auditVX(&clean));
  // Only blank records left: the second is surplus, the first alone.
  for (int i : {1, 3}) f.record(records[i], ZaDb::kForWrite)->setViewportEntityId(ZaDbObjectId());
  f.record(records[3], ZaDb::kForWrite)->erase(true);
  ValueLog log;
  log.setFixErrors(true);
  EXPECT_FALSE(impl->auditVX(&log));
  EXPECT_EQ(log.values, (std::vector<std::string>{"Viewport Id is Null", "There is only one empty VX record"}));
  EXPECT_TRUE(f.record(records[0])->isErased());
  EXPECT_TRUE(f.record(records[1])->isErased());
}

// Catches a final audit that reports a sound table, misses a viewport
// whose record stands for another one, or skips the table's own check.
TEST(ZaDbVXTable, FinalAuditChecksViewportLinks) {
  VxFixture f;
  ZaDbVXTable::updateVxTable(f.db.get());
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(f.db.get());
  ValueLog clean;
  impl->auditFinal(f.db.get(), &clean);
  EXPECT_TRUE(clean.values.empty());
  EXPECT_EQ(clean.numErrors(), 0);
  const Ids records = f.records();
  f.record(records[3], ZaDb::kForWrite)->setViewportEntityId(f.viewports[1]);
  ValueLog relinked;
  impl->auditFinal(f.db.get(), &relinked);
  EXPECT_EQ(relinked.values, std::vector<std::string>{"VXTableRecord reference"});
  EXPECT_EQ(relinked.numErrors(), 1);
  ZaDbViewport::cast(f.viewports[1].safeOpenObject(ZaDb::kForWrite).get())->erase(true);
  ValueLog gone;
  gone.setFixErrors(true);
  impl->auditFinal(f.db.get(), &gone);
  EXPECT_EQ(gone.values, (std::vector<std::string>{"Viewport Id", "Viewport Id"}));
  EXPECT_TRUE(f.record(records[2])->isErased());
  EXPECT_TRUE(f.record(records[3])->isErased());
}

/// The reports printed under a name, as "name | value | default".
class NamedLog : public ZaAuditInfo {
 public:
  std::vector<std::string> rows;
  void printError(const ZaString& name, const ZaString& value, const ZaString&, const ZaString& fix) override {
    rows.push_back(vxNarrow(name) + " | " + vxNarrow(value) + " | " + vxNarrow(fix));
  }
};

// Catches a final audit that calls a VX table it cannot open "Updated" and
// counts it fixed, while it changes nothing.
TEST(ZaDbVXTable, FinalAuditLeavesATableItCannotOpen) {
  VxFixture f;
  ZaDbVXTable::updateVxTable(f.db.get());
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(f.db.get());
  impl->dbIds().vxTable = f.db->getLayerTableId();  // opens, but as another table
  NamedLog log;
  log.setFixErrors(true);
  impl->auditFinal(f.db.get(), &log);
  EXPECT_EQ(log.rows, std::vector<std::string>{"Database | VX Table | Ignored"});
  EXPECT_EQ(log.numErrors(), 1);
  EXPECT_EQ(log.numFixes(), 0);
}

}  // namespace zatest_ZaDbVXTableTest
