#include "dwgio/dwg/r12/ZaDwgR12XDataIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDwgR12XDataIteratorTest {

struct R12XDataRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaXDataIterator> iterator;
};

/// The three applications of a file and an empty layer list.
DwgR12IOContext threeApps() {
  DwgR12IOContext context;
  context.apps.names = {L"ACAD", L"APP1", L"APP2"};
  context.apps.ids.resize(3);
  context.apps.used.resize(3);
  return context;
}

ZaSmartPtr<ZaXDataIterator> r12Over(ZaBinaryData& data, DwgR12IOContext& context) {
  ZaXDataIteratorImpl* impl = new ZaDwgR12XDataIteratorImpl(&context);
  ZaSmartPtr<ZaXDataIterator> it = ZaRxObjectImpl<ZaXDataIterator>::createObject(impl);
  impl->init(&data, 0, 0xFFFFFFFF);
  return it;
}

ZaBinaryData r12XDataOf(const std::vector<std::uint8_t>& bytes) {
  ZaBinaryData data;
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

std::vector<std::uint8_t> r12XDataBytesOf(const ZaBinaryData& data) {
  return std::vector<std::uint8_t>(data.getPtr(), data.getPtr() + data.size());
}

template <class F>
ZaResult r12XDataErrorOf(F f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

}  // namespace zatest_ZaDwgR12XDataIteratorTest
namespace zatest_ZaDwgR12XDataIteratorTest {

// A file's items walked in order: applications by index (marked used),
// braces as one flag byte, short texts, numbers and points in the standard
// layout.
TEST(DwgR12XDataIterator, ReadsItemsOfTheFileLayout) {
  R12XDataRuntime rt;
  DwgR12IOContext context = threeApps();
  ZaBinaryData data = r12XDataOf({1, 2, 0,              // 1001 index 2
                              2, 0,                 // 1002 "{"
                              0, 3, 'a', 0, 'c',    // 1000 cut at its zero byte
                              70, 0xFE, 0xFF,       // 1070 -2
                              2, 1,                 // 1002 "}"
                              71, 1, 0, 0, 0});     // 1071 1
  ZaSmartPtr<ZaXDataIterator> it = r12Over(data, context);
  EXPECT_EQ(it->curRestype(), 1001);
  EXPECT_EQ(it->getString(), ZaString(L"APP2"));
  EXPECT_EQ(context.apps.used, (std::vector<std::uint8_t>{0, 0, 1}));
  it->next();
  EXPECT_EQ(it->getString(), ZaString(L"{"));
  it->next();
  EXPECT_EQ(it->getString(), ZaString(L"a"));
  it->next();
  EXPECT_EQ(it->getInt16(), -2);
  it->next();
  EXPECT_EQ(it->getString(), ZaString(L"}"));
  it->next();
  EXPECT_EQ(it->getInt32(), 1);
  it->next();
  EXPECT_TRUE(it->done());
}

// Items that cannot be read: an application past the table, a text whose
// length runs past the buffer, a code of no kind, and codes below 1000.
TEST(DwgR12XDataIterator, Errors) {
  R12XDataRuntime rt;
  DwgR12IOContext context = threeApps();
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ZaResult error;
  } rows[] = {
      {"application index 3 of 3", {1, 3, 0}, eInvalidIndex},
      {"text past the end", {0, 5, 'a'}, eInvalidGroupCode},
      {"code of no kind", {7, 0}, eInvalidGroupCode},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaBinaryData data = r12XDataOf(row.bytes);
    ZaSmartPtr<ZaXDataIterator> it = r12Over(data, context);
    EXPECT_EQ(r12XDataErrorOf([&] {
                it->getString();
                it->next();
              }),
              row.error);
  }
  ZaBinaryData data = r12XDataOf({5});
  ZaSmartPtr<ZaXDataIterator> it = r12Over(data, context);
  EXPECT_EQ(it->curRestype(), 1005);
  EXPECT_EQ(r12XDataErrorOf([&] { it->setString(999, L"x"); }), eInvalidGroupCode);
  EXPECT_EQ(r12XDataErrorOf([&] { ZaXDataIteratorImpl::getImpl(it.get())->setRestype(999); }), eInvalidGroupCode);
}

// Writing: application names by exact name (0 when not found), braces,
// texts cut to 255 bytes, layers by their place in the file's layer list.
TEST(DwgR12XDataIterator, WritesItemsOfTheFileLayout) {
  R12XDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  DwgR12IOContext context = threeApps();
  context.database = db.get();
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(layers);
  const ZaDbObjectId layer0 = layers->getAt(ZaString(L"0"));
  ASSERT_FALSE(layer0.isNull());
  context.layers.ids = {ZaDbObjectId(), layer0};
  context.layers.names = {L"A", L"0"};
  context.layers.used.resize(2);

  ZaBinaryData data;
  ZaSmartPtr<ZaXDataIterator> it = r12Over(data, context);
  auto written = [&](auto write) {
    data.resize(0);
    it->start();
    write();
    return r12XDataBytesOf(data);
  };
  EXPECT_EQ(written([&] { it->setString(1001, L"APP1"); }), (std::vector<std::uint8_t>{1, 1, 0}));
  EXPECT_EQ(written([&] { it->setString(1001, L"app1"); }), (std::vector<std::uint8_t>{1, 0, 0}));
  EXPECT_EQ(written([&] { it->setString(1002, L"}"); }), (std::vector<std::uint8_t>{2, 1}));
  EXPECT_EQ(written([&] { it->setString(1002, L""); }), (std::vector<std::uint8_t>{2, 0}));
  EXPECT_EQ(written([&] { it->setHandle(1003, layer0.getHandle()); }), (std::vector<std::uint8_t>{3, 1, 0}));
  EXPECT_EQ(written([&] { it->setHandle(1005, ZaDbHandle(0x1A2Bu)); }),
            (std::vector<std::uint8_t>{5, 0, 0, 0, 0, 0, 0, 0x1A, 0x2B}));

  std::vector<std::uint8_t> longText = written([&] { it->setString(1000, ZaString(std::string(300, 'x').c_str())); });
  ASSERT_EQ(longText.size(), 257u);
  EXPECT_EQ(longText[1], 255);
  it->start();
  EXPECT_EQ(ZaXDataIteratorImpl::getImpl(it.get())->dataSize(), 256u);

  // Read back: the layer's handle, the layer marked used.
  written([&] { it->setHandle(1003, layer0.getHandle()); });
  it->start();
  EXPECT_EQ(it->getHandle(), layer0.getHandle());
  EXPECT_EQ(context.layers.used, (std::vector<std::uint8_t>{0, 1}));

  // A layer past the 16-bit indices is written as index 0.
  context.layers.ids.assign(70000, ZaDbObjectId());
  context.layers.ids.push_back(layer0);
  EXPECT_EQ(written([&] { it->setHandle(1003, layer0.getHandle()); }), (std::vector<std::uint8_t>{3, 0, 0}));
}

}  // namespace zatest_ZaDwgR12XDataIteratorTest
