// The block's own undo records (appended entities, the paper-space key
// name, the reference list), its entity walk from the block begin, and the
// translation of its references to another block's entities.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbEntNext.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "GsNeutralModel.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbBlockTableRecordUndoTest {

/// Stands in for the attribute definition of the entities library.
class UndoTestAttdef : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(UndoTestAttdef);
};
ZaRxObjectPtr makeUndoTestAttdef() { return ZaRxObjectPtr(new UndoTestAttdef, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(UndoTestAttdef, ZaDbEntity, ZaDbFileLiterals::kAttributeDefinitionClassName, makeUndoTestAttdef)

struct BlockUndoFixture : EntityFixture {
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedRxClass<UndoTestAttdef> attdef;
  BlockUndoFixture() { db->disableUndoRecording(false); }

  std::vector<ZaDbObjectId> entitiesOf(const ZaDbObjectId& block) {
    std::vector<ZaDbObjectId> ids;
    for (const ZaDbContainerEntry& e : read<ZaDbBlockTableRecord>(block)->blockImpl()->entries()) ids.push_back(e.id);
    return ids;
  }
  std::vector<ZaDbObjectId> referencesOf(const ZaDbObjectId& block) {
    return read<ZaDbBlockTableRecord>(block)->blockImpl()->m_references;
  }
  void addReference(const ZaDbObjectId& block, const ZaDbObjectId& ref) {
    ZaDbBlockTableRecordImpl::addReferenceId(write<ZaDbBlockTableRecord>(block)->blockImpl(), ref);
  }
  void removeReference(const ZaDbObjectId& block, const ZaDbObjectId& ref) {
    ZaDbBlockTableRecordImpl::removeReferenceId(write<ZaDbBlockTableRecord>(block).get(), ref);
  }
  ZaDbObjectId lastEntity() { return ZaDbDatabaseImpl::getImpl(db.get())->entWalkIfAny()->lastEntity; }
  /// Ids to stand in the reference list, in ascending handle order.
  std::vector<ZaDbObjectId> ids(int n) {
    const ZaDbObjectId holder = db->addBlock(L"HOLDER");
    std::vector<ZaDbObjectId> out;
    for (int i = 0; i < n; ++i) out.push_back(db->append(holder, new EntTestLine));
    return out;
  }
};

}  // namespace zatest_ZaDbBlockTableRecordUndoTest
namespace zatest_ZaDbBlockTableRecordUndoTest {

// Undoing an append takes the entity off the block, forgets it as the last
// entity and gives the attribute mark back; redo appends the same id.
TEST(ZaDbBlockTableRecordUndo, AppendUndoneAndRedone) {
  BlockUndoFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId();
  const ZaDbObjectId line = f.db->append(model, new EntTestLine);
  f.db->startUndoRecord();
  const ZaDbObjectId attdef = f.db->append(model, new UndoTestAttdef);
  EXPECT_EQ(f.lastEntity(), attdef);
  EXPECT_TRUE(f.read<ZaDbBlockTableRecord>(model)->hasAttributeDefinitions());

  f.db->undo();
  EXPECT_EQ(f.entitiesOf(model), std::vector<ZaDbObjectId>{line});
  EXPECT_TRUE(f.lastEntity().isNull());
  EXPECT_FALSE(f.read<ZaDbBlockTableRecord>(model)->hasAttributeDefinitions());

  f.db->redo();
  EXPECT_EQ(f.entitiesOf(model), (std::vector<ZaDbObjectId>{line, attdef}));
  EXPECT_FALSE(attdef.isErased());
  EXPECT_TRUE(f.read<ZaDbBlockTableRecord>(model)->hasAttributeDefinitions());

  // An aborted transaction takes its append off the block again.
  f.db->startTransaction();
  f.db->append(model, new EntTestLine);
  f.db->abortTransaction();
  EXPECT_EQ(f.entitiesOf(model), (std::vector<ZaDbObjectId>{line, attdef}));
}

// An addition to an unsorted list is undone from the end; one to a sorted
// list (placed by handle) is undone wherever it stands, and redo puts it
// back in its place.
TEST(ZaDbBlockTableRecordUndo, ReferenceAdditionUndone) {
  BlockUndoFixture f;
  const std::vector<ZaDbObjectId> r = f.ids(4);
  const ZaDbObjectId block = f.db->addBlock(L"B");
  f.addReference(block, r[1]);
  f.db->startUndoRecord();
  {
    // The mark lasts while the record stays open (closing clears it).
    ZaSmartPtr<ZaDbBlockTableRecord> open = f.write<ZaDbBlockTableRecord>(block);
    ZaDbBlockTableRecordImpl::addReferenceId(open->blockImpl(), r[0]);
    EXPECT_TRUE(open->blockImpl()->isBlockReferenceAdded());
  }
  f.db->undo();
  EXPECT_EQ(f.referencesOf(block), std::vector<ZaDbObjectId>{r[1]});

  f.write<ZaDbBlockTableRecord>(block)->blockImpl()->sortReferenceIds();
  f.addReference(block, r[3]);
  f.db->startUndoRecord();
  f.addReference(block, r[2]);
  EXPECT_EQ(f.referencesOf(block), (std::vector<ZaDbObjectId>{r[1], r[2], r[3]}));
  f.db->undo();
  EXPECT_EQ(f.referencesOf(block), (std::vector<ZaDbObjectId>{r[1], r[3]}));
  f.db->redo();
  EXPECT_EQ(f.referencesOf(block), (std::vector<ZaDbObjectId>{r[1], r[2], r[3]}));
}

// A removal undone returns the id to its slot; when the list was shortened
// in between (without undo) the id is added anew; redo removes it again.
TEST(ZaDbBlockTableRecordUndo, ReferenceRemovalUndone) {
  BlockUndoFixture f;
  const std::vector<ZaDbObjectId> r = f.ids(3);
  const ZaDbObjectId block = f.db->addBlock(L"B");
  for (const ZaDbObjectId& id : r) f.addReference(block, id);
  f.db->startUndoRecord();
  f.removeReference(block, r[1]);
  EXPECT_EQ(f.referencesOf(block), (std::vector<ZaDbObjectId>{r[0], r[2]}));
  f.db->undo();
  EXPECT_EQ(f.referencesOf(block), r);
  f.db->redo();
  EXPECT_EQ(f.referencesOf(block), (std::vector<ZaDbObjectId>{r[0], r[2]}));

  f.db->startUndoRecord();
  f.removeReference(block, r[2]);
  f.db->disableUndoRecording(true);
  f.removeReference(block, r[0]);
  f.db->disableUndoRecording(false);
  f.db->undo();
  EXPECT_EQ(f.referencesOf(block), std::vector<ZaDbObjectId>{r[2]});
}

// The paper-space rename changes the key name only; undo restores it.
TEST(ZaDbBlockTableRecordUndo, PaperSpaceRename) {
  BlockUndoFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"*Paper_Space0");
  f.db->startUndoRecord();
  ZaDbBlockTableRecordImpl::renamePaperSpace(f.write<ZaDbBlockTableRecord>(block).get(), L"*Paper_Space3");
  EXPECT_EQ(f.read<ZaDbBlockTableRecord>(block)->blockImpl()->name(), ZaString(L"*Paper_Space3"));
  f.db->undo();
  EXPECT_EQ(f.read<ZaDbBlockTableRecord>(block)->blockImpl()->name(), ZaString(L"*Paper_Space0"));
}

// A bind's change of the entity list is undone to the former list and
// redone to the bound one.
TEST(ZaDbBlockTableRecordUndo, BindListUndone) {
  BlockUndoFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"X");
  const ZaDbObjectId a = f.db->append(block, new EntTestLine), b = f.db->append(block, new EntTestLine);
  f.db->startUndoRecord();
  {
    ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(block);
    ZaDbBlockTableRecordImpl::writeXrefBindUndo(record.get());
    record->blockImpl()->remove(a);
  }
  EXPECT_EQ(f.entitiesOf(block), std::vector<ZaDbObjectId>{b});
  f.db->undo();
  EXPECT_EQ(f.entitiesOf(block), (std::vector<ZaDbObjectId>{a, b}));
  f.db->redo();
  EXPECT_EQ(f.entitiesOf(block), std::vector<ZaDbObjectId>{b});
}

