// Drawing and tree services of the element classes: model deviation, the
// lock-aware trait setters, the nearest cached owner, palette matching and
// the default line-style modifiers test.
#include "dgn/elements/ZaDgElementDrawing.h"

#include <algorithm>

#include "dgn/elements/ZaDgElement.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "gi/vectorizer/GiDgLinetypeModifiers.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"

namespace {
// Owners of a sound file nest a few levels deep (a text in a text node in
// a cell in a shared cell definition); a longer chain is a damaged file,
// and possibly a cycle.
constexpr int kMaxOwnerDepth = 256;

// Dash scale, gap scale, width data, the shift mode and the corners mode.
constexpr std::uint32_t kNonDefaultModifierBits = 0x1 | 0x2 | 0x4 | 0x10 | 0x40 | 0x100 | 0x200;

bool unlocked(const ZaGiSubEntityTraits* traits, std::uint32_t lockBit) {
  return traits && (traits->lockFlags() & lockBit) == 0;
}

double shortestAxis(const ZaGeMatrix3d& m) {
  const ZaGeVector3d x = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(m);
  const ZaGeVector3d y = ZaGeVector3d(ZaGeVector3d::kYAxis).transformBy(m);
  const ZaGeVector3d z = ZaGeVector3d(ZaGeVector3d::kZAxis).transformBy(m);
  return std::min({x.length(), y.length(), z.length()});
}

int byteDifference(std::uint32_t a, std::uint32_t b, int shift) {
  return int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
}
}  // namespace

namespace Dgn8 {

double getDeviation(const ZaGiCommonDraw* draw, ZaGiDeviationType type, const ZaGePoint3d& point) {
  if (!draw) return 1.0;
  double deviation = draw->deviation(type, point);
  if (const auto* world = dynamic_cast<const ZaGiWorldDraw*>(draw)) {
    const ZaGeMatrix3d toModel = world->geometry().getWorldToModelTransform();
    if (!toModel.isEqualTo(ZaGeMatrix3d::kIdentity)) deviation *= shortestAxis(toModel);
  }
  return deviation;
}

void setTrueColor(const ZaCmEntityColor& color, ZaGiSubEntityTraits* traits) {
  if (unlocked(traits, kLockColor)) traits->setTrueColor(color);
}

void setSecondaryTrueColor(const ZaCmEntityColor& color, ZaGiSubEntityTraits* traits) {
  if (unlocked(traits, kLockColor)) traits->setSecondaryTrueColor(color);
}

void setLayer(const ZaDgElementId& levelId, ZaGiSubEntityTraits* traits) {
  if (unlocked(traits, kLockLayer)) traits->setLayer(levelId.stub());
}

void setLineType(const ZaDgElementId& lineStyleId, ZaGiSubEntityTraits* traits) {
  if (unlocked(traits, kLockLineType)) traits->setLineType(lineStyleId.stub());
}

void setLineWeight(ZaDb::LineWeight lineWeight, ZaGiSubEntityTraits* traits) {
  if (unlocked(traits, kLockLineWeight)) traits->setLineWeight(lineWeight);
}

ZaDgElementId getOwnerWithCeche(const ZaDgElement* element) {
  if (!element) return ZaDgElementId();
  ZaDgElementId id = element->ownerId();
  for (int depth = 0; depth < kMaxOwnerDepth && !id.isNull(); ++depth) {
    const ZaDgElementPtr owner = id.openObject(ZaDg::kForRead);
    if (owner.isNull()) return ZaDgElementId();
    if (owner->gsNode()) return owner->elementId();
    id = owner->ownerId();
  }
  return ZaDgElementId();
}

std::uint32_t getNearestPaletteIndex(const std::uint32_t palette[256], std::uint32_t color) {
  std::uint32_t best = 0;
  std::int64_t bestDistance = 0x80000000LL;
  for (std::uint32_t i = 1; i < 256; ++i) {
    const std::int64_t d0 = byteDifference(palette[i], color, 0);
    const std::int64_t d1 = byteDifference(palette[i], color, 8);
    const std::int64_t d2 = byteDifference(palette[i], color, 16);
    const std::int64_t distance = 30 * d0 * d0 + 59 * d1 * d1 + 11 * d2 * d2;
    if (distance >= bestDistance) continue;
    best = i;
    bestDistance = distance;
    if (distance == 0) break;
  }
  return best;
}

bool isLineStyleModifiersByDefault(const ZaGiDgLinetypeModifiers& modifiers) {
  return (modifiers.flags & kNonDefaultModifierBits) == 0;
}

}  // namespace Dgn8
