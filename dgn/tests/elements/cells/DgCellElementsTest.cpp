// Cells, shared cell definitions and instances: their records laid out by
// the test, members and placement, drawing with the instance's overrides,
// and the 2D and 3D forms.
#include <cmath>
#include <cstring>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgCellKinds.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "elements/curves/DgCurveFixtures.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgCellElementsTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

constexpr double kPi = 3.141592653589793;

using DgCellElements = DgModuleTest;

// The recorder logs the drawable itself first and indents what it draws by two spaces a level. A
// cell's line member is therefore one entry naming its class and one with its geometry, and the
// tests below index the log on that footing.
std::vector<std::string> drawn(const ZaGiDrawable* d) {
  GiDrawRecorder rec;
  rec.drawTop(d);
  return rec.log;
}

/// A 2D line with colour and weight.
ZaDgElementPtr line2d(double x0, double y0, double x1, double y1, std::uint32_t color, std::uint32_t weight = 0) {
  // Weight and colour are patched into the record at byte offsets 52 and 56, before the end points
  // are appended. The level is left as the builder writes it, 7, which the override test further
  // down relies on.
  DgRecordBuilder b(3, false);
  b.put32(56, color);
  b.put32(52, weight);
  return elementOf(b.ds({x0, y0, x1, y1}).bytes());
}

TEST_F(DgCellElements, CellRecordsReadTheirFieldsAndWriteBackByteForByte) {
  // 2D: bit map, flags, range low/high, 4 matrix entries, origin.
  Bytes flat = DgRecordBuilder(2, false, 2)
                   .i16(1)
                   .i16(0)
                   .ds({-1, -2, 3, 4})
                   .ds({0, -1, 1, 0})
                   .ds({10, 20})
                   .bytes();
  ZaDgElementPtr cell2 = elementOf(flat);
  ASSERT_EQ(cell2->isA(), ZaDgCellHeader2d::desc());
  auto* c2 = static_cast<ZaDgCellHeader2d*>(cell2.get());
  EXPECT_EQ(c2->getOrigin(), ZaGePoint3d(10, 20, 0));
  // The matrix is stored row by row: {0, -1, 1, 0} puts -1 at [0][1] and 1 at [1][0]. Reading it
  // by columns would swap the two signs and turn the cell the other way.
  EXPECT_EQ(c2->getTransformation()[0][1], -1.0);
  EXPECT_EQ(c2->getTransformation()[1][0], 1.0);
  EXPECT_EQ(c2->cell()->m_rangeHigh, ZaGePoint3d(3, 4, 0));
  // The count comes from the record's header, the builder's third argument. No member has been
  // added here, and the 2 must still be kept so that the record writes back unchanged.
  EXPECT_EQ(c2->cell()->storedCount(), 2);
  EXPECT_EQ(written(cell2.get()), flat);
  // 3D: 9 matrix entries.
  Bytes solid = DgRecordBuilder(2, true, 0)
                    .i16(3)
                    .i16(1)
                    .ds({0, 0, 0, 1, 1, 1})
                    .ds({1, 0, 0, 0, 1, 0, 0, 0, 1})
                    .ds({5, 6, 7})
                    .bytes();
  ZaDgElementPtr cell3 = elementOf(solid);
  ASSERT_EQ(cell3->isA(), ZaDgCellHeader3d::desc());
  EXPECT_EQ(static_cast<ZaDgCellHeader3d*>(cell3.get())->getOrigin(), ZaGePoint3d(5, 6, 7));
  EXPECT_EQ(written(cell3.get()), solid);
  // 2D to 3D and back.
  ZaDgElementPtr up = c2->convertTo3d();
  ASSERT_EQ(up->isA(), ZaDgCellHeader3d::desc());
  // The 2D matrix has no third row or column, so the conversion has to supply the 1. With a 0
  // there the 3D cell would flatten its z values.
  EXPECT_EQ(static_cast<ZaDgCellHeader3d*>(up.get())->getTransformation()[2][2], 1.0);
  EXPECT_EQ(written(static_cast<ZaDgCellHeader3d*>(up.get())->convertTo2d().get()), flat);
  // The name is string linkage 1.
  c2->setName(L"DOOR");
  EXPECT_EQ(c2->getName(), ZaString(L"DOOR"));
  // The shared cell records: definition (148 bytes) and instance (152).
  Bytes def = DgRecordBuilder(34, true, 1)
                  .i16(0x0100)
                  .i16(1)
                  .ds({0, 0, 0, 2, 2, 0})
                  .ds({1, 0, 0, 0, 1, 0, 0, 0, 1})
                  .ds({1, 1, 0})
                  .bytes();
  ZaDgElementPtr defElement = elementOf(def);
  ASSERT_EQ(defElement->isA(), ZaDgSharedCellDefinition::desc());
  EXPECT_TRUE(static_cast<ZaDgSharedCellDefinition*>(defElement.get())->definition()->m_isAnonymous);
  EXPECT_EQ(written(defElement.get()), def);
  // The instance has a 32-bit word ahead of the two 16-bit ones that the definition also starts
  // with. With 18 doubles of 8 bytes in each, that gives 4 + 144 = 148 bytes for the definition
  // and 8 + 144 = 152 for the instance.
  Bytes inst = DgRecordBuilder(35, true)
                   .i32(0)
                   .i16(0x18)
                   .i16(1)
                   .ds({0, 0, 0, 2, 2, 0})
                   .ds({0, -1, 0, 1, 0, 0, 0, 0, 1})
                   .ds({10, 20, 0})
                   .bytes();
  ZaDgElementPtr instElement = elementOf(inst);
  ASSERT_EQ(instElement->isA(), ZaDgSharedCellReference::desc());
  auto* reference = static_cast<ZaDgSharedCellReference*>(instElement.get());
  EXPECT_EQ(reference->instance()->m_overrideFlags, 0x18);
  EXPECT_TRUE(reference->instance()->isZeroReserved());
  EXPECT_EQ(written(instElement.get()), inst);
}

