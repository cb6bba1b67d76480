// Data links: the link object's fields, its update and repath without an
// adapter, custom data and targets; its records through the test filers;
// saves for older releases; the manager and its dictionary; cell ranges of
// a table bound to links (fitting, copying, unbinding); and a drawing with
// a linked table saved as DWG 2018 and DXF and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataLink.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbDataLinkTest {

struct LinkRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbDataCell> dataCell;
  ScopedRxClass<ZaDbDataColumn> dataColumn;
  ScopedRxClass<ZaDbDataTable> dataTable;
  ScopedRxClass<ZaDbTable> table;
  ScopedRxClass<ZaDbDataLink> link;
  ScopedRxClass<ZaDbDataLinkUpdatePE> updatePE;
  ScopedRxClass<ZaDbDataLinkManager> manager;
};

struct LinkDrawing {
  LinkRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  LinkDrawing() { db->initialize(); }
  ZaDbDataLinkManager* manager() { return zaDbGetDataLinkManager(db.get()); }
  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
  /// Fills the link's content with `rows` by `columns` texts "r<i>c<j>".
  void fillContent(const ZaDbObjectId& linkId, int rows, int columns) {
    ZaSmartPtr<ZaDbDataLink> link = open<ZaDbDataLink>(linkId);
    const ZaDbObjectId contentId = link->contentId();
    link.release();
    ZaSmartPtr<ZaDbTableContent> c = open<ZaDbTableContent>(contentId, ZaDb::kForWrite);
    c->setSize(rows, columns);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j)
        c->setValue(i, j, 0, ZaValue(ZaString((L"r" + std::to_wstring(i) + L"c" + std::to_wstring(j)).c_str())));
  }
  ZaDbObjectId addToModelSpace(ZaDbEntity* e) {
    ZaSmartPtr<ZaDbBlockTableRecord> space = open<ZaDbBlockTableRecord>(db->modelSpaceId(), ZaDb::kForWrite);
    return space->appendZaDbEntity(e);
  }
};

std::string text(const ZaDbLinkedTableData* t, int row, int column) {
  if (t->numContents(row, column) == 0) return std::string();
  const std::wstring w(t->getText(row, column, 0).c_str());
  return std::string(w.begin(), w.end());
}

/// The cell's state, link flags and extent as "state/flags/rows x columns".
std::string linkState(const ZaDbLinkedTableData* t, int row, int column) {
  const ZaCellData* c = t->tableDataImpl()->getCell(row, column);
  if (!c) return "none";
  return std::to_string(c->state) + "/" + std::to_string(c->linkFlags) + "/" + std::to_string(c->linkedRowCount) +
         "x" + std::to_string(c->linkedColumnCount);
}

std::string rangeText(const ZaCellRange& r) {
  return std::to_string(r.topRow) + "," + std::to_string(r.leftColumn) + "," + std::to_string(r.bottomRow) + "," +
         std::to_string(r.rightColumn);
}

}  // namespace zatest_ZaDbDataLinkTest

