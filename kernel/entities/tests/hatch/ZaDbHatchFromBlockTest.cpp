// Hatches rebuilt from the hatch data of older files' block references,
// and the extended-data filer their boundaries are read through.
#include <gtest/gtest.h>

#include <functional>

#include "EntCurveTestSupport.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchEdges.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchXDataFiler.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaDbHatchFromBlockTest {
// Builds result buffer chains in the layout of the hatch data, has a hatch rebuilt from them and a
// block reference, and checks the hatch through its public calls. Chain appends the typed items,
// header adds the part shared by solidData and patternData, and referenceTo supplies the reference
// with or without geometry in its block. The order in which items are added is the format itself,
// so a moved or missing item changes the meaning of those behind it. The second test works on the
// filer and the section search directly.
struct FromBlockFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<HatchXDataFiler> xdataFiler;
};

/// A chain built item by item.
struct Chain {
  // Both are null until the first item. After that head stays on the first item and tail moves to
  // the newest, whose value the short methods below set.
  ZaSmartPtr<ZaResBuf> head, tail;
  Chain& add(int code) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (tail) tail->setNext(rb);
    else head = rb;
    tail = rb;
    return *this;
  }
  // The comma operator runs add first, so tail is already the new item when its value is set. The
  // same holds for the four methods below.
  Chain& s(int code, const wchar_t* v) { return add(code), tail->setString(v), *this; }
  Chain& i16(int v) { return add(1070), tail->setInt16(std::int16_t(v)), *this; }
  Chain& i32(int v) { return add(1071), tail->setInt32(v), *this; }
  Chain& d(double v) { return add(1040), tail->setDouble(v), *this; }
  Chain& p(int code, double x, double y, double z) { return add(code), tail->setPoint3d(ZaGePoint3d(x, y, z)), *this; }
  /// Continues after what a filer wrote behind the tail.
  Chain& through(const std::function<void(HatchXDataFiler&)>& write) {
    ZaStaticRxObject<HatchXDataFiler> filer(tail);
    write(filer);
    // Without this step the next add would link its item to the old tail and cut off what the
    // filer wrote.
    tail = filer.getResBuf();
    return *this;
  }
};

/// Items 3 to 13 of the hatch data (one loop follows).
Chain& header(Chain& c, const wchar_t* name, bool solid) {
  // These items start third in solidData but eighth in patternData, so the section has to be found
  // by its name and not by its place.
  c.s(1000, L"R14_HATCH_DATA").s(1000, L"2F").p(1011, 1, 0, 0).p(1011, 0, 1, 0).p(1011, 0, 0, 1).d(2.5);
  return c.p(1010, 0, 0, 1).s(1000, name).i16(solid ? 1 : 0).i16(1).i32(1);
}

ZaSmartPtr<ZaResBuf> solidData(bool cutShort) {
  Chain c;
  c.s(1001, L"ACAD").s(1002, L"{");
  // The chain ends right behind the section name, with no values to read.
  if (cutShort) return c.s(1000, L"R14_HATCH_DATA"), c.head;
  header(c, L"SOLID,_O", true).i32(ZaDbHatch::kPolyline | ZaDbHatch::kExternal);
  // The corners (0,0) (4,0) (4,4) (0,4) enclose an area of 16.
  c.i16(0).i16(1).i32(4).d(0).d(0).d(4).d(0).d(4).d(4).d(0).d(4);  // no bulges, closed, 4 vertices
  // The last count, 1, is that of the seed points; the point (1, 1, 0) follows it.
  c.i32(0).i16(ZaDbHatch::kIgnore).i16(1).i32(1).d(1).d(1).d(0).s(1002, L"}");
  return c.head;
}

ZaSmartPtr<ZaResBuf> patternData() {
  Chain c;
  c.s(1001, L"ACAD").s(1000, L"HATCH").s(1002, L"{").i16(19).s(1000, L"ANSI31").d(2).d(0.5);
  // The loop type lacks the polyline flag, so edges follow instead of vertices. The count of 3
  // includes the edge of unknown type.
  header(c, L"ANSI31", false).i32(ZaDbHatch::kExternal).i32(3);
  const ZaGeLineSeg2d a(ZaGePoint2d(0, 0), ZaGePoint2d(4, 0));
  // The half circle runs from (4, 0) back to (0, 0) and closes the loop with the line.
  const ZaGeCircArc2d b(ZaGePoint2d(2, 0), 2.0, 0.0, 3.141592653589793);
  c.i16(1).through([&](HatchXDataFiler& f) { ZaDbHatchEdges::dwgOutEdge(&f, a); });
  c.i16(5);  // an unknown edge type takes only its type item
  c.i16(2).through([&](HatchXDataFiler& f) { ZaDbHatchEdges::dwgOutEdge(&f, b); });
  // The 1 before the last five doubles is the number of pattern lines that numPatternDefinitions
  // returns.
  c.i32(0).i16(0).i16(1).d(0.5).d(2).i16(0).i16(1).d(0.5).d(0).d(0).d(-0.1).d(0.1).i16(0);
  c.i32(0).s(1002, L"}");
  return c.head;
}

ZaSmartPtr<ZaDbBlockReference> referenceTo(FromBlockFixture& f, bool withGeometry, const ZaGePoint3d& at) {
  const ZaDbObjectId block = f.db->addBlock(L"*X1");
  if (withGeometry) {
    ZaSmartPtr<ZaDbLine> l = makeEnt<ZaDbLine>();
    f.db->append(block, l.detach());
  }
  ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
  ref->setBlockTableRecord(block);
  ref->setPosition(at);
  // detach leaves ref empty, so the reference is opened again by its id.
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), ref.detach());
  return f.write<ZaDbBlockReference>(id);
}

