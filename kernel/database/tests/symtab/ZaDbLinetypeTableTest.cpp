// The linetype table: ByBlock and ByLayer in their slots (lookups, add,
// index numbers), the walk that lists them first, the slots through the
// copy filer, and the table's audit of its slots and of "Continuous".
#include "database/symtab/ZaDbLinetypeTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbLinetypeTableTest {
struct LtRuntime : DrawingRuntimeClasses {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  ScopedRxClass<ZaDbLinetypeTableIterator> linetypeIterator;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A database without standard contents and a linetype table in it, open
/// for write while the fixture lives.
struct LtFixture {
  LtRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbLinetypeTable> table = ZaDbLinetypeTable::createObject();
  LtFixture() {
    db->addZaDbObject(table.get());
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().linetypeTable = table->objectId();
  }

  ZaDbObjectId add(const wchar_t* name) {
    ZaSmartPtr<ZaDbLinetypeTableRecord> linetype = ZaDbLinetypeTableRecord::createObject();
    linetype->setName(name);
    return table->add(linetype.get());
  }
  /// The drawing's standard linetypes refuse to be erased: lost behind their back.
  void erase(const ZaDbObjectId& id) { zaTestLoseStandardRecord(id); }
  std::vector<ZaDbObjectId> walk(bool forward, bool skipErased) const {
    std::vector<ZaDbObjectId> out;
    for (auto it = table->newIterator(forward, skipErased); !it->done(); it->step(forward, skipErased))
      out.push_back(it->getRecordId());
    return out;
  }
  const ZaDbDatabaseIds& ids() const { return ZaDbDatabaseImpl::getImpl(db.get())->dbIds(); }
  /// A record owned by the table but in neither its list nor a slot.
  ZaDbObjectId loose(const wchar_t* name) {
    ZaSmartPtr<ZaDbLinetypeTableRecord> linetype = ZaDbLinetypeTableRecord::createObject();
    linetype->setName(name);
    return db->addZaDbObject(linetype.get(), table->objectId());
  }
  /// Appends `id` to the list as a file read does, whatever its name.
  void list(const ZaDbObjectId& id) {
    table->tableImpl()->push_back(ZaSymbolTableItem(id));
    table->tableImpl()->needSorting();
  }
};

std::string ltNarrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

/// Each report as "value | validation | default".
class LtAuditLog : public ZaAuditInfo {
 public:
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(ltNarrow(value) + " | " + ltNarrow(validation) + " | " + ltNarrow(fix));
  }
};

// Catches the slots kept in the list, or the cached ids left behind.
TEST(ZaDbLinetypeTable, SlotsStayOutOfTheList) {
  LtFixture f;
  const ZaDbObjectId byBlock = f.add(L"ByBlock");
  const ZaDbObjectId byLayer = f.add(L"BYLAYER");
  const ZaDbObjectId dashed = f.add(L"Dashed");
  EXPECT_EQ(f.table->tableImpl()->items().size(), 1u);
  EXPECT_EQ(f.table->getLinetypeByBlockId(), byBlock);
  EXPECT_EQ(f.table->getLinetypeByLayerId(), byLayer);
  EXPECT_EQ(f.ids().linetypeByBlock, byBlock);
  EXPECT_EQ(f.ids().linetypeByLayer, byLayer);
  EXPECT_EQ(byBlock->owner(), static_cast<ZaDbStub*>(f.table->objectId()));
  // Names without regard to case, by id and opened.
  EXPECT_EQ(f.table->getAt(L"BYBLOCK"), byBlock);
  EXPECT_EQ(f.table->getAt(L"bylayer"), byLayer);
  EXPECT_EQ(f.table->getAt(L"dASHED"), dashed);
  EXPECT_EQ(f.db->linetypeIdOf(L"byblock"), byBlock);
  ASSERT_TRUE(f.table->getRecord(L"ByLayer", ZaDb::kForRead));
  EXPECT_TRUE(f.table->has(byLayer));
  EXPECT_TRUE(f.table->has(dashed));
  EXPECT_FALSE(f.table->has(ZaDbObjectId()));
}

