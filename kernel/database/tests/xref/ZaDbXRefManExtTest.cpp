// Reference blocks, dependent records and nested reference lists built by
// hand, as importers do.
#include <gtest/gtest.h>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/root/ZaPwdCache.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/xref/ZaDbXRefManExt.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

#include "XrefTestDrawing.h"

namespace zatest_ZaDbXRefManExtTest {

// Checks how reference blocks, their dependent records and their nested id lists are made by
// direct calls on a drawing, and how those calls refuse bad input. Each test builds its own
// fixture and works on that fixture's db. The usual path is to make a reference block, hand it to
// a record maker or to the nested id calls, then look the result up again through the drawing.
// Refusals show up in two ways: as an error code or, from the makers under trace mode 2, as a null
// pointer.
struct ExtFixture : XrefTestDrawing {
  // Appends a reference to the block to model space and gives back its id, so that a test can
  // later ask a block whether it holds that insert.
  ZaDbObjectId insert(const ZaDbObjectId& block) {
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    return write<ZaDbBlockTableRecord>(db->modelSpaceId())->appendZaDbEntity(ref.get());
  }
  // The path is the same for any name. A test can therefore tell from pathName() whether a block
  // that already existed was taken over or left alone.
  ZaSmartPtr<ZaDbBlockTableRecord> xref(const wchar_t* name = L"REF") {
    return ZaDbXRefManExt::addNewXRefDefBlock(db.get(), ZaString(L"parts/ref.dwg"), ZaString(name), false);
  }
  // Copies the host's password cache out in iteration order, so a test can compare the whole
  // content and would notice an extra entry as well as a missing one.
  std::vector<ZaString> passwords() {
    std::vector<ZaString> list;
    for (auto it = host.getPasswordCache()->newIterator(); !it->done(); it->next()) {
      ZaString pw;
      it->get(pw);
      list.push_back(pw);
    }
    return list;
  }
};

}  // namespace zatest_ZaDbXRefManExtTest
namespace zatest_ZaDbXRefManExtTest {

// The block carries path, reference and overlay marks, and the password
// joins the host's cache; its records are "<block>|<name>" and depend on it.
TEST(ZaDbXRefManExt, BlockAndDependentRecords) {
  ExtFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbXRefManExt::addNewXRefDefBlock(
      f.db.get(), ZaString(L"parts/ref.dwg"), ZaString(L"REF"), true, ZaString(L"secret"));
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->objectId().isValid());
  EXPECT_EQ(f.db->blockIdOf(ZaString(L"REF")), block->objectId());
  EXPECT_TRUE(block->isFromExternalReference());
  EXPECT_TRUE(block->isFromOverlayReference());
  EXPECT_EQ(block->pathName(), ZaString(L"parts/ref.dwg"));
  EXPECT_EQ(f.passwords(), std::vector<ZaString>{ZaString(L"secret")});

  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbXRefManExt::addNewXRefDependentLayer(block.get(), ZaString(L"WALLS"));
  ZaSmartPtr<ZaDbLinetypeTableRecord> dashed =
      ZaDbXRefManExt::addNewXRefDependentLinetype(block.get(), ZaString(L"DASHED"));
  ZaSmartPtr<ZaDbTextStyleTableRecord> style =
      ZaDbXRefManExt::addNewXRefDependentTextStyle(block.get(), ZaString(L"NOTES"));
  // An empty name asks for a shape-file style. Its key is built the other way round, with the
  // block's name after the bar: "SHAPE|REF", where a named style gives "REF|NOTES".
  ZaSmartPtr<ZaDbTextStyleTableRecord> shape = ZaDbXRefManExt::addNewXRefDependentTextStyle(block.get(), ZaString());
  EXPECT_EQ(layer->getName(), ZaString(L"REF|WALLS"));
  EXPECT_EQ(dashed->getName(), ZaString(L"REF|DASHED"));
  EXPECT_EQ(style->getName(), ZaString(L"REF|NOTES"));
  EXPECT_EQ(shape->getName(), ZaString(L"SHAPE|REF"));
  EXPECT_TRUE(shape->isShapeFile());
  EXPECT_FALSE(style->isShapeFile());
  // The four smart pointers have different types, so the list holds them as plain base pointers.
  // The smart pointers above keep the records alive during the loop.
  for (ZaDbSymbolTableRecord* r : std::initializer_list<ZaDbSymbolTableRecord*>{layer.get(), dashed.get(), style.get(),
                                                                              shape.get()}) {
    EXPECT_TRUE(r->isDependent());
    EXPECT_EQ(ZaDbXRefManExt::getSymbolTableRecordXrefBlockId(r), block->objectId());
  }
  EXPECT_EQ(f.db->layerIdOf(ZaString(L"REF|WALLS")), layer->objectId());
  EXPECT_EQ(f.db->linetypeIdOf(ZaString(L"REF|DASHED")), dashed->objectId());
}

