// What a viewport hands to the traits of the view it sets up: its visual
// style, sun, background, default lighting, ambient light, brightness and
// contrast, render settings used as its shade plot, and tone operators.
#include "runtime/gi/GiTraits.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/gicontext/ZaDbToneOperators.h"
#include "database/viewport/ZaDbViewport.h"

namespace zadb_vptraits {

bool isRenderSettings(const ZaDbObject& object) {
  ZaRxDictionaryPtr classes = ::zarxClassDictionary();
  ZaRxClass* render =
      classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kRenderSettingsClassName).get()).get() : nullptr;
  return render && object.isKindOf(render);
}

void setLighting(const ZaDbViewport* vp, ZaGiViewportTraits* traits) {
  if (!vp->visualStyle().isNull()) traits->setVisualStyle(vp->visualStyle());
  if (!vp->sunId().isNull()) traits->addLight(vp->sunId());
  if (!vp->background().isNull()) traits->setBackground(vp->background());
  traits->setDefaultLightingOn(vp->isDefaultLightingOn());
  if (vp->isDefaultLightingOn())
    traits->setDefaultLightingType(ZaGiViewportTraits::DefaultLightingType(vp->defaultLightingType()));
  traits->setAmbientLightColor(vp->ambientLightColor().entityColor());
  traits->setBrightness(vp->brightness());
  traits->setContrast(vp->contrast());
}

// A shade plot that opens as render settings; a shade plot that does not
// open throws.
void setRenderSettings(const ZaDbViewport* vp, ZaGiViewportTraits* traits) {
  const ZaDbObjectId id = vp->shadePlotId();
  if (!id.isValid()) return;
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  if (isRenderSettings(*object)) traits->setRenderSettings(id);
}

}  // namespace zadb_vptraits

// The drawing's render environment and its active render settings would
// follow here; the database keeps neither, so a viewport names no
// environment and only render settings it uses as its shade plot.
std::uint32_t ZaDbViewport::subSetAttributes(ZaGiDrawableTraits* traits) const {
  const std::uint32_t flags = ZaDbEntity::subSetAttributes(traits);
  ZaSmartPtr<ZaGiViewportTraits> viewport = ZaGiViewportTraits::cast(traits);
  if (!viewport) return flags;
  zadb_vptraits::setLighting(this, viewport.get());
  zadb_vptraits::setRenderSettings(this, viewport.get());
  zadbTransmitToneOperatorParameters(this, viewport.get());
  return flags;
}
