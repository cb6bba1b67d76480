// Data links: the link object's fields, its update and repath without an
// adapter, custom data and targets; its records through the test filers;
// saves for older releases; the manager and its dictionary; cell ranges of
// a table bound to links (fitting, copying, unbinding); and a drawing with
// a linked table saved as DWG 2018 and DXF and read back.
#include <gtest/gtest.h>

#include <string>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbFileLiterals.h"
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
