// Hatch load composition: the gradient round-trip record of older files
// and the duplicate loops of old solid hatches.
#include <gtest/gtest.h>

#include <cstring>

#include "EntCurveTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbHatchLoadTest {
// Runs the hatch's load composition on hatches built in memory, with the file version passed as a
// plain argument. For gradients, Bytes and gradientBlock write the binary data and recordFor wraps
// it in the chain of an extension record, which the composition must turn into gradient
// properties. For duplicates, squareFrom gives the same square from another corner or in the other
// direction, and the test checks the loop flags and the area. In both tests the hatch is first
// appended to the database and opened again for writing, then composed.
struct LoadFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  // The body of a destructor runs before the members are destroyed. The database is therefore
  // released while the hatch, dictionary and xrecord classes are still there; left to the base
  // class, it would go after them.
  ~LoadFixture() { db = ZaSmartPtr<EntityTestDb>(); }
};

/// Little-endian record bytes, written field by field.
struct Bytes {
  ZaBinaryData data;
  void i32(std::int32_t v) {
    // The cast to unsigned makes the shift work on the plain bit pattern, also for negative
    // values. The lowest byte goes first.
    for (int i = 0; i < 4; ++i) data.append(std::uint8_t(std::uint32_t(v) >> (8 * i)));
  }
  void f64(double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) data.append(std::uint8_t(v >> (8 * i)));
  }
  void name(const char* s) {
    // The length counts the closing zero: LINEAR gives 7, followed by 7 bytes, so 11 bytes in all.
    i32(std::int32_t(std::strlen(s) + 1));
    for (const char* c = s; *c; ++c) data.append(std::uint8_t(*c));
    data.append(0);
  }
  // Overwrites four bytes that must already be there. It fills in lengths that are known only once
  // the data is complete.
  void setI32(unsigned at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) data[at + unsigned(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
  }
};

/// The gradient block: angle 0.5, shift 0.25, one-colour mode, tint 0.75,
/// colours at 0 and 1 (red and blue by true colour).
Bytes gradientBlock(std::uint32_t red, std::uint32_t blue) {
  Bytes b;
  // The first number is a placeholder that recordFor replaces. With two colours of 32 bytes each
  // the block is 112 bytes long: 48 before the colours and 64 for them.
  for (std::int32_t v : {0, 2, 1, 0}) b.i32(v);
  b.f64(0.5);
  b.f64(0.25);
  b.i32(1);
  b.f64(0.75);
  b.i32(2);
  for (const auto& [value, color] : {std::pair{0.0, red}, std::pair{1.0, blue}}) {
    b.f64(value);
    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (std::int32_t v : {0x18, 1, std::int32_t(color), 0, 0, 0}) b.i32(v);
  }
  return b;
}

// A null text or bytes leaves the item without that value.
ZaSmartPtr<ZaResBuf> item(int code, const ZaString* text, const ZaBinaryData* bytes) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  if (text) rb->setString(*text);
  if (bytes) rb->setBinaryChunk(*bytes);
  return rb;
}

/// The record's chain for a name: one chunk up to 10 characters, else the
/// block and a name chunk.
ZaSmartPtr<ZaResBuf> recordFor(const char* name, std::uint32_t red, std::uint32_t blue) {
  const ZaString g1(ZaDbFileLiterals::kHatchGradientRoundTrip), g4(ZaDbFileLiterals::kHatchGradientNameRoundTrip);
  Bytes block = gradientBlock(red, blue);
  ZaSmartPtr<ZaResBuf> head = item(102, &g1, nullptr);
  // LINEAR with 6 characters takes this branch, INVSPHERICAL with 12 the other, so the two names
  // of the test cover both layouts.
  if (std::strlen(name) <= 10) {
    block.name(name);
    // Set after the name is added so that it is counted: 112 + 4 + 7 = 123 for LINEAR.
    block.setI32(0, std::int32_t(block.data.length()));
    head->setNext(item(1004, nullptr, &block.data));
    return head;
  }
  block.setI32(0, 88);
  // The second number is 3 when the name has a chunk of its own and 2 when it follows the colours.
  block.setI32(4, 3);
  Bytes tail;
  tail.i32(0);
  tail.i32(4);
  tail.name(name);
  // For INVSPHERICAL this is 4 + 4 + 4 + 13 = 25.
  tail.setI32(0, std::int32_t(tail.data.length()));
  ZaSmartPtr<ZaResBuf> b = item(1004, nullptr, &block.data), n4 = item(102, &g4, nullptr),
                       c = item(1004, nullptr, &tail.data);
  // The order is marker, block, name marker, name chunk.
  head->setNext(b);
  b->setNext(n4);
  n4->setNext(c);
  return head;
}

/// The hatch's load composition after reading a file of `version`.
void composeLoaded(ZaDbHatch* h, ZaDb::DwgVersion version) {
  static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(h))->composeForLoad(h, ZaDb::kDwg, version);
}

