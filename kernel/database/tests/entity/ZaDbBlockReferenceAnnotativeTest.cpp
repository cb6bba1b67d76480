// Annotative block references: drawn per viewport with the placement of
// the viewport's annotation scale, accessors that read and write the
// placement in use, the first scale given at close, blocks oriented to the
// paper, and the audit's repair of a block record that does not open.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockReferenceContextPE.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/entity/ZaGiFastExtCalcForSpatialFilter.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbBlockReferenceAnnotativeTest {
using namespace zatest_sysvar_support;

constexpr double kAnnoRefPi = 3.141592653589793;

/// Extended data of `app`: the groups given after the application name.
void setXData(ZaDbObject* object, const wchar_t* app, std::initializer_list<std::pair<int, int>> groups) {
  object->database()->addRegApp(app);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  ZaSmartPtr<ZaResBuf> last = head;
  for (const auto& [code, value] : groups) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1002) rb->setString(value ? L"{" : L"}");
    else if (code == 1000) rb->setString(L"AnnotativeData");
    else rb->setInt16(std::int16_t(value));
    last->setNext(rb.get());
    last = rb;
  }
  object->setXData(head.get());
}

/// A metric drawing with a block of one line from (0,0) to (1,0) and a
/// reference to it; the block is made annotative or paper-oriented on
/// demand. The reference's object-context extension is the real one.
struct AnnoRefFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbBlkRefObjectContextData> blkRefData;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaGiContextForDbDatabase> contextClass;
  ScopedRxClass<EntTestLine> line;
  ScopedRxClass<ZaDbFilter> filterBase;
  ScopedRxClass<ZaDbSpatialFilter> spatialFilter;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  ZaDbObjectId blockId, refId;
  GiDrawRecorder rec;

  AnnoRefFixture() {
    zaDbRegisterBlockReferenceContextPE();
    context->setDatabase(db.get(), false);
    rec.giContext = context.get();
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(L"Tag");
    ZaSmartPtr<ZaDbSymbolTable> blocks =
        ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    blockId = blocks->add(block.get());
    blocks = nullptr;
    ZaSmartPtr<EntTestLine> l(new EntTestLine, kZaRxObjAttach);
    block->appendZaDbEntity(l.get());
    block = nullptr;
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setBlockTableRecord(blockId);
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    refId = model->appendZaDbEntity(ref.get());
  }
  ~AnnoRefFixture() { zaDbUnregisterBlockReferenceContextPE(); }

  ZaSmartPtr<ZaDbBlockReference> ref(ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return ZaDbBlockReference::cast(refId.safeOpenObject(mode).get());
  }
  ZaSmartPtr<ZaDbBlockTableRecord> block() {
    return ZaDbBlockTableRecord::cast(blockId.safeOpenObject(ZaDb::kForWrite).get());
  }
  void makeAnnotative() {
    setXData(block().get(), L"AcadAnnotative", {{1000, 0}, {1002, 1}, {1070, 1}, {1070, 1}, {1002, 0}});
  }
  void makePaperOriented() { setXData(block().get(), L"AcadAnnoPO", {{1070, 1}}); }
  ZaSmartPtr<ZaDbAnnotationScale> scale(const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(db.get())->getContext(name).get());
  }
  void setLayout(bool layout) { ZaDbDatabaseImpl::getImpl(db.get())->setTILEMODE(!layout); }
  /// Adds the scale's placement to the reference, as the given position
  /// and rotation.
  void addPlacement(const wchar_t* name, const ZaGePoint3d& at, double rotation) {
    ZaSmartPtr<ZaDbBlockReference> r = ref();
    ZaRxObjectPtr ext(r->queryX(ZaDbObjectContextInterface::desc()), kZaRxObjAttach);
    auto* contextPE = dynamic_cast<ZaDbObjectContextPE*>(ext.get());
    ASSERT_NE(contextPE, nullptr);
    ASSERT_EQ(contextPE->addContext(r.get(), *scale(name)), eOk);
    auto* placement = dynamic_cast<ZaDbBlkRefObjectContextData*>(contextPE->getContextData(r.get(), *scale(name)).get());
    ASSERT_NE(placement, nullptr);
    placement->setPositionInEcs(at);
    placement->setRotation(rotation);
  }
  /// The geometry the reference draws as a vectorizer draws it, with the
  /// viewport at `viewportScale` (none for null).
  std::vector<std::string> drawn(const wchar_t* viewportScale, ZaGiRegenType regen = kZaGiStandardDisplay) {
    rec.log.clear();
    rec.regenType = regen;
    rec.annotationScaleId =
        viewportScale ? reinterpret_cast<ZaDbStub*>(scale(viewportScale)->uniqueIdentifier()) : nullptr;
    ZaSmartPtr<ZaDbBlockReference> r = ref(ZaDb::kForRead);
    rec.drawTop(r.get());
    std::vector<std::string> lines = rec.geometryLines();
    for (std::string& l : lines) l = l.substr(0, l.find(" {"));
    return lines;
  }
};

}  // namespace zatest_ZaDbBlockReferenceAnnotativeTest
namespace zatest_ZaDbBlockReferenceAnnotativeTest {

// Catches an annotative reference drawn once in the world pass (every
// viewport alike), the placement of another scale than the viewport's,
// drawing at a scale it has no data for, and the extents pass left out.
TEST(ZaDbBlockReferenceAnnotative, DrawsPerViewportScale) {
  AnnoRefFixture f;
  f.makeAnnotative();
  f.setLayout(true);
  f.addPlacement(L"1:1", ZaGePoint3d(0, 0, 0), 0.0);
  f.addPlacement(L"1:2", ZaGePoint3d(10, 0, 0), kAnnoRefPi / 2);
  ZaDbDatabaseImpl::getImpl(f.db.get())->setANNOALLVISIBLE(false);
  using Lines = std::vector<std::string>;
  const struct {
    const char* name;
    const wchar_t* scale;
    ZaGiRegenType regen;
    Lines expected;
  } rows[] = {
      {"1:2 viewport", L"1:2", kZaGiStandardDisplay, Lines{"polyline (10,0,0) (10,1,0)"}},
      {"1:1 viewport", L"1:1", kZaGiStandardDisplay, Lines{"polyline (0,0,0) (1,0,0)"}},
      {"scale without data", L"1:5", kZaGiStandardDisplay, Lines{}},
      {"extents in the world pass", nullptr, kZaGiForExtents, Lines{"polyline (0,0,0) (1,0,0)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(f.drawn(row.scale, row.regen), row.expected);
  }
}

// Catches accessors that ignore the placement in use, setters that change
// the reference's own fields under a scale of its own, and the default
// placement not written through.
TEST(ZaDbBlockReferenceAnnotative, AccessorsUseThePlacementInUse) {
  AnnoRefFixture f;
  f.makeAnnotative();
  f.addPlacement(L"1:1", ZaGePoint3d(0, 0, 0), 0.0);
  f.addPlacement(L"1:2", ZaGePoint3d(10, 0, 0), 1.0);
  f.db->setCannoscale(f.scale(L"1:2").get());
  ZaSmartPtr<ZaDbBlockReference> r = f.ref();
  EXPECT_EQ(r->position(), ZaGePoint3d(10, 0, 0));
  EXPECT_DOUBLE_EQ(r->rotation(), 1.0);
  r->setPosition(ZaGePoint3d(20, 5, 0));
  r->setRotation(2.0);
  EXPECT_EQ(r->position(), ZaGePoint3d(20, 5, 0));
  EXPECT_DOUBLE_EQ(r->rotation(), 2.0);
  r = nullptr;
  f.db->setCannoscale(f.scale(L"1:1").get());  // the default placement: the own fields follow it
  r = f.ref();
  EXPECT_EQ(r->position(), ZaGePoint3d(0, 0, 0));
  r->setPosition(ZaGePoint3d(3, 0, 0));
  EXPECT_EQ(r->position(), ZaGePoint3d(3, 0, 0));
  f.db->setCannoscale(f.scale(L"1:5").get());  // no data: the default placement
  EXPECT_EQ(r->position(), ZaGePoint3d(3, 0, 0));
  EXPECT_DOUBLE_EQ(r->rotation(), 0.0);
}

// Catches entity get and modify that see the reference's own placement
// where the current annotation scale has one of its own, a world position
// converted once more, and a modify that moves the own placement as well.
TEST(ZaDbBlockReferenceAnnotative, EntityGetAndModifyUseTheCurrentPlacement) {
  AnnoRefFixture f;
  f.makeAnnotative();
  f.addPlacement(L"1:1", ZaGePoint3d(0, 0, 0), 0.0);
  f.addPlacement(L"1:2", ZaGePoint3d(10, 0, 0), 1.0);
  f.db->setCannoscale(f.scale(L"1:2").get());
  ZaSmartPtr<ZaDbBlockReference> r = f.ref();
  r->setNormal(ZaGeVector3d(0, 0, -1));  // object and world coordinates differ in x
  const ZaGePoint3d world = r->position();
  TestDxfFiler bag;
  bag.type = ZaDb::kBagFiler;
  r->dxfOutFields(&bag);
  auto item = [](TestDxfFiler& out, int code) -> ZaResBuf* {
    for (auto& rb : out.items)
      if (rb->restype() == code) return rb.get();
    return nullptr;
  };
  ASSERT_NE(item(bag, 10), nullptr);
  EXPECT_TRUE(item(bag, 10)->getPoint3d().isEqualTo(world, ZaGeTol(1e-12)));
  EXPECT_DOUBLE_EQ(item(bag, 50)->getDouble(), 1.0);

  TestDxfFiler in;
  in.type = ZaDb::kBagFiler;
  in.add(100).setString(L"AcDbEntity");
  in.add(100).setString(L"AcDbBlockReference");
  in.add(10).setPoint3d(ZaGePoint3d(20, 5, 0));
  in.add(50).setDouble(0.5);
  ASSERT_EQ(r->dxfInFields(&in), eOk);
  EXPECT_TRUE(r->position().isEqualTo(ZaGePoint3d(20, 5, 0), ZaGeTol(1e-12)));
  EXPECT_DOUBLE_EQ(r->rotation(), 0.5);
  r = nullptr;
  f.db->setCannoscale(f.scale(L"1:1").get());
  r = f.ref();
  EXPECT_TRUE(r->position().isEqualTo(ZaGePoint3d(0, 0, 0), ZaGeTol(1e-12)));
  EXPECT_DOUBLE_EQ(r->rotation(), 0.0);
}

// Catches an annotative reference left without any scale after a change,
// one given a scale while it is not annotative, and the scale added twice.
TEST(ZaDbBlockReferenceAnnotative, CloseGivesTheCurrentScale) {
  AnnoRefFixture f;
  auto count = [&] {
    ZaSmartPtr<ZaDbBlockReference> r = f.ref(ZaDb::kForRead);
    ZaDbObjectContextDataManager* m = ZaDbSystemInternals::getImpl(r.get())->contextDataManager();
    ZaDbContextDataSubManager* s = m ? m->getSubManager(L"ACDB_ANNOTATIONSCALES") : nullptr;
    return s ? s->getDataCount() : 0;
  };
  f.ref()->setPosition(ZaGePoint3d(1, 1, 0));
  EXPECT_EQ(count(), 0);
  f.makeAnnotative();
  f.db->setCannoscale(f.scale(L"1:2").get());
  f.ref()->setPosition(ZaGePoint3d(2, 1, 0));
  EXPECT_EQ(count(), 1);
  f.ref()->setPosition(ZaGePoint3d(3, 1, 0));
  EXPECT_EQ(count(), 1);
}

// Catches a paper-oriented block that turns with its reference in model
// space, and one that does not follow the viewport's twist on a layout.
TEST(ZaDbBlockReferenceAnnotative, PaperOrientedBlocksKeepTheirXAxis) {
  AnnoRefFixture f;
  f.makePaperOriented();
  {
    ZaSmartPtr<ZaDbBlockReference> r = f.ref();
    r->setPosition(ZaGePoint3d(5, 5, 0));
    r->setRotation(kAnnoRefPi / 6);
    const ZaGeMatrix3d m = r->blockTransform();
    EXPECT_TRUE(m.getCsXAxis().isEqualTo(ZaGeVector3d::kXAxis));
    EXPECT_TRUE(m.getCsOrigin().isEqualTo(ZaGePoint3d(5, 5, 0)));
  }
  // In a layout viewport an annotative, paper-oriented block is turned back
  // to the paper's X axis.
  f.makeAnnotative();
  f.setLayout(true);
  f.addPlacement(L"1:1", ZaGePoint3d(5, 5, 0), kAnnoRefPi / 6);
  const std::vector<std::string> lines = f.drawn(L"1:1");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "polyline (5,5,0) (6,5,0)");
}

/// Audits the reference of `f` and gives the number of errors found and
/// fixed.
std::pair<int, int> auditReference(AnnoRefFixture& f, bool fix) {
  ZaSmartPtr<ZaDbBlockReference> r = f.ref();
  ZaAuditInfo info;
  info.setFixErrors(fix);
  ZaDbSystemInternals::getImpl(r.get())->audit(&info);
  return {info.numErrors(), info.numFixes()};
}

bool listsReference(AnnoRefFixture& f, const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.safeOpenObject().get());
  const std::vector<ZaDbObjectId> refs = record->getBlockReferenceIds();
  return std::find(refs.begin(), refs.end(), f.refId) != refs.end();
}

// Catches a reference left pointing at something that is no block after a
// fixing audit, a repair made without fixing, and a made block the
// reference does not join.
TEST(ZaDbBlockReferenceAudit, MakesAMissingBlock) {
  AnnoRefFixture f;
  const ZaDbObjectId layer = f.db->layerIdOf(L"0");
  f.ref()->setBlockTableRecord(layer);  // opens, but is no block
  EXPECT_EQ(auditReference(f, false), std::make_pair(1, 0));
  EXPECT_EQ(f.ref(ZaDb::kForRead)->blockTableRecord(), layer);
  EXPECT_EQ(auditReference(f, true), std::make_pair(1, 1));
  const ZaDbObjectId made = f.ref(ZaDb::kForRead)->blockTableRecord();
  ASSERT_NE(made, layer);
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(made.safeOpenObject().get());
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->getName().isEmpty());
  EXPECT_EQ(record->ownerId(), f.db->getBlockTableId());
  record = nullptr;
  EXPECT_TRUE(listsReference(f, made));
  EXPECT_EQ(auditReference(f, true), std::make_pair(0, 0));  // nothing left to repair
}

