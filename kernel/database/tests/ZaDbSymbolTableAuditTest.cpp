// The audit of symbol tables: repeated items, items that are no records of
// the table, and repeated names, reported and (when fixing) repaired.
#include <gtest/gtest.h>

#include "ZaAuditInfo.h"
#include "ZaDbCoreTestObjects.h"
#include "ZaDbDictionary.h"
#include "ZaDbLayerTableRecord.h"
#include "ZaDbSymbolTableNames.h"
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
      f.table->tableImpl()->ZaDbSymbolTableImpl::audit(&info);  // the common part only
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
      f.table->tableImpl()->ZaDbSymbolTableImpl::audit(&again);
      EXPECT_EQ(again.numErrors(), 0);
    }
  }
}
// Catches a suffix order other than 0-9, A-Z, then one place more, and a
// carry that skips or repeats a suffix.
TEST(ZaDbSymbolTableNames, CounterSuffixOrder) {
  ZaExtendSymNameCounter counter;
  const std::pair<int, const char*> rows[] = {{0, "0"},   {9, "9"},   {10, "A"},    {35, "Z"},    {36, "00"},
                                              {71, "0Z"}, {72, "10"}, {1331, "ZZ"}, {1332, "000"}};
  int at = 0;
  for (const auto& [steps, expected] : rows) {
    SCOPED_TRACE(steps);
    for (; at < steps; ++at) counter++;
    EXPECT_STREQ(counter.getBuf(), expected);
  }
}

// Catches a taken name kept, suffixes appended past 25 characters, or a
// suffix tried twice.
TEST(ZaDbSymbolTableNames, AdjustedNameIsFreeInTheTable) {
  AuditFixture f;
  const ZaString long26(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  for (const ZaString& taken : {ZaString(L"A0"), ZaString(L"A1"), long26, long26.left(25) + L"0"}) {
    f.addLayer(taken.c_str());
  }
  ZaSmartPtr<ZaDbLayerTableRecord> record = ZaDbLayerTableRecord::cast(f.b.openObject().get());
  struct Row {
    ZaString in, out;
  };
  for (const Row& row : {Row{L"Free", L"Free"}, Row{L"A", L"A2"}, Row{long26, long26.left(25) + L"1"}}) {
    SCOPED_TRACE(std::wstring(row.in.c_str()));
    ZaString name = row.in;
    adjustRecordName(record.get(), name);
    EXPECT_EQ(name, row.out);
  }
}
}  // namespace zatest_tableaudit
using namespace zatest_tableaudit;
