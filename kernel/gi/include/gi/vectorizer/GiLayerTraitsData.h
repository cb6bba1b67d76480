// The traits of a layer, used to resolve by-layer values.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"

/// What a layer reports about itself; `flags` is its setAttributes result.
class ZaGiLayerTraitsData {
 public:
  enum : std::uint32_t {
    kLayerZero = 0x20000,
    kLayerFrozen = 0x40000,
    kLayerOff = 0x80000,
    kLayerPlottable = 0x100000,
    kLayerLocked = 0x200000
  };

  ZaGiLayerTraitsData();

  std::uint32_t flags = kLayerPlottable;
  ZaDb::LineWeight lineweight = ZaDb::LineWeight(-3);
  ZaDb::PlotStyleNameType plotStyleNameType = ZaDb::PlotStyleNameType(3);
  ZaCmEntityColor color;
  ZaDbStub* linetype = nullptr;
  ZaDbStub* plotStyleNameId = nullptr;
  ZaDbStub* material = nullptr;
  ZaCmTransparency transparency{std::uint8_t(255)};
};