/// A boundary clip linkage: the plane matrix, the origin, two reserved
/// doubles, a reserved word, the point count and the points.
Bytes clipLinkage(const ZaGePoint3d& origin, const std::vector<ZaGePoint2d>& points, std::uint32_t count) {
  // The count is passed apart from the points, so a caller can build a linkage that claims more
  // points than it holds. Values are appended as they lie in memory, which needs a ZaGePoint2d to
  // be two adjacent doubles.
  Bytes b;
  auto put = [&b](const void* p, std::size_t n) {
    const auto* q = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), q, q + n);
  };
  // The fixed part is 4 bytes of header, 14 doubles (112), the reserved word (4) and the count
  // (4), 124 in all. Each point adds 16, so four points make 188 bytes.
  const std::uint32_t size = std::uint32_t(124 + 16 * points.size());
  // The length field counts 16-bit words after the first one: 188 bytes are 94 words, stored as
  // 93.
  const std::uint32_t header = (0x56DCu << 16) | 0x1000u | (size / 2 - 1);
  put(&header, 4);
  // After the 4-byte header the matrix fills offsets 4 to 75, the origin starts at 76 and the two
  // reserved doubles lie at 100 and 108. The reserved ones hold 1e300 so that a change to them
  // would show.
  for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, origin.x, origin.y, origin.z, 1e300, 1e300}) put(&v, 8);
  const std::uint32_t reserved = 0;
  put(&reserved, 4);
  put(&count, 4);
  for (const ZaGePoint2d& p : points) put(&p, 16);
  return b;
}

double doubleAt(const Bytes& b, std::size_t at) {
  // Copying the bytes avoids reading a double through a pointer that may not be aligned for one.
  // The caller must leave eight bytes from the given offset on, since nothing checks it.
  double v;
  std::memcpy(&v, &b[at], 8);
  return v;
}

