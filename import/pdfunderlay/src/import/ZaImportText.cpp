// The import's text processing: a text object's glyphs cut into segments at
// word gaps and into runs of one character set, each with its string.
#include <algorithm>
#include <cmath>

#include "ZaDeviceDriver.h"

namespace {

/// A glyph of a segment, or a space the processing put in.
struct Code {
  const ZaPdfDeviceText::Glyph* glyph = nullptr;
  std::wstring chars;
  double offset = 0;
  double advance = 0;
  bool isSpace = false;
};

// The glyphs as codes; a glyph of -1 adds its character to the one before.
std::vector<Code> toCodes(const ZaPdfDeviceText& text) {
  std::vector<Code> codes;
  for (const ZaPdfDeviceText::Glyph& g : text.glyphs) {
    if (g.glyph < 0) {
      if (!codes.empty() && g.unicode > 0) codes.back().chars.push_back(wchar_t(g.unicode));
      continue;
    }
    Code c;
    c.glyph = &g;
    if (g.unicode > 0) c.chars.push_back(wchar_t(g.unicode));
    c.offset = g.offset;
    c.advance = g.advance;
    c.isSpace = g.unicode == 32;
    codes.push_back(std::move(c));
  }
  return codes;
}

Code insertedSpace(double at, double width) {
  Code c;
  c.chars = L" ";
  c.offset = at;
  c.advance = width;
  c.isSpace = true;
  return c;
}

/// Walks the codes keeping the last glyph's place: p its offset, e where
/// the next glyph is expected.
class Segmenter {
 public:
  Segmenter(std::vector<Code> codes, double spaceWidth) : m_codes(std::move(codes)), m_sw(std::fabs(spaceWidth)) {}

  std::vector<std::vector<Code>> run() {
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
      if (m_codes[i].isSpace)
        space(i);
      else
        glyph(i);
    }
    close();
    return std::move(m_segments);
  }

 private:
  double expected() const { return m_p + m_lastAdvance; }

  // A space stays when a glyph follows within reach; a jump past 1.5 spaces
  // or a step back starts a new segment instead; leading, trailing and
  // repeated spaces are dropped.
  void space(std::size_t i) {
    if (m_current.empty() || i + 1 >= m_codes.size() || m_codes[i + 1].isSpace) return;
    const double n = std::fabs(m_codes[i + 1].offset), e = expected();
    if (n < std::fabs(m_p) || n > 1.5 * m_sw + std::fabs(e))
      close();
    else
      m_current.push_back(insertedSpace(e, m_sw));
  }

  // A glyph far from where it was expected starts a new segment; a gap of
  // half a space or more between two glyphs becomes a space.
  void glyph(std::size_t i) {
    const Code& c = m_codes[i];
    if (!m_current.empty()) {
      const double q = std::fabs(c.offset), e = std::fabs(expected());
      if (q < std::fabs(m_p) || q > e + 1.5 * m_sw)
        close();
      else if (q - e >= 0.5 * m_sw && !m_current.back().isSpace)
        m_current.push_back(insertedSpace(expected(), m_sw));
    }
    m_current.push_back(c);
    m_p = c.offset;
    m_lastAdvance = c.advance;
  }

  void close() {
    if (!m_current.empty()) m_segments.push_back(std::move(m_current));
    m_current.clear();
  }

  std::vector<Code> m_codes;
  double m_sw;
  double m_p = 0;
  double m_lastAdvance = 0;
  std::vector<Code> m_current;
  std::vector<std::vector<Code>> m_segments;
};

// Spaces and characters without a set of their own keep the run's set.
std::uint8_t codeCharset(const Code& c, std::uint8_t current) {
  if (c.chars.empty() || c.isSpace) return current;
  return zaImportCharset(c.chars[0]);
}

