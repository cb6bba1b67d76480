// Raster images and wipeouts inside a drawing: the inverted clip carried
// through a save to a version without it and back, the versions that drop
// images, audit rows of the image and its definition, the explode into
// lines, the reactor kept on the definition by a deep clone, the
// definition copied into another drawing's image dictionary, the
// wipeout's transformed copy and self-crossing mask, and the frames of
// images and wipeouts by the drawing's frame settings.
#include <cmath>

#include <gtest/gtest.h>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbFiler.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/images/ISMModule.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/wipeout/WipeOutModule.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbRasterImageDrawingTest {
namespace lit = ZaDbFileLiterals::RasterImage;

/// The core, image and wipeout modules and a new drawing with one 200 by
/// 100 pixel definition in the image dictionary.
struct Drawing {
  ScopedRxRuntime rt;
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  ZaRxModule* images = zarxLoadModuleInternal(L"ISM.qx", zarxCreateModuleObject_For_ISMModule);
  ZaRxModule* wipeouts = zarxLoadModuleInternal(L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule);
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db;
  ZaDbObjectId defId;
  Drawing() {
    db = host.createDatabase(true, ZaDb::kMetric);
    defId = addDefinition(db.get(), L"photo");
  }
  ~Drawing() {
    db = nullptr;
    zarxDynamicLinker()->unloadModule(L"WipeOut.qx");
    zarxDynamicLinker()->unloadModule(L"ISM.qx");
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }
  static ZaDbObjectId addDefinition(ZaDbDatabase* db, const wchar_t* name) {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbDictionary> images(new ZaDbDictionary, kZaRxObjAttach);
    db->addZaDbObject(images.get(), nod->objectId());
    nod->setAt(lit::kImageDictKey, images.get());
    ZaSmartPtr<ZaDbRasterImageDef> def(new ZaDbRasterImageDef, kZaRxObjAttach);
    db->addZaDbObject(def.get(), images->objectId());
    static_cast<ZaDbRasterImageDefImpl*>(ZaDbSystemInternals::getImpl(def.get()))->m_size = ZaGeVector2d(200, 100);
    return images->setAt(name, def.get());
  }
  /// A new image of the definition at (10, 20), 2 units a pixel, closed
  /// (so that it has its reactor).
  ZaDbObjectId addImage(ZaDbRasterImage* image) {
    ZaSmartPtr<ZaDbRasterImage> owned(image, kZaRxObjAttach);
    if (!image->isKindOf(ZaDbWipeout::desc())) {
      image->setImageDefId(defId);
      image->setOrientation(ZaGePoint3d(10, 20, 0), ZaGeVector3d(400, 0, 0), ZaGeVector3d(0, 200, 0));
    }
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(image);
  }
  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return T::cast(id.safeOpenObject(mode).get());
  }
};

ZaDbRasterImageImpl* implOf(ZaDbRasterImage* image) {
  return static_cast<ZaDbRasterImageImpl*>(ZaDbSystemInternals::getImpl(image));
}

ZaArray<ZaGePoint2d> points(std::initializer_list<ZaGePoint2d> list) {
  ZaArray<ZaGePoint2d> out;
  for (const ZaGePoint2d& p : list) out.push_back(p);
  return out;
}

/// The image's own fields written and read back as a file of `version`
/// keeps them.
void throughRecord(ZaDbRasterImage* image, ZaDb::DwgVersion version) {
  TestController ctrl;
  ctrl.version = version;
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &ctrl;
  implOf(image)->dwgOutFields(&out);
  in.bytes = out.bytes;
  ASSERT_EQ(implOf(image)->dwgInFields(&in), eOk);
}

ZaSmartPtr<ZaDbXrecord> roundTripRecord(ZaDbObject* object) {
  if (object->extensionDictionary().isNull()) return {};
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object->extensionDictionary().openObject().get());
  return dict ? ZaDbXrecord::cast(dict->getAt(lit::kRoundTripXrecord, ZaDb::kForRead).get()) : nullptr;
}

bool sameBoundary(const ZaArray<ZaGePoint2d>& a, const ZaArray<ZaGePoint2d>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!a[i].isEqualTo(b[i])) return false;
  return true;
}

