// The filer over a chain of result buffers: reading, writing, moving and
// the position tests, and an object's fields through it.
#include <gtest/gtest.h>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbResBufFilerTest {

struct BagRuntime : DxfRuntime {
  ScopedRxClass<ZaBagFiler> bag;
};

ZaSmartPtr<ZaBagFiler> newBagFiler() { return ZaRxObjectImpl<ZaBagFiler>::createObject(); }

/// A chain of (code, text) items, all of string kinds.
ZaSmartPtr<ZaResBuf> bagChainOf(std::initializer_list<std::pair<int, const wchar_t*>> items) {
  ZaSmartPtr<ZaResBuf> head, last;
  for (const auto& [code, text] : items) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (ZaDxfCode::isTextKind(ZaDxfCode::_getType(code))) rb->setString(ZaString(text));
    if (last.get())
      last->setNext(rb.get());
    else
      head = rb;
    last = rb;
  }
  return head;
}

std::vector<int> bagCodesOf(const ZaSmartPtr<ZaResBuf>& head) {
  std::vector<int> codes;
  for (ZaSmartPtr<ZaResBuf> rb = head; rb.get(); rb = rb->next()) codes.push_back(rb->restype());
  return codes;
}

}  // namespace zatest_ZaDbResBufFilerTest
namespace zatest_ZaDbResBufFilerTest {

TEST(ResBufFiler, NewFilerAndReadingAfterInit) {
  BagRuntime rt;
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  EXPECT_EQ(filer->nextItem(), -9999);
  EXPECT_EQ(filer->tell(), 0);
  EXPECT_EQ(filer->getResBuf().get(), nullptr);
  EXPECT_EQ(filer->dwgVersion(), ZaDb::kDHL_1032);
  EXPECT_EQ(filer->filerType(), ZaDb::kBagFiler);
  EXPECT_EQ(filer->precision(), -1);
  // A leading entity name is passed over; the first item is handed out
  // without moving.
  filer->init(nullptr, ZaDb::kDHL_1015, bagChainOf({{-1, L""}, {0, L"LINE"}, {5, L"2F"}, {8, L"0"}}));
  EXPECT_EQ(filer->nextItem(), 0);
  EXPECT_EQ(filer->rdString(), ZaString(L"LINE"));
  EXPECT_EQ(filer->nextItem(), 5);
  EXPECT_EQ(std::uint64_t(filer->rdHandle()), 0x2Fu);
  EXPECT_EQ(filer->dwgVersion(), ZaDb::kDHL_1015);
  // Position tests look one item ahead.
  filer->init(nullptr, ZaDb::kDHL_1032, bagChainOf({{5, L"2F"}, {0, L"LINE"}}));
  EXPECT_TRUE(filer->atEndOfObject());
  EXPECT_TRUE(filer->atEOF());
}

TEST(ResBufFiler, MovingBackAndSeeking) {
  BagRuntime rt;
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  filer->init(nullptr, ZaDb::kDHL_1032, bagChainOf({{1, L"a"}, {2, L"b"}, {3, L"c"}}));
  EXPECT_EQ(filer->nextItem(), 1);
  EXPECT_EQ(filer->nextItem(), 2);
  EXPECT_EQ(filer->nextItem(), 3);
  filer->pushBackItem();
  EXPECT_EQ(filer->rdString(), ZaString(L"b"));
  EXPECT_EQ(filer->nextItem(), 3);
  EXPECT_EQ(filer->nextItem(), -9999);
  filer->pushBackItem();
  EXPECT_EQ(filer->rdString(), ZaString(L"c"));
  filer->seek(0, ZaDb::kSeekFromEnd);
  EXPECT_EQ(filer->tell(), 2);
  filer->seek(5, ZaDb::kSeekFromStart);
  EXPECT_EQ(filer->tell(), 3);
  filer->seek(1, ZaDb::kSeekFromStart);
  EXPECT_EQ(filer->tell(), 1);
  EXPECT_EQ(filer->rdString(), ZaString(L"b"));
  EXPECT_ZA_ERROR(filer->seek(-1, ZaDb::kSeekFromStart), eInvalidInput);
  EXPECT_ZA_ERROR(filer->seek(0, ZaDb::kSeekFromCurrent), eInvalidInput);
  EXPECT_ZA_ERROR(filer->seek(1, ZaDb::kSeekFromEnd), eInvalidInput);
  EXPECT_ZA_ERROR(newBagFiler()->seek(0, ZaDb::kSeekFromEnd), eNullObjectPointer);
}

TEST(ResBufFiler, SubclassAndExtendedDataTests) {
  BagRuntime rt;
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  filer->init(nullptr, ZaDb::kDHL_1032, bagChainOf({{0, L"LINE"}, {100, L"zivEentity"}, {100, L"ZiVeEntity"}}));
  filer->nextItem();
  EXPECT_FALSE(filer->atSubclassData(ZaString(L"ZiVeEntity")));
  filer->nextItem();
  EXPECT_TRUE(filer->atSubclassData(ZaString(L"ZiVeEntity")));
  EXPECT_EQ(filer->tell(), 2);
  filer->init(nullptr, ZaDb::kDHL_1032, bagChainOf({{0, L"LINE"}, {-3, L""}, {1001, L"APP"}}));
  filer->nextItem();
  EXPECT_TRUE(filer->atExtendedData());
  EXPECT_EQ(filer->tell(), 1);
  EXPECT_TRUE(filer->atExtendedData());
  EXPECT_EQ(filer->tell(), 1);
}

// Writes append after the current item, dropping what followed it; values
// keep their type and width; a copied item takes its own code.
TEST(ResBufFiler, Writing) {
  BagRuntime rt;
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  filer->wrString(1, ZaString(L"a"));
  filer->wrUInt16(70, 65535);
  std::vector<std::uint8_t> bytes(300, 0xAB);
  filer->wrBinaryChunk(310, bytes.data(), std::uint32_t(bytes.size()));
  filer->wrAngle(50, 1.5);
  EXPECT_EQ(bagCodesOf(filer->getResBuf()), (std::vector<int>{1, 70, 310, 50}));
  filer->seek(1, ZaDb::kSeekFromStart);
  EXPECT_EQ(filer->rdUInt16(), 65535);
  filer->seek(2, ZaDb::kSeekFromStart);
  ZaBinaryData chunk;
  filer->rdBinaryChunk(chunk);
  EXPECT_EQ(chunk.size(), 300u);
  filer->seek(3, ZaDb::kSeekFromStart);
  EXPECT_EQ(filer->rdAngle(), 1.5);
  filer->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaResBuf> layer = bagChainOf({{8, L"0"}});
  filer->writeRb(layer.get());
  EXPECT_EQ(bagCodesOf(filer->getResBuf()), (std::vector<int>{1, 8}));
  EXPECT_EQ(filer->getCurrentResBuf()->getString(), ZaString(L"0"));
}

// An object's fields written into a chain after its record name read back
// into another object.
TEST(ResBufFiler, ObjectFieldsThroughTheChain) {
  BagRuntime rt;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaRxObjectImpl<ZaDbLayerTableRecord>::createObject();
  layer->setName(ZaString(L"Walls"));
  layer->setIsFrozen(true);
  ZaCmColor blue;
  blue.setColorIndex(5);
  layer->setColor(blue);
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  filer->init(nullptr, ZaDb::kDHL_1032, ZaSmartPtr<ZaResBuf>());
  filer->wrString(0, ZaString(L"LAYER"));
  ASSERT_EQ(layer->dxfOutFields(filer.get()), eOk);
  ZaSmartPtr<ZaDbLayerTableRecord> copy = ZaRxObjectImpl<ZaDbLayerTableRecord>::createObject();
  ZaSmartPtr<ZaBagFiler> reader = newBagFiler();
  reader->init(nullptr, ZaDb::kDHL_1032, filer->getResBuf());
  ASSERT_EQ(reader->nextItem(), 0);
  ASSERT_EQ(copy->dxfInFields(reader.get()), eOk);
  EXPECT_EQ(copy->getName(), ZaString(L"Walls"));
  EXPECT_TRUE(copy->isFrozen());
  EXPECT_EQ(copy->color().colorIndex(), 5);
}

// In the R12 form a point item read as a real gives its x, then its y and z
// as groups 20 and 30 (the object's end waits for them); a point read as a
// point and the newest form are left as they are.
TEST(ResBufFiler, R12PointItemReadCoordinateByCoordinate) {
  BagRuntime rt;
  auto chain = [] {
    ZaSmartPtr<ZaResBuf> head = bagChainOf({{0, L"INSERT"}});
    ZaSmartPtr<ZaResBuf> point = ZaResBuf::newRb(10);
    point->setPoint3d(ZaGePoint3d(1, 2, 3));
    ZaSmartPtr<ZaResBuf> scale = ZaResBuf::newRb(41);
    scale->setDouble(0.5);
    head->setNext(point.get());
    point->setNext(scale.get());
    return head;
  };
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  filer->init(nullptr, ZaDb::kDHL_1009, chain());
  filer->nextItem();
  std::vector<std::pair<int, double>> read;
  while (!filer->atEndOfObject()) {
    const int ahead = filer->currentGroupCode();
    const int code = filer->nextItem();
    EXPECT_EQ(ahead, code);
    read.emplace_back(code, filer->rdDouble());
  }
  EXPECT_EQ(read, (std::vector<std::pair<int, double>>{{10, 1.0}, {20, 2.0}, {30, 3.0}, {41, 0.5}}));
  filer->init(nullptr, ZaDb::kDHL_1009, chain());
  filer->nextItem();
  filer->nextItem();
  ZaGePoint3d p;
  filer->rdPoint3d(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(filer->nextItem(), 41);
  filer->init(nullptr, ZaDb::kDHL_1032, chain());
  filer->nextItem();
  filer->nextItem();
  EXPECT_THROW(filer->rdDouble(), ZaError);
}

}  // namespace zatest_ZaDbResBufFilerTest