// From the block begin a named block gives its first entity, an attached
// reference the first entity of the referenced model space; a list of null
// ids still counts as references; clearing the modified mark clears the
// reference-added mark.
TEST(ZaDbBlockTableRecordUndo, EntityWalkAndReferenceQueries) {
  BlockUndoFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"N"), xrefBlock = f.db->addBlock(L"X");
  const ZaDbObjectId first = f.db->append(block, new EntTestLine);
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(block);
  const ZaDbObjectId beginId = record->openBlockBegin(ZaDb::kForRead)->objectId();
  EXPECT_EQ(record->blockImpl()->entNext(beginId), first);

  ZaSmartPtr<EntityTestDb> xref(new EntityTestDb, kZaRxObjAttach);
  const ZaDbObjectId inside = xref->append(xref->modelSpaceId(), new EntTestLine);
  ZaSmartPtr<ZaDbBlockTableRecord> xrefRecord = f.write<ZaDbBlockTableRecord>(xrefBlock);
  ZaDbBlockTableRecordImpl::setXRefDatabase(xrefRecord.get(), xref.get());
  const ZaDbObjectId xrefBegin = xrefRecord->openBlockBegin(ZaDb::kForRead)->objectId();
  EXPECT_EQ(xrefRecord->blockImpl()->entNext(xrefBegin), inside);
  ZaDbBlockTableRecordImpl::setXRefDatabase(xrefRecord.get(), nullptr);

  EXPECT_FALSE(ZaDbBlockTableRecordImpl::hasBlockReferenceIds(record.get()));
  record->blockImpl()->m_references.push_back(ZaDbObjectId());
  EXPECT_TRUE(ZaDbBlockTableRecordImpl::hasBlockReferenceIds(record.get()));
  record->blockImpl()->setBlockReferenceAdded(true);
  record->blockImpl()->setModified(false);
  EXPECT_FALSE(record->blockImpl()->isBlockReferenceAdded());
}