/// An entities module that makes lines as plain test objects.
struct LineMaker : ZaRxModule, ZaDbEntitiesServices {
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  ZaRxObjectPtr createDbLine(const ZaGePoint3d& start, const ZaGePoint3d& end) override {
    lines.emplace_back(start, end);
    ZaSmartPtr<ZaResBuf> piece = ZaResBuf::newRb(10);
    piece->setPoint3d(start);
    return ZaRxObjectPtr(piece.get());
  }
  std::vector<std::pair<ZaGePoint3d, ZaGePoint3d>> lines;
};
ZA_DEFINE_STATIC_MODULE_ENTRY(LineMaker)

}  // namespace zatest_ZaDbRasterImageDrawingTest
namespace zatest_ZaDbRasterImageDrawingTest {

// Catches an inverted clip lost in an R2007 file, the converted boundary
// not the one that shows the same area, a restore that trusts a boundary
// edited since the save, and a round-trip xrecord left behind.
TEST(ZaDbRasterImageDrawing, InvertedClipThroughAnOlderFile) {
  const struct {
    const char* name;
    bool edited;  // the loaded boundary moved off the comparison list
  } rows[] = {{"unchanged", false}, {"edited after the save", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Drawing d;
    ASSERT_NE(d.wipeouts, nullptr);
    const ZaDbObjectId id = d.addImage(new ZaDbRasterImage);
    const ZaArray<ZaGePoint2d> square = points({{40, 20}, {80, 60}});
    {
      ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id);
      image->setClipBoundary(square);
      image->setClipInverted(true);
    }
    ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id);
    image->convertForSave(ZaDb::kDHL_1021, ZaDb::kDwg);
    // The file holds the normal clip of frame minus square: 5 corners of
    // the square closed, the cut to the nearest frame edge and round.
    EXPECT_FALSE(image->isClipInverted());
    ASSERT_EQ(image->clipBoundary().size(), 12u);
    EXPECT_TRUE(image->clipBoundary()[1].isEqualTo(ZaGePoint2d(40, -0.5)));
    ZaSmartPtr<ZaDbXrecord> xrec = roundTripRecord(image.get());
    ASSERT_TRUE(xrec);
    int markers = 0, points10 = 0;
    for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(); rb; rb = rb->next())
      (rb->restype() == 102 ? markers : points10) += 1;
    EXPECT_EQ(markers, 2);
    EXPECT_EQ(points10, 5 + 12);
    xrec = nullptr;
    throughRecord(image.get(), ZaDb::kDHL_1021);
    const ZaArray<ZaGePoint2d> loaded = image->clipBoundary();
    if (row.edited) {
      ZaArray<ZaGePoint2d> moved = loaded;
      moved[3].x += 1;
      image->setClipBoundary(moved);
    }
    const ZaArray<ZaGePoint2d> before = image->clipBoundary();
    static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubComposed, false);
    image->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1021, nullptr);
    EXPECT_EQ(image->isClipInverted(), !row.edited);
    // The original comes back as the closed rectangle it was kept as.
    const ZaArray<ZaGePoint2d> closedSquare = points({{40, 20}, {40, 60}, {80, 60}, {80, 20}, {40, 20}});
    EXPECT_TRUE(sameBoundary(image->clipBoundary(), row.edited ? before : closedSquare));
    if (!row.edited) {
      EXPECT_TRUE(sameBoundary(implOf(image.get())->m_invertedClipCache, loaded));
    }
    EXPECT_TRUE(image->extensionDictionary().isNull());
  }
}

