/*
 * Checks the iterator that reads and writes extended data as packed bytes. Each item begins with
 * its group code less 1000, so 1070 is stored as 0x46; the R15 layout keeps text as single bytes
 * behind a code page byte, the R21 layout as two bytes per character. Tests own the buffer and lay
 * one or more iterators over it. The typed get and set calls stay on the current item, which
 * next() then leaves, while readItem, writeItem and the DXF calls step past the item themselves;
 * mixing the two styles without a next() or start() lands on the wrong item.
 */
#include "database/object/ZaXDataIterator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/io/RxSystemServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaXDataIteratorTest {

using zatest::Bytes;
using zatest::bytesOf;

// Reading builds ZaResBuf nodes, and the database handed to readItem is checked by class, so those
// classes are registered along with the iterator.
struct XDataRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaXDataIterator> iterator;
};

/// An iterator of the R15 or R21 layout over `data`.
ZaSmartPtr<ZaXDataIterator> iteratorOver(ZaBinaryData& data, bool r21) {
  // The layout is chosen by the implementation object alone; callers use the same ZaXDataIterator
  // for both.
  ZaXDataIteratorImpl* impl = r21 ? new ZaXDataR21IteratorImpl : new ZaXDataIteratorImpl;
  ZaSmartPtr<ZaXDataIterator> it = ZaRxObjectImpl<ZaXDataIterator>::createObject(impl);
  // The iterator works on the caller's buffer through this pointer, so `data` has to outlive it,
  // and what it writes shows up there.
  impl->init(&data, 0, 0xFFFFFFFF);
  return it;
}

ZaBinaryData dataOf(const Bytes& bytes) {
  ZaBinaryData data;
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

/// One node of every extended-data kind.
ZaSmartPtr<ZaResBuf> everyKind() {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1000);
  // Characters outside ASCII exercise the code page conversion of R15 as well as the two-byte text
  // of R21.
  head->setString(L"Grüße");
  ZaResBuf* last = head;
  auto add = [&](int code) {
    // setNext returns the new node, so `last` moves along and the caller can set the value on it
    // directly.
    last = last->setNext(ZaResBuf::newRb(code));
    return last;
  };
  add(1002)->setString(L"{");
  add(1003)->setString(L"Walls");
  ZaBinaryData chunk = dataOf({1, 2, 3, 0xFF});
  add(1004)->setBinaryChunk(chunk);
  add(1005)->setString(L"1A2B");
  add(1010)->setPoint3d(ZaGePoint3d(1.5, -2, 3e10));
  add(1040)->setDouble(0.5);
  add(1070)->setInt16(-2);
  add(1071)->setInt32(-100000);
  add(1002)->setString(L"}");
  return head;
}