TEST_F(DgCellElements, ACellTakesItsClipBoundaryFromItsLinkageAndScalesIt) {
  // The third point is the break point, marked by its x of 2e100. It is no real coordinate, so it
  // has to come through the scaling as 2e100 and not as 4e100.
  const std::vector<ZaGePoint2d> points{{0, 0}, {4, 0}, {2e100, 0}, {4, 3}};
  auto record = [&](std::uint32_t count) {
    return DgRecordBuilder(2, false, 0)
        .i16(1)
        .i16(0)
        .ds({-1, -2, 3, 4})
        .ds({1, 0, 0, 1})
        .ds({10, 20})
        .linkage(clipLinkage(ZaGePoint3d(1, 2, 3), points, count))
        .bytes();
  };
  const Bytes stored = record(4);
  ZaDgElementPtr e = elementOf(stored);
  auto* cell = static_cast<ZaDgCellHeader2d*>(e.get());
  const ZaDgCellClipBoundary& clip = cell->cell()->clipBoundary();
  ASSERT_TRUE(clip.present);
  EXPECT_EQ(clip.origin, ZaGePoint3d(1, 2, 3));
  ASSERT_EQ(clip.points.size(), 4u);
  EXPECT_EQ(clip.points[3], ZaGePoint2d(4, 3));
  EXPECT_EQ(written(e.get()), stored);
  // Scaling doubles origin, range and clip, but not a break point nor the
  // rotation; the linkage carries the scaled clip.
  cell->cell()->Scale(2.0, false);
  EXPECT_EQ(cell->getOrigin(), ZaGePoint3d(20, 40, 0));
  EXPECT_EQ(cell->cell()->GetRangeLow(), ZaGePoint3d(-2, -4, 0));
  EXPECT_EQ(cell->getTransformation()[0][0], 1.0);
  const Bytes scaled = written(e.get());
  // The linkage is the last thing in the record, so its start is found by going back 188 bytes
  // from the end. The offset taken from the unscaled record also fits the scaled one, because
  // scaling changes values and not lengths.
  const std::size_t linkageAt = stored.size() - (124 + 16 * points.size());
  // Offsets within the linkage: 76 is the origin's x (1 becomes 2), 124 + 16 the second point's x
  // (4 becomes 8), 124 + 32 the break point's x, 124 + 56 the fourth point's y (3 becomes 6), and
  // 100 the first reserved double.
  EXPECT_EQ(doubleAt(scaled, linkageAt + 76), 2.0);
  EXPECT_EQ(doubleAt(scaled, linkageAt + 124 + 16), 8.0);
  EXPECT_EQ(doubleAt(scaled, linkageAt + 124 + 32), 2e100);
  EXPECT_EQ(doubleAt(scaled, linkageAt + 124 + 56), 6.0);
  EXPECT_EQ(doubleAt(scaled, linkageAt + 100), 1e300);
  // A point count past the linkage's bytes gives no clip; the bytes stay.
  const Bytes damaged = record(1000);
  ZaDgElementPtr d = elementOf(damaged);
  EXPECT_FALSE(static_cast<ZaDgCellHeader2d*>(d.get())->cell()->clipBoundary().present);
  EXPECT_EQ(written(d.get()), damaged);
  // Without the linkage there is no clip, and a new cell has none either.
  EXPECT_FALSE(ZaDgCellHeader3d::createObject()->cell()->clipBoundary().present);
}

TEST_F(DgCellElements, ACellTakesItsFeatureSolidRoleFromItsFeatureLinkage) {
  // The feature linkage: header word (id 0x5229, 11 words after it), flag
  // word, feature element type, body index, node index, flags, reserved.
  auto feature = [](std::int16_t type) {
    // The 24 bytes are 12 words, the header word and the 11 it counts. The fields not filled in
    // below, the flag word at offset 4 and the bytes from 16 on, stay zero.
    Bytes l(24, 0);
    const std::uint32_t header = (0x5229u << 16) | 0x1000u | 11u;
    const std::uint32_t body = 7, node = 9;
    std::memcpy(&l[0], &header, 4);
    std::memcpy(&l[6], &type, 2);
    std::memcpy(&l[8], &body, 4);
    std::memcpy(&l[12], &node, 4);
    return l;
  };
  // The role is looked up from the type, not copied: the two numbers differ in each row, so
  // handing back the raw type would fail throughout. Type 3 gives role 0, yet its body and node
  // indexes must still be read.
  struct Case {
    std::int16_t type;
    std::int32_t role;
  } cases[] = {{4, 1}, {0, 2}, {1, 3}, {3, 0}};
  for (const Case& c : cases) {
    const Bytes stored = DgRecordBuilder(2, true, 0)
                             .i16(1)
                             .i16(0)
                             .ds({0, 0, 0, 1, 1, 1})
                             .ds({1, 0, 0, 0, 1, 0, 0, 0, 1})
                             .ds({0, 0, 0})
                             .linkage(feature(c.type))
                             .bytes();
    ZaDgElementPtr e = elementOf(stored);
    auto* cell = static_cast<ZaDgCellHeader3d*>(e.get())->cell();
    EXPECT_EQ(cell->featureSolidRole(), c.role) << c.type;
    EXPECT_EQ(cell->featureBodyIndex(), 7u);
    EXPECT_EQ(cell->featureNodeIndex(), 9u);
    EXPECT_EQ(written(e.get()), stored);
  }
}