// Catches images kept in R12 files, a wipeout that writes the image's
// round trip, and a round trip written to versions that hold the inversion.
TEST(ZaDbRasterImageDrawing, ConversionByVersionAndClass) {
  const struct {
    const char* name;
    bool wipeout;
    ZaDb::DwgVersion version;
    bool erased, xrecord;
  } rows[] = {
      {"image R12", false, ZaDb::kDHL_1009, true, false},
      {"image R2010", false, ZaDb::kDHL_1024, false, false},
      {"image R2000", false, ZaDb::kDHL_1015, false, true},
      {"wipeout R12", true, ZaDb::kDHL_1009, true, false},
      {"wipeout R2007", true, ZaDb::kDHL_1021, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Drawing d;
    ZaDbObjectId id;
    if (row.wipeout) {
      auto* w = new ZaDbWipeout;
      ZaArray<ZaGePoint3d> box;
      for (ZaGePoint3d p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 2, 0), ZaGePoint3d(0, 0, 0)})
        box.push_back(p);
      w->setBoundary(box);
      id = d.addImage(w);
    } else {
      id = d.addImage(new ZaDbRasterImage);
    }
    ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id);
    image->setClipInverted(true);
    image->convertForSave(row.version, ZaDb::kDwg);
    EXPECT_EQ(id.isErased(), row.erased);
    EXPECT_EQ(bool(roundTripRecord(image.get())), row.xrecord);
  }
}

// Catches audit findings missed, counted wrong or not repaired.
TEST(ZaDbRasterImageDrawing, AuditRows) {
  Drawing d;
  const ZaDbObjectId id = d.addImage(new ZaDbRasterImage);
  {
    ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id);
    implOf(image.get())->m_clipBoundary.clear();
    implOf(image.get())->m_reactorId = d.defId;  // an object of another class
    ZaAuditInfo check;
    implOf(image.get())->audit(&check);
    EXPECT_EQ(check.numErrors(), 2);
    EXPECT_EQ(image->clipBoundary().size(), 0u);
    ZaAuditInfo fix;
    fix.setFixErrors(true);
    implOf(image.get())->audit(&fix);
    EXPECT_EQ(fix.numErrors(), 2);
    EXPECT_EQ(fix.numFixes(), 2);
    EXPECT_TRUE(sameBoundary(image->clipBoundary(), points({{-0.5, -0.5}, {199.5, 99.5}})));
    EXPECT_TRUE(image->reactorId().isNull());
  }
  for (auto [version, errors] : {std::pair{127, 0}, std::pair{128, 1}}) {
    SCOPED_TRACE(version);
    ZaSmartPtr<ZaDbRasterImageDef> def = d.open<ZaDbRasterImageDef>(d.defId);
    auto* impl = static_cast<ZaDbRasterImageDefImpl*>(ZaDbSystemInternals::getImpl(def.get()));
    impl->m_classVersion = version;
    ZaAuditInfo fix;
    fix.setFixErrors(true);
    impl->audit(&fix);
    EXPECT_EQ(fix.numErrors(), errors);
    EXPECT_EQ(impl->m_classVersion, errors ? 0 : 127);
  }
}

// Catches an explode that does not follow the outline or leaves out the
// clip boundary.
TEST(ZaDbRasterImageDrawing, ExplodeIntoLines) {
  Drawing d;
  ZaRxModule* maker = zarxLoadModuleInternal(L"KV_DbEntities.qx", zarxCreateModuleObject_For_LineMaker);
  ASSERT_NE(maker, nullptr);
  auto* lines = dynamic_cast<LineMaker*>(maker);
  const ZaDbObjectId id = d.addImage(new ZaDbRasterImage);
  ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id);
  image->setDisplayOpt(ZaDbRasterImage::kDisplayClipped, false);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(image->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_TRUE(lines->lines[0].first.isEqualTo(ZaGePoint3d(10, 20, 0)));
  EXPECT_TRUE(lines->lines[1].first.isEqualTo(ZaGePoint3d(410, 20, 0)));
  EXPECT_TRUE(lines->lines[3].second.isEqualTo(ZaGePoint3d(10, 20, 0)));
  image->setDisplayOpt(ZaDbRasterImage::kDisplayClipped, true);
  image->setClipBoundary(points({{10, 10}, {50, 5}, {90, 40}, {60, 90}, {20, 70}, {10, 10}}));
  pieces.clear();
  lines->lines.clear();
  ASSERT_EQ(image->explode(pieces), eOk);
  EXPECT_EQ(pieces.size(), 5u);
  // Pixel (10, 10): x 10 + 2 * 10.5, y 20 + 2 * (99.5 - 10).
  EXPECT_TRUE(lines->lines[0].first.isEqualTo(ZaGePoint3d(31, 199, 0)));
  image = nullptr;
  zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
}