// The standard names are refused in any letter case; the record makers
// check the block before anything else.
TEST(ZaDbXRefManExt, RefusedNamesAndBlocks) {
  ExtFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> block = f.xref();
  for (const wchar_t* name : {L"0", L"Defpoints", L"defpoints", L"DEFPOINTS"})
    EXPECT_ZA_ERROR(ZaDbXRefManExt::addNewXRefDependentLayer(block.get(), ZaString(name)), eBadLayerName);
  for (const wchar_t* name : {L"Continuous", L"continuous", L"BYBLOCK", L"ByLayer", L"bylayer"})
    EXPECT_ZA_ERROR(ZaDbXRefManExt::addNewXRefDependentLinetype(block.get(), ZaString(name)), eBadLinetypeName);

  const ZaRxClass* layerClass = ZaDbLayerTableRecord::desc();
  // From here each call gets past the check that stopped the one before: null block, block that is
  // no reference, block without a database, and last a class that is not a symbol table record.
  EXPECT_ZA_ERROR(zaCreateXRefDependentRecord(nullptr, ZaString(L"A"), layerClass), eNullObjectPointer);
  ZaSmartPtr<ZaDbBlockTableRecord> plain = f.write<ZaDbBlockTableRecord>(f.addBlock(L"PLAIN"));
  EXPECT_ZA_ERROR(zaCreateXRefDependentRecord(plain.get(), ZaString(L"A"), layerClass), eNotXrefBlock);
  ZaSmartPtr<ZaDbBlockTableRecord> loose = ZaDbBlockTableRecord::createObject();
  loose->setName(ZaString(L"LOOSE"));
  // Marked as a reference but never added to a block table, so it passes the reference check and
  // fails only for want of a database.
  loose->blockImpl()->setXRef(true);
  EXPECT_ZA_ERROR(zaCreateXRefDependentRecord(loose.get(), ZaString(L"A"), layerClass), eNoDatabase);
  EXPECT_ZA_ERROR(zaCreateXRefDependentRecord(block.get(), ZaString(L"A"), ZaDbBlockReference::desc()),
                  eNotThatKindOfClass);
  EXPECT_EQ(mapClass(layerClass), layerClass);
  EXPECT_EQ(mapClass(nullptr), nullptr);
}