ZaArray<ZaGePoint2d> squareFrom(int corner, bool backwards) {
  const ZaGePoint2d p[4] = {ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)};
  ZaArray<ZaGePoint2d> out;
  // Backwards from corner 0 gives 0, 3, 2, 1. Counting from 4 keeps the index from going negative.
  for (int k = 0; k < 4; ++k) out.append(p[(corner + (backwards ? 4 - k : k)) % 4]);
  return out;
}
}  // namespace zatest_ZaDbHatchLoadTest
namespace zatest_ZaDbHatchLoadTest {

TEST(ZaDbHatchLoad, GradientRoundTripRecordIsReadAndRemoved) {
  LoadFixture f;
  ZaCmColor red, blue;
  red.setRGB(255, 0, 0);
  blue.setRGB(0, 0, 255);
  for (const char* name : {"LINEAR", "INVSPHERICAL"}) {
    SCOPED_TRACE(name);
    ZaSmartPtr<ZaDbHatch> made = makeEnt<ZaDbHatch>();
    made->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
    ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(id);
    h->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore)
        ->setFromRbChain(recordFor(name, red.color(), blue.color()).get());
    composeLoaded(h.get(), ZaDb::kDHL_1800a);
    EXPECT_TRUE(h->isGradient());
    EXPECT_EQ(h->gradientName(), ZaString(name));
    EXPECT_DOUBLE_EQ(h->gradientAngle(), 0.5);
    EXPECT_DOUBLE_EQ(h->gradientShift(), 0.25);
    EXPECT_TRUE(h->getGradientOneColorMode());
    EXPECT_DOUBLE_EQ(h->getShadeTintValue(), 0.75);
    ZaArray<ZaCmColor> colors;
    ZaArray<double> values;
    h->getGradientColors(colors, values);
    ASSERT_EQ(colors.length(), 2u);
    EXPECT_EQ(colors[0].color(), red.color());
    EXPECT_EQ(colors[1].color(), blue.color());
    EXPECT_EQ(values[1], 1.0);
    // The record was the only entry made here, and the extension dictionary goes together with it.
    EXPECT_TRUE(h->extensionDictionary().isNull());
  }

  // A record cut short fails with the end of its data.
  ZaSmartPtr<ZaDbHatch> made = makeEnt<ZaDbHatch>();
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
  ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(id);
  ZaSmartPtr<ZaResBuf> chain = recordFor("LINEAR", 0, 0);
  ZaBinaryData cut = chain->next()->getBinaryChunk();
  // The tint value takes bytes 36 to 43, so the data now ends in the middle of it, while the
  // length at the front still gives the full size.
  cut.setLogicalLength(40);
  // cut is a copy, so the shortened data has to be put back into the item.
  chain->next()->setBinaryChunk(cut);
  h->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore)->setFromRbChain(chain.get());
  EXPECT_ZA_ERROR(composeLoaded(h.get(), ZaDb::kDHL_1800a), eEndOfFile);
}

TEST(ZaDbHatchLoad, DuplicateLoopsOfOldSolidHatches) {
  LoadFixture f;
  struct Row {
    const char* name;
    // corner and backwards shape the second loop, edges stores it as line segments instead of a
    // polyline, and triangle drops its last corner.
    int corner;
    bool backwards, edges, triangle;
    ZaDb::DwgVersion version;
    bool duplicate;
  } rows[] = {
      {"same outline backwards", 0, true, false, false, ZaDb::kDHL_1015, true},
      {"edges from another corner", 2, false, true, false, ZaDb::kDHL_1015, true},
      {"one segment less", 0, false, false, true, ZaDb::kDHL_1015, false},
      {"newer file", 0, true, false, false, ZaDb::kDHL_1800, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbHatch> made = makeEnt<ZaDbHatch>();
    made->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
    made->appendLoop(ZaDbHatch::kPolyline | ZaDbHatch::kExternal, squareFrom(0, false), ZaArray<double>());
    ZaArray<ZaGePoint2d> second = squareFrom(row.corner, row.backwards);
    // Leaves (0,0) (10,0) (10,10): these corners all belong to the first loop too, but the outline
    // differs.
    if (row.triangle) second.removeAt(3);
    if (row.edges) {
      ZaArray<ZaGeCurve2d*> edges;
      // The modulo joins the last corner to the first, so the four segments close.
      for (unsigned i = 0; i < second.length(); ++i)
        edges.append(new ZaGeLineSeg2d(second[i], second[(i + 1) % second.length()]));
      made->appendOrderedLoop(ZaDbHatch::kDefault, edges);
    } else {
      made->appendLoop(ZaDbHatch::kPolyline, second, ZaArray<double>());
    }
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
    ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(id);
    composeLoaded(h.get(), row.version);
    EXPECT_EQ((h->loopTypeAt(1) & ZaDbHatch::kDuplicate) != 0, row.duplicate);
    // Only the later copy may be marked; if the first were marked as well, no fill would remain.
    EXPECT_EQ(h->loopTypeAt(0) & ZaDbHatch::kDuplicate, 0);
    double area = 0.0;
    ASSERT_EQ(h->getArea(area), eOk);
    // Kept as a second ring, an identical outline is a hole in the first.
    if (!row.triangle) {
      // A marked copy is left out, which gives 10 * 10 = 100; an unmarked one is subtracted, 100 -
      // 100 = 0.
      EXPECT_NEAR(area, row.duplicate ? 100.0 : 0.0, 1e-9);
    }
  }
}

}  // namespace zatest_ZaDbHatchLoadTest