bool rebuild(ZaDbHatch* h, const ZaSmartPtr<ZaResBuf>& data, ZaDbBlockReference* ref) {
  return static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(h))->prepareFromBlkRef(h, data, ref);
}
}  // namespace zatest_ZaDbHatchFromBlockTest
namespace zatest_ZaDbHatchFromBlockTest {

TEST(ZaDbHatchFromBlock, RebuildsSolidAndPatternHatches) {
  FromBlockFixture f;
  ZaSmartPtr<ZaDbBlockReference> ref = referenceTo(f, true, ZaGePoint3d::kOrigin);
  ZaSmartPtr<ZaDbHatch> solid = makeEnt<ZaDbHatch>();
  ASSERT_TRUE(rebuild(solid.get(), solidData(false), ref.get()));
  EXPECT_TRUE(solid->isSolidFill());
  EXPECT_EQ(solid->patternName(), ZaString(L"SOLID,_O"));
  EXPECT_EQ(solid->hatchStyle(), ZaDbHatch::kIgnore);  // the later style item wins
  EXPECT_EQ(solid->elevation(), 2.5);
  EXPECT_EQ(solid->numSeedPoints(), 1);
  double area = 0.0;
  ASSERT_EQ(solid->getArea(area), eOk);
  EXPECT_NEAR(area, 16.0, 1e-9);

  // A moved reference moves the hatch; the unknown edge is skipped.
  ZaSmartPtr<ZaDbBlockReference> moved = referenceTo(f, true, ZaGePoint3d(10, 0, 0));
  ZaSmartPtr<ZaDbHatch> pattern = makeEnt<ZaDbHatch>();
  ASSERT_TRUE(rebuild(pattern.get(), patternData(), moved.get()));
  EXPECT_FALSE(pattern->isSolidFill());
  EXPECT_EQ(pattern->patternName(), ZaString(L"ANSI31"));
  EXPECT_EQ(pattern->numPatternDefinitions(), 1);
  std::int32_t type = 0;
  ZaArray<ZaGeCurve2d*> edges;
  pattern->getLoopAt(0, type, edges);
  ASSERT_EQ(edges.length(), 2u);
  ZaGePoint2d start;
  edges[0]->hasStartPoint(start);
  // The line starts at (0, 0) in the data; the reference's position adds 10 in x.
  EXPECT_EQ(start, ZaGePoint2d(10, 0));
  ASSERT_EQ(pattern->getArea(area), eOk);
  // Half a disc of radius 2: pi * 4 / 2, about 6.283. Moving it does not change the area.
  EXPECT_NEAR(area, 3.141592653589793 * 2.0, 1e-2);

  // Data cut short, or a block without geometry, make no hatch.
  ZaSmartPtr<ZaDbHatch> none = makeEnt<ZaDbHatch>();
  EXPECT_FALSE(rebuild(none.get(), solidData(true), ref.get()));
  // The data is complete here, so the empty block alone must cause the refusal.
  ZaSmartPtr<ZaDbBlockReference> empty = referenceTo(f, false, ZaGePoint3d::kOrigin);
  EXPECT_FALSE(rebuild(none.get(), solidData(false), empty.get()));
}

TEST(ZaDbHatchFromBlock, ExtendedDataFilerAndSectionSearch) {
  FromBlockFixture f;
  // Writing and reading both begin behind this item, so its own code 5000 is never met as data.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(5000);
  ZaStaticRxObject<HatchXDataFiler> w(head);
  w.wrPoint2d(ZaGePoint2d(1, 2));
  w.wrString(L"dropped");
  w.wrInt32(70000);
  w.wrInt16(7);
  EXPECT_EQ(w.getResBuf()->restype(), 1070);
  EXPECT_TRUE(zaDbIsHatchXDataFiler(&w));
  ZaStaticRxObject<HatchXDataFiler> r(head);
  EXPECT_EQ(r.rdPoint2d(), ZaGePoint2d(1, 2));
  // Strings take no item in either direction: the next read still finds the 1071 item.
  EXPECT_EQ(r.rdString(), ZaString());
  // 70000 - 65536 = 4464 is what remains.
  EXPECT_EQ(r.rdInt16(), std::int16_t(70000));  // a 1071 item cut to 16 bits
  EXPECT_ZA_ERROR(r.rdInt32(), eInvalidResBuf);  // a 1070 item
  EXPECT_ZA_ERROR(r.rdDouble(), eInvalidResBuf);  // past the end
  EXPECT_ZA_ERROR(w.wrInt64(1), eNotApplicable);

  Chain c;
  c.s(1000, L"A").s(1000, L"ASC_BOUNDS").s(1002, L"{");
  ZaSmartPtr<ZaResBuf> found, previous;
  ASSERT_TRUE(ZaDbUtils::FindStartOfSection(c.head, found, previous, L"ASC_BOUNDS", 1000));
  EXPECT_EQ(found.get(), c.head->next().get());
  EXPECT_EQ(previous.get(), c.head.get());
  // The search respects case. When it fails, previous is left on the last item of the chain.
  EXPECT_FALSE(ZaDbUtils::FindStartOfSection(c.head, found, previous, L"asc_bounds", 1000));
  EXPECT_EQ(previous.get(), c.tail.get());
}

}  // namespace zatest_ZaDbHatchFromBlockTest