// Two blocks whose third entity differs in class pair only the first two.
TEST(ZaDbBlockTableRecordUndo, TranslationMapStopsAtClassChange) {
  BlockUndoFixture f;
  const ZaDbObjectId a = f.db->addBlock(L"A"), b = f.db->addBlock(L"B");
  std::vector<ZaDbObjectId> inA, inB;
  for (int i = 0; i < 2; ++i) {
    inA.push_back(f.db->append(a, new EntTestLine));
    inB.push_back(f.db->append(b, new EntTestLine));
  }
  inA.push_back(f.db->append(a, new EntTestLine));
  inB.push_back(f.db->append(b, new UndoTestAttdef));
  inA.push_back(f.db->append(a, new EntTestLine));
  inB.push_back(f.db->append(b, new EntTestLine));
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  collectTranslationMap(*mapping, f.read<ZaDbBlockTableRecord>(a).get(), f.read<ZaDbBlockTableRecord>(b).get());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ZaDbIdPair pair(inA[std::size_t(i)]);
    ASSERT_EQ(mapping->compute(pair), i < 2);
    if (i >= 2) continue;
    EXPECT_EQ(pair.value(), inB[std::size_t(i)]);
    EXPECT_FALSE(pair.isCloned());
    EXPECT_TRUE(pair.isOwnerXlated());
    EXPECT_FALSE(pair.isPrimary());
  }
}

// The references of the block and the attributes they own are translated
// through the mapping (here a layer the mapping sends to another).
TEST(ZaDbBlockTableRecordUndo, ReferencesAndOwnedAttributesTranslated) {
  BlockUndoFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"B");
  const ZaDbObjectId from = f.db->addLayer(L"FROM"), to = f.db->addLayer(L"TO");
  auto* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(block);
  const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), ref);
  ZaDbObjectId attributeId;
  {
    ZaSmartPtr<ZaDbBlockReference> open = f.write<ZaDbBlockReference>(refId);
    open->setLayer(from);
    auto* attribute = new EntTestAttribute;
    attributeId = open->appendAttribute(attribute);
    attribute->release();
    f.write<ZaDbEntity>(attributeId)->setLayer(from);
  }
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(f.db.get());
  mapping->assign(ZaDbIdPair(from, to, false, true, false));
  ZaDbBlockTableRecordImpl::translateReferences(f.write<ZaDbBlockTableRecord>(block).get(), *mapping);
  EXPECT_EQ(f.read<ZaDbEntity>(refId)->layerId(), to);
  EXPECT_EQ(f.read<ZaDbEntity>(attributeId)->layerId(), to);
}

