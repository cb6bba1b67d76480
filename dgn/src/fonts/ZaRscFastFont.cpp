// The built-in fast font "CHAR_FAST_FONT": the font every resource font
// falls back to when no resource file gives one. Its glyphs are plain open
// strokes drawn on a grid of 5 columns and 7 rows.
#include <cstring>

#include "dgn/fonts/ZaRscFontDescriptor.h"

namespace {
constexpr std::uint16_t kAdvance = 126;
// Grid column x sits at 22 + 21x font units; row y at 21y (capitals) or
// 14y (small letters, whose top is then 84).
constexpr int kColumn0 = 22, kColumnStep = 21, kCapitalRow = 21, kSmallRow = 14;

// One glyph per code: strokes separated by spaces, each a run of grid
// points written as two digits (column, row).
struct GridGlyph {
  char code;
  const char* strokes;
};

// Codes 33 to 95; the small letters reuse the capitals' strokes.
constexpr GridGlyph kGlyphs[] = {
    {'!', nullptr},  // drawn from its exact points below
    {'"', "1615 3635"},
    {'#', "1115 3135 0232 0434"},
    {'$', "450503434101 2620"},
    {'%', "0046 0616150506 3141403031"},
    {'&', "4014152635340201103042"},
    {'\'', "2625"},
    {'(', "36252130"},
    {')', "16252110"},
    {'*', "2125 0442 0244"},
    {'+', "2125 0343"},
    {',', "222110"},
    {'-', "0343"},
    {'.', "2021"},
    {'/', "0046"},
    {'0', "0040460600 0046"},
    {'1', "152620 1030"},
    {'2', "05163645440040"},
    {'3', "06464000 1343"},
    {'4', "30360242"},
    {'5', "460603434000"},
    {'6', "460600404303"},
    {'7', "064620"},
    {'8', "0040460600 0343"},
    {'9', "430306464000"},
    {':', "2425 2122"},
    {';', "2425 222110"},
    {'<', "450341"},
    {'=', "0242 0444"},
    {'>', "054301"},
    {'?', "05163645442322 2120"},
    {'@', "4146060040 1232343412"},
    {'A', "002640 1333"},
    {'B', "00063645443303 3342413000"},
    {'C', "46060040"},
    {'D', "00063645413000"},
    {'E', "46060040 0333"},
    {'F', "460600 0333"},
    {'G', "460600404323"},
    {'H', "0006 4046 0343"},
    {'I', "1030 1636 2026"},
    {'J', "46400002"},
    {'K', "0006 460340"},
    {'L', "060040"},
    {'M', "0006234640"},
    {'N', "00064046"},
    {'O', "0040460600"},
    {'P', "0006464303"},
    {'Q', "0040460600 2240"},
    {'R', "0006464303 2340"},
    {'S', "460603434000"},
    {'T', "0646 2620"},
    {'U', "06004046"},
    {'V', "062046"},
    {'W', "0610233046"},
    {'X', "0046 0640"},
    {'Y', "0623 4623 2320"},
    {'Z', "06460040"},
    {'[', "36161030"},
    {'\\', "0640"},
    {']', "16363010"},
    {'^', "042644"},
    {'_', "0040"},
};

// "!" as the font defines it: a dot and a bar at x = 43.
constexpr std::int16_t kExclamation[] = {1, 2, 43, 0, 43, 22, 1, 2, 43, 43, 43, 126};

const GridGlyph* gridGlyph(char code) {
  for (const GridGlyph& g : kGlyphs)
    if (g.code == code) return &g;
  return nullptr;
}

// The stroke words of a grid glyph: per stroke 1, n, then n points.
std::vector<std::int16_t> strokeWords(const char* strokes, int rowStep) {
  std::vector<std::int16_t> words;
  for (const char* s = strokes; *s;) {
    if (*s == ' ') {
      ++s;
      continue;
    }
    const std::size_t length = std::strcspn(s, " ");
    words.push_back(1);
    words.push_back(std::int16_t(length / 2));
    for (std::size_t i = 0; i + 1 < length; i += 2) {
      words.push_back(std::int16_t(kColumn0 + kColumnStep * (s[i] - '0')));
      words.push_back(std::int16_t(rowStep * (s[i + 1] - '0')));
    }
    s += length;
  }
  return words;
}

std::vector<std::int16_t> glyphWords(char code) {
  if (code == '!') return std::vector<std::int16_t>(std::begin(kExclamation), std::end(kExclamation));
  const bool small = code >= 'a' && code <= 'z';
  const GridGlyph* g = gridGlyph(small ? char(code - 'a' + 'A') : code);
  return g ? strokeWords(g->strokes, small ? kSmallRow : kCapitalRow) : std::vector<std::int16_t>();
}

// The smallest and largest x of a glyph's points.
void glyphExtents(const std::vector<std::int16_t>& words, std::uint16_t& left, std::uint16_t& right) {
  left = kAdvance;
  right = 0;
  for (std::size_t i = 0; i + 1 < words.size();) {
    const std::size_t n = std::size_t(std::uint16_t(words[i + 1]));
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint16_t x = std::uint16_t(words[i + 2 + 2 * k]);
      if (x < left) left = x;
      if (x > right) right = x;
    }
    i += 2 + 2 * n;
  }
}

void setHeader(ZaRscFontHeader& h) {
  std::memset(h.values, 0, sizeof h.values);
  h.values[16] = 89;   // characters
  h.values[17] = 33;   // first code
  h.values[18] = 122;  // last code
  h.values[19] = 42;   // replacement "*"
  h.values[24] = 85;
  h.values[25] = 126;  // ascent
  h.values[26] = 127;  // units
  h.values[27] = 126;  // cap height
  h.values[46] = 15;
  h.values[47] = 15;
}
}  // namespace

void ZaRscFontFile::initRscDefaultFont(ZaRscFontDescriptor& font) {
  font = ZaRscFontDescriptor();
  font.number = 127;
  font.name = kFastFontName;
  setHeader(font.header);
  std::uint32_t offset = 0;
  for (int code = 33; code <= 122; ++code) {
    if (code == 96) continue;
    ZaRscFontCharacter c;
    c.code = std::uint16_t(code);
    c.width = kAdvance;
    ZaRscFontVectorOffset v;
    v.words = glyphWords(char(code));
    v.wordCount = std::uint32_t(v.words.size());
    v.offset = offset;
    offset += 12 + 2 * v.wordCount;
    glyphExtents(v.words, c.left, c.right);
    font.codeMap[c.code] = std::uint32_t(font.characters.size());
    font.characters.push_back(c);
    font.vectors.push_back(std::move(v));
  }
}
