/*
 * Checks result buffers, nodes whose group code decides which value they hold and which accessors
 * they accept, and the chains made by linking them. Refused access arrives as a thrown error code,
 * which code() turns into a value to compare. The tests go from single nodes, through re-tagging,
 * conversions and comparison, to splicing and freeing whole chains. Nodes can be made only while
 * the class is registered, so each test keeps a ResBufRuntime alive for as long as it uses them.
 */
#include "database/object/ZaResBuf.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaResBufTest {

/// The runtime with the result-buffer class registered.
struct ResBufRuntime {
  // Must come first: the class registers in a running runtime and has to leave before that runtime
  // is shut down.
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaResBuf> resBuf;
};

template <class F>
ZaResult code(F f) {
  return thrownCode(f);
}

// Fresh nodes with a value, or nodes made before the class is registered.
TEST(ZaResBuf, NewNodes) {
  {
    // Only the runtime is up here, without the node class. The inner scope ends it before
    // ResBufRuntime starts another.
    ScopedRxRuntime runtime;
    EXPECT_EQ(code([] { ZaResBuf::newRb(1); }), eNotInitializedYet);
  }
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> a = ZaResBuf::createObject(), b = ZaResBuf::newRb();
  EXPECT_EQ(a->restype(), 5000);
  EXPECT_TRUE(*a == *b);
  EXPECT_TRUE(a->next().isNull());
}

// Re-tagging that loses the value within a family, or keeps a stale pointer
// across families.
TEST(ZaResBuf, RetaggingKeepsTheValueWithinAFamily) {
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(11);
  rb->setPoint3d(ZaGePoint3d(1, 2, 3));
  rb->setRestype(10);
  EXPECT_EQ(rb->getPoint3d(), ZaGePoint3d(1, 2, 3));
  rb->setRestype(40);
  rb->setDouble(1.5);
  // Real and integer codes belong to one family, so 1.5 passes through 70 unrounded and is still
  // there under 41.
  rb->setRestype(70);
  rb->setRestype(41);
  EXPECT_EQ(rb->getDouble(), 1.5);
  // Moving to a text code drops the number, and moving back to 10 gives the origin, not the
  // earlier (1, 2, 3).
  rb->setRestype(1);
  EXPECT_TRUE(rb->getString().isEmpty());
  rb->setRestype(10);
  EXPECT_EQ(rb->getPoint3d(), ZaGePoint3d());
}

// Integer widths: sign extension, truncation and booleans of integers.
TEST(ZaResBuf, IntegerAccess) {
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(280);
  rb->setInt8(-1);
  // The stored byte widens with its sign, so it reads as -1 and not as 255.
  EXPECT_EQ(rb->getInt16(), -1);
  EXPECT_EQ(rb->getInt32(), -1);
  EXPECT_EQ(rb->getInt64(), -1);
  rb->setRestype(90);
  rb->setInt32(0x1234);
  // Narrower reads keep the low bits: 0x1234 gives 0x34.
  EXPECT_EQ(rb->getInt8(), 0x34);
  EXPECT_EQ(rb->getInt16(), 0x1234);
  rb->setRestype(70);
  rb->setInt16(0);
  EXPECT_FALSE(rb->getBool());
  rb->setInt16(2);
  EXPECT_TRUE(rb->getBool());
  // Access is not symmetric: an integer code can be read as a boolean, with nonzero meaning true,
  // but not set as one.
  EXPECT_EQ(code([&] { rb->setBool(true); }), eInvalidResBuf);
  EXPECT_EQ(rb->getInt16(), 2);  // failed setter changed nothing
  rb->setRestype(160);
  rb->setInt64(-5000000000LL);
  EXPECT_EQ(rb->getInt64(), -5000000000LL);
  // Under a 64-bit code a narrower read is refused, unlike the truncating reads under 90.
  EXPECT_EQ(code([&] { rb->getInt32(); }), eInvalidResBuf);
}

// Wrong error kinds for refused access, or points set partially.
TEST(ZaResBuf, PointsTextsAndRefusals) {
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(10);
  rb->setPoint3d(ZaGePoint3d(1, 2, 3));
  rb->setPoint2d(ZaGePoint2d(7, 8));
  // Setting a 2D point replaces x and y and keeps the old z of 3.
  EXPECT_EQ(rb->getPoint3d(), ZaGePoint3d(7, 8, 3));
  EXPECT_EQ(rb->getPoint2d(), ZaGePoint2d(7, 8));
  EXPECT_EQ(code([&] { rb->getString(); }), eInvalidResBuf);
  ZaSmartPtr<ZaResBuf> text = ZaResBuf::newRb(1);
  EXPECT_EQ(code([&] { text->getPoint3d(); }), eInvalidGroupCode);
  EXPECT_EQ(code([&] { text->getBinaryChunk(); }), eInvalidGroupCode);
  EXPECT_EQ(code([&] { text->setColor(ZaCmColor()); }), eInvalidResBuf);
  ZaSmartPtr<ZaResBuf> bytes = ZaResBuf::newRb(310);
  ZaBinaryData data;
  data.append(1);
  data.append(2);
  bytes->setBinaryChunk(data);
  EXPECT_EQ(bytes->getBinaryChunk(), data);
}

