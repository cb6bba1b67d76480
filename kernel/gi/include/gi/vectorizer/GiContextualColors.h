// Contextual colours: the colours that objects belonging to the viewing
// context (grid lines, light and camera glyphs, web meshes) take in a view,
// and the kind that keeps them per visual type.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/color/ZaCmEntityColor.h"

/// The colours of context-dependent objects.
class ZaGiContextualColors : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiContextualColors);
  enum ColorType : std::int32_t {
    kGridMajorLines = 0, kGridMinorLines, kGridAxisLines, kLightGlyphs, kLightHotspot, kLightFalloff,
    kLightStartLimit, kLightEndLimit, kLightShapeColor, kLightDistanceColor, kWebMeshColor,
    kWebMeshMissingColor, kCameraGlyphs, kCameraFrustrum, kCameraClipping, kNumColorTypes
  };
  enum ColorTint : std::int32_t { kGridMajorLineTint = 0, kGridMinorLineTint, kGridAxisLineTint, kNumColorTints };

  virtual void setContextFlags(std::uint32_t flags, bool set) = 0;
  virtual bool flagsSet(std::uint32_t flags) const = 0;
  /// The foreground colour (index 7) unless a kind keeps its own.
  virtual ZaCmEntityColor contextualColor(ColorType type) const;
  /// False unless a kind keeps its own.
  virtual bool contextualColorTint(ColorTint type) const;
};

/// Contextual colours kept per colour type and filled from the built-in
/// scheme of their visual type (0 to 4; -1 none).
class ZaGiContextualColorsImpl : public ZaGiContextualColors {
 public:
  ZA_DECLARE_MEMBERS(ZaGiContextualColorsImpl);
  virtual void setVisualType(std::int32_t type) = 0;
  virtual std::int32_t visualType() const = 0;
  virtual void setContextualColor(ColorType type, const ZaCmEntityColor& color) = 0;
  virtual void setContextualColorTint(ColorTint type, bool tint) = 0;
  /// Every colour and tint from the scheme of the current visual type.
  virtual void setDefaultForType() = 0;
};