// Two entities of a block swap ids and undo swaps them back: each id
// opens its own entity again. Catches an automatic undo record of the swap
// filed under the id the entity hands over, after which undo leaves both
// ids naming one entity.
TEST(ZaDbBlockTableRecordUndo, EntityIdSwapUndone) {
  BlockUndoFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"B");
  auto* first = new EntTestLine;
  first->start = ZaGePoint3d(1, 0, 0);
  auto* second = new EntTestLine;
  second->start = ZaGePoint3d(2, 0, 0);
  const ZaDbObjectId a = f.db->append(block, first), b = f.db->append(block, second);
  f.db->startUndoRecord();
  f.write<ZaDbEntity>(b)->swapIdWith(a);
  EXPECT_EQ(f.read<EntTestLine>(a)->start.x, 2.0);
  f.db->undo();
  ZaSmartPtr<EntTestLine> atA = f.read<EntTestLine>(a), atB = f.read<EntTestLine>(b);
  EXPECT_NE(atA.get(), atB.get());
  EXPECT_EQ(atA->start.x, 1.0);
  EXPECT_EQ(atB->start.x, 2.0);
}

// Taking entities over from other blocks: they leave their owners and come
// in the order given, the attribute mark follows, and one undo puts every
// entity back at its place; refusals move nothing.
TEST(ZaDbBlockTableRecordUndo, EntitiesTakenOverAndGivenBack) {
  BlockUndoFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId();
  const ZaDbObjectId a = f.db->addBlock(L"A"), b = f.db->addBlock(L"B");
  const ZaDbObjectId l1 = f.db->append(a, new EntTestLine), l2 = f.db->append(a, new EntTestLine);
  const ZaDbObjectId l3 = f.db->append(model, new EntTestLine), attdef = f.db->append(model, new UndoTestAttdef);
  f.db->startUndoRecord();
  ZaArray<ZaDbObjectId> ids;
  for (const ZaDbObjectId& id : {l3, l1, attdef}) ids.append(id);
  EXPECT_EQ(f.write<ZaDbBlockTableRecord>(b)->assumeOwnershipOf(ids), eOk);
  EXPECT_EQ(f.entitiesOf(b), (std::vector<ZaDbObjectId>{l3, l1, attdef}));
  EXPECT_EQ(f.entitiesOf(a), std::vector<ZaDbObjectId>{l2});
  EXPECT_TRUE(f.entitiesOf(model).empty());
  EXPECT_EQ(f.read<ZaDbEntity>(l1)->ownerId(), b);
  EXPECT_TRUE(f.read<ZaDbBlockTableRecord>(b)->hasAttributeDefinitions());
  // Those already in the block are left out: nothing to do.
  EXPECT_EQ(f.write<ZaDbBlockTableRecord>(b)->assumeOwnershipOf(ids), eOk);
  EXPECT_EQ(f.entitiesOf(b).size(), 3u);

  f.db->undo();
  EXPECT_EQ(f.entitiesOf(a), (std::vector<ZaDbObjectId>{l1, l2}));
  EXPECT_EQ(f.entitiesOf(model), (std::vector<ZaDbObjectId>{l3, attdef}));
  EXPECT_TRUE(f.entitiesOf(b).empty());
  EXPECT_FALSE(f.read<ZaDbBlockTableRecord>(b)->hasAttributeDefinitions());
  EXPECT_EQ(f.read<ZaDbEntity>(l1)->ownerId(), a);

  // Refused without a change.
  ZaSmartPtr<ZaDbBlockTableRecord> outside = ZaDbBlockTableRecord::createObject();
  EXPECT_EQ(outside->assumeOwnershipOf(ids), eMustFirstAddBlockToDb);
  const ZaDbObjectId begin = f.read<ZaDbBlockTableRecord>(a)->blockBeginId();
  struct Refusal {
    const char* what;
    ZaDbObjectId id;
    ZaResult result;
  } refusals[] = {
      {"a block marker", begin, eIllegalEntityType},
      {"no entity", f.db->getNamedObjectsDictionaryId(), eNotAnEntity},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    if (r.id.isNull()) continue;
    ZaArray<ZaDbObjectId> some;
    some.append(l2);
    some.append(r.id);
    EXPECT_EQ(f.write<ZaDbBlockTableRecord>(b)->assumeOwnershipOf(some), r.result);
    EXPECT_EQ(f.entitiesOf(a), (std::vector<ZaDbObjectId>{l1, l2}));
    EXPECT_TRUE(f.entitiesOf(b).empty());
  }
}

}  // namespace zatest_ZaDbBlockTableRecordUndoTest

