// The base hatch extension of drawing hatches.
#include "entities/hatch/ZaDbHatchBasePE.h"

#include "entities/hatch/ZaDbHatch.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbHatchBasePEDetail {
// A function-local static, built on the first call and kept until the program ends, so the pointer
// that rxInit hands to addX stays valid until rxUninit removes it.
ZaStaticRxObject<ZaDbBaseHatchPEImpl>& instance() {
  static ZaStaticRxObject<ZaDbBaseHatchPEImpl> pe;
  return pe;
}

/// The hatch behind `object`; null for null, an error for another class.
const ZaDbHatch* hatchOf(const ZaRxObject* object) {
  if (!object) return nullptr;
  // The check runs before the static_cast, which would be undefined for another class; classes
  // derived from ZaDbHatch pass it too.
  if (!object->isKindOf(ZaDbHatch::desc())) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbHatch::desc());
  return static_cast<const ZaDbHatch*>(object);
}
}  // namespace ZaDbHatchBasePEDetail

using ZaDbHatchBasePEDetail::hatchOf;

int ZaDbBaseHatchPEImpl::numLoops(const ZaRxObject* object) const {
  const ZaDbHatch* hatch = hatchOf(object);
  return hatch ? hatch->numLoops() : 0;
}

// A null object gives 0; otherwise the index goes to the hatch as it came, with no range check
// here.
int ZaDbBaseHatchPEImpl::loopTypeAt(const ZaRxObject* object, int index) const {
  const ZaDbHatch* hatch = hatchOf(object);
  return hatch ? int(hatch->loopTypeAt(index)) : 0;
}

// The hatch also reports the loop's type, which is dropped here; loopTypeAt gives it. For a null
// object `edges` stays as the caller passed it.
void ZaDbBaseHatchPEImpl::getLoopAt(const ZaRxObject* object, int index, ZaArray<ZaGeCurve2d*>& edges) const {
  const ZaDbHatch* hatch = hatchOf(object);
  std::int32_t type = 0;
  if (hatch) hatch->getLoopAt(index, type, edges);
}

void ZaDbBaseHatchPEImpl::getLoopAt(const ZaRxObject* object, int index, ZaArray<ZaGePoint2d>& vertices,
                                    ZaArray<double>& bulges) const {
  const ZaDbHatch* hatch = hatchOf(object);
  std::int32_t type = 0;
  if (hatch) hatch->getLoopAt(index, type, vertices, bulges);
}

int ZaDbBaseHatchPEImpl::hatchStyle(const ZaRxObject* object) const {
  const ZaDbHatch* hatch = hatchOf(object);
  return hatch ? int(hatch->hatchStyle()) : 0;
}

bool ZaDbBaseHatchPEImpl::isGradient(const ZaRxObject* object) const {
  const ZaDbHatch* hatch = hatchOf(object);
  return hatch && hatch->isGradient();
}

bool ZaDbBaseHatchPEImpl::isSolidFill(const ZaRxObject* object) const {
  const ZaDbHatch* hatch = hatchOf(object);
  return hatch && hatch->isSolidFill();
}

// False comes back for null alone; an object of another class leaves through the exception in
// hatchOf.
bool ZaDbBaseHatchPEImpl::isReallyHatch(const ZaRxObject* object) const { return hatchOf(object) != nullptr; }

void ZaDbHatchBasePEAttachment::rxInit() {
  ZaDbHatch::desc()->addX(ZaDbBaseHatchPE::desc(), &ZaDbHatchBasePEDetail::instance());
}

void ZaDbHatchBasePEAttachment::rxUninit() {
  // The class descriptor may already be gone at shutdown, so it is tested before the extension is
  // taken off.
  if (ZaDbHatch::desc()) ZaDbHatch::desc()->delX(ZaDbBaseHatchPE::desc());
}
