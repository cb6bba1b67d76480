// The layer table: its audit keeps a layer "0" first (made with the
// drawing's default plot style when missing), and it lists the layers that
// are not reconciled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbLayerTableTest {
struct LayerTableRuntime : DrawingRuntimeClasses {
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A new drawing and a layer table of its own holding the layers given,
/// open for write while the fixture lives.
struct LayerTableFixture {
  LayerTableRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::createObject();
  explicit LayerTableFixture(const std::vector<const wchar_t*>& names) {
    db->addZaDbObject(table.get());
    for (const wchar_t* name : names) add(name);
  }
  ZaDbObjectId add(const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer.get());
  }
  std::string firstName() const {
    auto layer = ZaDbLayerTableRecord::cast(table->tableImpl()->items()[0].getVal().safeOpenObject().get());
    return std::string(static_cast<const char*>(layer->getName()));
  }
};

std::string layerNarrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

class LayerAuditLog : public ZaAuditInfo {
 public:
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(layerNarrow(value) + " | " + layerNarrow(validation) + " | " + layerNarrow(fix));
  }
};
}  // namespace zatest_ZaDbLayerTableTest
namespace zatest_ZaDbLayerTableTest {

// Catches a layer "0" not made, made without the default plot style or
// left at the end, counts that differ from the reports, and repairs made
// without the fix switch.
TEST(ZaDbLayerTable, AuditKeepsLayerZeroFirst) {
  using Rows = std::vector<std::string>;
  const std::string missing = "Layer 0 missing | Invalid | Created";
  const std::string atOne = "Layer 0 has invalid index 1 | Not 0 | Set to 0";
  struct Row {
    std::vector<const wchar_t*> layers;
    bool fix;
    Rows rows;
    const char* first;
  };
  const Row cases[] = {
      {{L"0", L"Walls"}, true, {}, "0"},
      {{L"Walls", L"0"}, true, {atOne}, "0"},
      {{L"Walls", L"0"}, false, {atOne}, "Walls"},
      {{L"Walls"}, true, {missing, atOne}, "0"},
      {{L"Walls"}, false, {missing}, "Walls"},
      {{}, true, {missing}, "0"},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    LayerTableFixture f(c.layers);
    LayerAuditLog log;
    log.setFixErrors(c.fix);
    f.table->audit(&log);
    EXPECT_EQ(log.rows, c.rows);
    EXPECT_EQ(log.numErrors(), int(c.rows.size()));
    EXPECT_EQ(log.numFixes(), c.fix ? int(c.rows.size()) : 0);
    if (!f.table->tableImpl()->items().isEmpty()) {
      EXPECT_EQ(f.firstName(), c.first);
    }
  }
  // A made layer "0" has the drawing's default plot style.
  LayerTableFixture f({L"Walls"});
  LayerAuditLog log;
  log.setFixErrors(true);
  f.table->audit(&log);
  auto styles = ZaDbDictionaryWithDefault::cast(f.db->getPlotStyleNameDictionaryId(true).safeOpenObject().get());
  ASSERT_TRUE(styles);
  ASSERT_FALSE(styles->defaultId().isNull());
  EXPECT_EQ(f.table->getRecord(L"0", ZaDb::kForRead)->plotStyleNameId(), styles->defaultId());
}

// Catches reconciled layers listed, an array not emptied first, and the
// table order lost.
TEST(ZaDbLayerTable, UnreconciledLayers) {
  LayerTableFixture f({L"0", L"Walls", L"Doors", L"Roof"});
  for (const wchar_t* name : {L"0", L"Doors"})
    f.table->getRecord(name, ZaDb::kForWrite)->setIsReconciled(true);
  ZaArray<ZaDbObjectId> ids;
  ids.append(f.table->getAt(L"0"));
  EXPECT_TRUE(f.table->hasUnreconciledLayers());
  EXPECT_EQ(f.table->getUnreconciledLayers(ids), eOk);
  ASSERT_EQ(ids.length(), 2);
  EXPECT_EQ(ids[0], f.table->getAt(L"Walls"));
  EXPECT_EQ(ids[1], f.table->getAt(L"Roof"));
  for (const wchar_t* name : {L"Walls", L"Roof"})
    f.table->getRecord(name, ZaDb::kForWrite)->setIsReconciled(true);
  EXPECT_FALSE(f.table->hasUnreconciledLayers());
  EXPECT_EQ(f.table->getUnreconciledLayers(ids), eOk);
  EXPECT_TRUE(ids.isEmpty());
}

}  // namespace zatest_ZaDbLayerTableTest