// Catches a block id that the table still lists, but whose object is gone,
// replaced by another id instead of getting a record bound to it.
TEST(ZaDbBlockReferenceAudit, BindsARecordToAListedIdWithoutObject) {
  AnnoRefFixture f;
  const ZaDbObjectId lost = f.blockId;
  ZaDbObjectId(lost).bindObject(nullptr);  // damaged: the stub lost its object
  EXPECT_EQ(auditReference(f, true), std::make_pair(1, 1));
  EXPECT_EQ(f.ref(ZaDb::kForRead)->blockTableRecord(), lost);
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(lost.safeOpenObject().get());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ownerId(), f.db->getBlockTableId());
  record = nullptr;
  EXPECT_TRUE(listsReference(f, lost));
}

/// Gives the reference of `f` a spatial filter, as a clip stores it.
ZaDbObjectId addFilter(AnnoRefFixture& f, bool enabled) {
  ZaSmartPtr<ZaDbBlockReference> r = f.ref();
  r->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(r->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> filters(new ZaDbDictionary, kZaRxObjAttach);
  f.db->addZaDbObject(filters.get(), ext->objectId());
  ext->setAt(L"ACAD_FILTER", filters.get());
  ZaSmartPtr<ZaDbSpatialFilter> filter(new ZaDbSpatialFilter, kZaRxObjAttach);
  ZaGePoint2dArray points;
  points.append(ZaGePoint2d(0, 0));
  points.append(ZaGePoint2d(0.5, 0.5));
  filter->setDefinition(points, ZaGeVector3d::kZAxis, 0.0, 1e300, 1e300, enabled);
  const ZaDbObjectId id = f.db->addZaDbObject(filter.get(), filters->objectId());
  filters->setAt(L"SPATIAL", filter.get());
  return id;
}

std::vector<std::string> clipLines(const AnnoRefFixture& f) {
  std::vector<std::string> out;
  for (const std::string& line : f.rec.log) {
    const std::size_t start = line.find_first_not_of(' ');
    const std::string text = line.substr(start, line.find(" {") - start);
    if (text.rfind("draw", 0) != 0) out.push_back(text);
  }
  return out;
}

// Catches a filter that is not pushed around the block, a boundary left
// pushed after it, and a disabled filter applied.
TEST(ZaDbBlockReferenceClip, PushesTheFilterAroundTheBlock) {
  AnnoRefFixture f;
  const ZaDbObjectId filterId = addFilter(f, true);
  f.drawn(nullptr);
  EXPECT_EQ(clipLines(f), (std::vector<std::string>{"pushClipBoundary", "polyline (0,0,0) (1,0,0)", "popClipBoundary"}));
  {
    ZaSmartPtr<ZaDbSpatialFilter> filter = ZaDbSpatialFilter::cast(filterId.safeOpenObject(ZaDb::kForWrite).get());
    ZaGePoint2dArray points;
    ZaGeVector3d normal;
    double elevation = 0, front = 0, back = 0;
    bool enabled = true;
    filter->getDefinition(points, normal, elevation, front, back, enabled);
    filter->setDefinition(points, normal, elevation, front, back, false);
  }
  f.drawn(nullptr);
  EXPECT_EQ(clipLines(f), (std::vector<std::string>{"polyline (0,0,0) (1,0,0)"}));
}

// Catches a changed clip that leaves the clipped reference's graphics as
// they were (the flag lives while the reference is open, so it is held).
TEST(ZaDbBlockReferenceClip, ChangedFilterMarksTheReference) {
  AnnoRefFixture f;
  const ZaDbObjectId filterId = addFilter(f, true);
  ZaSmartPtr<ZaDbBlockReference> held = f.ref(ZaDb::kForRead);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(held.get());
  impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, false);
  ASSERT_TRUE(filterId.safeOpenObject(ZaDb::kForRead));  // opened and closed at once
  EXPECT_FALSE(impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics));  // read and closed: nothing changed
  ZaSmartPtr<ZaDbSpatialFilter> filter = ZaDbSpatialFilter::cast(filterId.safeOpenObject(ZaDb::kForWrite).get());
  filter->setFilterInverted(true);
  filter = nullptr;
  EXPECT_TRUE(impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
}

