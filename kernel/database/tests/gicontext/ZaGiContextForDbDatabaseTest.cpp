// The drawing context of a database: defaults without a database, values
// from the header and the host, the switches, and detaching on goodbye.
#include <gtest/gtest.h>

#include "runtime/gi/GiRasterImage.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaGiContextForDbDatabaseTest {

struct ContextRuntime : CoreRuntime {
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaGiContext> giContext;
  ScopedRxClass<ZaGiDefaultContext> defaultContext;
  ScopedRxClass<ZaGiContextForDbDatabase> context;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// Without a database (or after its goodbye) the defaults: a property read
// from a dangling database, or a wrong default.
TEST(ZaGiContextForDbDatabase, DefaultsWithoutDatabase) {
  ContextRuntime rt;
  auto ctx = ZaGiContextForDbDatabase::createObject();
  auto expectDefaults = [&] {
    EXPECT_EQ(ctx->numberOfIsolines(), 4u);
    EXPECT_EQ(ctx->commonLinetypeScale(), 1.0);
    EXPECT_EQ(ctx->defaultLineWeight(), ZaDb::LineWeight(0));
    EXPECT_EQ(ctx->textQuality(), 50u);
    EXPECT_TRUE(ctx->fillTtf());
    EXPECT_TRUE(ctx->fillMode());
    EXPECT_EQ(ctx->fadingIntensityPercentage(ZaGiContext::kLockedLayerFade), 0u);
    EXPECT_EQ(ctx->plotStyleType(), 0u);
    EXPECT_EQ(ctx->displaySilhouettes(), 0u);
    EXPECT_EQ(ctx->database(), nullptr);
  };
  expectDefaults();
  {
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaDbDatabaseImpl::getImpl(db.get())->setLTSCALE(2.5);
    ctx->setDatabase(db.get(), true);
    EXPECT_EQ(ctx->commonLinetypeScale(), 2.5);
  }
  expectDefaults();
}

// Header and host values, the fading clamp, XREFOVERRIDE and silhouettes
// with plot generation and force.
TEST(ZaGiContextForDbDatabase, ValuesFromHeaderAndHost) {
  ContextRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db.get());
  h->setAppServices(&rt.host);
  auto ctx = ZaGiContextForDbDatabase::createObject();
  ctx->setDatabase(db.get(), true);
  h->setISOLINES(12);
  h->setTEXTQLTY(70);
  EXPECT_EQ(ctx->numberOfIsolines(), 12u);
  EXPECT_EQ(ctx->textQuality(), 70u);
  rt.host.setLAYLOCKFADECTL(-90);
  rt.host.setXDWGFADECTL(30);
  EXPECT_EQ(ctx->fadingIntensityPercentage(ZaGiContext::kLockedLayerFade), 0u);
  EXPECT_EQ(ctx->fadingIntensityPercentage(ZaGiContext::kXrefFade), 30u);
  EXPECT_EQ(ctx->defaultLineWeight(), ZaDb::kLnWt025);
  for (int value : {2, 0, -1}) {
    SCOPED_TRACE(value);
    h->setXREFOVERRIDE(decltype(h->getXREFOVERRIDE())(value));
    EXPECT_EQ(ctx->xrefPropertiesOverride(), value > 0);
  }
  h->setDISPSILH(true);
  EXPECT_EQ(ctx->displaySilhouettes(), 2u);
  ctx->setPlotGeneration(true);
  EXPECT_EQ(ctx->displaySilhouettes(), 3u);
  h->setDISPSILH(false);
  EXPECT_EQ(ctx->displaySilhouettes(), 0u);
  ctx->setDatabase(nullptr);
}

// The switch word: hatch modes (3 clears), the geometry coordinate system.
TEST(ZaGiContextForDbDatabase, Switches) {
  ContextRuntime rt;
  auto ctx = ZaGiContextForDbDatabase::createObject();
  const struct {
    int mode, expected;
  } modes[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    ctx->setHatchAsPolygon(ZaGiDefaultContext::SolidHatchAsPolygonMode(m.mode));
    EXPECT_EQ(int(ctx->hatchAsPolygon()), m.expected);
  }
  EXPECT_FALSE(ctx->useGsModel());
  ctx->enableGsModel(true);
  EXPECT_TRUE(ctx->useGsModel());
  EXPECT_EQ(ctx->customViewportGeometryCS(ZaGiContext::kEyeCoordinates), ZaGiContext::kEyeCoordinates);
  ctx->setViewportGeomCSCompatibility(true);
  EXPECT_EQ(ctx->customViewportGeometryCS(ZaGiContext::kEyeCoordinates), ZaGiContext::kWorldCoordinates);
}

}  // namespace zatest_ZaGiContextForDbDatabaseTest

namespace zatest_ZaGiContextForDbDatabaseTest {

/// Raster services that note the paths they are asked to read.
class NotingRasterServices : public ZaRxRasterServices {
 public:
  static std::vector<std::wstring>* s_paths;
  void initApp() override {}
  void uninitApp() override {}
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString& path, const Flags*) override {
    if (s_paths) s_paths->push_back(path.c_str());
    return {};
  }
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(ZaStreamBuf*, const Flags*) override { return {}; }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, std::uint32_t, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, ZaStreamBuf*, std::uint32_t, const Flags*) override { return false; }
  bool convertRasterImage(const ZaGiRasterImage*, std::uint32_t, ZaStreamBuf*, const Flags*) override { return false; }
  bool convertRasterImage(ZaStreamBuf*, ZaStreamBuf*, std::uint32_t, const Flags*, const Flags*) override {
    return false;
  }
  ZaUInt32Array getRasterImageTypes() const override { return {}; }
  ZaString mapTypeToExtension(std::uint32_t, ZaString*) const override { return ZaString(); }
  std::uint32_t mapExtensionToType(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(ZaStreamBuf*) const override { return 0; }
};
std::vector<std::wstring>* NotingRasterServices::s_paths = nullptr;