TEST_F(DgCellElements, TheClassBitMapAndRenderColourComeFromTheChildren) {
  // The low bits of the property word at offset 44 hold the class, beside the 0x0800 that 3D
  // records carry. Class n becomes bit n of the map, so classes 0, 2 and 4 give 0x01, 0x04 and
  // 0x10.
  auto classed = [](std::uint16_t cls, std::uint32_t color) {
    DgRecordBuilder b(3, true);
    b.put16(44, std::uint16_t(0x0800 | cls));
    b.put32(56, color);
    return elementOf(b.ds({0, 0, 0, 1, 1, 1}).bytes());
  };
  ZaSmartPtr<ZaDgCellHeader3d> outer = ZaDgCellHeader3d::createObject();
  EXPECT_EQ(outer->cell()->GetRenderColor(), 0u);
  ZaSmartPtr<ZaDgCellHeader3d> inner = ZaDgCellHeader3d::createObject();
  ZaDgElementPtr a = classed(0, 9), b = classed(2, 5), c = classed(4, 6);
  inner->add(c.get());
  outer->add(a.get());
  outer->add(b.get());
  outer->add(inner.get());
  // The map gathers nested members as well: bit 2 from b, bit 4 from c inside the inner cell, and
  // bit 0, together 0x15. The inner cell's own map is 0x11, so its bit 0 does not come from its
  // only child, which has class 4.
  EXPECT_EQ(outer->cell()->GetClassBitMap(), 0x15);
  // Only the outer cell has been asked, but the fields of both cells must hold their maps by now.
  EXPECT_EQ(outer->cell()->m_classBitMap, 0x15);
  EXPECT_EQ(inner->cell()->m_classBitMap, 0x11);
  // This is the colour of a, the first member added; neither b's 5 nor the nested c's 6 shows. The
  // empty cell above gave 0.
  EXPECT_EQ(outer->cell()->GetRenderColor(), 9u);
  // The H bit (set in a new cell) keeps a cell off the loading threads.
  EXPECT_FALSE(outer->cell()->allowMTInit());
  CDGDispHeader& h = outer->cell()->getElementHeader();
  // The header is a reference into the record, so clearing the bit takes effect at once for the
  // next check. The cast is needed because the complement and the mask are computed as int.
  h.SetProperties(std::uint16_t(h.GetProperties() & ~Dgn8::kPropHBit));
  EXPECT_TRUE(outer->cell()->allowMTInit());
  EXPECT_FALSE(outer->cell()->isAnnotationCell());
  EXPECT_TRUE(outer->cell()->allowToDrawChildrenDirectly());
}