// The clip box follows the reference to where it now stands: the square
// (0,0)-(0.5,0.5) of a reference moved to (10,20,0) lies at (10,20)-(10.5,20.5).
TEST(ZaDbBlockReferenceClip, QueryBoundsInTheReferencesCoordinates) {
  AnnoRefFixture f;
  const ZaDbObjectId filterId = addFilter(f, true);
  f.ref()->setPosition(ZaGePoint3d(10, 20, 0));
  ZaSmartPtr<ZaDbSpatialFilter> filter = ZaDbSpatialFilter::cast(filterId.safeOpenObject(ZaDb::kForRead).get());
  ZaGeExtents3d e;
  filter->queryBounds(e);
  EXPECT_TRUE(e.minPoint().isEqualTo(ZaGePoint3d(10, 20, -1e10)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(10.5, 20.5, 1e10)));
}

}  // namespace zatest_ZaDbBlockReferenceAnnotativeTest
namespace zatest_ZaDbBlockReferenceAnnotativeTest {

ZaSmartPtr<ZaDbSpatialFilter> openFilter(const ZaDbObjectId& id) {
  return ZaDbSpatialFilter::cast(id.safeOpenObject(ZaDb::kForWrite).get());
}

bool hasRoundTripRecord(const ZaDbObject* object) {
  if (object->extensionDictionary().isNull()) return false;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object->extensionDictionary().safeOpenObject().get());
  return dict && !dict->getAt(L"ACAD_XREC_ROUNDTRIP").isNull();
}

