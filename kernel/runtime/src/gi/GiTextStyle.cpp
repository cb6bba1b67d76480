// Text style values: font selection, corrected geometry setters and the
// font caches that the font services fill.
#include "runtime/gi/GiTextStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/rx/RxInit.h"

namespace {
// Obliquing angles strictly between 85 and 275 degrees are refused.
constexpr double kMaxOblique = 1.4835298641951802;
// Angles are compared after being brought into one positive turn, so a small negative slant
// appears near its end: -10 degrees becomes 350, lies above this bound and is kept.
constexpr double kMinNegativeOblique = 4.799655442984406;
constexpr double kTwoPi = 2 * std::numbers::pi;

/// The font services registered under `key`; null when the runtime is down
/// or nothing is registered. Throws ZaError_NotThatKindOfClass when the
/// entry is something else.
ZaSmartPtr<ZaFontServices> findFontServices(const ZaString& key) {
  ZaRxDictionary* registry = zarxSysRegistry();
  // An empty key counts as not registered and never reaches the lookup.
  if (!registry || key.isEmpty()) return ZaSmartPtr<ZaFontServices>();
  return ZaSmartPtr<ZaFontServices>(registry->getAt(key));
}

ZaSmartPtr<ZaFontServices> fontServices() { return findFontServices(ZaString(L"ZaDbFontServices")); }
}  // namespace

// ----- ZaTtfDescriptor -----

void ZaTtfDescriptor::setTtfFlags(bool bold, bool italic, int charSet, int pitchAndFamily) {
  setBold(bold);
  setItalic(italic);
  setCharSet(charSet);
  setPitchAndFamily(pitchAndFamily);
}

void ZaTtfDescriptor::getTtfFlags(bool& bold, bool& italic, int& charSet, int& pitchAndFamily) const {
  bold = isBold();
  italic = isItalic();
  // The out parameters hide the methods of the same names, hence the explicit this.
  charSet = this->charSet();
  pitchAndFamily = this->pitchAndFamily();
}

// ----- ZaGiTextStyle -----

ZaGiTextStyle::ZaGiTextStyle() {
  // A style may be built before any font services are registered; m_pFont then simply keeps its
  // initial value.
  if (ZaSmartPtr<ZaFontServices> services = findFontServices(strFONTSERV)) m_pFont = services->defaultFont();
}

// A NaN fails the comparison as well, so it becomes 1.0 just like zero and negative scales.
void ZaGiTextStyle::setXScale(double xScale) { m_xScale = xScale > 0.0 ? xScale : 1.0; }

void ZaGiTextStyle::setObliquingAngle(double angle) {
  // fmod keeps the sign of its argument, so a negative remainder is moved up by one turn. For
  // example -0.1745 becomes 6.1087 and is kept, while 1.5708 (90 degrees) falls in the refused
  // band and is stored as 0.
  double r = std::fmod(angle, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  m_obliquingAngle = (r <= kMaxOblique || r >= kMinNegativeOblique) ? r : 0.0;
}

// Out-of-range values go to the nearer bound, so 0.5 is stored as 0.75; the two setters above fall
// back to a fixed value instead.
void ZaGiTextStyle::setTrackingPercent(double percent) { m_trackingPercent = std::clamp(percent, 0.75, 4.0); }

// Typeface and TrueType flags left by setFont are wiped, so the descriptor names a font in one way
// only. Clearing the preloaded flag makes the next loadStyleRec ask the font services again.
void ZaGiTextStyle::setFileName(const ZaString& fontName) {
  m_ttfDescriptor.setFileName(fontName);
  m_ttfDescriptor.setTypeFace(ZaString());
  m_ttfDescriptor.setTtfFlags(0);
  setShxFont(true);
  setPreLoaded(false);
}

void ZaGiTextStyle::setBigFontFileName(const ZaString& bigFontFileName) {
  m_bigFontFileName = bigFontFileName;
  setShxFont(true);
  setPreLoaded(false);
}

// The counterpart of setFileName: the font is now named by typeface, and the descriptor's file
// name is cleared so that it does not compete.
void ZaGiTextStyle::setFont(const ZaString& typeface, bool bold, bool italic, int charset, int pitchAndFamily) {
  m_ttfDescriptor.setTypeFace(typeface);
  setShxFont(false);
  m_bigFontFileName.empty();
  m_ttfDescriptor.clearFileName();
  m_ttfDescriptor.setTtfFlags(bold, italic, charset, pitchAndFamily);
  setPreLoaded(false);
}

void ZaGiTextStyle::font(ZaString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const {
  typeface = m_ttfDescriptor.typeface();
  m_ttfDescriptor.getTtfFlags(bold, italic, charset, pitchAndFamily);
}

void ZaGiTextStyle::set(const ZaString& fontName, const ZaString& bigFontName, double textSize, double xScale,
                        double obliquingAngle, double trackingPercent, bool isBackward, bool isUpsideDown,
                        bool isVertical, bool isOverlined, bool isUnderlined) {
  // Goes through the setters so that their corrections apply; the text size alone is stored as
  // given. The style ends up as an SHX style, so a TrueType font has to be chosen with setFont
  // afterwards.
  setFileName(fontName);
  setBigFontFileName(bigFontName);
  m_textSize = textSize;
  setXScale(xScale);
  setObliquingAngle(obliquingAngle);
  setTrackingPercent(trackingPercent);
  setBackward(isBackward);
  setUpsideDown(isUpsideDown);
  setVertical(isVertical);
  setOverlined(isOverlined);
  setUnderlined(isUnderlined);
  setPreLoaded(false);
}

void ZaGiTextStyle::setFontObjects(ZaFont* pFont, ZaFont* pBigFont) const {
  m_pFont = pFont;
  m_pBigFont = pBigFont;
}

void ZaGiTextStyle::loadStyleRec(ZaRxObject* pDb) const {
  // A loaded style returns at once. With no services registered the flag stays clear, so a later
  // call tries again.
  if (isPreLoaded()) return;
  ZaSmartPtr<ZaFontServices> services = fontServices();
  if (!services) return;
  services->loadStyleRec(*this, pDb);
  // A style left without a font keeps its SHX flag as it was.
  if (m_pFont) setShxFont(m_pFont->isShxFont());
  // Set last, so a load that throws is not taken for a finished one. From here on both path
  // getters answer from their cached members until a setter clears the flag.
  setPreLoaded(true);
}

ZaString ZaGiTextStyle::getFontFilePath(ZaRxObject* pDb) const {
  if (isPreLoaded()) return m_fontFilePath;
  // Before loading, each call asks the services anew; without services the path cached last is
  // returned.
  if (ZaSmartPtr<ZaFontServices> services = fontServices()) m_fontFilePath = services->getFontFilePath(*this, pDb);
  return m_fontFilePath;
}

ZaString ZaGiTextStyle::getBigFontFilePath(ZaRxObject* pDb) const {
  if (isPreLoaded()) return m_bigFontFilePath;
  if (ZaSmartPtr<ZaFontServices> services = fontServices()) {
    m_bigFontFilePath = services->getBigFontFilePath(*this, pDb);
  }
  return m_bigFontFilePath;
}