TEST_F(DgCellElements, AnnotationCellsAndAssociativeRegionsAreCellsOfTheirOwnClass) {
  struct Case {
    ZaRxClass* (*desc)();
    ZaRxClass* (*parent)();
    std::uint32_t subtype;
    bool is3d;
  } cases[] = {
      {&ZaDgCellHeader2d::desc, &ZaDgGraphicsElement::desc, 0, false},
      {&ZaDgCellHeader3d::desc, &ZaDgGraphicsElement::desc, 1, true},
      {&ZaDgAnnotationCellHeader2d::desc, &ZaDgCellHeader2d::desc, 20, false},
      {&ZaDgAnnotationCellHeader3d::desc, &ZaDgCellHeader3d::desc, 21, true},
      {&ZaDgAssocRegion2d::desc, &ZaDgCellHeader2d::desc, 22, false},
      {&ZaDgAssocRegion3d::desc, &ZaDgCellHeader3d::desc, 23, true},
  };
  for (const Case& c : cases) {
    ZaRxClass* cls = c.desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->myParent(), c.parent());
    ZaDgElementPtr e = ZaDgElement::cast(cls->create());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->getElementType(), 2u);
    EXPECT_EQ(e->getElementSubType(), c.subtype);
    auto* record = static_cast<CDGElementGeneral*>(e->impl());
    EXPECT_EQ(record->Is3D(), c.is3d);
    // The two values differ only in 0x0800, which marks a 3D record. The low bits are zero, so a
    // new cell starts in class 0.
    EXPECT_EQ(record->getElementHeader().GetProperties(), c.is3d ? 0xCA00 : 0xC200);
    EXPECT_EQ(record->GetLevelID(), 0u);
    // The lookup by type and subtype must lead back to the class whose object carries those
    // numbers. Otherwise an element written as one class would be read back as another.
    EXPECT_EQ(zaDgnClassMap()->findClass(2, std::uint8_t(c.subtype)), cls);
  }
  // The other kinds: lights, OLE frames, detailing symbols, placemarks.
  struct Kind {
    ZaRxClass* (*desc)();
    ZaRxClass* (*parent)();
    std::uint32_t subtype;
    bool is3d;
  } kinds[] = {
      {&ZaDgLightDistant::desc, &ZaDgCellHeader3d::desc, 2, true},
      {&ZaDgLightPoint::desc, &ZaDgCellHeader3d::desc, 3, true},
      {&ZaDgLightSpot::desc, &ZaDgCellHeader3d::desc, 4, true},
      {&ZaDgLightArea::desc, &ZaDgCellHeader3d::desc, 5, true},
      {&ZaDgLightOpenSky::desc, &ZaDgCellHeader3d::desc, 6, true},
      {&ZaDgOle2Frame2d::desc, &ZaDgCellHeader2d::desc, 9, false},
      {&ZaDgOle2Frame3d::desc, &ZaDgCellHeader3d::desc, 10, true},
      {&ZaDgTitleText2d::desc, &ZaDgDetailingSymbolCellHeader2d::desc, 12, false},
      {&ZaDgTitleText3d::desc, &ZaDgDetailingSymbolCellHeader3d::desc, 13, true},
      {&ZaDgSectionMarker2d::desc, &ZaDgDetailingSymbolCellHeader2d::desc, 14, false},
      {&ZaDgSectionMarker3d::desc, &ZaDgDetailingSymbolCellHeader3d::desc, 15, true},
      {&ZaDgArrowMarker2d::desc, &ZaDgDetailingSymbolCellHeader2d::desc, 16, false},
      {&ZaDgArrowMarker3d::desc, &ZaDgDetailingSymbolCellHeader3d::desc, 17, true},
      {&ZaDgDetailMarker2d::desc, &ZaDgDetailingSymbolCellHeader2d::desc, 18, false},
      {&ZaDgDetailMarker3d::desc, &ZaDgDetailingSymbolCellHeader3d::desc, 19, true},
      {&ZaDgKMLPlacemark2d::desc, &ZaDgGraphicsElement::desc, 26, false},
      {&ZaDgKMLPlacemark3d::desc, &ZaDgGraphicsElement::desc, 27, true},
  };
  for (const Kind& k : kinds) {
    ZaRxClass* cls = k.desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->myParent(), k.parent());
    ZaDgElementPtr e = ZaDgElement::cast(cls->create());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e->getElementType(), 2u);
    EXPECT_EQ(e->getElementSubType(), k.subtype);
    // The descriptors differ in kind here, and the placemarks do not derive from the cell classes,
    // so the cast is checked before the record is used.
    auto* record = dynamic_cast<CDGElementGeneral*>(e->impl());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getElementHeader().header().type, 2);
    EXPECT_EQ(record->Is3D(), k.is3d);
    EXPECT_EQ(zaDgnClassMap()->findClass(2, std::uint8_t(k.subtype)), cls);
  }
  EXPECT_NE(dynamic_cast<ZaDgLightSpotImpl*>(ZaDgLightSpot::createObject()->impl()), nullptr);
  EXPECT_EQ(ZaDgKMLPlacemark2d::createObject()->impl()->getStringLinkage(1), ZaString(L"KMLPlaceMark"));
  // A placemark shares element type 2 with the cells but descends directly from the graphics
  // element. Code that casts to a cell header by type number alone would go wrong on it.
  EXPECT_FALSE(ZaDgCellHeader2d::cast(ZaDgKMLPlacemark2d::createObject().get()));
  EXPECT_TRUE(ZaDgCellHeader2d::cast(ZaDgTitleText2d::createObject().get()));
  // The two detailing symbol classes serve only as parents of the title and marker classes, so
  // they create no object of their own.
  EXPECT_TRUE(ZaDgDetailingSymbolCellHeader2d::pseudoConstructor().isNull());
  EXPECT_TRUE(ZaDgDetailingSymbolCellHeader3d::pseudoConstructor().isNull());
  // These are the gaps in the range 0 to 27 that the two tables above leave. The value is printed
  // through int because a std::uint8_t would come out as a character.
  for (std::uint8_t empty : {7, 8, 11, 24, 25}) EXPECT_EQ(zaDgnClassMap()->findClass(2, empty), nullptr) << int(empty);
  // An annotation cell's record has the annotation bit; a plain cell's not.
  ZaSmartPtr<ZaDgAnnotationCellHeader2d> note = ZaDgAnnotationCellHeader2d::createObject();
  ASSERT_NE(dynamic_cast<ZaDgAnnotationCell2dImpl*>(note->impl()), nullptr);
  EXPECT_TRUE(note->cell()->isAnnotationCell());
  EXPECT_FALSE(note->cell()->allowToDrawChildrenDirectly());
  EXPECT_FALSE(ZaDgCellHeader2d::createObject()->cell()->isAnnotationCell());
  // The annotation scale comes from the annotation cell XAttribute.
  double scale = 0.0;
  // The output is written even when the answer is false: the variable starts at 0 and must come
  // back as 1, the neutral scale.
  EXPECT_FALSE(note->cell()->getAnnotationScale(scale));
  EXPECT_EQ(scale, 1.0);
  const double stored = 2.5;
  ZaBinaryData payload;
  payload.resize(8);
  std::memcpy(payload.asArrayPtr(), &stored, 8);
  // The payload is the bare 8 bytes of the double. The attribute is added after the first query,
  // so the earlier false answer must not be remembered.
  note->impl()->xAttributeSetForWrite()->addXAttributeData(ZaDgXAttributeData(0x57020000, 0, payload));
  EXPECT_TRUE(note->cell()->getAnnotationScale(scale));
  EXPECT_EQ(scale, 2.5);
  // An associative region is named by its record.
  EXPECT_EQ(ZaDgAssocRegion3d::createObject()->getName(), ZaString(L"Associative Region"));
  EXPECT_FALSE(ZaDgAssocRegion2d::cast(ZaDgCellHeader2d::createObject().get()));
  EXPECT_TRUE(ZaDgCellHeader2d::cast(ZaDgAssocRegion2d::createObject().get()));
}

