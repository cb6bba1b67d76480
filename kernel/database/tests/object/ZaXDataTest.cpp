#include "database/object/ZaXData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/object/ZaXDataFiling.h"

namespace zatest_ZaXDataTest {

using zatest::Bytes;

struct XDataRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaXDataIterator> iterator;
};

/// A chain from (code, text-or-int) pairs: 1000-1003 text, 1070 integer.
struct V {
  int code;
  const wchar_t* text;
  int number;
};
ZaSmartPtr<ZaResBuf> chainOf(std::initializer_list<V> values) {
  ZaSmartPtr<ZaResBuf> head;
  ZaResBuf* last = nullptr;
  for (const V& v : values) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(v.code);
    if (v.text) rb->setString(v.text);
    else rb->setInt16(std::int16_t(v.number));
    last = last ? last->setNext(rb).get() : (head = rb).get();
  }
  return head;
}

/// The application names of a chain, in order.
std::vector<ZaString> appsOf(const ZaResBuf* rb) {
  std::vector<ZaString> names;
  for (; rb; rb = rb->next())
    if (rb->restype() == 1001) names.push_back(rb->getString());
  return names;
}

bool store(ZaXData& x, const ZaResBuf* chain, ZaDbDatabase* db = nullptr) {
  return zaXDataStore(x, chain, false, 0x4000, false, true, db);
}

/// A chain for APP whose one block encodes to exactly `bytes` bytes of
/// binary chunks (each item 2 + n bytes).
ZaSmartPtr<ZaResBuf> blockOfSize(unsigned bytes) {
  ZaSmartPtr<ZaResBuf> head = chainOf({{1001, L"APP", 0}});
  ZaResBuf* last = head;
  while (bytes > 0) {
    unsigned n = bytes >= 257 + 2 ? 255 : bytes - 2;
    if (bytes > 257 && bytes - 257 < 2) n = 254;  // leave room for a last item
    ZaBinaryData chunk;
    chunk.resize(n, 7);
    last = last->setNext(ZaResBuf::newRb(1004));
    last->setBinaryChunk(chunk);
    bytes -= 2 + n;
  }
  return head;
}

// The record layout of a name-keyed block.
TEST(ZaXData, NameKeyedRecordBytes) {
  XDataRuntime rt;
  ZaXData x;
  store(x, chainOf({{1001, L"AB", 0}, {1070, nullptr, 5}}));
  EXPECT_FALSE(x.getAppAsIdFlag());
  EXPECT_EQ(Bytes(x.bytes().begin(), x.bytes().end()), (Bytes{2, 0, 'A', 'B', 3, 0, 0x46, 5, 0}));
}

// Replacing a block moving it to the end, removal taking other blocks with
// it, or names compared with case.
TEST(ZaXData, StoreReplaceRemoveAndRead) {
  XDataRuntime rt;
  ZaXData x;
  EXPECT_FALSE(store(x, nullptr));
  store(x, chainOf({{1001, L"APP1", 0}, {1000, L"one", 0}, {1001, L"APP2", 0}, {1070, nullptr, 2}}));
  store(x, chainOf({{1001, L"app1", 0}, {1000, L"uno", 0}, {1070, nullptr, 1}}));
  ZaSmartPtr<ZaResBuf> all = zaXDataRead(&x, ZaString(), false, nullptr);
  EXPECT_EQ(appsOf(all), (std::vector<ZaString>{L"app1", L"APP2"}));
  EXPECT_TRUE(zadbCompareRbChains(zaXDataRead(&x, L"APP1", false, nullptr),
                                  chainOf({{1001, L"app1", 0}, {1000, L"uno", 0}, {1070, nullptr, 1}})));
  store(x, chainOf({{1001, L"APP1", 0}}));
  EXPECT_EQ(appsOf(zaXDataRead(&x, ZaString(), false, nullptr)), std::vector<ZaString>{L"APP2"});
  EXPECT_TRUE(zaXDataRead(&x, L"APP1", false, nullptr).isNull());
  EXPECT_TRUE(zaXDataRead(nullptr, ZaString(), false, nullptr).isNull());
  EXPECT_EQ(thrownCode([&] { store(x, chainOf({{1000, L"no app", 0}})); }), eInvalidResBuf);
}

