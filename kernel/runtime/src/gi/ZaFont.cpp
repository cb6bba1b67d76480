// Defaults of the font interface.
#include "runtime/gi/ZaFont.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaFont, ZaRxObject)

std::shared_ptr<ZaTrVisRawTexture> ZaFont::createCharacterTexture(wchar_t, unsigned, unsigned, ZaTextProperties&) {
  return {};
}

double ZaFont::getHeight() const { return getAbove() + getBelow(); }
double ZaFont::getInternalLeading() const { return 0.0; }
double ZaFont::getUnderlinePos(double height) const { return -0.2 * height; }
double ZaFont::getOverlinePos(double height) const { return 1.2 * height; }
bool ZaFont::isShxFont() const { return true; }
double ZaFont::getAverageWidth() { return 0.0; }
void ZaFont::getScore(wchar_t, ZaGePoint2d&, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) {}
unsigned ZaFont::getFontData(unsigned, unsigned, void*, unsigned) const { return 0xFFFFFFFFu; }
bool ZaFont::supportsVerticalMode() { return false; }
ZaString ZaFont::getFileName() const { return ZaString(); }
void ZaFont::getDescriptor(ZaTtfDescriptor&) const {}
unsigned ZaFont::getLogFont(void*) const { return 0xFFFFFFFFu; }