ZaImportTextRun makeRun(const ZaPdfDeviceText& text, const std::vector<Code>& codes, std::size_t from,
                        std::size_t to, std::uint8_t charset) {
  ZaImportTextRun run;
  run.charset = charset;
  run.spaceWidth = text.spaceWidth;
  run.runMetrics = text.type3;
  run.letterHeight = text.letterHeight;
  for (std::size_t k = from; k < to; ++k) {
    const Code& c = codes[k];
    if (!c.chars.empty()) {
      run.text += c.chars;
      run.stringBuilt = true;
    } else if (c.glyph) {
      // Without a character the glyph's number stands in for it.
      run.text.push_back(wchar_t(c.glyph->glyph));
    }
    if (c.glyph && !c.glyph->ink.isEmpty()) {
      run.ink.min = {std::min(run.ink.min.x, c.glyph->ink.min.x), std::min(run.ink.min.y, c.glyph->ink.min.y)};
      run.ink.max = {std::max(run.ink.max.x, c.glyph->ink.max.x), std::max(run.ink.max.y, c.glyph->ink.max.y)};
    }
  }
  // The run is measured without the spaces at its ends, which the driver
  // trims: a run cut before a word of another script keeps its space.
  std::size_t first = from, last = to - 1;
  while (first < last && codes[first].isSpace) ++first;
  while (last > first && codes[last].isSpace) --last;
  run.origin = codes[first].glyph ? codes[first].glyph->origin : text.glyphs.front().origin;
  run.width = codes[last].offset + codes[last].advance - codes[first].offset;
  return run;
}

// A segment in the order of its glyphs along the baseline, cut where the
// character set changes.
void addRuns(const ZaPdfDeviceText& text, std::vector<Code> codes, std::vector<ZaImportTextRun>& out) {
  std::stable_sort(codes.begin(), codes.end(), [](const Code& a, const Code& b) { return a.offset < b.offset; });
  std::uint8_t current = codeCharset(codes.front(), 0);
  std::size_t start = 0;
  for (std::size_t k = 1; k < codes.size(); ++k) {
    const std::uint8_t c = codeCharset(codes[k], current);
    if (c == current) continue;
    out.push_back(makeRun(text, codes, start, k, current));
    start = k;
    current = c;
  }
  out.push_back(makeRun(text, codes, start, codes.size(), current));
}

}  // namespace

std::uint8_t zaImportCharset(wchar_t c) {
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return 177;
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return 178;
  return 0;
}

// With the face's map asked for, a glyph of an embedded or Type 3 font that
// the face maps to a character takes that character, when the map is
// Unicode or the file gave the glyph none; a glyph with several characters
// keeps them.
void useFaceCharacters(const ZaPdfDeviceText& text, std::vector<Code>& codes) {
  if (!text.faceCharacter || text.fontFormat == "Type 1" || !(text.embedded || text.type3)) return;
  for (Code& c : codes) {
    if (c.chars.size() > 1 || (!text.faceMapUnicode && !c.chars.empty())) continue;
    const int code = text.faceCharacter(c.glyph->glyph);
    if (code <= 0) continue;
    c.chars.assign(1, wchar_t(code));
    c.isSpace = code == 32;
  }
}

std::vector<ZaImportTextRun> zaImportTextRuns(const ZaPdfDeviceText& text, std::int64_t flags) {
  std::vector<ZaImportTextRun> runs;
  std::vector<Code> codes = toCodes(text);
  if (flags & kZaImportFaceCharMap) useFaceCharacters(text, codes);
  if (codes.empty()) return runs;
  // Vertical text keeps its glyphs in one segment: offsets run along x.
  std::vector<std::vector<Code>> segments;
  if (text.vertical)
    segments.push_back(std::move(codes));
  else
    segments = Segmenter(std::move(codes), text.spaceWidth).run();
  for (std::vector<Code>& segment : segments) addRuns(text, std::move(segment), runs);
  for (ZaImportTextRun& run : runs) run.checkGlyphs = (flags & kZaImportCheckGlyphs) != 0;
  return runs;
}
