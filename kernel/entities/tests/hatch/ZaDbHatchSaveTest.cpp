// Hatches saved for older versions: the block that stands for the hatch,
// read back into an equal hatch; the gradient record and colours.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "runtime/gi/GiFill.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchXDataFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaDbHatchSaveTest {
// Takes hatches through the forms older drawing versions need and back again. One test turns a
// pattern hatch into a chain of result buffers and rebuilds an equal hatch from it and a block
// reference. Another sends a gradient through decomposeForSave and composeForLoad, and the last
// checks the handles listed in the xdata of a boundary circle. The tests reach the implementation
// object through implOf, since the steps under test belong to it.
struct SaveFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<HatchXDataFiler> xdataFiler;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  // The database goes in the destructor body, before the members above are destroyed; otherwise
  // its hatches and dictionaries would outlive the registration of their classes.
  ~SaveFixture() { db = ZaSmartPtr<EntityTestDb>(); }
};

// The cast is unchecked, so the argument must really be a hatch.
ZaDbHatchImpl* implOf(ZaDbHatch* h) { return static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(h)); }

/// A pattern hatch: an outer polyline loop with a bulge and an inner edge
/// loop (line and arc), two pattern lines and a seed point.
ZaSmartPtr<ZaDbHatch> patternHatch() {
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  // The bulge of 0.5 belongs to the second vertex and turns the side from (10, 0) to (10, 10) into
  // an arc that rises 0.5 * 10 / 2 = 2.5 from its chord.
  h->appendLoop(ZaDbHatch::kPolyline | ZaDbHatch::kExternal,
                arrayOf<ZaGePoint2d>({ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)}),
                arrayOf<double>({0.0, 0.5, 0.0, 0.0}));
  ZaArray<ZaGeCurve2d*> edges;
  // The line runs from (2, 2) to (6, 2), and the half circle around (4, 2) leads from there back
  // to (2, 2), so the two edges close the loop.
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(2, 2), ZaGePoint2d(6, 2)));
  edges.append(new ZaGeCircArc2d(ZaGePoint2d(4, 2), 2.0, 0.0, 3.141592653589793));
  h->appendLoop(ZaDbHatch::kDefault, edges);
  ZaHatchPatternLine across, up;
  across.m_patternOffset = {0.0, 1.0};
  up.m_dLineAngle = 1.5707963267948966;
  // This is (0, 1) turned by the line's 90 degrees, which places the next vertical line one unit
  // to the left.
  up.m_patternOffset = {-1.0, 0.0};
  up.m_dashes.append(0.5);
  up.m_dashes.append(-0.25);
  h->setRawPattern(ZaDbHatch::kCustomDefined, L"GRID", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({across, up}));
  h->appendSeedPoint(ZaGePoint2d(1, 1));
  h->setAssociative(false);
  return h;
}
}  // namespace zatest_ZaDbHatchSaveTest
namespace zatest_ZaDbHatchSaveTest {

TEST(ZaDbHatchSave, R13HatchDataCarriesTheHatchBack) {
  SaveFixture f;
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), patternHatch().detach());
  ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(id);
  ZaDbObjectId replaceId;
  // Starts as true so that the check below proves the call cleared it.
  bool exchange = true;
  EXPECT_TRUE(h->decomposeForSave(ZaDb::kDHL_1800, replaceId, exchange).isNull());
  EXPECT_FALSE(exchange);
  ZaSmartPtr<ZaResBuf> data = implOf(h.get())->blockHatchData(id);
  EXPECT_EQ(data->next()->getString(), ZaString(L"HATCH"));

  // The block that stands for the hatch, as an older file holds it.
  const ZaDbObjectId block = f.db->addBlock(L"*X1");
  f.db->append(block, makeEnt<ZaDbLine>().detach());
  ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
  ref->setBlockTableRecord(block);
  ZaSmartPtr<ZaDbHatch> back = makeEnt<ZaDbHatch>();
  // The new hatch has no loops or pattern of its own, so what the checks below find must come from
  // the buffer chain and the reference.
  ASSERT_TRUE(implOf(back.get())->prepareFromBlkRef(back.get(), data, ref.get()));
  EXPECT_EQ(back->numLoops(), 2);
  EXPECT_EQ(back->patternName(), ZaString(L"GRID"));
  EXPECT_EQ(back->patternType(), ZaDbHatch::kCustomDefined);
  EXPECT_EQ(back->getRawPattern().length(), 2u);
  EXPECT_EQ(back->getRawPattern()[1].m_dashes.length(), 2u);
  EXPECT_EQ(back->numSeedPoints(), 1);
  double a = 0.0, b = 0.0;
  ASSERT_EQ(h->getArea(a), eOk);
  ASSERT_EQ(back->getArea(b), eOk);
  // Equal areas to 1e-9 mean that the bulge and the arc came back as curves, not as chords.
  EXPECT_NEAR(a, b, 1e-9);
  ZaArray<ZaGeCurve2d*> edges;
  std::int32_t type = 0;
  back->getLoopAt(1, type, edges);
  EXPECT_EQ(edges.length(), 2u);
}

