// The database's forms of deep clone and wblock clone, the abandon of a
// copy, and the whole-table and dictionary copies between two drawings.
#include <gtest/gtest.h>

#include <functional>

#include "ZaDbCloneBetweenSupport.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbClone.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDatabaseCloneTest {
using namespace zatest_clone_between;

ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
  layer->setName(name);
  return table->add(layer.get());
}

ZaDbIdPair pairOf(const ZaDbIdMapping& mapping, const ZaDbObjectId& key) {
  ZaDbIdPair pair(key);
  EXPECT_TRUE(mapping.compute(pair));
  return pair;
}

// The refusals of the database forms, each before any notice or
// transaction. Catches an owner or mapping of another drawing accepted and
// the rules that have no meaning for a wblock clone taken.
TEST(ZaDbDatabaseClone, Refusals) {
  CloneRuntime rt;
  const ZaDbObjectId ref = rt.addReference(rt.source->modelSpaceId(), rt.addBlock(rt.source.get(), L"Bolt"), {});
  ZaArray<ZaDbObjectId> ids;
  ids.append(ref);
  ScopedNoticeLog notices;
  const ZaDbObjectId destSpace = rt.dest->modelSpaceId();
  const struct {
    const char* name;
    std::function<void()> call;
    ZaResult code;
  } cases[] = {
      {"deep, no owner", [&] { rt.source->deepCloneObjects(ids, ZaDbObjectId(), *ZaDbIdMappingImpl::createObject()); },
       eOwnerNotSet},
      {"deep, owner elsewhere", [&] { rt.source->deepCloneObjects(ids, destSpace, *ZaDbIdMappingImpl::createObject()); },
       eWrongDatabase},
      {"wblock, owner elsewhere",
       [&] { rt.source->wblockCloneObjects(ids, destSpace, *ZaDbIdMappingImpl::createObject(), ZaDb::kDrcIgnore); },
       eWrongDatabase},
      {"wblock, xref rule",
       [&] { rt.dest->wblockCloneObjects(ids, destSpace, *ZaDbIdMappingImpl::createObject(), ZaDb::kDrcXrefMangleName); },
       eInvalidInput},
      {"wblock, no rule",
       [&] { rt.dest->wblockCloneObjects(ids, destSpace, *ZaDbIdMappingImpl::createObject(), ZaDb::kDrcNotApplicable); },
       eInvalidInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_ZA_ERROR(c.call(), c.code);
  }
  EXPECT_TRUE(notices.log.heard.empty());
  EXPECT_EQ(rt.dest->numActiveTransactions(), 0);
  EXPECT_EQ(rt.source->numActiveTransactions(), 0);
}

// A wblock clone of model-space entities into a block of the destination:
// the mapping of kind "objects" becomes "wblock objects", the clones land in
// the given block and not in the model space, and the notices come in
// order. An empty list with a new mapping does nothing at all. Catches
// clones put into the destination's model space, the kind left, and a
// silent or noisy empty copy.
TEST(ZaDbDatabaseClone, WblockCloneObjectsIntoABlock) {
  CloneRuntime rt;
  const ZaDbObjectId ref = rt.addReference(rt.source->modelSpaceId(), rt.addBlock(rt.source.get(), L"Bolt"), {3, 0, 0});
  const ZaDbObjectId target = rt.addBlock(rt.dest.get(), L"Target");
  ScopedNoticeLog notices;
  ZaSmartPtr<ZaDbIdMappingImpl> empty = ZaDbIdMappingImpl::createObject();
  rt.dest->wblockCloneObjects(ZaArray<ZaDbObjectId>(), target, *empty, ZaDb::kDrcIgnore);
  EXPECT_TRUE(notices.log.heard.empty());
  EXPECT_EQ(empty->origDb(), nullptr);

  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  ZaArray<ZaDbObjectId> ids;
  ids.append(ref);
  rt.dest->wblockCloneObjects(ids, target, *mapping, ZaDb::kDrcIgnore);
  EXPECT_EQ(mapping->deepCloneContext(), ZaDb::kCloneWblockObjects);
  const std::vector<ZaDbObjectId> copies = rt.entitiesOf(target);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(pairOf(*mapping, ref).value(), copies[0]);
  EXPECT_TRUE(rt.entitiesOf(rt.dest->modelSpaceId()).empty());
  EXPECT_EQ(ZaDbBlockReference::cast(copies[0].safeOpenObject().get())->blockTableRecord(),
            rt.dest->blockIdOf(L"Bolt"));
  const std::vector<std::string> expected = {"beginDeepClone", "beginWblockObjects+tx", "beginDeepCloneXlation+tx",
                                             "endDeepClone"};
  EXPECT_EQ(notices.log.heard, expected);
}

// With translation deferred the copy stays open: no end notice, the
// transaction still running; abandoning it sends the abort and closes the
// transaction. Abandoning a mapping that never started does nothing.
// Catches a deferred copy finished anyway and an abandon that leaves the
// transaction open.
TEST(ZaDbDatabaseClone, DeferredCopyAndItsAbandon) {
  CloneRuntime rt;
  const ZaDbObjectId ref = rt.addReference(rt.source->modelSpaceId(), rt.addBlock(rt.source.get(), L"Bolt"), {});
  ScopedNoticeLog notices;
  ZaSmartPtr<ZaDbIdMappingImpl> idle = ZaDbIdMappingImpl::createObject();
  rt.source->abortDeepClone(*idle);
  EXPECT_TRUE(notices.log.heard.empty());

  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  ZaArray<ZaDbObjectId> ids;
  ids.append(ref);
  rt.source->deepCloneObjects(ids, rt.source->modelSpaceId(), *mapping, true);
  EXPECT_EQ(notices.log.heard, std::vector<std::string>{"beginDeepClone"});
  EXPECT_EQ(rt.source->numActiveTransactions(), 1);
  rt.source->abortDeepClone(*mapping);
  EXPECT_EQ(notices.log.heard, (std::vector<std::string>{"beginDeepClone", "abortDeepClone+tx"}));
  EXPECT_EQ(rt.source->numActiveTransactions(), 0);
}

// All records of the standard tables come over; a name the destination has
// maps onto its record (not cloned), so the destination's wins. A
// dictionary the source lacks is not made in the destination; one it has
// brings its entries. Catches a second record of a taken name, a record
// left behind, and empty dictionaries created for nothing.
TEST(ZaDbDatabaseClone, TableRecordsAndDictionaryItems) {
  CloneRuntime rt;
  const ZaDbObjectId only = addLayer(rt.source.get(), L"OnlySource");
  const ZaDbObjectId shared = addLayer(rt.source.get(), L"Shared");
  const ZaDbObjectId destShared = addLayer(rt.dest.get(), L"Shared");
  rt.addXrecord(rt.source->getGroupDictionaryId(true), L"Doors");
  const bool destHadColours = !rt.dest->getColorDictionaryId(false).isNull();
  const bool sourceHasColours = !rt.source->getColorDictionaryId(false).isNull();
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(rt.source.get());
  mapping->setDestDb(rt.dest.get());
  mapping->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  rt.dest->startTransaction();
  ZaDbClone::wblockCloneTables(*mapping);
  ZaDbClone::wblockCloneTableRecords(*mapping);
  ZaDbClone::wblockCloneDictionaryItems(*mapping, &ZaDbDatabase::getGroupDictionaryId);
  ZaDbClone::xlateObjects(*mapping);
  rt.dest->endTransaction();

  EXPECT_EQ(pairOf(*mapping, shared).value(), destShared);
  EXPECT_FALSE(pairOf(*mapping, shared).isCloned());
  EXPECT_EQ(rt.dest->layerIdOf(L"OnlySource"), pairOf(*mapping, only).value());
  EXPECT_FALSE(rt.dest->layerIdOf(L"OnlySource").isNull());
  ZaSmartPtr<ZaDbDictionary> groups = ZaDbDictionary::cast(rt.dest->getGroupDictionaryId(false).safeOpenObject().get());
  EXPECT_FALSE(groups->getAt(L"Doors").isNull());
  if (!sourceHasColours) {
    EXPECT_EQ(!rt.dest->getColorDictionaryId(false).isNull(), destHadColours);
  }
}

}  // namespace zatest_ZaDbDatabaseCloneTest
namespace zatest_ZaDbDatabaseCloneTest {

// After a copy that replaces records, the references that insert a mapped
// block have their ids rewritten through the mapping; under any other rule
// they are left alone. Catches the rewrite missing under replace and run
// under ignore.
TEST(ZaDbDatabaseClone, BlockReferencesRewrittenOnlyUnderReplace) {
  for (ZaDb::DuplicateRecordCloning rule : {ZaDb::kDrcReplace, ZaDb::kDrcIgnore}) {
    SCOPED_TRACE(int(rule));
    CloneRuntime rt;
    const ZaDbObjectId block = rt.addBlock(rt.dest.get(), L"B");
    const ZaDbObjectId before = addLayer(rt.dest.get(), L"Before");
    const ZaDbObjectId after = addLayer(rt.dest.get(), L"After");
    const ZaDbObjectId ref = rt.addReference(rt.dest->modelSpaceId(), block, {});
    {
      ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(ref.safeOpenObject(ZaDb::kForWrite).get());
      entity->setLayer(before);
    }
    ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
    mapping->setOrigDb(rt.source.get());
    mapping->setDestDb(rt.dest.get());
    mapping->setDuplicateRecordCloning(rule);
    mapping->assign(ZaDbIdPair(rt.source->modelSpaceId(), block, false, true, false));
    mapping->assign(ZaDbIdPair(before, after, false, true, false));
    ZaDbClone::translateBlockReferences(*mapping);
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(ref.safeOpenObject().get());
    EXPECT_EQ(entity->layerId(), rule == ZaDb::kDrcReplace ? after : before);
  }
}

}  // namespace zatest_ZaDbDatabaseCloneTest
