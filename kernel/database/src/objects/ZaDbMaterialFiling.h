// Shared steps of the DWG and DXF filing of materials.
#pragma once

#include <cstdint>

#include "runtime/gi/GiMaterialColor.h"
#include "gi/materials/GiMaterialMap.h"
#include "database/filing/ZaDbFiler.h"

class ZaDbDxfFiler;
class ZaGiVariant;

namespace zadb_matfile {
/// Nesting limit of the typed values of generic textures.
inline constexpr int kMaxVariantDepth = 64;
bool isFileFiler(const ZaDbFiler* filer);
/// A packed colour the entity colour refuses becomes black by colour.
void safeSetColor(ZaCmEntityColor& color, std::uint32_t packed);
/// Makes the map file-sourced with an image file of that name.
void setFileName(ZaGiMaterialMap& map, const ZaString& name);
/// The typed-value groups of a generic texture's definition.
void wrVariantDxf(ZaDbDxfFiler* filer, const ZaGiVariant& value);
void rdVariantDxf(ZaDbDxfFiler* filer, ZaGiVariant& value);
}  // namespace zadb_matfile