ZaRxModule* makeRasterServices(const ZaString& name) {
  return ZaRxStaticModule<NotingRasterServices>::createModule(name);
}

/// A host that finds "pic.png" in "/pictures" and nothing else.
class PictureHost : public ZaDbHostAppServices {
 public:
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override {
    return name == ZaString(L"pic.png") ? ZaString(L"/pictures/pic.png") : ZaString();
  }
};

// Catches a drawing's picture read from the name as given instead of
// where its host finds it, a file the host cannot find still read, and a
// missing raster module failing instead of answering no image.
TEST(ZaGiContextForDbDatabase, RasterImageLoaderFindsThroughTheHost) {
  ContextRuntime rt;
  zaDbRegisterRasterImageLoader();
  ZaStaticRxObject<PictureHost> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(false);
  auto context = ZaGiContextForDbDatabase::createObject();
  ZaSmartPtr<ZaGiRasterImageLoaderPE> loader = ZaGiRasterImageLoaderPE::cast(context.get());
  ASSERT_TRUE(loader);
  std::vector<std::wstring> paths;
  NotingRasterServices::s_paths = &paths;
  EXPECT_FALSE(loader->loadRasterImage(L"pic.png", db.get(), kEmbeddedImageFile));  // no raster module yet
  ASSERT_NE(zarxLoadModuleInternal(ZaDbFileLiterals::kRasterServicesModuleName, makeRasterServices), nullptr);
  loader->loadRasterImage(L"pic.png", db.get(), kEmbeddedImageFile);
  loader->loadRasterImage(L"gone.png", db.get(), kEmbeddedImageFile);
  loader->loadRasterImage(L"/as/given.png", nullptr, kDefault);
  EXPECT_EQ(paths, (std::vector<std::wstring>{L"/pictures/pic.png", L"/as/given.png"}));
  NotingRasterServices::s_paths = nullptr;
  zaDbUnregisterRasterImageLoader();
}

}  // namespace zatest_ZaGiContextForDbDatabaseTest

namespace zatest_ZaGiContextForDbDatabaseTest {
/// The flags, colour word and transparency of one element style.
struct ElementRow {
  std::uint32_t flags, color, transparency;
};
void expectElement(const ZaGiSelectionStyle::ElementStyle& e, const ElementRow& row) {
  EXPECT_EQ(e.m_flags, row.flags);
  EXPECT_EQ(e.m_color.color(), row.color);
  EXPECT_EQ(e.m_transparency, row.transparency);
}
}  // namespace zatest_ZaGiContextForDbDatabaseTest

// The selection style: the interface default without a database and with
// SELECTIONEFFECT 0; colour masking (blue 48, 115, 250 at 140, edges at 128
// in mode 1 with edge value 5) with SELECTIONEFFECT 1, its masked elements
// in SELECTIONEFFECTCOLOR when that is not 0; entries 2 and 3 copy 0 and 1.
TEST(ZaGiContextForDbDatabase, SelectionStyleFollowsTheSelectionEffect) {
  using namespace zatest_ZaGiContextForDbDatabaseTest;
  ContextRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&rt.host);
  const ElementRow black{0, 0xC2000000u, 255}, plainDefault{3, 0xC2000000u, 255};
  const ElementRow blue{5, 0xC23073FAu, 140}, blueEdge{0x15, 0xC23073FAu, 128};
  const ElementRow green{5, 0xC3000003u, 140}, greenEdge{0x15, 0xC3000003u, 128};
  const struct {
    bool attached;
    int effect, color;
    ElementRow plainEdge, plainFace, maskedEdge, maskedFace;
    std::uint32_t maskedEdgeValue;
  } cases[] = {
      {false, 1, 0, plainDefault, plainDefault, black, black, 0},
      {true, 0, 3, plainDefault, plainDefault, black, black, 0},
      {true, 1, 0, {0x11, 0xC2000000u, 255}, {1, 0xC2000000u, 255}, blueEdge, blue, 5},
      {true, 1, 3, {0x11, 0xC2000000u, 255}, {1, 0xC2000000u, 255}, greenEdge, green, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.attached << " effect " << c.effect << " colour " << c.color);
    auto ctx = ZaGiContextForDbDatabase::createObject();
    if (c.attached) ctx->setDatabase(db.get(), true);
    rt.host.setSELECTIONEFFECT(std::int16_t(c.effect));
    rt.host.setSELECTIONEFFECTCOLOR(std::int16_t(c.color));
    ZaGiSelectionStyle style;
    EXPECT_TRUE(ctx->selectionStyle(7, style));
    for (bool threeD : {false, true}) {
      const ZaGiSelectionStyle::StyleEntry& plain = style.styleFor(false, threeD);
      const ZaGiSelectionStyle::StyleEntry& masked = style.styleFor(true, threeD);
      expectElement(plain.m_edgeStyle, c.plainEdge);
      expectElement(plain.m_faceStyle, c.plainFace);
      expectElement(masked.m_edgeStyle, c.maskedEdge);
      expectElement(masked.m_faceStyle, c.maskedFace);
      EXPECT_EQ(plain.m_edgeStyle.m_edgeValue, 0u);
      EXPECT_EQ(masked.m_edgeStyle.m_edgeValue, c.maskedEdgeValue);
    }
    ctx->setDatabase(nullptr);
  }
  EXPECT_EQ(ZaGiSelectionStyle::makeEntryId(true, true), 3);
  EXPECT_EQ(ZaGiSelectionStyle::makeEntryId(false, true), 2);
}