TEST_F(DgCellElements, ACellMovesItsMembersWithItsTransformation) {
  ZaSmartPtr<ZaDgCellHeader3d> cell = ZaDgCellHeader3d::createObject();
  ZaDgElementPtr line = elementOf(DgRecordBuilder(3, true).ds({1, 0, 0, 2, 0, 0}).bytes());
  ZaDgElementPtr arc = elementOf(DgRecordBuilder(16, true).ds({0, kPi, 1, 1, 1, 0, 0, 0, 3, 0, 0}).bytes());
  cell->add(line.get());
  cell->add(arc.get());
  ASSERT_EQ(cell->children().size(), 2u);
  // A quarter turn about z, then a move by (10, 0, 5).
  ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 5)) *
                   ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 0, 1));
  ASSERT_EQ(cell->transformBy(m), eOk);
  auto* l = static_cast<ZaDgLine3d*>(line.get());
  EXPECT_TRUE(l->getStartPoint().isEqualTo(ZaGePoint3d(10, 1, 5)));
  EXPECT_TRUE(l->getEndPoint().isEqualTo(ZaGePoint3d(10, 2, 5)));
  auto* a = static_cast<ZaDgArc3d*>(arc.get());
  EXPECT_TRUE(a->arc()->m_placement.origin.isEqualTo(ZaGePoint3d(10, 3, 5)));
  ZaGePoint3d start;
  a->getStartPoint(start);
  // The arc has centre (3,0,0), radius 1 and start angle 0, so it starts at (4,0,0), which turns
  // to (0,4,0) and moves to (10,4,5). The point is computed from the angle, hence the explicit
  // tolerance.
  EXPECT_TRUE(start.isEqualTo(ZaGePoint3d(10, 4, 5), ZaGeTol(1e-12))) << start.x << " " << start.y;
  EXPECT_TRUE(cell->getOrigin().isEqualTo(ZaGePoint3d(10, 0, 5)));
  EXPECT_NEAR(cell->getTransformation()[1][0], 1.0, 1e-15);
  // The move is held in the origin alone. If the matrix carried it too, anyone combining the two
  // would move the cell twice.
  EXPECT_EQ(cell->getTransformation()[0][3], 0.0);
  // The members draw as they are stored.
  std::vector<std::string> log = drawn(cell.get());
  // One entry is for the cell and two are for each member. The coordinates are those already
  // transformed; applying the cell's matrix again while drawing would send (10,1,5) to (9,10,10).
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[1], "  draw ZaDgLine3d");
  EXPECT_EQ(log[2].substr(0, log[2].find(" {")), "    polyline (10,1,5) (10,2,5)");
}

