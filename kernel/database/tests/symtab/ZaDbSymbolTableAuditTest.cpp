// The audit of symbol tables: repeated items, items that are no records of
// the table, and repeated names, reported and (when fixing) repaired.
#include <gtest/gtest.h>

#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTableNames.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"

#include <functional>
#include <string>
#include <vector>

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

/// A new drawing with host messages: a layer to audit, and blocks "XR" (an
/// external reference with a path) and "PLAIN".
struct RecordAuditFixture {
  DrawingRuntimeClasses classes;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaDbObjectId xref, plain, overlay, layer;
  RecordAuditFixture() {
    xref = addBlock(L"XR", true);
    plain = addBlock(L"PLAIN", false);
    overlay = addBlock(L"OV", false, true);
    ZaSmartPtr<ZaDbLayerTableRecord> made = ZaDbLayerTableRecord::createObject();
    made->setName(L"L");
    layer = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForWrite).get())->add(made.get());
  }
  ZaDbObjectId addBlock(const wchar_t* name, bool reference, bool overlaid = false) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    if (reference || overlaid) {
      block->blockImpl()->setXRef(reference);
      block->blockImpl()->setOverlaid(overlaid);
      block->setPathName(L"c:/drawings/xr.dwg");
    }
    return ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get())->add(block.get());
  }
  /// The layer's state set without any check, as a file may give it.
  void spoil(const wchar_t* name, bool dependent, const ZaDbObjectId& block) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(layer.openObject(ZaDb::kForWrite).get());
    record->recordImpl()->setKeyName(name);
    record->recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kDependent, dependent);
    record->recordImpl()->m_xrefBlockId = block;
  }
  ZaSmartPtr<ZaDbSymbolTableRecord> record() { return ZaDbSymbolTableRecord::cast(layer.openObject().get()); }
  std::string handle(const ZaDbObjectId& id) { return "(" + std::string(static_cast<const char*>(id.getHandle().ascii())) + ")"; }
};

std::string recNarrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

/// Each report as "value | validation | fix".
class RecordAuditLog : public ZaAuditInfo {
 public:
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(recNarrow(value) + " | " + recNarrow(validation) + " | " + recNarrow(fix));
  }
};

struct RecordAuditRow {
  const char* what;
  const wchar_t* name;
  bool dependent;
  int block;  // 0 none, 1 "XR", 2 "PLAIN", 3 an id that opens no block, 4 "OV"
  /// The reports ("%H" stands for the generated name's handle part).
  std::vector<std::string> reports;
  int errors;
  /// After fixing: name, dependent flag, block.
  const wchar_t* fixedName;
  bool fixedDependent;
  int fixedBlock;
};

