// The classes of the style records a drawing holds (visual styles,
// materials with their textures, suns, multiline, multileader and table
// styles), registered together by the corpus tests of those records.
#pragma once

#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiVariant.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbSun.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"

struct StyleRecordClasses {
  ScopedRxClass<ZaDbVisualStyle> visualStyle;
  ScopedRxClass<ZaDbMaterial> material;
  ScopedRxClass<ZaDbSun> sun;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
  ScopedRxClass<ZaDbMLeaderStyle> mleaderStyle;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaGiVariant> variant;
  ScopedRxClass<ZaGiMaterialTexture> texture;
  ScopedRxClass<ZaGiProceduralTexture> procedural;
  ScopedRxClass<ZaGiWoodTexture> wood;
  ScopedRxClass<ZaGiMarbleTexture> marble;
  ScopedRxClass<ZaGiGenericTexture> generic;
  ScopedRxClass<ZaGiImageFileTexture> imageFile;
};