namespace zatest_ZaDbDataLinkTest {

// A new link, then an update and a repath without an adapter: only the
// status changes, to eDataLinkAdapterNotFound (stored as 650).
TEST(ZaDbDataLink, UpdateWithoutAdapterRecordsOnlyTheStatus) {
  LinkRuntime rt;
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
  ZaDb::UpdateDirection direction = ZaDb::kUpdateDirectionDataToSource;
  ZaTimeStamp time(ZaTimeStamp::kInitToUniversalTime);
  ZaString message(L"x");
  EXPECT_EQ(link->getUpdateStatus(&direction, &time, &message), eDataLinkNotUpdatedYet);
  EXPECT_EQ(int(direction), 0);
  EXPECT_EQ(time, ZaTimeStamp());
  EXPECT_TRUE(message.isEmpty());
  EXPECT_TRUE(link->contentId().isNull());

  link->setUpdateOption(7);
  link->update(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  EXPECT_EQ(link->getUpdateStatus(&direction, &time, &message), eDataLinkAdapterNotFound);
  EXPECT_EQ(link->linkImpl()->updateStatus, 650);
  EXPECT_EQ(message, ZaString(L"DataLink adapter not found"));
  EXPECT_EQ(int(direction), 0);
  EXPECT_EQ(link->updateOption(), 7);
  EXPECT_TRUE(link->getCustomData(L"ACEXCEL_UPDATEOPTIONS").dataType() == ZaValue::kUnknown);

  link->setUpdateStatus(L"kept");
  ZaString base(L"C:/data");
  link->repathSourceFiles(base, ZaDb::kPathOptionRelative);
  EXPECT_EQ(link->linkImpl()->pathOption, 1);
  EXPECT_EQ(link->getUpdateStatus(nullptr, nullptr, &message), eDataLinkAdapterNotFound);
  EXPECT_EQ(message, ZaString(L"DataLink adapter not found"));
}

/// An adapter that reports a failure from both operations.
class FailingAdapter : public ZaDbDataLinkUpdatePE {
 public:
  ZaResult update(ZaDbDataLink*, ZaDb::UpdateDirection, ZaDb::UpdateOption) override {
    ++updates;
    return eDataLinkSourceNotFound;
  }
  ZaResult repathSourceFiles(ZaString&, ZaDb::PathOption, ZaString&) override { return eDataLinkBadConnectionString; }
  int updates = 0;
};

// With an adapter the update records direction, options, time and the
// three update items but not the adapter's result; a repath records it.
TEST(ZaDbDataLink, UpdateThroughAnAdapterRecordsTheUpdate) {
  LinkRuntime rt;
  ZaStaticRxObject<FailingAdapter> adapter;
  ZaDbDataLink::desc()->addX(ZaDbDataLinkUpdatePE::desc(), &adapter);
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
  link->setConnectionString(L"book.xlsx!Sheet1");
  link->update(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionSkipFormat);
  ZaDb::UpdateDirection direction{};
  ZaTimeStamp time;
  EXPECT_EQ(link->getUpdateStatus(&direction, &time, nullptr), eDataLinkNotUpdatedYet);
  EXPECT_EQ(adapter.updates, 1);
  EXPECT_EQ(direction, ZaDb::kUpdateDirectionSourceToData);
  EXPECT_EQ(link->updateOption(), 0x20000);
  EXPECT_GT(time.year(), 2000);
  EXPECT_EQ(link->getCustomData(L"ACEXCEL_UPDATEOPTIONS").dataType(), ZaValue::kLong);
  ZaString connection;
  EXPECT_TRUE(link->getCustomData(L"ACEXCEL_CONNECTION_STRING").get(connection));
  EXPECT_EQ(connection, ZaString(L"book.xlsx!Sheet1"));
  EXPECT_EQ(link->getCustomData(L"ACEXCEL_SOURCEDATE").dataType(), ZaValue::kDate);
  // A second update replaces the items.
  link->update(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  EXPECT_EQ(link->linkImpl()->customData.length(), 3u);
  ZaString base;
  link->repathSourceFiles(base, ZaDb::kPathOptionAbsolute);
  EXPECT_EQ(link->getUpdateStatus(nullptr, nullptr, nullptr), eDataLinkBadConnectionString);
  ZaDbDataLink::desc()->delX(ZaDbDataLinkUpdatePE::desc());
}

TEST(ZaDbDataLink, CustomDataAndTargets) {
  LinkRuntime rt;
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
  const ZaValue one(1), two(2), three(3);
  link->setCustomData(L"gone", nullptr);
  EXPECT_TRUE(link->linkImpl()->customData.isEmpty());
  link->setCustomData(L"a", &one);
  link->setCustomData(L"A", &two);
  link->setCustomData(L"b", &three);
  link->setCustomData(L"a", &three);
  EXPECT_EQ(int(link->getCustomData(L"a")), 3);
  EXPECT_EQ(int(link->getCustomData(L"A")), 2);
  EXPECT_TRUE(link->getCustomData(L"c").dataType() == ZaValue::kUnknown);
  link->setCustomData(L"a", nullptr);
  const ZaArray<ZaCustomData>& items = link->linkImpl()->customData;
  ASSERT_EQ(items.length(), 2u);
  EXPECT_EQ(items[0].key, ZaString(L"A"));
  EXPECT_EQ(items[1].key, ZaString(L"b"));

  LinkDrawing d;
  const ZaDbObjectId x = d.db->getBlockTableId(), y = d.db->getLayerTableId();
  ZaDbDataLinkImpl* impl = link->linkImpl();
  impl->addTarget(x);
  impl->addTarget(x);
  impl->addTarget(y);
  impl->removeTarget(d.db->getNamedObjectsDictionaryId());
  ZaArray<ZaDbObjectId> targets;
  targets.append(y);
  EXPECT_EQ(link->getTargets(targets), 2);
  ASSERT_EQ(targets.length(), 3u);
  EXPECT_EQ(targets[1], x);
  impl->removeTarget(x);
  ASSERT_EQ(impl->targets.length(), 1u);
  EXPECT_EQ(impl->targets[0], y);
}

// Stored update times that are no valid time give a zero time stamp.
TEST(ZaDbDataLink, InvalidUpdateTimesGiveZero) {
  LinkRuntime rt;
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
  const struct Row {
    std::int16_t time[7];
    bool valid;
  } rows[] = {
      {{2024, 5, 17, 13, 45, 30, 250}, true}, {{2024, 0, 17, 13, 45, 30, 250}, false},
      {{2024, 13, 17, 13, 45, 30, 250}, false}, {{2024, 5, 32, 13, 45, 30, 250}, false},
      {{2024, 5, 17, 24, 45, 30, 250}, false}, {{2024, 5, 17, 13, 60, 30, 250}, false},
      {{2024, 5, 17, 13, 45, 60, 250}, false}, {{2024, 5, 17, 13, 45, 30, 1000}, false},
      {{0, 5, 17, 13, 45, 30, 250}, false},    {{2024, 5, 17, -1, 45, 30, 250}, false},
  };
  for (const Row& row : rows) {
    std::copy(row.time, row.time + 7, link->linkImpl()->updateTime);
    ZaTimeStamp t(ZaTimeStamp::kInitToUniversalTime);
    link->getUpdateStatus(nullptr, &t, nullptr);
    if (!row.valid) {
      EXPECT_EQ(t, ZaTimeStamp()) << row.time[1] << "/" << row.time[2];
      continue;
    }
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 5);
    EXPECT_EQ(t.hour(), 13);
    EXPECT_EQ(t.millisecond(), 250);
  }
}

}  // namespace zatest_ZaDbDataLinkTest

// --- Records ---------------------------------------------------------------------------

namespace zatest_ZaDbDataLinkTest {

/// A link with every field set; `items` custom data items.
void fillLink(ZaDbDataLink* link, int items) {
  ZaDbDataLinkImpl* d = link->linkImpl();
  d->dataAdapterId = L"AcExcel";
  d->description = L"Prices";
  d->toolTip = L"tip";
  d->connectionString = L"prices.xlsx!Sheet1!A1:B3";
  d->name = L"loose";
  d->option = 0x10;
  d->updateOption = 0x40000;
  d->updateDirection = 1;
  d->updateStatus = 650;
  d->pathOption = 2;
  d->updateStatusMessage = L"DataLink adapter not found";
  const std::int16_t time[7] = {2025, 2, 28, 23, 59, 59, 999};
  std::copy(time, time + 7, d->updateTime);
  for (int i = 0; i < items; ++i) {
    const ZaValue v(i + 10);
    link->setCustomData(ZaString((L"k" + std::to_wstring(i)).c_str()), &v);
  }
}

void expectLinkBack(const ZaDbDataLink* link, int items) {
  const ZaDbDataLinkImpl* d = link->linkImpl();
  EXPECT_EQ(d->dataAdapterId, ZaString(L"AcExcel"));
  EXPECT_EQ(d->description, ZaString(L"Prices"));
  EXPECT_EQ(d->toolTip, ZaString(L"tip"));
  EXPECT_EQ(d->connectionString, ZaString(L"prices.xlsx!Sheet1!A1:B3"));
  EXPECT_EQ(d->option, items ? 0x18 : 0x10);
  EXPECT_EQ(d->updateOption, 0x40000);
  EXPECT_EQ(d->updateDirection, 1);
  EXPECT_EQ(d->updateStatus, 650);
  EXPECT_EQ(d->pathOption, 2);
  EXPECT_EQ(d->updateStatusMessage, ZaString(L"DataLink adapter not found"));
  EXPECT_EQ(d->updateTime[0], 2025);
  EXPECT_EQ(d->updateTime[6], 999);
  ASSERT_EQ(int(d->customData.length()), items);
  for (int i = 0; i < items; ++i) EXPECT_EQ(int(d->customData[unsigned(i)].value), i + 10);
}

// Catches a field the writers and readers do not walk alike, and the custom
// data bit: set in DWG exactly when items follow, kept out of DXF group 90
// and restored from the block read.
TEST(ZaDbDataLinkRecord, DwgAndDxfRoundTrip) {
  LinkRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  for (int items : {0, 2}) {
    SCOPED_TRACE(items);
    ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
    fillLink(link.get(), items);
    link->linkImpl()->option |= items ? 0 : 0x8;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    ASSERT_EQ(link->dwgOutFields(&out), eOk);
    EXPECT_EQ(link->linkImpl()->option, items ? 0x18 : 0x10);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbDataLink> back = ZaDbDataLink::createObject();
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(in.bytesLeft(), 0u);
    expectLinkBack(back.get(), items);

    TestDxfFiler f;
    f.ctrl = &ctrl;
    ASSERT_EQ(link->dxfOutFields(&f), eOk);
    bool block = false;
    for (const auto& rb : f.items) {
      if (rb->restype() == 90 && !block) {
        EXPECT_EQ(rb->getInt32(), 0x10);
      }
      if (rb->restype() == 305) block = rb->getString() == ZaString(L"CUSTOMDATA");
    }
    EXPECT_TRUE(block);
    f.pos = 0;
    ZaSmartPtr<ZaDbDataLink> dxfBack = ZaDbDataLink::createObject();
    ASSERT_EQ(dxfBack->dxfInFields(&f), eOk);
    expectLinkBack(dxfBack.get(), items);
  }
}

// A record whose counts its bytes cannot hold is refused before anything
// is sized by them.
TEST(ZaDbDataLinkRecord, DwgCountsBeyondTheRecordAreRefused) {
  LinkRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::createObject();
  fillLink(link.get(), 1);
  TestDwgFiler out;
  out.ctrl = &ctrl;
  link->dwgOutFields(&out);
  // The custom data count is the last int32 before the one item (key "k0",
  // value); the target count sits before the content handle.
  const std::size_t itemBytes = [&] {
    TestDwgFiler item;
    link->linkImpl()->customData[0].dwgOut(&item);
    return item.bytes.size();
  }();
  for (std::size_t at : {out.bytes.size() - itemBytes - 4, out.bytes.size() - itemBytes - 4 - 8 - 4}) {
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    const std::int32_t huge = 0x7FFFFFF0;
    std::memcpy(in.bytes.data() + at, &huge, 4);
    ZaSmartPtr<ZaDbDataLink> back = ZaDbDataLink::createObject();
    EXPECT_THROW(back->dwgInFields(&in), ZaError) << at;
  }
}

// AC1009 and older cannot hold a link; up to AC1014 a DWG save with
// round-trip saving keeps it.
TEST(ZaDbDataLinkRecord, SavesForOlderReleasesEraseIt) {
  const struct Row {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool kept;
  } rows[] = {
      {ZaDb::kDwg, ZaDb::kDHL_1009, false}, {ZaDb::kDxf, ZaDb::kDHL_1014, false},
      {ZaDb::kDwg, ZaDb::kDHL_1014, true},  {ZaDb::kDwg, ZaDb::kDHL_1015, true},
      {ZaDb::kDxf, ZaDb::kDHL_1015, true},
  };
  for (const Row& row : rows) {
    LinkDrawing d;
    const ZaDbObjectId id = d.manager()->createDataLink(L"AcExcel", L"L", L"", L"a.xlsx");
    ZaSmartPtr<ZaDbDataLink> link = d.open<ZaDbDataLink>(id, ZaDb::kForWrite);
    ZaDbSystemInternals::getImpl(link.get())->decomposeForSave(link.get(), row.type, row.version);
    link.release();
    EXPECT_EQ(!id.isErased(), row.kept) << int(row.type) << " " << int(row.version);
  }
}

// The name of a link in a dictionary is its key; a rename the dictionary
// refuses keeps the old key.
TEST(ZaDbDataLink, NameIsTheDictionaryKey) {
  LinkDrawing d;
  ZaDbDataLinkManager* m = d.manager();
  const ZaDbObjectId a = m->createDataLink(L"AcExcel", L"A", L"", L"a.xlsx");
  m->createDataLink(L"AcExcel", L"B", L"", L"b.xlsx");
  ZaSmartPtr<ZaDbDataLink> link = d.open<ZaDbDataLink>(a, ZaDb::kForWrite);
  EXPECT_EQ(link->name(), ZaString(L"A"));
  link->setName(L"B");
  EXPECT_EQ(link->name(), ZaString(L"A"));
  link->setName(L"C");
  EXPECT_EQ(link->name(), ZaString(L"C"));
  ZaSmartPtr<ZaDbDataLink> loose = ZaDbDataLink::createObject();
  loose->setName(L"free");
  EXPECT_EQ(loose->name(), ZaString(L"free"));
}

}  // namespace zatest_ZaDbDataLinkTest

// --- The manager --------------------------------------------------------------------------

namespace zatest_ZaDbDataLinkTest {

TEST(ZaDbDataLinkManager, QueriesMakeTheDictionary) {
  LinkDrawing d;
  EXPECT_TRUE(zaDbDataLinkDictionaryId(d.db.get()).isNull());
  EXPECT_FALSE(zaDbDataLinkDictionary(d.db.get(), ZaDb::kForRead));
  ZaDbDataLinkManager* m = d.manager();
  EXPECT_EQ(m, zaDbGetDataLinkManager(d.db.get()));
  EXPECT_TRUE(m->getDataLink(L"none").isNull());
  EXPECT_EQ(m->dataLinkCount(), 0);
  const ZaDbObjectId dictId = zaDbDataLinkDictionaryId(d.db.get());
  ASSERT_FALSE(dictId.isNull());
  EXPECT_TRUE(d.open<ZaDbDictionary>(dictId)->isTreatElementsAsHard());
  ZaSmartPtr<ZaDbDataLinkManager> detached = ZaDbDataLinkManager::createObject();
  EXPECT_THROW(detached->dataLinkCount(), ZaError);
}

TEST(ZaDbDataLinkManager, CreateFindAddRemove) {
  LinkDrawing d;
  ZaDbDataLinkManager* m = d.manager();
  const ZaDbObjectId b = m->createDataLink(L"AcExcel", L"B", L"second", L"b.xlsx");
  const ZaDbObjectId a = m->createDataLink(L"AcExcel", L"A", L"first", L"a.xlsx");
  ZaSmartPtr<ZaDbDataLink> link = m->getDataLink(L"A", ZaDb::kForRead);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->description(), ZaString(L"first"));
  EXPECT_EQ(link->connectionString(), ZaString(L"a.xlsx"));
  EXPECT_EQ(link->dataAdapterId(), ZaString(L"AcExcel"));
  EXPECT_EQ(link->ownerId(), zaDbDataLinkDictionaryId(d.db.get()));
  link.release();
  EXPECT_FALSE(m->getDataLink(L"Z", ZaDb::kForRead));
  // The stored order, not the names' order; the array is emptied first.
  ZaArray<ZaDbObjectId> ids;
  ids.append(d.db->getBlockTableId());
  ASSERT_EQ(m->getDataLink(ids), 2);
  EXPECT_EQ(ids[0], b);
  EXPECT_EQ(ids[1], a);
  // A link under a name that is taken is not entered.
  ZaSmartPtr<ZaDbDataLink> loose = ZaDbDataLink::createObject();
  loose->setName(L"A");
  d.db->addZaDbObject(loose.get());
  EXPECT_TRUE(m->addDataLink(loose.get()).isNull());
  loose->setName(L"C");
  EXPECT_EQ(m->addDataLink(loose.get()), loose->objectId());
  EXPECT_EQ(m->dataLinkCount(), 3);
  loose.release();
  ZaDbObjectId removed = a;
  m->removeDataLink(L"missing", removed);
  EXPECT_TRUE(removed.isNull());
  m->removeDataLink(L"A", removed);
  EXPECT_EQ(removed, a);
  EXPECT_FALSE(a.isErased());
  m->removeDataLink(b);
  EXPECT_EQ(m->dataLinkCount(), 1);
}

// An id that is no link does not stop the others.
TEST(ZaDbDataLinkManager, UpdateSkipsWhatIsNoLink) {
  LinkDrawing d;
  ZaDbDataLinkManager* m = d.manager();
  ZaArray<ZaDbObjectId> ids;
  ids.append(m->createDataLink(L"AcExcel", L"A", L"", L"a.xlsx"));
  ids.append(d.db->getLayerTableId());
  ids.append(m->createDataLink(L"AcExcel", L"B", L"", L"b.xlsx"));
  m->update(ids, ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  for (unsigned i : {0u, 2u})
    EXPECT_EQ(d.open<ZaDbDataLink>(ids[i])->getUpdateStatus(nullptr, nullptr, nullptr), eDataLinkAdapterNotFound);
}

TEST(ZaDbDataLinkManager, CreateDataLinkAndTable) {
  LinkDrawing d;
  ZaSmartPtr<ZaDbTable> table = zaDbCreateDataLinkAndTable(d.db.get(), L"Prices", L"desc", L"prices.xlsx");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->numRows(), 1u);
  EXPECT_EQ(table->numColumns(), 1u);
  const ZaDbObjectId linkId = d.manager()->getDataLink(L"Prices");
  ASSERT_FALSE(linkId.isNull());
  EXPECT_EQ(table->getDataLink(0, 0), linkId);
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  EXPECT_EQ(content->cellStyle(0, -1), ZaString(L"_DATA"));
  EXPECT_EQ(linkState(content.get(), 0, 0), "5/3/1x1");
  ZaSmartPtr<ZaDbDataLink> link = d.open<ZaDbDataLink>(linkId);
  EXPECT_EQ(link->dataAdapterId(), ZaString(L"AcExcel"));
  ZaString message;
  EXPECT_EQ(link->getUpdateStatus(nullptr, nullptr, &message), eDataLinkAdapterNotFound);
  EXPECT_EQ(message, ZaString(L"DataLink adapter not found"));
  EXPECT_FALSE(link->linkImpl()->contentId.isNull());
  // Made outside the drawing, the table joins the link's targets at its
  // first close in model space.
  ZaArray<ZaDbObjectId> targets;
  EXPECT_EQ(link->getTargets(targets), 0);
  link = ZaSmartPtr<ZaDbDataLink>();
  d.open<ZaDbBlockTableRecord>(d.db->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(table.get());
  const ZaDbObjectId tableId = table->objectId();
  table = ZaSmartPtr<ZaDbTable>();
  ASSERT_EQ(d.open<ZaDbDataLink>(linkId)->getTargets(targets), 1);
  EXPECT_EQ(targets[0], tableId);
}

}  // namespace zatest_ZaDbDataLinkTest

// --- Cell ranges bound to links -------------------------------------------------------

namespace zatest_ZaDbDataLinkTest {

/// A grid of `rows` by `columns` empty cells outside the drawing and a
/// link in it whose content holds `linkRows` by `linkColumns` texts.
struct LinkedGrid : LinkDrawing {
  ZaSmartPtr<ZaDbTableContent> grid = ZaDbTableContent::createObject();
  ZaDbObjectId linkId;
  LinkedGrid(int rows, int columns, int linkRows, int linkColumns) {
    grid->setSize(rows, columns);
    linkId = manager()->createDataLink(L"AcExcel", L"Prices", L"", L"prices.xlsx");
    fillContent(linkId, linkRows, linkColumns);
  }
  void put(int row, int column, const wchar_t* s) {
    if (grid->numContents(row, column) == 0) grid->createContent(row, column, -1);
    grid->setText(row, column, 0, s);
  }
  /// A new text in a linked cell, whose content is locked to the user.
  void overwrite(int row, int column, const wchar_t* s) {
    grid->tableDataImpl()->getCell(row, column)->contents[0].value = ZaString(s);
  }
};

// Linking a cell grows the grid to the content's size, copies the content
// in and marks the range; the range and the link are found from any cell
// of it.
TEST(ZaDbDataLinkCells, LinkingGrowsTheGridAndCopiesTheContent) {
  LinkedGrid g(1, 1, 3, 2);
  g.grid->setDataLink(0, 0, g.linkId, true);
  EXPECT_EQ(g.grid->numRows(), 3);
  EXPECT_EQ(g.grid->numColumns(), 2);
  EXPECT_EQ(linkState(g.grid.get(), 0, 0), "5/3/3x2");
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(text(g.grid.get(), i, j), "r" + std::to_string(i) + "c" + std::to_string(j));
      if (i + j) {
        EXPECT_EQ(linkState(g.grid.get(), i, j), "5/0/0x0");
      }
      EXPECT_EQ(g.grid->getDataLink(i, j), g.linkId);
    }
  EXPECT_EQ(rangeText(g.grid->getDataLinkRange(2, 1)), "0,0,2,1");
  EXPECT_EQ(g.open<ZaDbDataLink>(g.linkId)->getUpdateStatus(nullptr, nullptr, nullptr), eDataLinkAdapterNotFound);
}

// Empty cells right of and below the anchor are reused; a cell with
// content in the way gets a new column before it.
TEST(ZaDbDataLinkCells, FittingReusesEmptyCells) {
  {
    LinkedGrid g(4, 3, 3, 2);
    g.grid->setDataLink(0, 0, g.linkId, true);
    EXPECT_EQ(g.grid->numRows(), 4);
    EXPECT_EQ(g.grid->numColumns(), 3);
  }
  LinkedGrid g(2, 2, 2, 2);
  g.put(0, 1, L"keep");
  g.grid->setDataLink(0, 0, g.linkId, true);
  EXPECT_EQ(g.grid->numColumns(), 3);
  EXPECT_EQ(text(g.grid.get(), 0, 1), "r0c1");
  EXPECT_EQ(text(g.grid.get(), 0, 2), "keep");
}

// A content that shrinks takes its rows out of the range: a row left
// wholly empty goes, one holding other content stays, unlinked.
TEST(ZaDbDataLinkCells, ShrinkingDeletesOnlyEmptyRows) {
  for (bool other : {false, true}) {
    SCOPED_TRACE(other);
    LinkedGrid g(3, 3, 3, 2);
    if (other) g.put(2, 2, L"other");
    g.grid->setDataLink(0, 0, g.linkId, true);
    g.fillContent(g.linkId, 2, 2);
    g.grid->updateDataLink(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
    EXPECT_EQ(g.grid->numRows(), other ? 3 : 2);
    EXPECT_EQ(linkState(g.grid.get(), 0, 0), "5/3/2x2");
    EXPECT_EQ(rangeText(g.grid->getDataLinkRange(1, 1)), "0,0,1,1");
    if (other) {
      EXPECT_EQ(linkState(g.grid.get(), 2, 0), "0/0/0x0");
      EXPECT_EQ(text(g.grid.get(), 2, 0), "");
      EXPECT_EQ(text(g.grid.get(), 2, 2), "other");
      EXPECT_TRUE(g.grid->getDataLink(2, 0).isNull());
    }
  }
}

TEST(ZaDbDataLinkCells, OverlapsAndBadIdsAreRefused) {
  LinkedGrid g(3, 3, 2, 2);
  g.grid->setDataLink(0, 0, g.linkId, true);
  const ZaDbObjectId other = g.manager()->createDataLink(L"AcExcel", L"Other", L"", L"o.xlsx");
  g.grid->setDataLink(1, 1, other, true);
  EXPECT_EQ(g.grid->getDataLink(1, 1), g.linkId);
  g.grid->setDataLink(ZaCellRange{1, 1, 2, 2}, other, true);
  EXPECT_EQ(linkState(g.grid.get(), 2, 2), "0/0/0x0");
  EXPECT_EQ(g.grid->getDataLink(1, 1), g.linkId);
  EXPECT_THROW(g.grid->setDataLink(2, 2, ZaDbObjectId(), true), ZaError);
  try {
    g.grid->setDataLink(2, 2, g.db->getLayerTableId(), true);
    ADD_FAILURE();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
  // The anchors of a range; none outside the grid.
  ZaArray<ZaDbObjectId> ids;
  ids.append(other);
  EXPECT_EQ(g.grid->getDataLink(ZaCellRange{0, 0, 5, 5}, ids), 0);
  EXPECT_EQ(ids.length(), 1u);
  EXPECT_EQ(g.grid->getDataLink(ZaCellRange{0, 0, 2, 2}, ids), 2);
  EXPECT_EQ(ids[1], g.linkId);
  EXPECT_EQ(rangeText(g.grid->getDataLinkRange(2, 2)), "-1,-1,-1,-1");
}

TEST(ZaDbDataLinkCells, UnlinkingKeepsTheContents) {
  LinkedGrid g(1, 1, 2, 2);
  g.grid->setDataLink(0, 0, g.linkId, true);
  g.grid->removeDataLink(1, 1);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(linkState(g.grid.get(), i, j), "0/0/0x0");
      EXPECT_TRUE(g.grid->getDataLink(i, j).isNull());
    }
  EXPECT_EQ(text(g.grid.get(), 1, 1), "r1c1");
  EXPECT_THROW(g.grid->removeDataLink(1, 1), ZaError);
  EXPECT_THROW(g.grid->removeDataLink(5, 5), ZaError);
  g.grid->setDataLink(0, 0, g.linkId, true);
  g.grid->removeDataLink();
  EXPECT_EQ(linkState(g.grid.get(), 0, 0), "0/0/0x0");
}

// A cell changed since the last update keeps its contents on the next one;
// the update towards the source copies the range into the content and
// leaves the grid alone.
TEST(ZaDbDataLinkCells, ChangedCellsAndUpdatesTowardsTheSource) {
  LinkedGrid g(1, 1, 2, 2);
  g.grid->setDataLink(0, 0, g.linkId, true);
  g.overwrite(0, 1, L"mine");
  g.grid->tableDataImpl()->getCell(0, 1)->state |= ZaDb::kCellStateContentModifiedAfterUpdate;
  g.grid->updateDataLink(0, 0, ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  EXPECT_EQ(text(g.grid.get(), 0, 1), "mine");
  EXPECT_EQ(linkState(g.grid.get(), 0, 1), "5/0/0x0");

  g.overwrite(1, 0, L"back");
  g.grid->updateDataLink(1, 1, ZaDb::kUpdateDirectionDataToSource, ZaDb::kUpdateOptionNone);
  EXPECT_EQ(text(g.grid.get(), 1, 0), "back");
  EXPECT_EQ(linkState(g.grid.get(), 0, 0), "5/3/2x2");
  ZaSmartPtr<ZaDbDataLink> link = g.open<ZaDbDataLink>(g.linkId);
  ZaSmartPtr<ZaDbTableContent> content = g.open<ZaDbTableContent>(link->contentId());
  EXPECT_EQ(text(content.get(), 1, 0), "back");
  EXPECT_EQ(text(content.get(), 0, 1), "mine");
  EXPECT_EQ(text(content.get(), 1, 1), "r1c1");
}

// A range bound without an update gets its extent from the first update
// of all links, its anchor staying where it was bound.
TEST(ZaDbDataLinkCells, FirstUpdateOfAllFillsARangeBoundWithoutUpdate) {
  LinkedGrid g(2, 2, 2, 3);
  g.put(0, 0, L"left");
  g.grid->setDataLink(0, 1, g.linkId, false);
  EXPECT_EQ(linkState(g.grid.get(), 0, 1), "4/3/0x0");
  EXPECT_EQ(text(g.grid.get(), 0, 0), "left");
  g.grid->updateDataLink(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  EXPECT_EQ(linkState(g.grid.get(), 0, 1), "5/3/2x3");
  EXPECT_EQ(g.grid->numColumns(), 4);
  EXPECT_EQ(text(g.grid.get(), 0, 0), "left");
  EXPECT_EQ(text(g.grid.get(), 1, 3), "r1c2");
}

/// Notes the names of the links it updates.
class RecordingAdapter : public ZaDbDataLinkUpdatePE {
 public:
  ZaResult update(ZaDbDataLink* link, ZaDb::UpdateDirection, ZaDb::UpdateOption) override {
    const std::wstring name(link->name().c_str());
    order += std::string(name.begin(), name.end());
    return eOk;
  }
  ZaResult repathSourceFiles(ZaString&, ZaDb::PathOption, ZaString&) override { return eOk; }
  std::string order;
};

TEST(ZaDbDataLinkCells, UpdatingAllGoesFromTheLastAnchor) {
  LinkedGrid g(2, 4, 1, 1);
  const ZaDbObjectId b = g.manager()->createDataLink(L"AcExcel", L"B", L"", L"b.xlsx");
  const ZaDbObjectId c = g.manager()->createDataLink(L"AcExcel", L"C", L"", L"c.xlsx");
  g.fillContent(b, 1, 1);
  g.fillContent(c, 1, 1);
  g.grid->setDataLink(0, 0, g.linkId, true);
  g.grid->setDataLink(0, 2, b, true);
  g.grid->setDataLink(1, 1, c, true);
  ZaStaticRxObject<RecordingAdapter> adapter;
  ZaDbDataLink::desc()->addX(ZaDbDataLinkUpdatePE::desc(), &adapter);
  g.grid->updateDataLink(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  ZaDbDataLink::desc()->delX(ZaDbDataLinkUpdatePE::desc());
  EXPECT_EQ(adapter.order, "CBPrices");
}

}  // namespace zatest_ZaDbDataLinkTest

// --- Whole drawings --------------------------------------------------------------------

namespace zatest_ZaDbDataLinkTest {

std::string dxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// The first table of model space.
ZaDbObjectId firstTable(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbTable::cast(it->entity().get())) return it->objectId();
  return ZaDbObjectId();
}

/// A table of 3 by 3 in model space whose cells (0,1) to (1,2) are bound
/// to the link "Prices" of 2 by 2 texts, through the manager.
struct LinkedTableDrawing : LinkDrawing {
  ZaDbObjectId tableId, linkId;
  LinkedTableDrawing() {
    linkId = manager()->createDataLink(L"AcExcel", L"Prices", L"price list", L"prices.xlsx!Sheet1");
    fillContent(linkId, 2, 2);
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    t->setDatabaseDefaults(db.get());
    t->setTableStyle(db->tablestyle());
    t->setSize(3, 3);
    tableId = addToModelSpace(t.get());
    t->setDataLink(ZaCellRange{0, 1, 1, 2}, linkId, true);
  }
};

/// The table read back has the range with its flags, the cached texts and
/// the link, which lists the table and carries its fields.
void expectLinkedTable(ZaDbDatabase* db) {
  ZaDbDataLinkManager* m = zaDbGetDataLinkManager(db);
  const ZaDbObjectId linkId = m->getDataLink(L"Prices");
  ASSERT_FALSE(linkId.isNull());
  const ZaDbObjectId tableId = firstTable(db);
  ASSERT_FALSE(tableId.isNull());
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(tableId.safeOpenObject(ZaDb::kForRead).get());
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  EXPECT_EQ(linkState(c.get(), 0, 1), "5/3/2x2");
  EXPECT_EQ(linkState(c.get(), 1, 2), "5/0/0x0");
  EXPECT_EQ(linkState(c.get(), 2, 0), "0/0/0x0");
  EXPECT_EQ(rangeText(t->getDataLinkRange(1, 2)), "0,1,1,2");
  EXPECT_EQ(t->getDataLink(1, 1), linkId);
  EXPECT_EQ(text(c.get(), 1, 2), "r1c1");
  t.release();
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::cast(linkId.safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(link);
  EXPECT_EQ(link->connectionString(), ZaString(L"prices.xlsx!Sheet1"));
  EXPECT_EQ(link->description(), ZaString(L"price list"));
  EXPECT_EQ(link->linkImpl()->updateStatus, 650);
  ZaArray<ZaDbObjectId> targets;
  ASSERT_EQ(link->getTargets(targets), 1);
  EXPECT_EQ(targets[0], tableId);
  ZaSmartPtr<ZaDbTableContent> cached = ZaDbTableContent::cast(link->contentId().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(cached);
  EXPECT_EQ(text(cached.get(), 1, 0), "r1c0");
}

/// Updating the read table from its unreadable source records the adapter
/// error and leaves the cells as they were.
void expectUpdateKeepsTheCells(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(firstTable(db).safeOpenObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(t);
  t->updateDataLink(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  EXPECT_EQ(text(c.get(), 0, 1), "r0c0");
  EXPECT_EQ(text(c.get(), 1, 2), "r1c1");
  EXPECT_EQ(linkState(c.get(), 0, 1), "5/3/2x2");
  EXPECT_EQ(t->numRows(), 3u);
  EXPECT_EQ(t->numColumns(), 3u);
  ZaString message;
  ZaSmartPtr<ZaDbDataLink> link = zaDbGetDataLinkManager(db)->getDataLink(L"Prices", ZaDb::kForRead);
  EXPECT_EQ(link->getUpdateStatus(nullptr, nullptr, &message), eDataLinkAdapterNotFound);
  EXPECT_EQ(message, ZaString(L"DataLink adapter not found"));
}

TEST(ZaDbDataLinkFile, Dwg2018KeepsTheLinkedRange) {
  LinkedTableDrawing d;
  expectLinkedTable(d.db.get());
  std::vector<std::uint8_t> out;
  zadwgSaveAs(d.db.get(), ZaDb::kDHL_1032, out, nullptr, 7);
  DwgDrawing again(std::string(out.begin(), out.end()));
  expectLinkedTable(again.db.get());
  expectUpdateKeepsTheCells(again.db.get());
}

TEST(ZaDbDataLinkFile, DxfKeepsTheLinkedRange) {
  LinkedTableDrawing d;
  const std::string bytes = dxfBytes(d.db.get(), ZaDb::kDHL_1032);
  EXPECT_NE(bytes.find("\nDATALINK"), std::string::npos);
  EXPECT_NE(bytes.find("AcDbDataLink"), std::string::npos);
  EXPECT_NE(bytes.find("ACAD_DATALINK"), std::string::npos);
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), bytes);
  // The DXF record of a table is the legacy grid; the anchors live in the
  // content copy of its round-trip record, which the table takes back when
  // it is composed for the file read (the load's conversion pass does not
  // reach entities yet, so the test composes the table itself).
  {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(firstTable(again.get()).safeOpenObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(t);
    static_cast<ZaDbStub*>(t->objectId())->setFlag(ZaDbStub::kStubComposed, false);
    t->composeForLoad(ZaDb::kDxf, ZaDb::kDHL_1032, nullptr);
  }
  expectLinkedTable(again.get());
  expectUpdateKeepsTheCells(again.get());
}

}  // namespace zatest_ZaDbDataLinkTest

// --- Copies into another drawing ---------------------------------------------------------

namespace zatest_ZaDbDataLinkTest {

/// Copies the link "Prices" of `from` into `to`; the copy's key there.
ZaString copiedKey(LinkDrawing& from, LinkDrawing& to) {
  ZaArray<ZaDbObjectId> ids;
  ids.append(from.manager()->getDataLink(L"Prices"));
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  ZaDbClone::wblockCloneObjects(ids, zaDbDataLinkDictionaryId(to.db.get()), *mapping, ZaDb::kDrcIgnore);
  ZaDbIdPair pair(ids.first());
  if (!mapping->compute(pair) || !pair.isCloned()) return ZaString(L"<not copied>");
  ZaSmartPtr<ZaDbDataLink> copy = to.open<ZaDbDataLink>(pair.value());
  return copy ? copy->name() : ZaString(L"<no link>");
}

// A same-named link of another source keeps its key: the copy is entered
// under the name and the destination's entry count; with the same source
// the dictionary stays as it is.
TEST(ZaDbDataLinkClone, ASameNamedLinkOfAnotherSourceKeepsItsKey) {
  LinkRuntime rt;
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  for (bool sameSource : {false, true}) {
    SCOPED_TRACE(sameSource);
    LinkDrawing from, to;
    from.manager()->createDataLink(L"AcExcel", L"Prices", L"", L"prices.xlsx");
    to.manager()->createDataLink(L"AcExcel", L"A", L"", L"a.xlsx");
    to.manager()->createDataLink(L"AcExcel", L"Prices", L"", sameSource ? L"prices.xlsx" : L"other.xlsx");
    to.manager()->createDataLink(L"AcExcel", L"B", L"", L"b.xlsx");
    const ZaDbObjectId kept = to.manager()->getDataLink(L"Prices");
    const ZaString key = copiedKey(from, to);
    EXPECT_EQ(to.manager()->getDataLink(L"Prices"), kept);
    if (sameSource) continue;
    EXPECT_EQ(key, ZaString(L"Prices_3"));
    EXPECT_EQ(to.manager()->dataLinkCount(), 4);
  }
}

}  // namespace zatest_ZaDbDataLinkTest

namespace zatest_ZaDbDataLinkTest {

// An anchor read with counts far beyond its grid: the range and the walks
// over it stay inside the grid.
TEST(ZaDbDataLinkCells, ExtentsBeyondTheGridStayInside) {
  LinkedGrid g(2, 2, 1, 1);
  g.grid->setDataLink(0, 0, g.linkId, true);
  ZaCellData* anchor = g.grid->tableDataImpl()->getCell(0, 0);
  anchor->linkedRowCount = 0x7FFFFFFF;
  anchor->linkedColumnCount = 0x7FFFFFF0;
  EXPECT_EQ(rangeText(g.grid->getDataLinkRange(0, 0)), "0,0,1,1");
  g.grid->updateDataLink(ZaDb::kUpdateDirectionDataToSource, ZaDb::kUpdateOptionNone);
  g.grid->updateDataLink(ZaDb::kUpdateDirectionSourceToData, ZaDb::kUpdateOptionNone);
  EXPECT_EQ(linkState(g.grid.get(), 0, 0), "5/3/1x1");
  anchor = g.grid->tableDataImpl()->getCell(0, 0);
  anchor->linkedRowCount = 0x7FFFFFFF;
  g.grid->removeDataLink(0, 0);
  EXPECT_EQ(linkState(g.grid.get(), 0, 0), "0/0/0x0");
}

}  // namespace zatest_ZaDbDataLinkTest
