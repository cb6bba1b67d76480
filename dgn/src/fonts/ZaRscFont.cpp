// The resource font object: creation and sharing by name, initialisation
// with the glyph extents and metrics, lookups and the remembered width.
// Drawing and the filled-font test are in ZaRscFontDraw.cpp.
#include "dgn/fonts/ZaRscFont.h"

#include <algorithm>
#include <cstdlib>

#include "database/fonts/ZaFontTable.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"

// Shares resource fonts by name and prepares their metrics. createFont asks the font table first
// and creates, initialises and registers a new font only when the table holds none of exactly this
// class. initialize copies the descriptor and derives from the glyph points the height and depth
// that drawing and metrics use, so it has to run before either. The width remembered between
// characters is kept per thread under m_mutex.
ZA_CONS_DEFINE_MEMBERS(ZaRscFont, ZaFont)

namespace {
// The y range of a glyph's points; false for a glyph without points.
// Counts that run past the words throw ZaError_InvalidIndex.
bool glyphBox(const std::vector<std::int16_t>& words, std::int32_t& low, std::int32_t& high) {
  bool any = false;
  for (std::size_t i = 0; i < words.size();) {
    if (words[i] == 0) {
      ++i;
      continue;
    }
    if (i + 1 >= words.size()) throw ZaError_InvalidIndex();
    const std::size_t n = std::uint16_t(words[i + 1]);
    i += 2;
    // Each point takes two words, so with 7 words left at most 3 points fit.
    if (n > (words.size() - i) / 2) throw ZaError_InvalidIndex();
    for (std::size_t k = 0; k < n; ++k) {
      const std::int32_t y = words[i + 2 * k + 1];
      low = any ? std::min(low, y) : y;
      high = any ? std::max(high, y) : y;
      any = true;
    }
    i += 2 * n;
  }
  return any;
}

// Heights up to 256, and those from 5501 to 8192, are rounded up to a fixed unit size; the others
// pass t through. So 100 gives 127, 200 gives 256, 3000 stays 3000 and 6000 gives 6600.
std::uint16_t unitsForHeight(std::int32_t top, std::uint16_t t) {
  if (top <= 127) return 127;
  if (top <= 256) return 256;
  if (top <= 5500) return t;
  if (top <= 6600) return 6600;
  if (top <= 8192) return 8192;
  return t;
}

// The largest depth below the base line among the words.
void deepen(const std::vector<std::int16_t>& words, double& below) {
  // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits.
  for (std::int16_t w : words)
    if (w < -below) below = std::abs(int(w));
}
}  // namespace

ZaRscFont::ZaRscFont() { m_flags |= kResourceFont; }