// The calculator of inverted clips on its own: the line (0,0)-(1,0) and
// the clip rectangle (0,0)-(0.5,0.5) of a reference moved by (2,3), grown
// by 5 %; an infinite line alone gives the origin grown by 1e10.
TEST(ZaDbBlockReferenceClip, ExtentsCalculatorOfInvertedClips) {
  AnnoRefFixture f;
  addFilter(f, true);
  f.ref()->setPosition(ZaGePoint3d(2, 3, 0));
  ZaGeExtents3d e;
  ASSERT_TRUE(getObjectExtents<ZaGiFastExtCalcForSpatialFilter>(f.ref(ZaDb::kForRead).get(), e));
  EXPECT_TRUE(e.minPoint().isEqualTo(ZaGePoint3d(1.95, 2.975, 0)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(3.05, 3.525, 0)));
  ZaStaticRxObject<ZaGiFastExtCalcForSpatialFilter> calc;
  calc.xline(ZaGePoint3d(5, 5, 5), ZaGePoint3d(6, 5, 5));
  calc.getExtents(e);
  EXPECT_TRUE(e.minPoint().isEqualTo(ZaGePoint3d(-1e10, -1e10, -1e10)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(ZaGePoint3d(1e10, 1e10, 1e10)));
}

// The block draws the line (0,0)-(1,0) and the clip is the rectangle
// (0,0)-(0.5,0.5): the measured box is (0,0)-(1,0.5) grown by 5 % of its
// size on each side. Catches a box without the boundary or the margin,
// and a save and load that lose the real boundary or the inverted state.
TEST(ZaDbBlockReferenceClip, InvertedClipBoxAndRoundTrip) {
  AnnoRefFixture f;
  const ZaDbObjectId filterId = addFilter(f, true);
  ZaGePoint2dArray real;
  ZaGePoint2dArray inverted;
  {
    ZaSmartPtr<ZaDbSpatialFilter> filter = openFilter(filterId);
    filter->setFilterInverted(true);
    filter->boundary(real);
    ZaGiClipBoundary b;
    bool enabled = false;
    filter->getDefinition(b, enabled, false);
    inverted = b.m_Points;
    EXPECT_TRUE(enabled && filter->isEnabled() && filter->isFilterInverted());  // flags restored
  }
  ASSERT_EQ(inverted.length(), 11u);
  for (const ZaGePoint2d& corner : {ZaGePoint2d(-0.05, -0.025), ZaGePoint2d(-0.05, 0.525), ZaGePoint2d(1.05, 0.525),
                                    ZaGePoint2d(1.05, -0.025)})
    EXPECT_TRUE(std::any_of(inverted.begin(), inverted.end(), [&](const ZaGePoint2d& p) { return p.isEqualTo(corner); }))
        << corner.x << "," << corner.y;
  f.drawn(nullptr);
  EXPECT_EQ(clipLines(f), (std::vector<std::string>{"pushClipBoundary", "polyline (0,0,0) (1,0,0)", "popClipBoundary"}));

  ZaSmartPtr<ZaDbSpatialFilter> filter = openFilter(filterId);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(filter.get());
  impl->decomposeForSave(filter.get(), ZaDb::kDwg, ZaDb::kDHL_1800a);
  EXPECT_TRUE(hasRoundTripRecord(filter.get()));
  ZaGePoint2dArray saved;
  filter->boundary(saved);
  EXPECT_EQ(saved.length(), inverted.length());  // the file holds the polygon

  impl->composeForLoad(filter.get(), ZaDb::kDwg, ZaDb::kDHL_1800a);
  EXPECT_FALSE(hasRoundTripRecord(filter.get()));
  EXPECT_TRUE(filter->isFilterInverted());
  ZaGePoint2dArray loaded;
  filter->boundary(loaded);
  EXPECT_EQ(loaded, real);
}

// Catches a record whose compare section no longer matches the stored
// boundary taken as inverted, a record left behind, and a back clip at or
// beyond the front clip kept after a load.
TEST(ZaDbBlockReferenceClip, MismatchedRoundTripLoadsAsStored) {
  AnnoRefFixture f;
  const ZaDbObjectId filterId = addFilter(f, true);
  ZaSmartPtr<ZaDbSpatialFilter> filter = openFilter(filterId);
  ZaGePoint2dArray stored;
  filter->boundary(stored);
  ZaGePoint2dArray other = stored;
  other.append(ZaGePoint2d(9, 9));
  ASSERT_TRUE(zadbDecomposeInvertedClip(filter.get(), ZaDb::kDwg, ZaDb::kDHL_1800a, stored, other));
  filter->setDefinition(stored, ZaGeVector3d::kZAxis, 0.0, 2.0, 5.0, true);
  ZaDbSystemInternals::getImpl(filter.get())->composeForLoad(filter.get(), ZaDb::kDwg, ZaDb::kDHL_1800a);
  EXPECT_FALSE(hasRoundTripRecord(filter.get()));
  EXPECT_FALSE(filter->isFilterInverted());
  ZaGePoint2dArray loaded;
  filter->boundary(loaded);
  EXPECT_EQ(loaded, stored);
  EXPECT_TRUE(filter->frontClipEnabled());
  EXPECT_FALSE(filter->backClipDistEnabled());
  EXPECT_DOUBLE_EQ(filter->backClipDist(), 1e300);
  ZaGePoint2dArray few;
  few.append(ZaGePoint2d(0, 0));
  EXPECT_FALSE(zadbDecomposeInvertedClip(filter.get(), ZaDb::kDwg, ZaDb::kDHL_1800a, few, other));
  EXPECT_FALSE(hasRoundTripRecord(filter.get()));
}

}  // namespace zatest_ZaDbBlockReferenceAnnotativeTest