// Catches a "ByBlock" or "ByLayer" answered from the list: they are known
// even while their slot is empty.
TEST(ZaDbLinetypeTable, EmptySlotsAreStillKnown) {
  LtFixture f;
  EXPECT_TRUE(f.table->has(L"BYLAYER"));
  EXPECT_TRUE(f.table->has(L"byblock"));
  EXPECT_FALSE(f.table->has(L"Dashed"));
  EXPECT_TRUE(f.table->getAt(L"ByLayer").isNull());
  EXPECT_FALSE(f.table->getAt(L"ByLayer", ZaDb::kForRead));
  EXPECT_TRUE(f.walk(true, true).empty());
  EXPECT_TRUE(f.walk(false, true).empty());
}

// Catches a second live ByBlock accepted, and an erased one that blocks
// its replacement.
TEST(ZaDbLinetypeTable, AddIntoASlot) {
  LtFixture f;
  const ZaDbObjectId first = f.add(L"ByBlock");
  ZaSmartPtr<ZaDbLinetypeTableRecord> twin = ZaDbLinetypeTableRecord::createObject();
  twin->setName(L"BYBLOCK");
  try {
    f.table->add(twin.get());
    ADD_FAILURE() << "a second ByBlock was accepted";
  } catch (const ZaError_DuplicateRecordName& e) {
    EXPECT_EQ(e.existingRecordId(), first);
  }
  EXPECT_TRUE(twin->objectId().isNull());
  EXPECT_EQ(f.table->getLinetypeByBlockId(), first);

  f.erase(first);
  EXPECT_EQ(f.table->getAt(L"ByBlock"), first);  // the slot as it stands
  const ZaDbObjectId second = f.add(L"byblock");
  EXPECT_NE(second, first);
  EXPECT_EQ(f.table->getLinetypeByBlockId(), second);
  EXPECT_EQ(f.ids().linetypeByBlock, second);

  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"ByLayer");
  EXPECT_ZA_ERROR(f.table->add(layer.get()), eNotThatKindOfClass);
  EXPECT_TRUE(f.table->getLinetypeByLayerId().isNull());
}

// Catches the walk listing the slots anywhere but first (last backwards),
// skipping them as erased, or a seek that loses its place.
TEST(ZaDbLinetypeTable, WalkOrder) {
  LtFixture f;
  const ZaDbObjectId byBlock = f.add(L"ByBlock");
  const ZaDbObjectId byLayer = f.add(L"ByLayer");
  using Ids = std::vector<ZaDbObjectId>;
  EXPECT_EQ(f.walk(true, true), (Ids{byBlock, byLayer}));
  EXPECT_EQ(f.walk(false, true), (Ids{byLayer, byBlock}));

  const ZaDbObjectId continuous = f.add(L"Continuous");
  const ZaDbObjectId gone = f.add(L"Gone");
  const ZaDbObjectId dashed = f.add(L"Dashed");
  f.erase(gone);
  f.erase(byBlock);
  EXPECT_EQ(f.walk(true, true), (Ids{byBlock, byLayer, continuous, dashed}));
  EXPECT_EQ(f.walk(false, true), (Ids{dashed, continuous, byLayer, byBlock}));
  EXPECT_EQ(f.walk(true, false), (Ids{byBlock, byLayer, continuous, gone, dashed}));
  EXPECT_EQ(f.walk(false, false), (Ids{dashed, gone, continuous, byLayer, byBlock}));

  ZaSmartPtr<ZaDbSymbolTableIterator> it = f.table->newIterator();
  EXPECT_TRUE(it->seek(byLayer));
  EXPECT_EQ(it->getRecordId(), byLayer);
  it->step();
  EXPECT_EQ(it->getRecordId(), continuous);
  EXPECT_TRUE(it->seek(dashed));
  it->step(false);
  EXPECT_EQ(it->getRecordId(), continuous);
  EXPECT_TRUE(it->seek(byBlock));
  it->step(false);
  EXPECT_TRUE(it->done());
}

// The numbers formats give linetypes: 32767 ByLayer (and no linetype),
// 32766 ByBlock, else the list position.
TEST(ZaDbLinetypeTable, IndexNumbers) {
  LtFixture f;
  const ZaDbObjectId byBlock = f.add(L"ByBlock");
  const ZaDbObjectId byLayer = f.add(L"ByLayer");
  const ZaDbObjectId continuous = f.add(L"Continuous");
  const ZaDbObjectId dashed = f.add(L"Dashed");
  const ZaDbLinetypeTableImpl* impl = f.table->linetypeImpl();
  struct Row {
    ZaDbObjectId id;
    const wchar_t* name;
    int index;
  };
  const Row cases[] = {
      {byLayer, L"ByLayer", 32767}, {byBlock, L"ByBlock", 32766}, {continuous, L"Continuous", 0},
      {dashed, L"Dashed", 1},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(impl->getIndexById(c.id), c.index);
    EXPECT_EQ(impl->getByIndex(c.index), c.id);
    EXPECT_EQ(impl->getNameByIndex(c.index), ZaString(c.name));
    EXPECT_EQ(impl->getIndexByName(ZaString(c.name).makeUpper()), c.index);
  }
  EXPECT_EQ(impl->getIndexById(ZaDbObjectId()), 32767);
  EXPECT_EQ(impl->getIndexByName(L"Missing"), -1);
  EXPECT_THROW(impl->getByIndex(2), ZaError);
}

