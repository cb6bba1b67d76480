// Services the element classes use while they set their drawing traits and
// walk their trees of children: the deviation in model coordinates, trait
// setters that honour the traits' locks, the nearest owner with a graphics
// cache node, the nearest palette entry and the test for line-style
// modifiers that change nothing.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/gi/Gi.h"

class ZaDgElement;
class ZaGePoint3d;
class ZaGiCommonDraw;
class ZaGiSubEntityTraits;

namespace Dgn8 {

/// Lock bits of the sub-entity traits: a locked trait keeps the value it
/// was given before the element set its own.
enum TraitsLockFlags : std::uint32_t {
  kLockColor = 0x1,
  kLockLineWeight = 0x2,
  kLockLineType = 0x4,
  kLockLineStyleModifiers = 0x8,
  kLockLayer = 0x10,
};

/// The draw's deviation of that type at that point, taken into model
/// coordinates: a world draw whose world-to-model transform is not the
/// identity scales it by the shortest of the transformed unit axes. 1.0
/// without a draw.
double getDeviation(const ZaGiCommonDraw* draw, ZaGiDeviationType type, const ZaGePoint3d& point);

// Each sets its trait unless the traits are null or lock it.
void setTrueColor(const ZaCmEntityColor& color, ZaGiSubEntityTraits* traits);
void setSecondaryTrueColor(const ZaCmEntityColor& color, ZaGiSubEntityTraits* traits);
void setLayer(const ZaDgElementId& levelId, ZaGiSubEntityTraits* traits);
void setLineType(const ZaDgElementId& lineStyleId, ZaGiSubEntityTraits* traits);
void setLineWeight(ZaDb::LineWeight lineWeight, ZaGiSubEntityTraits* traits);

/// The id of the nearest owner of the element that has a graphics cache
/// node; null when none has, when an owner does not open, or when the
/// chain of owners is deeper than a sound file makes it.
ZaDgElementId getOwnerWithCeche(const ZaDgElement* element);

/// The palette entry (1..255; entry 0 is never chosen) nearest to the
/// colour by the weighted distance of its three low bytes; the lower index
/// on ties.
std::uint32_t getNearestPaletteIndex(const std::uint32_t palette[256], std::uint32_t color);

/// True when the modifiers scale no dash or gap, give no width, shift
/// nothing and take the corners from the line style.
bool isLineStyleModifiersByDefault(const ZaGiDgLinetypeModifiers& modifiers);

}  // namespace Dgn8
