// Class records and default answers of the contextual colours.
#include "gi/vectorizer/GiContextualColors.h"

#include "runtime/rx/RxInit.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiContextualColors, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiContextualColorsImpl, ZaGiContextualColors)

ZaCmEntityColor ZaGiContextualColors::contextualColor(ColorType) const {
  // The requested type is ignored: whichever one is asked for, the answer is a colour whose method
  // is foreground.
  ZaCmEntityColor color;
  color.setColorMethod(ZaCmEntityColor::kForeground);
  return color;
}

bool ZaGiContextualColors::contextualColorTint(ColorTint) const { return false; }