TEST(ZaDbHatchSave, GradientRecordAndColoursForOlderVersions) {
  SaveFixture f;
  for (const char* name : {"LINEAR", "INVSPHERICAL"}) {
    SCOPED_TRACE(name);
    ZaSmartPtr<ZaDbHatch> made = makeEnt<ZaDbHatch>();
    made->appendLoop(ZaDbHatch::kPolyline,
                     arrayOf<ZaGePoint2d>({ZaGePoint2d(0, 0), ZaGePoint2d(1, 0), ZaGePoint2d(1, 1)}), ZaArray<double>());
    made->setHatchObjectType(ZaDbHatch::kGradientObject);
    ZaCmColor red, blue;
    // 250 instead of 255 keeps this off the exact red of the colour index, so getting index 1
    // shows that the nearest entry was searched for.
    red.setRGB(250, 0, 0);
    blue.setRGB(0, 0, 255);
    made->setGradientColors(arrayOf<ZaCmColor>({red, blue}), arrayOf<double>({0.0, 1.0}));
    made->setGradient(ZaDbHatch::kPreDefinedGradient, ZaString(name));
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
    ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(id);
    implOf(h.get())->decomposeForSave(h.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
    EXPECT_EQ(h->color().colorMethod(), ZaCmEntityColor::kByACI);  // red as its nearest index
    EXPECT_EQ(h->color().colorIndex(), 1);
    ZaDbObjectId replaceId;
    bool exchange = false;
    EXPECT_TRUE(h->decomposeForSave(ZaDb::kDHL_1015, replaceId, exchange).isNull());
    ASSERT_FALSE(h->extensionDictionary().isNull());
    // Overwrites the name in memory, so that the name found after loading must come from what the
    // save stored with the hatch.
    h->setGradient(ZaDbHatch::kPreDefinedGradient, L"CYLINDER");
    implOf(h.get())->composeForLoad(h.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
    EXPECT_EQ(h->gradientName(), ZaString(name));
    // Loading also clears the extension dictionary away, leaving no trace of the save on the
    // hatch.
    EXPECT_TRUE(h->extensionDictionary().isNull());
  }
}

TEST(ZaDbHatchSave, AssociativePatternHatchListsItselfInItsSources) {
  SaveFixture f;
  f.db->addRegApp(ZaDbFileLiterals::kHatchOriginApp);
  ZaSmartPtr<ZaDbCircle> c = makeEnt<ZaDbCircle>();
  c->setRadius(3);
  const ZaDbObjectId circle = f.db->append(f.db->modelSpaceId(), c.detach());
  {  // the circle bounds another hatch already
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), a = ZaResBuf::newRb(1000), b = ZaResBuf::newRb(1002),
                         n = ZaResBuf::newRb(1070), other = ZaResBuf::newRb(1005), close = ZaResBuf::newRb(1002);
    head->setString(ZaDbFileLiterals::kHatchOriginApp);
    a->setString(L"ASC_BOUNDS");
    b->setString(L"{");
    n->setInt16(19);
    other->setHandle(ZaDbHandle(0x77));
    close->setString(L"}");
    // Links the chain as application name, ASC_BOUNDS, opening brace, number, handle, closing
    // brace.
    head->setNext(a), a->setNext(b), b->setNext(n), n->setNext(other), other->setNext(close);
    f.write<ZaDbCircle>(circle)->setXData(head.get());
  }
  ZaSmartPtr<ZaDbHatch> made = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_patternOffset = {0.0, 1.0};
  made->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
  ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(id);
  // The loop is given by its source object, so the hatch must already be in the database with the
  // circle.
  h->appendLoop(ZaDbHatch::kExternal, arrayOf<ZaDbObjectId>({circle}));
  ZaSmartPtr<ZaResBuf> data = implOf(h.get())->blockHatchData(id);
  std::vector<int> codes;
  // Stops after 14 codes, which takes in everything up to the seed point.
  for (ZaSmartPtr<ZaResBuf> rb = data; rb && codes.size() < 14; rb = rb->next()) codes.push_back(rb->restype());
  // ZEVU, HATCH, {, 19, name, scale, angle, ASC_BOUNDS, 1 loop, 2, 1 source, handle, ASC_SEEDPOINT, point
  EXPECT_EQ(codes, (std::vector<int>{1001, 1000, 1002, 1070, 1000, 1040, 1040, 1000, 1070, 1070, 1070, 1005, 1000, 1011}));
  // Gives up the write access to the hatch before the circle is examined.
  h.release();
  std::vector<std::uint64_t> listed;
  for (ZaSmartPtr<ZaResBuf> rb = f.read<ZaDbCircle>(circle)->xData(ZaDbFileLiterals::kHatchOriginApp); rb; rb = rb->next())
    if (rb->restype() == 1005) listed.push_back(std::uint64_t(rb->getHandle()));
  // The handle already listed stays first and the hatch's own follows it once; a list written
  // afresh would lose 0x77.
  EXPECT_EQ(listed, (std::vector<std::uint64_t>{0x77, std::uint64_t(id.getHandle())}));
  // The tie to the hatch is in the xdata; the circle must not hold it as a persistent reactor.
  EXPECT_FALSE(f.read<ZaDbCircle>(circle)->hasPersistentReactor(id));
}

}  // namespace zatest_ZaDbHatchSaveTest
