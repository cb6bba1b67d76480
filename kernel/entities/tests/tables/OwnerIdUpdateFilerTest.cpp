// The owner-id update filer: the objects an object names as owned get the
// owner asked for (null included); objects it only points to keep theirs.
#include <gtest/gtest.h>

#include "DxfEntityTestSupport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbStub.h"
#include "database/filing/OwnerIdUpdateFiler.h"
#include "entities/tables/ZaDbDataTable.h"

namespace zatest_OwnerIdUpdateFilerTest {

// Builds a one-row data table whose four cells refer to four objects, one by each ownership and
// pointer kind, runs the filer over it and reads the owners back from the stubs. Each referenced
// object starts under the same owner, so a different one afterwards comes from the filer. The same
// filer is used throughout, because the direct addReference calls rely on the owner set by the
// update before them.
struct OwnerDrawing {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbDataCell> cell;
  ScopedRxClass<ZaDbDataColumn> column;
  ScopedRxClass<ZaDbDataTable> table;
  // Declared last, so the drawing is created after the classes are registered and released before
  // they go.
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  OwnerDrawing() { db->initialize(); }

  /// A new object of the drawing owned by `owner`.
  ZaDbObjectId object(const ZaDbObjectId& owner) {
    ZaSmartPtr<ZaDbXrecord> x(new ZaDbXrecord, kZaRxObjAttach);
    const ZaDbObjectId id = db->addZaDbObject(x.get());
    static_cast<ZaDbStub*>(id)->setOwner(owner);
    return id;
  }
};

ZaDbObjectId ownerOf(const ZaDbObjectId& id) { return static_cast<ZaDbStub*>(id)->owner(); }

TEST(OwnerIdUpdateFiler, OwnedObjectsGetTheOwnerPointedOnesKeepTheirs) {
  OwnerDrawing d;
  const ZaDbObjectId before = d.db->getNamedObjectsDictionaryId(), after = d.db->modelSpaceId();
  // The order matters: the checks below take ids 0 and 1 as owned, 2 and 3 as pointed to.
  const ZaDbDataCell::CellType kinds[] = {ZaDbDataCell::kCellHardOwnerId, ZaDbDataCell::kCellSoftOwnerId,
                                          ZaDbDataCell::kCellHardPointerId, ZaDbDataCell::kCellSoftPointerId};
  ZaSmartPtr<ZaDbDataTable> t = ZaDbDataTable::createObject();
  ZaArray<ZaDbObjectId> ids;
  ZaArray<ZaSmartPtr<ZaDbDataCell>> row;
  for (ZaDbDataCell::CellType kind : kinds) {
    t->appendColumn(kind, L"c");
    ids.append(d.object(before));
    ZaSmartPtr<ZaDbDataCell> c = ZaDbDataCell::createObject();
    c->set(ids.last(), kind);
    row.append(c);
  }
  t->appendRow(row);

  OwnerIdUpdateFiler filer(d.db.get());
  EXPECT_EQ(filer.filerType(), ZaDb::kIdFiler);
  EXPECT_EQ(filer.database(), d.db.get());
  filer.updateSubObjectsIds(t.get(), after);
  EXPECT_EQ(ownerOf(ids[0]), after);
  EXPECT_EQ(ownerOf(ids[1]), after);
  EXPECT_EQ(ownerOf(ids[2]), before);
  EXPECT_EQ(ownerOf(ids[3]), before);
  // The owned objects now hold `after`, so a null owner here shows that the second pass overwrites
  // the first.
  filer.updateSubObjectsIds(t.get(), ZaDbObjectId());
  EXPECT_TRUE(ownerOf(ids[0]).isNull());
  EXPECT_TRUE(ownerOf(ids[1]).isNull());
  EXPECT_EQ(ownerOf(ids[2]), before);

  // References of the two ownership kinds count, pointer references not.
  filer.updateSubObjectsIds(t.get(), after);
  const struct {
    ZaDb::ReferenceType type;
    bool owned;
  } refs[] = {{ZaDb::kSoftPointerRef, false}, {ZaDb::kHardPointerRef, false},
              {ZaDb::kSoftOwnershipRef, true}, {ZaDb::kHardOwnershipRef, true}};
  for (const auto& ref : refs) {
    const ZaDbObjectId id = d.object(before);
    // Hands out `after`, left in the filer by the last update, with no table involved.
    filer.addReference(id, ref.type);
    EXPECT_EQ(ownerOf(id), ref.owned ? after : before) << int(ref.type);
  }
  // A null id has no stub to write an owner to; the call only has to return, even for an ownership
  // kind.
  filer.addReference(ZaDbObjectId(), ZaDb::kHardOwnershipRef);
}
}  // namespace zatest_OwnerIdUpdateFilerTest