// The block limit off by one, or the warning path keeping the block.
TEST(ZaXData, BlockLimit) {
  XDataRuntime rt;
  ZaXData x;
  EXPECT_TRUE(store(x, blockOfSize(16383)));
  ZaXData::Item item;
  ASSERT_TRUE(x.find(L"APP", item));
  EXPECT_EQ(item.dataSize(), 16383);
  EXPECT_EQ(thrownCode([&] { store(x, blockOfSize(16384)); }), eXdataSizeExceeded);
  zaXDataStore(x, blockOfSize(16384), false, 0x4000, false, false, nullptr);
  EXPECT_FALSE(x.find(L"APP", item));
}

// Id keying accepting unregistered applications, and layouts that do not
// convert back and forth.
TEST(ZaXData, IdKeyingAndConversion) {
  XDataRuntime rt;
  TestDatabase db;
  db.addRegApp(L"APP");
  ZaXData x;
  EXPECT_EQ(thrownCode([&] { store(x, chainOf({{1001, L"NOPE", 0}, {1070, nullptr, 1}}), &db); }),
            eRegappIdNotFound);
  ZaSmartPtr<ZaResBuf> chain = chainOf({{1001, L"APP", 0}, {1000, L"Grüße", 0}, {1070, nullptr, 9}});
  store(x, chain, &db);
  EXPECT_TRUE(x.getAppAsIdFlag());
  x.convertToFormat(true, &db);
  EXPECT_TRUE(x.isInR15Format());
  EXPECT_TRUE(zadbCompareRbChains(zaXDataRead(&x, L"APP", false, &db), chain));
  x.convertToFormat(false, &db);
  EXPECT_TRUE(zadbCompareRbChains(zaXDataRead(&x, L"APP", false, &db), chain));
  EXPECT_TRUE(x.getAppAsIdFlag());
}

// DWG blocks: layout per version, in-memory filers, the read limit and
// repair of missing applications.
TEST(ZaXDataFiling, DwgBlocks) {
  XDataRuntime rt;
  TestDatabase db;
  ZaDbObjectId app = db.addRegApp(L"APP");
  TestController ctrl;
  ctrl.db = &db;
  ctrl.version = ZaDb::kDHL_1800;
  ZaXData x;
  ZaSmartPtr<ZaResBuf> chain = chainOf({{1001, L"APP", 0}, {1000, L"AB", 0}});
  store(x, chain, &db);
  TestDwgFiler out;
  out.ctrl = &ctrl;
  out.type = ZaDb::kCopyFiler;
  zaXDataDwgOut(&x, &out, &db);
  EXPECT_TRUE(x.isInR15Format());
  EXPECT_EQ(out.bytes.size(), 2 + 8 + (1 + 3 + 2) + 2u);
  std::unique_ptr<ZaXData> back;
  zaXDataDwgIn(back, &out, &db, ZaDbObjectId());
  ASSERT_TRUE(back);
  EXPECT_TRUE(zadbCompareRbChains(zaXDataRead(back.get(), L"APP", false, &db), chain));
  ctrl.version = ZaDb::kDHL_1021;
  TestDwgFiler r21;
  r21.ctrl = &ctrl;
  zaXDataDwgOut(&x, &r21, &db);
  EXPECT_FALSE(x.isInR15Format());

  // File filer: two null-handle applications, then a block over the limit.
  TestDwgFiler file;
  file.ctrl = &ctrl;
  for (int i = 0; i < 2; ++i) {
    file.wrInt16(3);
    file.wrDbHandle(ZaDbHandle());
    file.wrBytes("\x46\x01\x00", 3);
  }
  file.wrInt16(std::int16_t(40000));
  file.wrDbHandle(app.getHandle());
  file.bytes.resize(file.bytes.size() + 40000, 0);
  file.wrInt16(0);
  zaXDataDwgIn(back, &file, &db, ZaDbObjectId());
  EXPECT_EQ(file.pos, file.bytes.size());
  EXPECT_EQ(appsOf(zaXDataRead(back.get(), ZaString(), false, &db)), (std::vector<ZaString>{L"_APP0", L"_APP1"}));
  TestDwgFiler truncated;
  truncated.ctrl = &ctrl;
  truncated.wrInt16(100);
  truncated.wrDbHandle(app.getHandle());
  truncated.wrBytes("\x46\x01", 2);
  EXPECT_EQ(thrownCode([&] { zaXDataDwgIn(back, &truncated, &db, ZaDbObjectId()); }), eEndOfFile);
  TestDwgFiler empty;
  empty.wrInt16(0);
  zaXDataDwgIn(back, &empty, &db, ZaDbObjectId());
  EXPECT_FALSE(back);
}

