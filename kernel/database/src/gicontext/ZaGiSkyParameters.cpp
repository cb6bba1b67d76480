// Sky settings: defaults and the shared colour objects.
#include "database/gicontext/ZaGiSkyParameters.h"

#include "runtime/color/ZaCmColorBase.h"
#include "database/root/ZaCmColorBaseImpl.h"

namespace zagi_skyparams {
ZaSharedPtr<ZaCmColorBase> newColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  ZaSharedPtr<ZaCmColorBase> color = zarxCreateBaseColor();
  color->setRGB(red, green, blue);
  return color;
}

// Carries the names along with the colour value, so that a colour taken from a book still knows
// its entry after the copy.
void copyColor(const ZaCmColorBase& from, ZaCmColorBase& to) {
  to.setColor(from.color());
  to.setNames(from.colorName(), from.bookName());
}

// Two colours with the same value but different colour or book names count as different.
bool sameColor(const ZaCmColorBase& a, const ZaCmColorBase& b) {
  return a.color() == b.color() && a.colorName() == b.colorName() && a.bookName() == b.bookName();
}
}  // namespace zagi_skyparams

// The setters and getters dereference both pointers without a check, so the colour objects have to
// exist from construction on. The defaults are a mid grey ground and an almost black, slightly
// blue night.
ZaGiSkyParameters::ZaGiSkyParameters()
    : m_groundColor(zagi_skyparams::newColor(128, 128, 128)), m_nightColor(zagi_skyparams::newColor(1, 2, 5)) {}

// The setters write into the existing colour object and leave the pointer as it is, so whoever
// shares the object sees the new colour.
void ZaGiSkyParameters::setGroundColor(const ZaCmColorBase& color) { zagi_skyparams::copyColor(color, *m_groundColor); }
void ZaGiSkyParameters::groundColor(ZaCmColorBase& color) const { zagi_skyparams::copyColor(*m_groundColor, color); }
void ZaGiSkyParameters::setNightColor(const ZaCmColorBase& color) { zagi_skyparams::copyColor(color, *m_nightColor); }
void ZaGiSkyParameters::nightColor(ZaCmColorBase& color) const { zagi_skyparams::copyColor(*m_nightColor, color); }

// The colours are compared by content, since the pointers of two separately built objects would
// differ. The sun direction goes through isEqualTo, the plain values through ==.
bool ZaGiSkyParameters::operator==(const ZaGiSkyParameters& o) const {
  return m_displaySky == o.m_displaySky && m_intensityFactor == o.m_intensityFactor && m_haze == o.m_haze &&
         m_horizonHeight == o.m_horizonHeight && m_horizonBlur == o.m_horizonBlur &&
         zagi_skyparams::sameColor(*m_groundColor, *o.m_groundColor) &&
         zagi_skyparams::sameColor(*m_nightColor, *o.m_nightColor) && m_aerialPerspective == o.m_aerialPerspective &&
         m_visibilityDistance == o.m_visibilityDistance && m_diskScale == o.m_diskScale &&
         m_glowIntensity == o.m_glowIntensity && m_diskIntensity == o.m_diskIntensity &&
         m_solarDiskSamples == o.m_solarDiskSamples && m_sunDirection.isEqualTo(o.m_sunDirection) &&
         m_redBlueShift == o.m_redBlueShift && m_saturation == o.m_saturation;
}