// Byte layouts of integers, handles, control strings and both text forms.
TEST(ZaXDataIterator, ItemBytes) {
  XDataRuntime rt;
  // The code page byte depends on the machine, so the expected bytes take it from the system
  // instead of a constant.
  std::uint8_t cp = std::uint8_t(zarxSystemServices()->systemCodePage());
  // Integers are stored low byte first, so -2 becomes FE FF, but handles take eight bytes with the
  // high byte first, so 0x1A2B ends in 1A 2B. A 1002 item is a single byte after its code, 1 for
  // the closing brace and 0 for other text such as "x".
  struct Case {
    bool r21;
    void (*write)(ZaXDataIterator&);
    Bytes bytes;
  } cases[] = {
      {false, [](ZaXDataIterator& it) { it.setInt16(1070, -2); }, {0x46, 0xFE, 0xFF}},
      {false, [](ZaXDataIterator& it) { it.setHandle(1005, ZaDbHandle(0x1A2Bu)); }, {5, 0, 0, 0, 0, 0, 0, 0x1A, 0x2B}},
      {false, [](ZaXDataIterator& it) { it.setString(1000, L"AB"); }, {0, 2, 0, cp, 0x41, 0x42}},
      {true, [](ZaXDataIterator& it) { it.setString(1000, L"AB"); }, {0, 2, 0, 0x41, 0, 0x42, 0}},
      {true, [](ZaXDataIterator& it) { it.setString(1002, L"}"); }, {2, 1}},
      {false, [](ZaXDataIterator& it) { it.setString(1002, L"x"); }, {2, 0}},
      {false, [](ZaXDataIterator& it) { it.setDouble(1040, 0.5); }, {0x28, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaBinaryData data;
    ZaSmartPtr<ZaXDataIterator> it = iteratorOver(data, c.r21);
    c.write(*it);
    EXPECT_EQ(bytesOf(data), c.bytes);
  }
}

// Values that do not survive a write and a read in either layout, layer
// names not turned into handles and back, or items misaligned after text.
TEST(ZaXDataIterator, RoundTripBothLayouts) {
  XDataRuntime rt;
  TestDatabase db;
  // Layer names are stored as handles, so "Walls" must exist in the database for both the write
  // and the read to find it.
  db.add(0x10, L"Walls");
  for (bool r21 : {false, true}) {
    ZaBinaryData data;
    ZaSmartPtr<ZaXDataIterator> out = iteratorOver(data, r21);
    ZaSmartPtr<ZaResBuf> chain = everyKind();
    // writeItem leaves the iterator behind the item it wrote, so the items line up without calls
    // to next().
    for (ZaResBuf* rb = chain; rb; rb = rb->next()) out->writeItem(rb, &db);
    ZaSmartPtr<ZaXDataIterator> in = iteratorOver(data, r21);
    ZaSmartPtr<ZaResBuf> head = in->readItem(&db);
    // The first item is read outside the loop because the chain needs a head to link the others
    // to.
    for (ZaResBuf* last = head; !in->done();) last = last->setNext(in->readItem(&db));
    EXPECT_TRUE(zadbCompareRbChains(head, chain)) << (r21 ? "R21" : "R15");
  }
}

// Reads past the end of a truncated buffer, or stepping over a cut item.
TEST(ZaXDataIterator, TruncatedBuffersAreRefused) {
  XDataRuntime rt;
  for (bool r21 : {false, true}) {
    ZaBinaryData full;
    ZaSmartPtr<ZaXDataIterator> out = iteratorOver(full, r21);
    ZaSmartPtr<ZaResBuf> chain = everyKind();
    for (ZaResBuf* rb = chain; rb; rb = rb->next()) out->writeItem(rb, nullptr);
    Bytes bytes = bytesOf(full);
    // Tries each proper prefix of the data; the empty buffer is checked separately below, as it
    // gives another error.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      ZaBinaryData data = dataOf(Bytes(bytes.begin(), bytes.begin() + cut));
      ZaSmartPtr<ZaXDataIterator> in = iteratorOver(data, r21);
      ZaResult result = thrownCode([&] {
        while (!in->done()) in->readItem(nullptr);
      });
      // Cuts between items read cleanly; every other cut is refused.
      EXPECT_TRUE(result == eOk || result == eInvalidGroupCode) << cut;
    }
  }
  // The length claims 255 characters where one follows.
  ZaBinaryData longText = dataOf({0, 0xFF, 0x00, 30, 'A'});
  EXPECT_EQ(thrownCode([&] { iteratorOver(longText, false)->getString(); }), eInvalidGroupCode);
  // Three characters would take six bytes and only two are there. Stepping over the item must
  // refuse as well, not just reading it.
  ZaBinaryData longR21 = dataOf({0, 3, 0, 'A', 0});
  EXPECT_EQ(thrownCode([&] { iteratorOver(longR21, true)->next(); }), eInvalidGroupCode);
  ZaBinaryData longChunk = dataOf({4, 9, 1, 2});
  EXPECT_EQ(thrownCode([&] { iteratorOver(longChunk, false)->readItem(nullptr); }), eInvalidGroupCode);
  // Only three of the handle's eight bytes are present.
  ZaBinaryData shortHandle = dataOf({5, 0, 0, 0});
  EXPECT_EQ(thrownCode([&] { iteratorOver(shortHandle, false)->getHandle(); }), eInvalidGroupCode);
  // With no bytes there is no current item at all, which is an index error and not a damaged item.
  ZaBinaryData empty;
  EXPECT_EQ(thrownCode([&] { iteratorOver(empty, false)->curRestype(); }), eInvalidIndex);
}

// Replacing an item by one of another size corrupting the items after it.
TEST(ZaXDataIterator, ReplaceInPlace) {
  XDataRuntime rt;
  ZaBinaryData data;
  ZaSmartPtr<ZaXDataIterator> it = iteratorOver(data, false);
  it->setInt16(1070, 7);
  it->next();
  it->setString(1000, L"tail");
  it->start();
  // The item grows from three bytes to five in place, so the text behind it has to move up; the
  // 16-bit write below shrinks it back.
  it->setInt32(1071, 0x12345678);
  EXPECT_EQ(it->getInt32(), 0x12345678);
  it->next();
  EXPECT_EQ(it->getString(), ZaString(L"tail"));
  it->start();
  it->setInt16(1070, 9);
  it->next();
  EXPECT_EQ(it->getString(), ZaString(L"tail"));
  // Three bytes for the integer, and eight for the text: code, two length bytes, code page and
  // four characters.
  EXPECT_EQ(data.size(), 3u + 8u);
  EXPECT_EQ(thrownCode([&] { it->setInt16(70, 1); }), eInvalidGroupCode);
  EXPECT_EQ(data.size(), 3u + 8u);  // a refused code writes nothing
}

// Invalid doubles read as garbage instead of 0.0.
TEST(ZaXDataIterator, InvalidDoublesReadAsZero) {
  XDataRuntime rt;
  // 0x28 is the code 1040, and eight bytes of 0xFF make a NaN, which would compare unequal even to
  // itself.
  ZaBinaryData nan = dataOf({0x28, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(iteratorOver(nan, false)->getDouble(), 0.0);
}

// Seeking text with case, cutting ranges, and the walk stopping at an item
// without a kind.
TEST(ZaXDataIterator, SeekCutAndStop) {
  XDataRuntime rt;
  ZaBinaryData data;
  ZaSmartPtr<ZaXDataIterator> it = iteratorOver(data, false);
  it->setInt16(1070, 1);
  it->next();
  it->setString(1000, L"abc");
  it->next();
  it->setInt16(1070, 2);
  // The iterator stands on the third item, yet the match is found behind it, at offset 3 just
  // after the first integer. "ABC" matches "abc", so case does not count in this search.
  EXPECT_TRUE(it->seek(1000, L"ABC", true));
  EXPECT_EQ(it->position(), 3u);
  EXPECT_FALSE(it->seek(1000, L"xyz", true));
  ZaBinaryData twelve = dataOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  ZaSmartPtr<ZaXDataIterator> cutter = iteratorOver(twelve, false);
  // The end is exclusive: bytes 4 to 9 go, six remain, and the position is where the cut began.
  cutter->cut(4, 10);
  EXPECT_EQ(bytesOf(twelve), (Bytes{0, 1, 2, 3, 10, 11}));
  EXPECT_EQ(cutter->position(), 4u);
  // Only six bytes are left, so an end of 7 lies outside the buffer.
  EXPECT_EQ(thrownCode([&] { cutter->cut(5, 7); }), eInvalidIndex);
  ZaBinaryData noKind = dataOf({6, 1, 2});  // 1006 has no kind
  ZaSmartPtr<ZaXDataIterator> stop = iteratorOver(noKind, false);
  // Without a kind the item's length is unknown, so nothing behind it can be parsed: the node
  // carries just its code, and the walk ends with two bytes unread.
  ZaSmartPtr<ZaResBuf> rb = stop->readItem(nullptr);
  EXPECT_EQ(rb->restype(), 1006);
  EXPECT_TRUE(stop->done());
}

// Layer names: unknown handles, the handle treatment, and databases of the
// wrong class.
TEST(ZaXDataIterator, LayerNames) {
  XDataRuntime rt;
  TestDatabase db;
  ZaBinaryData data;
  ZaSmartPtr<ZaXDataIterator> it = iteratorOver(data, false);
  it->setHandle(1003, ZaDbHandle(0x77u));
  // No layer has handle 0x77, which gives an empty name and no error.
  EXPECT_TRUE(it->readItem(&db)->getString().isEmpty());
  it->start();
  ZaXDataIteratorImpl::getImpl(it)->setTreatLayerNameAsHandle(true);
  // With this treatment the handle itself is returned as hexadecimal text, so no database is
  // needed.
  EXPECT_EQ(it->readItem(nullptr)->getString(), ZaString(L"77"));
  it->start();
  // readItem accepts this object at compile time, so a wrong class can only be noticed at run
  // time.
  ZaSmartPtr<ZaResBuf> notADatabase = ZaResBuf::newRb(1);
  EXPECT_EQ(thrownCode([&] { it->readItem(notADatabase); }), eNotThatKindOfClass);
}

// DXF groups: codes below 1000 and codes without a kind refused, layer names
// looked up, and items written back as groups.
TEST(ZaXDataIterator, DxfItems) {
  XDataRuntime rt;
  TestDatabase db;
  ZaDbObjectId layer0 = db.add(0x10, L"0");
  TestController ctrl;
  // The DXF calls take no database argument; they reach it through the filer's controller.
  ctrl.db = &db;
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(330).setHandle(ZaDbHandle(5u));
  in.add(1006);
  in.add(1003).setString(L"0");
  in.add(1040).setDouble(2.5);
  ZaBinaryData data;
  ZaSmartPtr<ZaXDataIterator> it = iteratorOver(data, true);
  // A refused group is still consumed, so the four calls match the four groups added above, and it
  // writes nothing: the first stored item is the layer.
  EXPECT_FALSE(it->dxfInItem(&in));
  EXPECT_FALSE(it->dxfInItem(&in));
  EXPECT_TRUE(it->dxfInItem(&in));
  EXPECT_TRUE(it->dxfInItem(&in));
  it->start();
  // The name "0" was turned into the layer's handle on the way in, and dxfOutItem turns it back
  // into the name.
  EXPECT_EQ(it->getHandle(), layer0.getHandle());
  TestDxfFiler out;
  out.ctrl = &ctrl;
  while (!it->done()) EXPECT_TRUE(it->dxfOutItem(&out));
  // Stops the test if the count is wrong, since the next lines index both items.
  ASSERT_EQ(out.codes(), (std::vector<int>{1003, 1040}));
  EXPECT_EQ(out.items[0]->getString(), ZaString(L"0"));
  EXPECT_EQ(out.items[1]->getDouble(), 2.5);
}

}  // namespace zatest_ZaXDataIteratorTest