// Catches the slots lost (or read into the list) through the copy filer.
TEST(ZaDbLinetypeTable, CopyFilerKeepsTheSlots) {
  LtFixture f;
  const ZaDbObjectId byBlock = f.add(L"ByBlock");
  const ZaDbObjectId byLayer = f.add(L"ByLayer");
  const ZaDbObjectId continuous = f.add(L"Continuous");
  auto filer = zadbCreateCopyFiler(f.db.get());
  ASSERT_EQ(f.table->dwgOutFields(filer.get()), eOk);
  filer->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbLinetypeTable> copy = ZaDbLinetypeTable::createObject();
  f.db->addZaDbObject(copy.get());
  ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(copy->getLinetypeByBlockId(), byBlock);
  EXPECT_EQ(copy->getLinetypeByLayerId(), byLayer);
  ASSERT_EQ(copy->tableImpl()->items().size(), 1u);
  EXPECT_EQ(copy->getAt(L"continuous"), continuous);
}

using Rows = std::vector<std::string>;

// Catches slots left holding records of the wrong name, the two swapped
// records not swapped back, a listed "ByBlock" left in the list, and a
// record of another name lost when it leaves a slot.
TEST(ZaDbLinetypeTable, AuditPutsTheRightRecordsInTheSlots) {
  {
    SCOPED_TRACE("slots swapped");
    LtFixture f;
    const ZaDbObjectId byBlock = f.add(L"ByBlock");
    const ZaDbObjectId byLayer = f.add(L"ByLayer");
    f.add(L"Continuous");
    std::swap(f.table->linetypeImpl()->m_byBlock, f.table->linetypeImpl()->m_byLayer);
    LtAuditLog log;
    log.setFixErrors(true);
    f.table->audit(&log);
    EXPECT_EQ(log.rows, (Rows{"LineType ByBlock has invalid name \"ByLayer\" | ByBlock | ByBlock",
                              "LineType ByLayer has invalid name ByBlock | ByLayer | ByLayer"}));
    EXPECT_EQ(log.numErrors(), 2);
    EXPECT_EQ(log.numFixes(), 2);
    EXPECT_EQ(f.table->getLinetypeByBlockId(), byBlock);
    EXPECT_EQ(f.table->getLinetypeByLayerId(), byLayer);
    EXPECT_EQ(f.ids().linetypeByBlock, byBlock);
    EXPECT_EQ(f.table->tableImpl()->items().size(), 1u);
  }
  {
    SCOPED_TRACE("a listed ByBlock and a Dashed in the slot");
    LtFixture f;
    f.add(L"Continuous");
    f.add(L"ByLayer");
    const ZaDbObjectId listed = f.loose(L"ByBlock");
    const ZaDbObjectId dashed = f.loose(L"Dashed");
    f.list(listed);
    f.table->linetypeImpl()->m_byBlock = dashed;
    LtAuditLog log;
    log.setFixErrors(true);
    f.table->audit(&log);
    EXPECT_EQ(log.rows, (Rows{"LineType ByBlock has invalid name \"Dashed\" | ByBlock | ByBlock",
                              "LineType ByBlock placed in ordinary list | Invalid | Removed"}));
    EXPECT_EQ(f.table->getLinetypeByBlockId(), listed);
    EXPECT_EQ(f.ids().linetypeByBlock, listed);
    EXPECT_EQ(f.table->getAt(L"Dashed"), dashed);
    EXPECT_EQ(f.table->tableImpl()->ZaDbSymbolTableImpl::getIndexById(listed), -1);
    EXPECT_EQ(f.walk(true, true).size(), 4u);
  }
  {
    SCOPED_TRACE("without fixing nothing moves");
    LtFixture f;
    f.add(L"Continuous");
    f.add(L"ByLayer");
    const ZaDbObjectId dashed = f.loose(L"Dashed");
    f.table->linetypeImpl()->m_byBlock = dashed;
    LtAuditLog log;
    f.table->audit(&log);
    EXPECT_EQ(log.numErrors(), 1);
    EXPECT_EQ(log.numFixes(), 0);
    EXPECT_EQ(f.table->getLinetypeByBlockId(), dashed);
  }
}

