// A block's annotative content turned plain, and its references given the
// current annotation scale.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockReferenceContextPE.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObjectOverrule.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_blockrecordanno {
using namespace zatest_sysvar_support;

/// A metric drawing with the blocks "Tag" (one line) and "Outer", whose
/// entities are a line, a reference to "Tag" and one to "Plain".
struct BtrAnnoFixture {
  // Members are built top to bottom and destroyed in reverse, so the runtime and the class
  // registrations exist before `db` is created and outlast it. Keep `db` below them.
  SysVarRuntime rt;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbBlkRefObjectContextData> blkRefData;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<EntTestLine> line;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
  ScopedRxClass<ZaDbWblockCloneFiler> wblockFiler;
  ScopedRxClass<ZaDbObjectOverrule> objectOverrule;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  // Ids are kept instead of open objects, so each access opens the object afresh and lets go of it
  // when the smart pointer goes.
  ZaDbObjectId tagId, plainId, outerId, tagRefId, plainRefId;

  BtrAnnoFixture() {
    // Done in the constructor body, once the member registrations are in place; the destructor
    // body undoes it before those members are torn down.
    zaDbRegisterBlockReferenceContextPE();
    tagId = addBlock(L"Tag");
    plainId = addBlock(L"Plain");
    outerId = addBlock(L"Outer");
    ZaSmartPtr<EntTestLine> l(new EntTestLine, kZaRxObjAttach);
    block(tagId)->appendZaDbEntity(l.get());
    ZaSmartPtr<EntTestLine> l2(new EntTestLine, kZaRxObjAttach);
    block(outerId)->appendZaDbEntity(l2.get());
    // With the line above, "Outer" now holds three entities, the number the first test counts
    // against.
    tagRefId = addRef(outerId, tagId);
    plainRefId = addRef(outerId, plainId);
  }
  ~BtrAnnoFixture() { zaDbUnregisterBlockReferenceContextPE(); }

  ZaDbObjectId addBlock(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> b(new ZaDbBlockTableRecord, kZaRxObjAttach);
    b->setName(name);
    return ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get())->add(b.get());
  }
  ZaDbObjectId addRef(const ZaDbObjectId& owner, const ZaDbObjectId& of) {
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setBlockTableRecord(of);
    return block(owner)->appendZaDbEntity(ref.get());
  }
  ZaSmartPtr<ZaDbBlockTableRecord> block(const ZaDbObjectId& id) {
    return ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  }
  // The second argument lets an erased reference be opened too; the tests need that to ask a
  // reference whether it is erased.
  ZaSmartPtr<ZaDbBlockReference> ref(const ZaDbObjectId& id) {
    return ZaDbBlockReference::cast(id.safeOpenObject(ZaDb::kForRead, true).get());
  }
  // Gives the block extended data reading 1001 AcadAnnotative, 1000 AnnotativeData, 1002 {, 1070
  // 1, 1070 1, 1002 }. The application name is registered first, since the 1001 item refers to it.
  void makeAnnotative(const ZaDbObjectId& id) {
    db->addRegApp(L"AcadAnnotative");
    // The second number depends on the code: for 1002 it picks the opening (1) or closing (0)
    // brace, for 1070 it is the stored integer, and for 1000 it is ignored.
    const std::pair<int, int> groups[] = {{1000, 0}, {1002, 1}, {1070, 1}, {1070, 1}, {1002, 0}};
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
    head->setString(L"AcadAnnotative");
    // `last` trails the chain so items are linked in table order, while `head` keeps the start for
    // setXData.
    ZaSmartPtr<ZaResBuf> last = head;
    for (const auto& [code, value] : groups) {
      ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
      if (code == 1002) rb->setString(value ? L"{" : L"}");
      else if (code == 1000) rb->setString(L"AnnotativeData");
      else rb->setInt16(std::int16_t(value));
      last->setNext(rb.get());
      last = rb;
    }
    block(id)->setXData(head.get());
  }
  ZaSmartPtr<ZaDbAnnotationScale> scale(const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(db.get())->getContext(name).get());
  }
  // Counts with the iterator's default settings, which pass over erased entities: the first test
  // still expects three after one reference is erased and one line is added.
  int entities(const ZaDbObjectId& id) {
    int n = 0;
    for (auto it = block(id)->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }
};