// DXF blocks: the 1001 framing, a repeated application replacing the first
// at its place, and groups that cannot be extended data dropped.
TEST(ZaXDataFiling, DxfBlocks) {
  XDataRuntime rt;
  TestDxfFiler in;
  in.add(8).setString(L"0");
  for (V v : {V{1001, L"A", 0}, V{1070, nullptr, 1}, V{1001, L"B", 0}, V{1000, L"b", 0}, V{1001, L"A", 0},
              V{1070, nullptr, 2}})
    in.items.push_back(chainOf({v}));
  in.add(1006);
  std::unique_ptr<ZaXData> x;
  zaXDataDxfIn(x, &in, true, nullptr, ZaDbObjectId());
  ASSERT_TRUE(x);
  EXPECT_TRUE(zadbCompareRbChains(zaXDataRead(x.get(), ZaString(), false, nullptr),
                                  chainOf({{1001, L"A", 0}, {1070, nullptr, 2}, {1001, L"B", 0}, {1000, L"b", 0}})));
  TestDxfFiler out;
  zaXDataDxfOut(x.get(), &out);
  EXPECT_EQ(out.codes(), (std::vector<int>{1001, 1070, 1001, 1000}));
}

/// A holder with one block: 1011, 1012, 1013 at (1, 0, 0), 1041 = 1, 1042 = 1.
ZaXData geometricBlock() {
  ZaSmartPtr<ZaResBuf> chain = chainOf({{1001, L"GEO", 0}});
  ZaResBuf* last = chain;
  for (int code : {1011, 1012, 1013}) {
    last = last->setNext(ZaResBuf::newRb(code));
    last->setPoint3d(ZaGePoint3d(1, 0, 0));
  }
  for (int code : {1041, 1042}) {
    last = last->setNext(ZaResBuf::newRb(code));
    last->setDouble(1.0);
  }
  ZaXData x;
  store(x, chain);
  return x;
}

/// The block's values after the transform: three points then two reals.
struct Moved {
  ZaGePoint3d pos, disp, dir;
  double dist, scale;
};
Moved transformed(const ZaGeMatrix3d& m) {
  ZaXData x = geometricBlock();
  zaXDataTransformBy(&x, m);
  ZaSmartPtr<ZaResBuf> chain = zaXDataRead(&x, L"GEO", false, nullptr);
  ZaResBuf* rb = chain->next();
  Moved out;
  out.pos = rb->getPoint3d();
  out.disp = (rb = rb->next())->getPoint3d();
  out.dir = (rb = rb->next())->getPoint3d();
  out.dist = (rb = rb->next())->getDouble();
  out.scale = rb->next()->getDouble();
  return out;
}

// Each kind of geometric value moved by the wrong part of the transform.
TEST(ZaXData, TransformGeometricValues) {
  XDataRuntime rt;
  Moved t = transformed(ZaGeMatrix3d::translation(ZaGeVector3d(5, 0, 0)));
  EXPECT_EQ(t.pos, ZaGePoint3d(6, 0, 0));
  EXPECT_EQ(t.disp, ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(t.dir, ZaGePoint3d(1, 0, 0));
  EXPECT_DOUBLE_EQ(t.dist, 1.0);
  Moved s = transformed(ZaGeMatrix3d::scaling(2.0));
  EXPECT_EQ(s.disp, ZaGePoint3d(2, 0, 0));
  EXPECT_EQ(s.dir, ZaGePoint3d(1, 0, 0));
  EXPECT_DOUBLE_EQ(s.dist, 2.0);
  EXPECT_DOUBLE_EQ(s.scale, 2.0);
  Moved r = transformed(ZaGeMatrix3d::rotation(M_PI / 2, ZaGeVector3d::kZAxis));
  EXPECT_EQ(r.disp, ZaGePoint3d(0, 1, 0));
  EXPECT_EQ(r.dir, ZaGePoint3d(0, 1, 0));
  ZaGeMatrix3d mirror;
  mirror.setToMirroring(ZaGePoint3d());
  EXPECT_DOUBLE_EQ(transformed(mirror).dist, -1.0);
}

}  // namespace zatest_ZaXDataTest