namespace zatest_ZaDbBlockTableRecordUndoTest {

std::string attdefLine() {
  std::string line = "draw ";
  for (const wchar_t* c = ZaDbFileLiterals::kAttributeDefinitionClassName; *c; ++c) line += char(*c);
  return line;
}

int countOf(const std::vector<std::string>& log, const std::string& what) {
  int n = 0;
  for (const std::string& line : log) n += line.find(what) != std::string::npos ? 1 : 0;
  return n;
}

// Catches a block that holds a reference to itself drawn again inside its
// own draw (until the stack runs out), and attribute definitions of a block
// outside the drawing drawn; a block in the drawing draws them.
TEST(ZaDbBlockTableRecordUndo, BlockDrawsOncePerNestingAndItsOwnDefinitions) {
  BlockUndoFixture f;
  const ZaDbObjectId a = f.db->addBlock(L"A");
  f.db->append(a, new EntTestLine);
  f.db->append(a, new UndoTestAttdef);
  ZaSmartPtr<ZaDbBlockReference> self(new ZaDbBlockReference, kZaRxObjAttach);
  self->setBlockTableRecord(a);
  f.db->append(a, self.detach());
  GiDrawRecorder rec;
  rec.drawTop(f.read<ZaDbBlockTableRecord>(a).get());
  EXPECT_EQ(countOf(rec.log, "draw EntTestLine"), 1);
  EXPECT_EQ(countOf(rec.log, attdefLine()), 1);
  EXPECT_EQ(countOf(rec.log, "draw AcDbBlockReference"), 1);

  ZaSmartPtr<ZaDbBlockTableRecord> outside = ZaDbBlockTableRecord::createObject();
  outside->appendZaDbEntity(ZaSmartPtr<ZaDbEntity>(new EntTestLine, kZaRxObjAttach).get());
  outside->appendZaDbEntity(ZaSmartPtr<ZaDbEntity>(new UndoTestAttdef, kZaRxObjAttach).get());
  GiDrawRecorder apart;
  apart.drawTop(outside.get());
  EXPECT_EQ(countOf(apart.log, "draw EntTestLine"), 1);
  EXPECT_EQ(countOf(apart.log, attdefLine()), 0);
}

/// Records which parent each notice named.
struct MoveLogModel : GsNeutralModel {
  std::vector<std::pair<char, ZaDbStub*>> heard;
  void onAdded(ZaGiDrawable*, ZaDbStub* parent) override { heard.push_back({'+', parent}); }
  void onErased(ZaGiDrawable*, ZaDbStub* parent) override { heard.push_back({'-', parent}); }
};

// Moving an entity in the graphics: a model given hears that it arrived
// under its new block (none of these blocks draws through a cached model,
// so no erase is heard); without a model nothing is told. Catches the
// arrival reported under the former owner.
TEST(ZaDbBlockTableRecordUndo, MoveInGraphicsTellsTheModelGiven) {
  BlockUndoFixture f;
  const ZaDbObjectId a = f.db->addBlock(L"A"), b = f.db->addBlock(L"B");
  const ZaDbObjectId line = f.db->append(a, new EntTestLine);
  ZaStaticRxObject<MoveLogModel> model;
  zadbMoveEntToGsModel(f.write<ZaDbEntity>(line).get(), a, b, &model);
  using Heard = std::vector<std::pair<char, ZaDbStub*>>;
  EXPECT_EQ(model.heard, (Heard{{'+', static_cast<ZaDbStub*>(b)}}));
  zadbMoveEntToGsModel(f.write<ZaDbEntity>(line).get(), a, b, nullptr);
  EXPECT_EQ(model.heard.size(), 1u);
}

}  // namespace zatest_ZaDbBlockTableRecordUndoTest