// Catches a cloned image whose reactor never joins the definition, so the
// clone is not redrawn when the definition changes.
TEST(ZaDbRasterImageDrawing, DeepCloneKeepsTheReactorOnTheDefinition) {
  Drawing d;
  const ZaDbObjectId id = d.addImage(new ZaDbRasterImage);
  EXPECT_EQ(d.open<ZaDbRasterImageDef>(d.defId, ZaDb::kForRead)->entityCount(), 1);
  ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
  ZaArray<ZaDbObjectId> ids;
  ids.push_back(id);
  ZaDbClone::deepCloneObjects(ids, d.db->modelSpaceId(), *m);
  ZaDbIdPair pair(id);
  ASSERT_TRUE(m->compute(pair));
  ZaSmartPtr<ZaDbRasterImage> clone = d.open<ZaDbRasterImage>(pair.value(), ZaDb::kForRead);
  EXPECT_NE(clone->reactorId(), d.open<ZaDbRasterImage>(id, ZaDb::kForRead)->reactorId());
  ZaSmartPtr<ZaDbRasterImageDef> def = d.open<ZaDbRasterImageDef>(d.defId, ZaDb::kForRead);
  EXPECT_TRUE(def->hasPersistentReactor(clone->reactorId()));
  EXPECT_EQ(def->entityCount(), 2);
}

// Catches the definition of an image copied into a drawing with an image
// dictionary of its own put anywhere but there, and a copy without a
// destination accepted.
TEST(ZaDbRasterImageDrawing, WblockCloneJoinsTheImageDictionary) {
  Drawing d;
  const ZaDbObjectId imageId = d.addImage(new ZaDbRasterImage);
  ZaSmartPtr<ZaDbDatabase> dest = d.host.createDatabase(true, ZaDb::kMetric);
  const ZaDbObjectId existing = Drawing::addDefinition(dest.get(), L"logo").safeOpenObject(ZaDb::kForRead)->ownerId();
  ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
  m->setOrigDb(d.db.get());
  m->setDestDb(dest.get());
  ZaArray<ZaDbObjectId> ids;
  ids.push_back(imageId);
  ZaDbClone::wblockCloneObjects(ids, dest->modelSpaceId(), *m, ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(dest->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead).get());
  const ZaDbObjectId imagesId = nod->getAt(lit::kImageDictKey);
  ASSERT_EQ(imagesId, existing);
  ZaSmartPtr<ZaDbDictionary> images = ZaDbDictionary::cast(imagesId.safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(images);
  const ZaDbObjectId copy = images->getAt(L"photo");
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(copy.database(), dest.get());
  EXPECT_FALSE(images->getAt(L"logo").isNull());
  ZaSmartPtr<ZaDbRasterImageDef> def = d.open<ZaDbRasterImageDef>(d.defId, ZaDb::kForRead);
  ZaSmartPtr<ZaDbIdMappingImpl> nowhere = ZaDbIdMappingImpl::createObject();
  EXPECT_ZA_ERROR(def->wblockClone(*nowhere, nullptr, false), eNoDatabase);
}

// Catches a wipeout stretched out of its square, and a bow tie drawn as
// one polygon (which a device may fill as the wrong area).
TEST(ZaDbRasterImageDrawing, WipeoutCopiesAndCrossingMask) {
  Drawing d;
  auto* w = new ZaDbWipeout;
  ZaArray<ZaGePoint3d> bowTie;
  for (ZaGePoint3d p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(0, 4, 0), ZaGePoint3d(4, 4, 0),
                        ZaGePoint3d(0, 0, 0)})
    bowTie.push_back(p);
  w->setBoundary(bowTie);
  const ZaDbObjectId id = d.addImage(w);
  ZaSmartPtr<ZaDbWipeout> wipeout = d.open<ZaDbWipeout>(id, ZaDb::kForRead);
  ZaSmartPtr<ZaDbEntity> copy;
  ZaGeMatrix3d stretch;
  stretch.setToScaling(ZaGeScale3d(2, 1, 1));
  EXPECT_EQ(wipeout->getTransformedCopy(stretch, copy), eCannotScaleNonUniformly);
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(wipeout->getTransformedCopy(ZaGeMatrix3d::scaling(3), copy), eOk);
  EXPECT_FALSE(copy.isNull());

  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(d.db.get(), false);
  GiDrawRecorder rec;
  rec.giContext = &context;
  rec.drawTop(wipeout.get());
  int shells = 0, polygons = 0;
  for (const std::string& line : rec.geometryLines()) {
    shells += line.rfind("shell", 0) == 0;
    polygons += line.rfind("polygon", 0) == 0;
  }
  EXPECT_EQ(shells, 1);
  EXPECT_EQ(polygons, 0);
}