// An emptied slot without a namesake gets a new record; a slot that does
// not open stops the audit.
TEST(ZaDbLinetypeTable, AuditMakesANewSlotRecordOrStops) {
  LtFixture f;
  f.add(L"Continuous");
  f.add(L"ByLayer");
  const ZaDbObjectId dashed = f.loose(L"Dashed");
  f.table->linetypeImpl()->m_byBlock = dashed;
  LtAuditLog log;
  log.setFixErrors(true);
  f.table->audit(&log);
  const ZaDbObjectId made = f.table->getLinetypeByBlockId();
  ASSERT_FALSE(made.isNull());
  EXPECT_NE(made, dashed);
  EXPECT_EQ(f.ids().linetypeByBlock, made);
  EXPECT_EQ(ltNarrow(f.table->getRecord(L"ByBlock", ZaDb::kForRead)->getName()), "ByBlock");
  EXPECT_EQ(f.table->getAt(L"Dashed"), dashed);

  f.table->linetypeImpl()->m_byLayer = ZaDbObjectId();
  LtAuditLog stopped;
  EXPECT_THROW(f.table->audit(&stopped), ZaError);
}

// "Continuous" made when missing and moved to the front, with the counts
// the reports give; a clean table reports nothing.
TEST(ZaDbLinetypeTable, AuditKeepsContinuousFirst) {
  struct Row {
    const char* name;
    std::vector<const wchar_t*> list;
    bool fix;
    Rows rows;
    bool continuousAfter;
  };
  const Row cases[] = {
      {"clean", {L"Continuous", L"Dashed"}, true, {}, true},
      {"missing, other records",
       {L"Dashed"},
       true,
       {"LineType Continuous missing | Invalid | Created", "LineType Continuous has invalid index 1 | Not 0 | Set to 0"},
       true},
      {"missing, empty list", {}, true, {"LineType Continuous missing | Invalid | Created"}, true},
      {"missing, not fixing", {L"Dashed"}, false, {"LineType Continuous missing | Invalid | Created"}, false},
      {"second", {L"Dashed", L"Continuous"}, true, {"LineType Continuous has invalid index 1 | Not 0 | Set to 0"}, true},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    LtFixture f;
    f.add(L"ByBlock");
    f.add(L"ByLayer");
    for (const wchar_t* name : c.list) f.add(name);
    LtAuditLog log;
    log.setFixErrors(c.fix);
    f.table->audit(&log);
    EXPECT_EQ(log.rows, c.rows);
    EXPECT_EQ(log.numErrors(), int(c.rows.size()));
    EXPECT_EQ(log.numFixes(), c.fix ? int(c.rows.size()) : 0);
    const ZaDbObjectId continuous = f.table->getAt(L"Continuous");
    EXPECT_EQ(!continuous.isNull(), c.continuousAfter);
    if (c.fix) {
      EXPECT_EQ(f.table->tableImpl()->items()[0].getVal(), continuous);
    }
  }
}
// Catches a standard linetype that fills drawing traits or is not told
// apart by its flag.
TEST(ZaDbLinetypeTable, StandardRecordsSetNoTraits) {
  LtFixture f;
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(f.db.get())->dbIds();
  ids.linetypeContinuous = f.add(L"Continuous");
  ids.linetypeByBlock = f.add(L"ByBlock");
  ids.linetypeByLayer = f.add(L"ByLayer");
  const ZaDbObjectId dashed = f.add(L"Dashed");
  const struct {
    ZaDbObjectId id;
    std::uint32_t flags;
  } cases[] = {{ids.linetypeContinuous, 0x80000}, {ids.linetypeByBlock, 0x20000}, {ids.linetypeByLayer, 0x40000},
               {dashed, 0}};
  for (const auto& c : cases) {
    ZaSmartPtr<ZaDbObject> record = c.id.safeOpenObject(ZaDb::kForRead);
    EXPECT_EQ(ZaDbLinetypeTableRecord::cast(record.get())->setAttributes(nullptr) & 0xE0000u, c.flags);
  }
}
}  // namespace zatest_ZaDbLinetypeTableTest