TEST_F(DgCellElements, AnInstanceDrawsItsDefinitionPlacedWithItsOverrides) {
  ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
  // A member point is taken relative to this origin, turned, then moved to the instance's origin.
  // The end (1,3) of the second line becomes (0,2), then (-2,0), then (8,20), as the log shows
  // below.
  def->definition()->m_origin = ZaGePoint3d(1, 1, 0);
  ZaDgElementPtr a = line2d(1, 1, 2, 1, 1), b = line2d(1, 1, 1, 3, 2);
  def->add(a.get());
  def->add(b.get());
  ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
  ESharedCellInst* inst = ref->instance();
  inst->m_origin = ZaGePoint3d(10, 20, 0);
  inst->SetTransformation(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 0, 1)));
  CDGDispHeader& h = inst->getElementHeader();
  h.SetColor(5);
  h.SetLineWeight(3);
  h.SetLineStyle(2);
  h.header().level = 9;
  ref->setDefinition(def.get());
  // No overrides: the members keep their colours (DGN default palette:
  // 1 blue, 2 green, 5 magenta).
  std::vector<std::string> log = drawn(ref.get());
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[1], "  draw ZaDgSharedCellDefinition");
  EXPECT_EQ(log[3].substr(0, log[3].find(" l=")), "      polyline (10,20,0) (10,21,0) {c=rgb(0,0,255)");
  EXPECT_EQ(log[5].substr(0, log[5].find(" l=")), "      polyline (10,20,0) (8,20,0) {c=rgb(0,255,0)");
  // Colour overridden: both members take the instance's colour.
  inst->m_overrideFlags = ESharedCellInst::kColorOverride;
  log = drawn(ref.get());
  EXPECT_NE(log[3].find("{c=rgb(255,0,255) "), std::string::npos) << log[3];
  EXPECT_NE(log[5].find("{c=rgb(255,0,255) "), std::string::npos) << log[5];
  // Level, style and weight overrides reach the members' symbology.
  inst->m_overrideFlags = ESharedCellInst::kLevelOverride | ESharedCellInst::kStyleOverride |
                          ESharedCellInst::kWeightOverride;
  {
    // The overrides hold only while this object lives. The check after the block sees the member's
    // level 7 again, so nothing was written into the member itself.
    ZaDgSymbologyOverrideScope scope(inst->overrides());
    ZaDgSymbology s = zadgEffectiveSymbology(*static_cast<CDGElementGeneral*>(b->impl()));
    EXPECT_EQ(s.level, 9u);
    EXPECT_EQ(s.style, 2);
    EXPECT_EQ(s.weight, 3u);
    EXPECT_EQ(s.color, 2u);
  }
  EXPECT_EQ(zadgEffectiveSymbology(*static_cast<CDGElementGeneral*>(b->impl())).level, 7u);
  // Extents: the definition's box placed.
  ZaGeExtents3d e;
  // The members span (1,1) to (2,3), which is (0,0) to (1,2) from the definition's origin. The
  // quarter turn makes that x from -2 to 0 and y from 0 to 1, and the move gives (8,20) to
  // (10,21).
  ASSERT_EQ(ref->getGeomExtents(e), eOk);
  EXPECT_TRUE(e.minPoint().isEqualTo(ZaGePoint3d(8, 20, 0)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(10, 21, 0)));
}

TEST_F(DgCellElements, AnInstanceWithoutItsDefinitionOrInsideItDrawsNothingMore) {
  ZaSmartPtr<ZaDgSharedCellReference> lonely = ZaDgSharedCellReference::createObject();
  lonely->setDefinitionName(L"MISSING");
  EXPECT_TRUE(lonely->getDefinitionId().isNull());
  // The single entry is the instance itself. A name that resolves to nothing is no error when
  // drawing, but it leaves no box to report.
  EXPECT_EQ(drawn(lonely.get()).size(), 1u);
  ZaGeExtents3d e;
  EXPECT_EQ(lonely->getGeomExtents(e), eInvalidExtents);
  // A definition that holds an instance of itself draws its members once.
  ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
  ZaDgElementPtr a = line2d(0, 0, 1, 0, 1);
  ZaSmartPtr<ZaDgSharedCellReference> self = ZaDgSharedCellReference::createObject();
  self->setDefinition(def.get());
  def->add(a.get());
  // The path now runs from the instance to the definition and back to the same instance. Drawing
  // and extents must both stop at the second visit, or the recursion would not end.
  def->add(self.get());
  std::vector<std::string> log = drawn(self.get());
  std::size_t polylines = 0;
  for (const std::string& l : log) polylines += l.find("polyline") != std::string::npos;
  EXPECT_EQ(polylines, 1u);
  ZaGeExtents3d box;
  ASSERT_EQ(self->getGeomExtents(box), eOk);
  EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(1, 0, 0)));
  // Break the cycle the test made, so that both can go.
  self->setDefinition(nullptr);
}
/// The payload of a dependency linkage of application 10006 with one root.
std::vector<std::uint8_t> definitionLink(std::uint64_t root) {
  // The number 10006 is 0x2716, stored low byte first as 0x16 and 0x27. The root's id takes the
  // last eight of the 16 bytes.
  std::vector<std::uint8_t> p(16, 0);
  p[0] = std::uint8_t(10006 & 0xFF);
  p[1] = std::uint8_t(10006 >> 8);
  p[2] = 1;
  p[6] = 1;
  std::memcpy(&p[8], &root, 8);
  return p;
}