// Catches a class left out of the image or wipeout module's start or stop,
// a wipeout module that does not hold the image module, and a second start
// that fails because the first stop left classes behind.
TEST(ZaDbRasterImageDrawing, ModulesRegisterAndRemoveTheirClasses) {
  static const STATIC_MODULE_DESC kMap[] = {{L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
                                            {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
                                            {nullptr, nullptr}};
  ScopedRxRuntime rt;
  ASSERT_NE(zarxLoadDbCoreModuleInternal(), nullptr);
  zarxInitStaticModuleMap(kMap);
  auto classes = [] {
    return std::vector<bool>{ZaDbImage::desc() != nullptr,          ZaDbRasterImage::desc() != nullptr,
                             ZaDbRasterImageDef::desc() != nullptr, ZaDbRasterImageDefReactor::desc() != nullptr,
                             ZaDbRasterImageDefTransReactor::desc() != nullptr,
                             ZaDbRasterVariables::desc() != nullptr, ZaDbWipeout::desc() != nullptr,
                             ZaDbWipeoutVariables::desc() != nullptr};
  };
  EXPECT_EQ(classes(), std::vector<bool>(8, false));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The wipeout module brings the image module in by itself.
    ASSERT_NE(zarxLoadModuleInternal(L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule), nullptr);
    EXPECT_EQ(classes(), std::vector<bool>(8, true));
    EXPECT_EQ(ZaDbWipeout::desc()->myParent(), ZaDbRasterImage::desc());
    EXPECT_FALSE(zarxDynamicLinker()->unloadModule(L"ISM.qx"));
    EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"WipeOut.qx"));
    EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"ISM.qx"));
    EXPECT_EQ(classes(), std::vector<bool>(8, false));
  }
  zarxInitStaticModuleMap(nullptr);
  ZaDbImage::rxInit();
  EXPECT_ZA_ERROR(zarxLoadModuleInternal(L"ISM.qx", zarxCreateModuleObject_For_ISMModule), eExtendedError);
  EXPECT_EQ(ZaDbRasterImage::desc(), nullptr);
  ZaDbImage::rxUninit();
  zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
}

}  // namespace zatest_ZaDbRasterImageDrawingTest
namespace zatest_ZaDbRasterImageDrawingTest {

/// A blank 24-bit picture of a given size.
class BlankPicture : public ZaGiRasterImage {
 public:
  BlankPicture(std::uint32_t w, std::uint32_t h) : m_w(w), m_h(h), m_bytes(std::size_t((w * 3 + 3) / 4 * 4) * h) {}
  void addRef() override {}
  void release() override {}
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t colorDepth() const override { return 24; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  std::uint32_t scanLineSize() const override { return (m_w * 3 + 3) / 4 * 4; }
  const std::uint8_t* scanLines() const override { return m_bytes.data(); }
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::uint32_t m_w, m_h;
  std::vector<std::uint8_t> m_bytes;
};

/// The draw log as letters: R the picture, F a frame segment seen, f one
/// drawn fully transparent (selectable only), M the mask, T text.
std::string drawnAs(const GiDrawRecorder& rec) {
  const std::string clear = "tr=" + std::to_string(0x02000000);
  std::string out;
  for (const std::string& line : rec.geometryLines()) {
    if (line.rfind("rasterImageDc", 0) == 0) out += 'R';
    else if (line.rfind("polyline", 0) == 0) out += line.find(clear) != std::string::npos ? 'f' : 'F';
    else if (line.rfind("polygon", 0) == 0 || line.rfind("shell", 0) == 0) out += 'M';
    else if (line.rfind("text", 0) == 0) out += 'T';
  }
  return out;
}

std::string drawnAs(ZaDbEntity* entity, ZaDbDatabase* db, bool plotting, ZaGiRegenType regen = kZaGiStandardDisplay) {
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(db, false);
  context.setPlotGeneration(plotting);
  GiDrawRecorder rec;
  rec.giContext = &context;
  rec.regenType = regen;
  rec.drawTop(entity);
  return drawnAs(rec);
}

// Catches a frame drawn on the wrong side of the picture for its setting,
// a hidden frame left out (it stays selectable) or shown, a frame shown in
// a plot that only the screen should see, and a frame emitted in an
// explode although it is hidden.
TEST(ZaDbRasterImageDrawing, ImageFrameBySettingAndContext) {
  static BlankPicture picture(200, 100);
  struct Case {
    int setting;  // -1: no raster variables object
    bool plotting;
    ZaGiRegenType regen;
    const char* drawn;
  };
  const Case cases[] = {
      {-1, false, kZaGiStandardDisplay, "RFFFF"}, {0, false, kZaGiStandardDisplay, "Rffff"},
      {0, false, kZaGiForExplode, "R"},           {1, true, kZaGiStandardDisplay, "RFFFF"},
      {2, false, kZaGiStandardDisplay, "FFFFR"},  {3, false, kZaGiStandardDisplay, "RFFFF"},
      {3, true, kZaGiStandardDisplay, "Rffff"},   {5, false, kZaGiStandardDisplay, "Rffff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    SCOPED_TRACE(c.plotting);
    Drawing d;
    d.open<ZaDbRasterImageDef>(d.defId)->setImage(ZaSmartPtr<ZaGiRasterImage>(&picture), true);
    if (c.setting >= 0)
      ZaDbRasterVariables::openRasterVariables(d.db.get(), ZaDb::kForWrite)->setImageFrame(
          ZaDbRasterVariables::FrameSettings(c.setting));
    const ZaDbObjectId id = d.addImage(new ZaDbRasterImage);
    ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id, ZaDb::kForRead);
    EXPECT_EQ(drawnAs(image.get(), d.db.get(), c.plotting, c.regen), c.drawn);
  }
}

// Catches a picture drawn while its pixels run across the view (without
// the unaligned display setting), a quarter turn taken for unaligned, and
// a missing file whose name is not written in the frame.
TEST(ZaDbRasterImageDrawing, PictureAlignmentAndMissingFile) {
  static BlankPicture picture(200, 100);
  Drawing d;
  d.open<ZaDbRasterImageDef>(d.defId)->setImage(ZaSmartPtr<ZaGiRasterImage>(&picture), true);
  auto turned = [&](double degrees, bool unaligned) {
    const ZaDbObjectId id = d.addImage(new ZaDbRasterImage);
    ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id);
    image->setDisplayOpt(ZaDbRasterImage::kDisplayWhenNotAligned, unaligned);
    image->transformBy(ZaGeMatrix3d::rotation(degrees * 3.141592653589793 / 180, ZaGeVector3d::kZAxis));
    image->downgradeOpen();
    return drawnAs(image.get(), d.db.get(), false);
  };
  EXPECT_EQ(turned(30, false), "FFFF");
  EXPECT_EQ(turned(30, true), "RFFFF");
  EXPECT_EQ(turned(90, false), "RFFFF");