// Catches references to plain blocks counted, a count-only pass that
// changes the block, and a reference left in place after its explode.
TEST(ZaDbBlockTableRecordAnno, PostProcessingExplodesReferencesToAnnotativeBlocks) {
  BtrAnnoFixture f;
  // Starts at a value no count can have, so the expected 0 shows that the call wrote it.
  int count = -1;
  f.block(f.outerId)->postProcessAnnotativeBTR(count, true);
  EXPECT_EQ(count, 0);

  // Only "Tag" becomes annotative, so one of the two references in "Outer" now qualifies.
  f.makeAnnotative(f.tagId);
  f.block(f.outerId)->postProcessAnnotativeBTR(count, true);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(f.ref(f.tagRefId)->isErased());
  EXPECT_EQ(f.entities(f.outerId), 3);

  f.block(f.outerId)->postProcessAnnotativeBTR(count, false);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(f.ref(f.tagRefId)->isErased());
  EXPECT_FALSE(f.ref(f.plainRefId)->isErased());
  // The reference gave way to the line of "Tag".
  EXPECT_EQ(f.entities(f.outerId), 3);
  // The erased reference no longer counts, and the line that replaced it is no reference, so a
  // second pass finds nothing.
  f.block(f.outerId)->postProcessAnnotativeBTR(count, true);
  EXPECT_EQ(count, 0);
}

// Catches references left at their own scale, the flag ignored, and the
// current scale not added as a context.
TEST(ZaDbBlockTableRecordAnno, ReferencesTakeTheCurrentAnnotationScale) {
  struct Row {
    const char* what;
    bool scaleFlag;
    double factor;
  };
  // With the flag, the factor follows the current scale, 1:2 giving 0.5; without it, the factor
  // goes to 1.0.
  const std::vector<Row> rows = {{"scale flag", true, 0.5}, {"no flag", false, 1.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    // Built anew for each row, because the call under test changes the references.
    BtrAnnoFixture f;
    // A second reference, in another owner and at its default scale, shows that the call reaches
    // beyond "Outer".
    const ZaDbObjectId second = f.addRef(f.db->modelSpaceId(), f.tagId);
    f.db->setCannoscale(f.scale(L"1:2").get());
    {
      // The inner scope closes this write-open reference before the call below has to change it.
      ZaSmartPtr<ZaDbBlockReference> r = ZaDbBlockReference::cast(f.tagRefId.safeOpenObject(ZaDb::kForWrite).get());
      // 3.0 differs from both expected factors, so a reference left untouched fails in either row.
      r->setScaleFactors(ZaGeScale3d(3.0));
    }
    // Called on the referenced block, not on the owners of the references. "Tag" has not been made
    // annotative here.
    f.block(f.tagId)->addAnnoScalestoBlkRefs(row.scaleFlag);
    for (const ZaDbObjectId& id : {f.tagRefId, second}) {
      ZaSmartPtr<ZaDbBlockReference> r = f.ref(id);
      EXPECT_EQ(r->scaleFactors().sx, row.factor);
      EXPECT_EQ(r->scaleFactors().sy, row.factor);
      EXPECT_EQ(r->scaleFactors().sz, row.factor);
      // The pointer from queryX comes with a reference the caller must release, so it is attached
      // without adding another; `ext` keeps `pe` alive.
      ZaRxObjectPtr ext(r->queryX(ZaDbObjectContextInterface::desc()), kZaRxObjAttach);
      auto* pe = dynamic_cast<ZaDbObjectContextInterface*>(ext.get());
      ASSERT_NE(pe, nullptr);
      // Checked in both rows: the flag decides the factors only, while the current scale is added
      // as a context either way.
      EXPECT_TRUE(pe->hasContext(r.get(), *f.scale(L"1:2")));
    }
  }
}
}  // namespace zatest_blockrecordanno