// Catches a dependence check or a name check that reports the wrong
// message, counts other than once per finding (a bar whose prefix names no
// reference is two findings: the prefix looked up, then the bar), repairs
// while only checking, or repairs to another state than the one its report
// names.
TEST(ZaDbSymbolTableRecordAudit, DependenceAndNameFindings) {
  const std::string gen = "$KV_AUDIT_GENERATED_";
  const RecordAuditRow rows[] = {
      {"dependent, lost block, prefix of a reference", L"XR|WALL", true, 3,
       {"Is externally dependent on an Xref, but XRefBlockId (XR) | Invalid | Created"}, 1, L"XR|WALL", true, 1},
      {"dependent, lost block, no prefix", L"WALL", true, 3,
       {"Is externally dependent on an Xref, but Xref BlockRecord (%B) | Invalid | Removed dependence"}, 1, L"WALL",
       false, 0},
      {"independent, its prefix's block", L"XR|WALL", false, 1,
       {"Is not externally dependent on an Xref, but XRefBlockId (AcDbBlockTableRecord%X) is valid and name has "
        "vertical bar | Invalid | Set to True"},
       1, L"XR|WALL", true, 1},
      {"independent, another block", L"WALL", false, 2,
       {"Is not externally dependent on an Xref, but XRefBlockId (%P) is not Null | Invalid | Set to Null"}, 1, L"WALL",
       false, 0},
      {"independent, prefix of a reference", L"XR|WALL", false, 0,
       {"Is not externally dependent on an Xref, but XRefBlockId (AcDbBlockTableRecord%X) is valid and name has "
        "vertical bar | Invalid | Set to True"},
       1, L"XR|WALL", true, 1},
      {"dependent without a bar", L"WALL", true, 1,
       {"Is externally dependent on an Xref, but name (WALL) has no vertical bar | Invalid | XR|WALL"}, 1, L"XR|WALL",
       true, 1},
      {"independent with a bar", L"NO|WALL", false, 0,
       {"Non Xref-dependent record contains vertical bar. | Invalid | " + gen + "%L"}, 2, nullptr, false, 0},
      {"bad character", L"A<B", false, 0, {"Character(s) in record name | Invalid | " + gen + "%L"}, 1, nullptr,
       false, 0},
      {"bad character after a reference prefix", L"XR|A<B", true, 1,
       {"Character(s) in record name | Invalid | XR|" + gen + "%L"}, 1, nullptr, true, 1},
      {"sound", L"XR|WALL", true, 1, {}, 0, L"XR|WALL", true, 1},
      {"dependent, lost block, prefix of an overlay", L"OV|WALL", true, 3, {}, 1, L"OV|WALL", true, 3},
  };
  for (const RecordAuditRow& row : rows) {
    for (bool fix : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (fix ? ", fixing" : ", checking"));
      RecordAuditFixture f;
      const ZaDbObjectId lost = f.db->getLayerTableId();  // opens, but as no block
      const ZaDbObjectId blocks[] = {ZaDbObjectId(), f.xref, f.plain, lost, f.overlay};
      f.spoil(row.name, row.dependent, blocks[row.block]);
      RecordAuditLog log;
      log.setFixErrors(fix);
      {
        ZaSmartPtr<ZaDbSymbolTableRecord> record = f.record();
        record->recordImpl()->verifyXrefDependence(&log);
        record->recordImpl()->verifyName(&log);
      }
      std::vector<std::string> expected;
      for (std::string r : row.reports) {
        for (auto [mark, text] : {std::pair<std::string, std::string>{"%B", f.handle(lost)},
                                  {"%X", f.handle(f.xref)}, {"%P", f.handle(f.plain)}, {"%L", f.handle(f.layer)}})
          if (std::size_t at = r.find(mark); at != std::string::npos) r.replace(at, 2, text);
        expected.push_back(r);
      }
      EXPECT_EQ(log.rows, expected);
      EXPECT_EQ(log.numErrors(), row.errors);
      EXPECT_EQ(log.numFixes(), fix ? row.errors : 0);
      ZaSmartPtr<ZaDbSymbolTableRecord> after = f.record();
      const bool changed = fix && row.errors;
      const std::string name = recNarrow(after->recordImpl()->name());
      if (changed && !row.fixedName) {
        EXPECT_NE(name.find(gen), std::string::npos) << name;
      } else {
        EXPECT_EQ(name, recNarrow(changed ? row.fixedName : row.name));
      }
      EXPECT_EQ(after->isDependent(), changed ? row.fixedDependent : row.dependent);
      EXPECT_EQ(after->recordImpl()->m_xrefBlockId, changed ? blocks[row.fixedBlock] : blocks[row.block]);
    }
  }
}

// Catches an empty name left unreported by the record's own audit or by
// its table's, and escapes stored as typed by setName.
TEST(ZaDbSymbolTableRecordAudit, EmptyNameAndEscapedNames) {
  RecordAuditFixture f;
  f.spoil(L"", false, ZaDbObjectId());
  RecordAuditLog log;
  log.setFixErrors(true);
  ZaDbSystemInternals::getImpl(f.record().get())->audit(&log);
  ASSERT_EQ(log.rows.size(), 1u);
  EXPECT_EQ(log.rows[0], "Record name is empty | Invalid | $KV_AUDIT_GENERATED_" + f.handle(f.layer));
  EXPECT_EQ(recNarrow(f.record()->getName()), "$KV_AUDIT_GENERATED_" + f.handle(f.layer));

  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(f.layer.openObject(ZaDb::kForWrite).get());
  record->setName(L"W\\U+00C4LL");
  EXPECT_EQ(record->getName(), ZaString(L"W\u00C4LL"));
  EXPECT_TRUE(ZaDbSymbolTable::cast(f.db->getLayerTableId().openObject().get())->has(L"W\u00C4LL"));
}

// Catches a rename during the drawing's undo that goes through the table
// (refusing a name the table still holds), and the shortcut taken outside
// the undo.
TEST(ZaDbSymbolTableRecordAudit, UndoStoresTheNameAlone) {
  RecordAuditFixture f;
  ZaSmartPtr<ZaDbLayerTableRecord> other = ZaDbLayerTableRecord::createObject();
  other->setName(L"TAKEN");
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(f.db->getLayerTableId().openObject(ZaDb::kForWrite).get());
  layers->add(other.get());
  other = nullptr;
  layers = nullptr;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(f.db.get());
  impl->setPerformingDbUndo(true);
  {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(f.layer.openObject(ZaDb::kForWrite).get());
    EXPECT_NO_THROW(record->setName(L"TAKEN"));
    EXPECT_EQ(record->getName(), ZaString(L"TAKEN"));
  }
  impl->setPerformingDbUndo(false);
  // Outside the undo the table refuses the name a live record holds.
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(f.layer.openObject(ZaDb::kForWrite).get());
  record->setName(L"L2");
  EXPECT_ZA_ERROR(record->setName(L"0"), eDuplicateRecordName);
  EXPECT_EQ(record->getName(), ZaString(L"L2"));
}
}  // namespace zatest_tableaudit
