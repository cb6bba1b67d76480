// The drawing context of a database: defaults without a database, values
// from the header and the host, the switches, and detaching on goodbye.
#include <gtest/gtest.h>

#include "ZaDbCoreTestObjects.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbHostAppServices.h"
#include "ZaGiContextForDbDatabase.h"
#include "ZaTestSupport.h"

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
