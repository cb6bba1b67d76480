#include <gtest/gtest.h>

#include "gi/materials/GiMaterialMap.h"
#include "gi/materials/GiMaterialTraitsData.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiMaterialMapTest {

class GiMaterialMapTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiMaterialTexture> texture;
  ScopedRxClass<ZaGiImageTexture> image;
  ScopedRxClass<ZaGiImageFileTexture> imageFile;
  ScopedRxClass<ZaGiRasterImageTexture> rasterImage;
  ScopedRxClass<ZaGiRasterImageFileTexture> rasterImageFile;
  ScopedRxClass<ZaGiProceduralTexture> procedural;
  ScopedRxClass<ZaGiWoodTexture> wood;
  ScopedRxClass<ZaGiSceneTexture> scene;
};

template <class T>
ZaSmartPtr<ZaGiMaterialTexture> make() {
  return ZaSmartPtr<ZaGiMaterialTexture>(T::desc()->create());
}

// Catches a source that does not follow the kind of texture, and textures
// kept across a change of source.
TEST_F(GiMaterialMapTest, SourceFollowsTheTexture) {
  struct Row {
    const char* name;
    ZaSmartPtr<ZaGiMaterialTexture> texture;
    ZaGiMaterialMap::Source source;
  } rows[] = {
      {"none", nullptr, ZaGiMaterialMap::kSourceFile},
      {"image file", make<ZaGiImageFileTexture>(), ZaGiMaterialMap::kSourceFile},
      {"raster image file", make<ZaGiRasterImageFileTexture>(), ZaGiMaterialMap::kSourceFile},
      {"raster image", make<ZaGiRasterImageTexture>(), ZaGiMaterialMap::kSourceProcedural},
      {"wood", make<ZaGiWoodTexture>(), ZaGiMaterialMap::kSourceProcedural},
      {"scene", make<ZaGiSceneTexture>(), ZaGiMaterialMap::kSourceScene},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZaGiMaterialMap map;
    map.setTexture(r.texture);
    EXPECT_EQ(map.source(), r.source);
    EXPECT_EQ(map.texture(), r.texture.get());
    map.setSource(r.source);
    EXPECT_EQ(map.texture(), r.texture.get());  // the same source keeps it
    map.setSource(r.source == ZaGiMaterialMap::kSourceFile ? ZaGiMaterialMap::kSourceProcedural
                                                           : ZaGiMaterialMap::kSourceFile);
    EXPECT_EQ(map.texture(), nullptr);
  }
}

// Catches a file name that replaces the texture although it names the
// same file, or that changes a texture other maps hold.
TEST_F(GiMaterialMapTest, FileNamesMakeNewTextures) {
  ZaGiMaterialMap map;
  map.setTexture(make<ZaGiWoodTexture>());
  EXPECT_EQ(map.sourceFileName(), ZaString());
  map.setSourceFileName(L"a.png");
  EXPECT_EQ(map.source(), ZaGiMaterialMap::kSourceFile);
  const ZaGiMaterialTexture* first = map.texture();
  map.setSourceFileName(L"a.png");
  EXPECT_EQ(map.texture(), first);
  ZaGiMaterialMap other = map;
  map.setSourceFileName(L"A.png");
  EXPECT_NE(map.texture(), first);
  EXPECT_EQ(other.sourceFileName(), ZaString(L"a.png"));
  EXPECT_FALSE(map == other);
  other.setSourceFileName(L"A.png");
  EXPECT_TRUE(map == other);  // distinct textures naming the same file
}

// Catches defaults that differ from the documented ones.
TEST_F(GiMaterialMapTest, MaterialTraitsDefaults) {
  const ZaGiMaterialTraitsData d;
  EXPECT_EQ(d.emission.method(), 1);
  EXPECT_EQ(d.tint.method(), 1);
  EXPECT_EQ(d.tint.color().red(), 255);
  EXPECT_EQ(d.channelFlags, 1);
  EXPECT_EQ(d.globalIllumination, 3);
  EXPECT_EQ(d.colorBleedScale, 100.0);
  EXPECT_TRUE(d.twoSided);
  EXPECT_TRUE(d.diffuseMap == ZaGiMaterialMap::kNull);
  EXPECT_TRUE(d.diffuseMap.mapper() == ZaGiMapper::kIdentity);
  ZaGiMaterialTraitsData e = d;
  e.shadowsOpacityEffect[1] = 0.5;
  EXPECT_FALSE(d == e);
}

}  // namespace zatest_GiMaterialMapTest
namespace zatest_GiMaterialMapTest {

}  // namespace zatest_GiMaterialMapTest