// Handles as hexadecimal text, as raw values, and ids looked up by handle.
TEST(ZaResBuf, HandlesAndObjectIds) {
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(1005);
  rb->setHandle(ZaDbHandle(0x2Fu));
  EXPECT_EQ(rb->getString(), ZaString(L"2F"));
  EXPECT_EQ(rb->getHandle(), ZaDbHandle(0x2Fu));
  // G is no hexadecimal digit, and the whole text then gives a null handle, not the leading 2.
  rb->setString(L"2G");
  EXPECT_TRUE(rb->getHandle().isNull());

  TestDatabase db;
  ZaDbObjectId id = db.add(0x40);
  ZaSmartPtr<ZaResBuf> ref = ZaResBuf::newRb(330);
  ref->setObjectId(id);
  EXPECT_EQ(ref->getHandle(), ZaDbHandle(0x40u));
  // A node with code 330 keeps the handle, so turning it into an id needs a database to look it up
  // in.
  EXPECT_EQ(code([&] { ref->getObjectId(nullptr); }), eNoDatabase);
  EXPECT_EQ(ref->getObjectId(&db), id);
  ref->setHandle(ZaDbHandle(0x41u));
  EXPECT_TRUE(ref->getObjectId(&db).isNull());
  // Code -1 holds the id itself, so no database is needed to read it back.
  ZaSmartPtr<ZaResBuf> ent = ZaResBuf::newRb(-1);
  ent->setObjectId(id);
  EXPECT_EQ(ent->getEntName(), id);
  EXPECT_EQ(ent->getObjectId(nullptr), id);
}

// Comparison tolerance, value-less codes and copies of codes without values.
TEST(ZaResBuf, CompareAndCopy) {
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> a = ZaResBuf::newRb(40), b = ZaResBuf::newRb(40);
  a->setDouble(1.0);
  // A difference of 1e-11 counts as equal and 1e-9 does not, so the tolerance lies between them.
  b->setDouble(1.0 + 1e-11);
  EXPECT_TRUE(*a == *b);
  b->setDouble(1.0 + 1e-9);
  EXPECT_FALSE(*a == *b);
  ZaSmartPtr<ZaResBuf> c = ZaResBuf::newRb(5011);
  ZaCmColor red;
  red.setColorIndex(1);
  c->setColor(red);
  ZaSmartPtr<ZaResBuf> copy = ZaResBuf::newRb(1);
  // The copy takes over the code as well as the value: this node began with a text code, which
  // refuses colours.
  copy->copyFrom(c);
  EXPECT_EQ(copy->getColor(), red);
  EXPECT_TRUE(*copy == *c);
  ZaSmartPtr<ZaResBuf> n1 = ZaResBuf::newRb(-3), n2 = ZaResBuf::newRb(-3);
  EXPECT_TRUE(*n1 == *n2);
  // Codes without a value differ: two -3 nodes compare equal but cannot be copied, while 80 cannot
  // even be compared.
  EXPECT_EQ(code([&] { copy->copyFrom(n1); }), eInvalidGroupCode);
  ZaSmartPtr<ZaResBuf> x1 = ZaResBuf::newRb(80), x2 = ZaResBuf::newRb(80);
  EXPECT_EQ(code([&] { (void)(*x1 == *x2); }), eInvalidGroupCode);
}

// Splicing that loses the tail, and chain comparison of unequal lengths.
TEST(ZaResBuf, ChainsSpliceAndCompare) {
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = ZaResBuf::newRb(1070);
  head->setNext(tail);
  ZaSmartPtr<ZaResBuf> mid = ZaResBuf::newRb(1000), mid2 = ZaResBuf::newRb(1040);
  mid->setNext(mid2);
  // The whole inserted chain goes in after the head, giving 1001, 1000, 1040, 1070.
  head->insert(mid);
  EXPECT_EQ(head->next().get(), mid.get());
  EXPECT_EQ(mid2->next().get(), tail.get());
  EXPECT_EQ(head->last().get(), tail.get());
  EXPECT_TRUE(zadbCompareRbChains(head, head));
  EXPECT_TRUE(zadbCompareRbChains(nullptr, nullptr));
  ZaSmartPtr<ZaResBuf> other = ZaResBuf::newRb(1001);
  ZaSmartPtr<ZaResBuf> o2 = ZaResBuf::newRb(1000);
  other->setNext(o2);
  // The shorter chain matches the first two nodes, so only the difference in length tells them
  // apart.
  EXPECT_FALSE(zadbCompareRbChains(head, other));
  EXPECT_FALSE(zadbCompareRbChains(head, nullptr));
}

// Recursive destruction of a long chain overflowing the stack.
TEST(ZaResBuf, LongChainIsFreedWithoutRecursion) {
  ResBufRuntime rt;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(70);
  ZaResBuf* last = head;
  for (int i = 0; i < 1000000; ++i) last = last->setNext(ZaResBuf::newRb(70));
  // Each node is owned by the one before it, so a raw pointer is enough to walk along while
  // building.
  head.release();
  SUCCEED();
}

}  // namespace zatest_ZaResBufTest
