// The TrueType font operations that do not depend on FreeType: glyph
// indexes, flags, score positions and the two-character forms.
#include "database/fonts/ZaTrueTypeFont.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "fonts/ZaFTData.h"
#include "database/fonts/ZaSystemFontByChar.h"

// Supplies the general TrueType behaviour: each character code serves as its own glyph index,
// extended layout and reordering are reported as unsupported, and the two-character forms ignore
// the second character. Character lookup goes through the list from getAvailableChars, and score
// positions scale the stored metrics to a requested height.
void ZaTrueTypeFontBase::getGlyphIndexes(const std::vector<wchar_t>& chars, std::vector<std::uint32_t>& glyphs,
                                         std::vector<int>* clusters, void*, void*) {
  glyphs.assign(chars.begin(), chars.end());
  if (!clusters) return;
  for (std::size_t i = 0; i < chars.size(); ++i) clusters->push_back(int(i));
}

bool ZaTrueTypeFontBase::isSupportExtendedLayouting() { return false; }

bool ZaTrueTypeFontBase::isSupportReorder() { return false; }

ZaString ZaTrueTypeFontBase::getSubstituteFontByChar(wchar_t ch, void*) const {
  return zaSystemTypefaceWithChar(ch);
}

// Inverts the visual-to-logical table; -1 marks a logical index nothing refers to. Walking
// backwards lets the lowest visual index win among duplicates: clusters {0, 0, 1} with count 3
// give {0, 2, -1}. An index outside the count throws.
void ZaTrueTypeFontBase::getLogicalIndicesFromVisual(const std::vector<int>& clusters, int count,
                                                     std::vector<int>& result) {
  result.assign(std::size_t(std::max(count, 0)), -1);
  for (std::size_t j = clusters.size(); j-- > 0;) {
    const int logical = clusters[j];
    if (logical < 0 || logical >= count) throw ZaError_InvalidIndex();
    result[std::size_t(logical)] = int(j);
  }
}

ZaTrueTypeFont::ZaTrueTypeFont() { m_flags = kTrueTypeFont; }

ZaTrueTypeFont::~ZaTrueTypeFont() { delete m_pData; }

bool ZaTrueTypeFont::isSupportSurrogatePairs() const { return false; }

ZaResult ZaTrueTypeFont::drawCharacter(wchar_t ch, wchar_t, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw,
                                       ZaTextProperties& props) {
  return drawCharacter(ch, advance, pDraw, props);
}

ZaResult ZaTrueTypeFont::drawCharacter(wchar_t ch, wchar_t, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                                       ZaTextProperties& props) {
  return drawCharacter(ch, advance, pGeom, props);
}

bool ZaTrueTypeFont::hasCharacter(wchar_t ch, wchar_t) const { return hasCharacter(ch); }

bool ZaTrueTypeFont::hasCharacter(wchar_t ch) const {
  ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>> codes;
  const int n = const_cast<ZaTrueTypeFont*>(this)->getAvailableChars(codes);
  const wchar_t* begin = codes.asArrayPtr();
  // Binary search needs the codes in ascending order, so getAvailableChars has to deliver them
  // sorted.
  return n > 0 && std::binary_search(begin, begin + n, ch);
}

ZaTtfDescriptor ZaTrueTypeFont::ttfdescriptor() const {
  ZaTtfDescriptor descriptor;
  descriptor.setFileName(m_fileName);
  return descriptor;
}

void ZaTrueTypeFont::setRawTTFlags(std::uint32_t flags) {
  m_rawFlags = flags;
  struct Pair {
    std::uint32_t charSet;
    std::uint32_t codePage;
  };
  static constexpr Pair kDoubleByte[] = {{128, 38}, {129, 40}, {130, 42}, {134, 39}, {136, 41}};
  // The character set is the second byte of the flags: 0x8600 gives 134 and so code page 39. An
  // unlisted set leaves m_codePage and m_doubleByte unchanged.
  const std::uint32_t charSet = (flags >> 8) & 0xFF;
  for (const Pair& p : kDoubleByte) {
    if (p.charSet != charSet) continue;
    m_codePage = p.codePage;
    m_doubleByte = true;
  }
}

namespace {
// A height of practically zero is replaced by 1, which keeps the divisions below finite.
double safeAbove(double above) { return std::fabs(above) <= 1e-10 ? 1.0 : above; }
}  // namespace

// With height 10, m_below -2 and getAbove() 8 the underline lies at -2.5.
double ZaTrueTypeFont::getUnderlinePos(double height) const { return height * m_below / safeAbove(getAbove()); }

double ZaTrueTypeFont::getOverlinePos(double height) const { return height * m_ascent / safeAbove(getAbove()); }