TEST_F(DgCellElements, AnInstanceFindsItsDefinitionByItsLinkOrItsName) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaSmartPtr<ZaDgSharedCellDefinition> def = ZaDgSharedCellDefinition::createObject();
  def->setName(L"TREE");
  ZaDgElementId defId = db->addZaDgElement(def.get(), ZaDgElementId(), ZaDbHandle(0x60));
  // Adding the definition to the database gives it the id that a link can name, fixed here as
  // 0x60. Listing it in the table is the separate step for finding it by name.
  db->getSharedCellDefinitionTable()->list()->add(def.get());
  struct Case {
    const char* name;
    std::uint64_t root;  // 0: no link
    const wchar_t* definitionName;
    bool found;
  } cases[] = {
      {"by its link", 0x60, L"", true},
      {"by name", 0, L"TREE", true},
      {"by name after a link to nothing", 0x99, L"TREE", true},
      {"a link to itself", 0x70, L"", false},
      {"a name of no definition", 0, L"BUSH", false},
  };
  std::uint64_t handle = 0x70;
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDgSharedCellReference> ref = ZaDgSharedCellReference::createObject();
    if (*c.definitionName) ref->setDefinitionName(c.definitionName);
    if (c.root) {
      // The 0x70 in the table stands for the instance's own handle. When that row runs the counter
      // has reached 0x73, and 0x70 belongs to the first instance, so the current handle is put in
      // its place.
      std::vector<std::uint8_t> link = definitionLink(c.root == 0x70 ? handle : c.root);
      ref->impl()->addLinkage(0x56D0, link.data(), std::uint32_t(link.size()), false);
    }
    db->addZaDgElement(ref.get(), ZaDgElementId(), ZaDbHandle(handle));
    EXPECT_EQ(ref->getDefinitionId() == defId, c.found) << c.name;
    // The comparison above would also pass for a wrong id that is not null, so a failed search is
    // checked for null as well.
    if (!c.found) {
      EXPECT_TRUE(ref->getDefinitionId().isNull()) << c.name;
    }
    ++handle;
  }
}
}  // namespace zatest_DgCellElementsTest

namespace zatest_DgCellElementsTest {
// Catches an explode that hands out the members themselves, drops nested
// members, keeps "by cell" symbology or breaks up an OLE frame.
TEST_F(DgCellElements, AnExplodedCellGivesCopiesOfItsMembersInTheCellsSymbology) {
  ZaSmartPtr<ZaDgCellHeader2d> cell = ZaDgCellHeader2d::createObject();
  CDGDispHeader& h = cell->cell()->getElementHeader();
  h.SetColor(5);
  h.SetLineWeight(2);
  // The value 0xFFFFFFFE in colour and weight means "by cell". This line must come out with the
  // cell's 5 and 2, while the second keeps its own 3 and 1.
  ZaDgElementPtr byCell = line2d(0, 0, 1, 0, 0xFFFFFFFE, 0xFFFFFFFE), own = line2d(0, 0, 0, 1, 3, 1);
  ZaSmartPtr<ZaDgCellHeader2d> nested = ZaDgCellHeader2d::createObject();
  ZaDgElementPtr inner = line2d(5, 5, 6, 6, 4);
  nested->add(inner.get());
  cell->add(byCell.get());
  cell->add(own.get());
  cell->add(nested.get());
  ZaArray<ZaRxObjectPtr> parts;
  ASSERT_EQ(cell->explode(parts), eOk);
  // The parts come in the order the members were added, one each. The nested cell counts as one
  // part and is not taken apart further.
  ASSERT_EQ(parts.length(), 3u);
  auto* a = dynamic_cast<ZaDgGraphicsElement*>(parts[0].get());
  auto* b = dynamic_cast<ZaDgGraphicsElement*>(parts[1].get());
  auto* c = dynamic_cast<ZaDgCellHeader2d*>(parts[2].get());
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, byCell.get());
  EXPECT_EQ(a->getColorIndex(), 5u);
  EXPECT_EQ(a->getLineWeight(), 2u);
  EXPECT_EQ(b->getColorIndex(), 3u);
  EXPECT_EQ(b->getLineWeight(), 1u);
  // Resolving the symbology must touch only the copy, so the member still in the cell keeps its
  // "by cell" colour.
  EXPECT_EQ(static_cast<ZaDgGraphicsElement*>(byCell.get())->getColorIndex(), 0xFFFFFFFEu);
  ASSERT_EQ(c->children().size(), 1u);
  // The copy is deep: the nested cell's child is a new element with another id, and drawing the
  // copy shows its line once.
  EXPECT_NE(c->children()[0], inner->elementId());
  std::vector<std::string> log = drawn(c);
  std::size_t lines = 0;
  for (const std::string& l : log) lines += l.find("polyline (5,5,0) (6,6,0)") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  // An OLE frame stays whole.
  const std::uint8_t ole[6] = {1, 2, 3, 4, 5, 6};
  // The linkage turns the very cell that exploded above into one that refuses. The refusal must
  // come before any part is handed out, since the array is expected to stay empty.
  cell->impl()->addLinkage(0xB01E, ole, 6, false);
  ZaArray<ZaRxObjectPtr> none;
  EXPECT_EQ(cell->explode(none), eCannotExplodeEntity);
  EXPECT_TRUE(none.isEmpty());
}
}  // namespace zatest_DgCellElementsTest
