// Binary data under named keys, and the parent transform of a block
// reference.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbParentTransformOfChildPE.h"
#include "database/objects/ZaDbXrecord.h"

namespace zatest_ZaDbObjectBinaryDataTest {

struct BinaryRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbXrecordIterator> xrecIterator;
};

ZaBinaryData bytesOf(std::uint32_t n) {
  ZaBinaryData data;
  for (std::uint32_t i = 0; i < n; ++i) data.append(std::uint8_t(i * 7 + 1));
  return data;
}

// Values of any length read back, chunked by 127 bytes; an empty value
// empties the record; unknown keys read as nothing; empty keys and objects
// outside a database are refused.
TEST(ZaDbObjectBinaryData, StoreAndRead) {
  BinaryRuntime rt;
  ZaSmartPtr<EntTestLine> line = rt.f.write<EntTestLine>(rt.f.db->append(rt.f.db->modelSpaceId(), new EntTestLine));
  struct Row {
    std::uint32_t length, chunks;
  };
  for (Row r : {Row{1, 1}, Row{127, 1}, Row{128, 2}, Row{254, 2}, Row{255, 3}, Row{0, 0}}) {
    SCOPED_TRACE(r.length);
    ASSERT_EQ(line->setBinaryData(L"Key", bytesOf(r.length)), eOk);
    ZaBinaryData back;
    ASSERT_EQ(line->getBinaryData(L"key", back), eOk);
    EXPECT_TRUE(back == bytesOf(r.length));
    ZaSmartPtr<ZaDbDictionary> dict = line->extensionDictionary().safeOpenObject();
    ZaSmartPtr<ZaDbXrecord> xrec = dict->getAt(L"Key").safeOpenObject();
    std::uint32_t chunks = 0;
    for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(); rb; rb = rb->next()) ++chunks;
    EXPECT_EQ(chunks, r.chunks);
  }
  ZaBinaryData none = bytesOf(3);
  EXPECT_EQ(line->getBinaryData(L"Unknown", none), eOk);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(line->setBinaryData(L"", bytesOf(1)), eInvalidInput);
  ZaSmartPtr<EntTestLine> loose(new EntTestLine, kZaRxObjAttach);
  EXPECT_EQ(loose->setBinaryData(L"Key", bytesOf(1)), eNoDatabase);
}

// A block reference's children are mapped by its block transform; any
// other parent is refused with the matrix untouched.
TEST(ZaDbObjectBinaryData, ParentTransformOfBlockReference) {
  BinaryRuntime rt;
  ZaDbBlockReference* raw = new ZaDbBlockReference;
  raw->setBlockTableRecord(rt.f.db->addBlock(L"B"));
  raw->setPosition(ZaGePoint3d(10, 0, 0));
  ZaSmartPtr<ZaDbBlockReference> ref = rt.f.write<ZaDbBlockReference>(rt.f.db->append(rt.f.db->modelSpaceId(), raw));
  ZaStaticRxObject<ZaDbParentTransformOfChildPEForBlkRef> pe;
  ZaGeMatrix3d m;
  EXPECT_EQ(pe.getParentTransformOfChild(ref.get(), ZaDbObjectId(), m), eOk);
  EXPECT_TRUE(m.isEqualTo(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0))));
  ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
  ZaGeMatrix3d untouched = ZaGeMatrix3d::scaling(3.0);
  EXPECT_EQ(pe.getParentTransformOfChild(line.get(), ZaDbObjectId(), untouched), eWrongObjectType);
  EXPECT_TRUE(untouched.isEqualTo(ZaGeMatrix3d::scaling(3.0)));
}

}  // namespace zatest_ZaDbObjectBinaryDataTest