  // A definition whose file is nowhere: its name in the middle instead.
  const ZaDbObjectId missing = Drawing::addDefinition(d.db.get(), L"gone");
  d.open<ZaDbRasterImageDef>(missing)->setSourceFileName(L"no such picture.png");
  auto* lost = new ZaDbRasterImage;
  const ZaDbObjectId id = d.addImage(lost);
  {
    ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id);
    image->setImageDefId(missing);
  }
  ZaSmartPtr<ZaDbRasterImage> image = d.open<ZaDbRasterImage>(id, ZaDb::kForRead);
  EXPECT_EQ(drawnAs(image.get(), d.db.get(), false), "TFFFF");
}

// Catches a wipeout frame that ignores WIPEOUTFRAME, one plotted at 2
// (shown on screen only), a hidden frame that is not kept selectable, and
// a mask drawn for the extents.
TEST(ZaDbRasterImageDrawing, WipeoutFrameByWipeoutFrame) {
  struct Case {
    int frame;
    bool plotting;
    ZaGiRegenType regen;
    const char* drawn;
  };
  const Case cases[] = {
      {0, false, kZaGiStandardDisplay, "Mffff"}, {1, false, kZaGiStandardDisplay, "MFFFF"},
      {1, true, kZaGiStandardDisplay, "MFFFF"},  {2, false, kZaGiStandardDisplay, "MFFFF"},
      {2, true, kZaGiStandardDisplay, "Mffff"},  {0, false, kZaGiForExtents, "FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    SCOPED_TRACE(c.plotting);
    Drawing d;
    d.db->setSysVar(L"WIPEOUTFRAME", zatest_sysvar_support::rbInt16(5003, c.frame).get());
    auto* w = new ZaDbWipeout;
    ZaArray<ZaGePoint3d> square;
    for (ZaGePoint3d p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 4, 0), ZaGePoint3d(0, 4, 0),
                          ZaGePoint3d(0, 0, 0)})
      square.push_back(p);
    w->setBoundary(square);
    const ZaDbObjectId id = d.addImage(w);
    ZaSmartPtr<ZaDbWipeout> wipeout = d.open<ZaDbWipeout>(id, ZaDb::kForRead);
    EXPECT_EQ(drawnAs(wipeout.get(), d.db.get(), c.plotting, c.regen), c.drawn);
  }
}