ZaSmartPtr<ZaRscFont> ZaRscFont::createFont(const ZaRscFontDescriptor& descriptor) {
  ZaTtfDescriptor ttf;
  ttf.setFileName(descriptor.name);
  const ZaString key = ZaFontTable::getFontKey(ttf);
  ZaString path;
  ZaSmartPtr<ZaFont> found = ZaFontTable::getFontByKey(key, path);
  // The class must match exactly before the static_cast; a font of another class under this key is
  // passed over and a new one is made.
  if (!found.isNull() && found->isA() == desc()) return ZaSmartPtr<ZaRscFont>(static_cast<ZaRscFont*>(found.get()));
  if (!desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaRscFont> font = ZaRscFont::cast(desc()->create().get());
  if (font.isNull()) throw ZaError_NotThatKindOfClass(desc(), desc());
  // Runs before the font is registered, so a ZaError_InvalidIndex from malformed strokes leaves no
  // half-prepared font in the table.
  font->initialize(descriptor);
  ZaFontTable::addFontByKey(key, font.get(), ZaString());
  return font;
}

ZaResult ZaRscFont::initialize(const ZaRscFontDescriptor& descriptor) {
  m_desc = descriptor;
  ZaRscFontHeader& h = m_desc.header;
  m_above = 0;
  for (std::size_t k = 0; k < m_desc.characters.size(); ++k) {
    std::int32_t low = 0, high = 0;
    if (!glyphBox(m_desc.glyph(std::uint32_t(k)), low, high)) low = high = 0;
    m_desc.characters[k].top = std::int16_t(high);
    m_desc.characters[k].bottom = std::int16_t(low);
  }
  ZaRscFontCharacter a;
  std::int32_t low = 0, high = 0;
  // Code 65 is "A", whose top is taken as the true capital height.
  const std::uint32_t at = m_desc.getCharacterInfo(65, a);
  if (at != 0xFFFFFFFFu && glyphBox(m_desc.glyph(at), low, high)) {
    m_above = high;
    const std::uint16_t t = std::uint16_t(std::int16_t(high));
    // A header without a cap height is left alone. If it says 126 but "A" reaches 200, the cap
    // height becomes 200 and the units 256; in the built-in font both are 126 and nothing changes.
    if (h.capHeight() != 0 && h.capHeight() != t) {
      h.setCapHeight(t);
      h.setUnits(unitsForHeight(high, t));
    }
  }
  // Reached when "A" is missing, has no points or has its top at 0.
  if (m_above == 0) m_above = h.capHeight() ? h.capHeight() : h.units() ? h.units() : h.ascent();
  m_below = 0;
  const std::size_t glyphs = m_desc.characters.size();
  ZaRscFontCharacter g;
  if (glyphs > 512) {
    // In a large font "g" (code 103) alone stands for the depth of all glyphs, which spares a scan
    // of every one.
    const std::uint32_t gAt = m_desc.getCharacterInfo(103, g);
    if (gAt == 0xFFFFFFFFu) m_below = double(h.ascent()) - m_above;
    else deepen(m_desc.glyph(gAt), m_below);
  } else {
    for (std::size_t k = 0; k < glyphs; ++k) deepen(m_desc.glyph(std::uint32_t(k)), m_below);
  }
  m_ratio = double(h.capHeight()) / double(h.units());
  return eOk;
}

int ZaRscFont::getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>& codes) {
  const std::uint32_t count = m_desc.header.characterCount();
  // The count comes from the header, so it is checked against the table before indexing.
  if (count > m_desc.characters.size()) throw ZaError_InvalidIndex();
  codes.resize(count);
  for (std::uint32_t k = 0; k < count; ++k) codes[k] = wchar_t(m_desc.characters[k].code);
  return int(count);
}

bool ZaRscFont::hasCharacter(wchar_t ch) const {
  ZaRscFontCharacter c;
  return m_desc.getCharacterInfo(std::uint16_t(ch), c) != 0xFFFFFFFFu;
}

bool ZaRscFont::getFractionInterval(wchar_t& first, wchar_t& last) const {
  first = wchar_t(m_desc.fractionFirst);
  last = wchar_t(m_desc.fractionLast);
  return last != 0 && first > 0 && m_desc.fractionFirst < m_desc.header.lastCode();
}

std::uint16_t ZaRscFont::getLastWidth() const {
  ZaMutexAutoLock lock(m_mutex);
  const auto it = m_lastWidths.find(std::this_thread::get_id());
  return it == m_lastWidths.end() ? 0 : it->second;
}

// Dropping a 0 entry changes no result, because getLastWidth gives 0 for an unknown thread as
// well.
void ZaRscFont::setLastWidth(std::uint16_t width) {
  ZaMutexAutoLock lock(m_mutex);
  // Threads that finished drawing leave a 0 behind; drop those first.
  if (m_lastWidths.size() > 17)
    for (auto it = m_lastWidths.begin(); it != m_lastWidths.end();)
      it = it->second == 0 ? m_lastWidths.erase(it) : std::next(it);
  m_lastWidths[std::this_thread::get_id()] = width;
}