// A resolved block of the name stays; an unloaded or unresolved one gives
// its id and inserts to the new block; an ordinary one refuses the name
// without leaving the new block behind.
TEST(ZaDbXRefManExt, ExistingBlockOfTheName) {
  ExtFixture f;
  const ZaDbObjectId resolved = f.addBlock(L"RES");
  // Only the status is set here; the block was added as an ordinary one and has no reference path.
  // The path check below then shows that the call returned the block without writing its own path
  // into it.
  f.write<ZaDbBlockTableRecord>(resolved)->setXrefStatus(ZaDb::kXrfResolved);
  EXPECT_EQ(f.xref(L"RES")->objectId(), resolved);
  EXPECT_FALSE(f.write<ZaDbBlockTableRecord>(resolved)->pathName() == ZaString(L"parts/ref.dwg"));

  for (int status : {ZaDb::kXrfUnloaded, ZaDb::kXrfFileNotFound, ZaDb::kXrfUnresolved}) {
    // The status number is part of the name, so each round works on a block of its own in the
    // shared drawing.
    const ZaString name = ZaString(L"OLD") + ZaString(std::to_wstring(status).c_str());
    const ZaDbObjectId old = f.addBlock(name.c_str());
    // The insert is made while the old block still owns the name. Finding it in the block returned
    // below proves that existing inserts were carried over.
    const ZaDbObjectId ref = f.insert(old);
    f.write<ZaDbBlockTableRecord>(old)->setXrefStatus(status);
    ZaSmartPtr<ZaDbBlockTableRecord> made = f.xref(name.c_str());
    EXPECT_EQ(made->objectId(), old) << status;
    EXPECT_EQ(made->pathName(), ZaString(L"parts/ref.dwg"));
    EXPECT_TRUE(made->blockImpl()->holdsReference(ref)) << status;
    // Lets go of the returned block first, so that the next check reads the path through a fresh
    // open of the old id and not through the pointer the call gave back.
    made = nullptr;
    EXPECT_EQ(f.write<ZaDbBlockTableRecord>(old)->pathName(), ZaString(L"parts/ref.dwg"));
  }

  f.addBlock(L"PLAIN");
  // The handle the next new object would get. If the refused call left its block in the database,
  // this handle would lead to an id; a null id below shows that nothing stayed.
  const ZaDbHandle next = f.db->handseed();
  EXPECT_ZA_ERROR(f.xref(L"PLAIN"), eDuplicateRecordName);
  EXPECT_TRUE(f.db->getZaDbObjectId(next).isNull());
}

// Nested ids are kept in order and read back without erased or null ones,
// appended to what the array held.
TEST(ZaDbXRefManExt, NestedIdsAndTraceMode) {
  ExtFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> block = f.xref();
  const ZaDbObjectId a = f.addBlock(L"A"), b = f.addBlock(L"B"), keep = f.addBlock(L"KEEP");
  // The null id is accepted here without an error and is dropped only when the list is read.
  for (const ZaDbObjectId& id : {a, ZaDbObjectId(), b}) ZaDbXRefManExt::addNestedXRefId(block.get(), id);
  // Erased after it was listed, so the read has to skip it by its present state. Of a, null and b
  // only b is left; with keep already in the array the length is 2.
  f.write<ZaDbBlockTableRecord>(a)->erase();
  ZaArray<ZaDbObjectId> ids;
  ids.append(keep);
  ZaDbXRefManExt::getNestedXRefIds(block.get(), ids);
  ASSERT_EQ(ids.length(), 2u);
  EXPECT_EQ(ids[0], keep);
  EXPECT_EQ(ids[1], b);
  ZaSmartPtr<ZaDbBlockTableRecord> plain = f.write<ZaDbBlockTableRecord>(keep);
  EXPECT_ZA_ERROR(ZaDbXRefManExt::addNestedXRefId(plain.get(), a), eNotXrefBlock);
  EXPECT_ZA_ERROR(ZaDbXRefManExt::getNestedXRefIds(plain.get(), ids), eNotXrefBlock);

  // Has to be made before the trace mode changes, since the maker gives null afterwards. The later
  // query needs a real dependent record to show that its null answer comes from the mode.
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbXRefManExt::addNewXRefDependentLayer(block.get(), ZaString(L"L"));
  // With this value the calls are turned off even for a valid reference block: the makers and the
  // block id query return null, while the two nested id calls fail with eInvalidContext.
  ZaDbDatabaseImpl::getImpl(f.db.get())->setTRACEMODE(2);
  EXPECT_FALSE(ZaDbXRefManExt::addNewXRefDependentLayer(block.get(), ZaString(L"M")));
  EXPECT_FALSE(ZaDbXRefManExt::addNewXRefDependentLinetype(block.get(), ZaString(L"M")));
  EXPECT_FALSE(ZaDbXRefManExt::addNewXRefDependentTextStyle(block.get(), ZaString(L"M")));
  EXPECT_FALSE(f.xref(L"OTHER"));
  EXPECT_TRUE(ZaDbXRefManExt::getSymbolTableRecordXrefBlockId(layer.get()).isNull());
  EXPECT_ZA_ERROR(ZaDbXRefManExt::addNestedXRefId(block.get(), b), eInvalidContext);
  EXPECT_ZA_ERROR(ZaDbXRefManExt::getNestedXRefIds(block.get(), ids), eInvalidContext);
}

}  // namespace zatest_ZaDbXRefManExtTest