// Catches the scale taken without the definition's resolution or the
// unit's millimetres, a scale in units where the drawing sets none, and
// extents of a turned image that miss a corner.
TEST(ZaDbRasterImageDrawing, ScaleAndExtents) {
  Drawing d;
  {
    ZaSmartPtr<ZaDbRasterImageDef> def = d.open<ZaDbRasterImageDef>(d.defId);
    static_cast<ZaDbRasterImageDefImpl*>(ZaDbSystemInternals::getImpl(def.get()))->m_size = ZaGeVector2d(1000, 500);
    def->setResolutionMMPerPixel(ZaGeVector2d(0.254, 0.254));
  }
  auto* image = new ZaDbRasterImage;
  const ZaDbObjectId id = d.addImage(image);
  ZaSmartPtr<ZaDbRasterImage> r = d.open<ZaDbRasterImage>(id);
  ASSERT_TRUE(r->setOrientation(ZaGePoint3d(0, 0, 0), ZaGeVector3d(10, 0, 0), ZaGeVector3d(0, 5, 0)));
  ZaDbRasterVariables::openRasterVariables(d.db.get(), ZaDb::kForWrite)->setUserScale(0);
  EXPECT_NEAR(r->scale().x, 10, 1e-12);
  // Inches: 10 / (1000 * 0.254) * 25.4 = 1.
  ZaDbRasterVariables::openRasterVariables(d.db.get(), ZaDb::kForWrite)->setUserScale(5);
  EXPECT_NEAR(r->scale().x, 1, 1e-12);
  EXPECT_NEAR(r->scale().y, 1, 1e-12);

  // Unclipped and turned about the x axis: all four corners bound it.
  r->setDisplayOpt(ZaDbRasterImage::kDisplayClipped, false);
  r->transformBy(ZaGeMatrix3d::rotation(3.141592653589793 / 4, ZaGeVector3d::kXAxis));
  ZaGeExtents3d box;
  ASSERT_EQ(r->getGeomExtents(box), eOk);
  const double s = 5 * std::sqrt(0.5);
  EXPECT_TRUE(box.minPoint().isEqualTo(ZaGePoint3d(0, 0, 0), ZaGeTol(1e-9)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(10, s, s), ZaGeTol(1e-9)));
}

}  // namespace zatest_ZaDbRasterImageDrawingTest
