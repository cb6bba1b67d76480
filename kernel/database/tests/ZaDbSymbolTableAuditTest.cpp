// The audit of symbol tables: repeated items, items that are no records of
// the table, and repeated names, reported and (when fixing) repaired.
#include <gtest/gtest.h>

#include "ZaAuditInfo.h"
#include "ZaDbCoreTestObjects.h"
#include "ZaDbDictionary.h"
#include "ZaDbLayerTableRecord.h"
#include "ZaDbSymbolTables.h"
#include "ZaDbTestDatabase.h"
#include "ZaTestSupport.h"

namespace zatest_tableaudit {
struct AuditRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbLayerTableRecord> layer;
  ScopedRxClass<ZaDbLayerTable> layerTable;
};

/// A layer table with "A", "B" and "C"; each case then damages it.
struct AuditFixture {
  AuditRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db{new ZaDbDatabase, kZaRxObjAttach};
  ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::createObject();
  ZaDbObjectId a, b, c;
  AuditFixture() {
    zaTestKeepErasedObjects(db.get());
    db->addZaDbObject(table.get());
    a = addLayer(L"A");
    b = addLayer(L"B");
    c = addLayer(L"C");
  }
  ZaDbObjectId addLayer(const wchar_t* name) {
    auto layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer.get());
  }
  ZaString nameOf(const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.openObject().get());
    return record ? record->recordImpl()->name() : ZaString(L"<no record>");
  }
};

struct Damage {
  const char* what;
  void (*apply)(AuditFixture&);
  /// What a fixing audit leaves: the live items in order and their names.
  std::vector<const wchar_t*> namesAfterFix;
};

void repeatItem(AuditFixture& f) { f.table->tableImpl()->items().append(ZaSymbolTableItem(f.b)); }
void foreignItem(AuditFixture& f) {
  auto dict = ZaDbDictionary::createObject();
  f.table->tableImpl()->items().append(ZaSymbolTableItem(f.db->addZaDbObject(dict.get())));
}
void repeatName(AuditFixture& f) {
  // A file gives two live records the same name; the table does not check it.
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(f.a.openObject(ZaDb::kForWrite).get());
  layer->recordImpl()->setKeyName(L"c");
  f.table->tableImpl()->needSorting();
}

// Catches each damage left in place, reported more or less than once, or
// repaired by an audit that must not fix.
TEST(ZaDbSymbolTableAudit, DamagesReportedOnceAndFixedOnlyWhenAsked) {
  const Damage damages[] = {
      {"same record twice", repeatItem, {L"A", L"B", L"C"}},
      {"item that is no layer", foreignItem, {L"A", L"B", L"C"}},
      // "A" (item 0) and "C" share a name: the later item, "C", is renamed.
      {"two records of one name", repeatName, {L"c", L"B", L"$KV_AUDIT_GENERATED_"}},
  };
  for (const Damage& d : damages) {
    for (bool fix : {false, true}) {
      SCOPED_TRACE(std::string(d.what) + (fix ? " fixing" : " checking"));
      AuditFixture f;
      d.apply(f);
      const std::uint32_t itemsBefore = f.table->tableImpl()->items().size();
      ZaAuditInfo info;
      info.setFixErrors(fix);
      f.table->tableImpl()->audit(&info);
      EXPECT_EQ(info.numErrors(), 1);
      EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
      std::vector<ZaString> live;
      for (auto it = f.table->newIterator(); !it->done(); it->step()) live.push_back(f.nameOf(it->getRecordId()));
      if (!fix) {
        EXPECT_EQ(f.table->tableImpl()->items().size(), itemsBefore);
        continue;
      }
      ASSERT_EQ(live.size(), d.namesAfterFix.size());
      for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_TRUE(live[i].find(d.namesAfterFix[i]) == 0) << i;
      }
      // A second audit finds nothing more.
      ZaAuditInfo again;
      again.setFixErrors(true);
      f.table->tableImpl()->audit(&again);
      EXPECT_EQ(again.numErrors(), 0);
    }
  }
}
}  // namespace zatest_tableaudit
using namespace zatest_tableaudit;
