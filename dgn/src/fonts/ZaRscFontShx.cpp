// Resource fonts written as SHX shape fonts: the unifont header, the font
// information shape, one shape per character (renumbered where SHX keeps
// the symbol elsewhere) and the space and line-feed shapes a font lacks.
#include "dgn/fonts/ZaRscFontShx.h"

#include <cmath>
#include <cstring>

#include "dgn/fonts/ZaRscFont.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"

namespace {
// Turns a resource font into SHX font bytes and writes them to disk. saveToShxFont works out two
// factors and a line height, picks the characters to keep, and sends header, shape count, font
// information shape and character shapes to a memory stream that is copied to the file at the end.
// Each shape body is collected in a byte vector first, because its size goes out ahead of it.
// Strokes, advances and line feeds all become relative moves through writeNextShxPoint, which
// updates a current position shared with its caller, so calls must follow drawing order.
constexpr char kSignature[] = "AutoCAD-86 unifont 1.0";
constexpr std::uint8_t kLineEnd[] = {0x0D, 0x0A, 0x1A};
constexpr double kLimit = 128.0;
constexpr double kStep = 127.0;
constexpr double kUnsplit = 10000.0;
constexpr std::uint16_t kDegree = 0xB0, kPlusMinus = 0xB1, kDiameter = 0x2205, kFractions = 0xE000;
constexpr std::uint16_t kSpace = 32, kLineFeed = 10;

// Low byte first, whatever the machine's own byte order: 0x2205 goes out as 05 22.
void put16(ZaStreamBuf& out, std::uint16_t v) {
  out.putByte(std::uint8_t(v));
  out.putByte(std::uint8_t(v >> 8));
}

// The low byte of the value truncated to a whole number.
std::uint8_t lowByte(double v) { return std::uint8_t(std::int64_t(v) & 0xFF); }

// Deltas are stored as signed bytes in two's complement: -42.7 is cut to -42 and stored as 0xD6.
// The vertical-only code governs just the one command after it, so a move split into several needs
// it before each part.
void appendMove(ZaRscShx::Bytes& out, double dx, double dy, bool verticalOnly) {
  if (verticalOnly) out.push_back(ZaRscShx::kVerticalOnly);
  out.push_back(ZaRscShx::kMove);
  out.push_back(lowByte(dx));
  out.push_back(lowByte(dy));
}

// A body longer than its 16-bit count is cut there; no sound font comes
// near it.
void writeShape(ZaStreamBuf& out, std::uint16_t number, const ZaRscShx::Bytes& body) {
  const std::uint32_t size = std::uint32_t(std::min<std::size_t>(body.size(), 0xFFFF));
  put16(out, number);
  put16(out, std::uint16_t(size));
  out.putBytes(body.data(), size);
}

// The strokes of one glyph: each open or filled contour drawn point to
// point, the pen up between them.
void appendStrokes(ZaRscShx::Bytes& body, ZaGePoint2d& current, const std::vector<std::int16_t>& words, double ratio,
                   double scale) {
  std::size_t i = 0;
  while (i < words.size()) {
    // The word list is a run of contours: a non-zero word, a point count, then that many x, y
    // pairs. A zero word stands alone, without a count, and merely lifts the pen.
    if (words[i] == 0) {
      ++i;
      body.push_back(ZaRscShx::kPenUp);
      continue;
    }
    if (i + 1 >= words.size()) break;
    // The count is read as unsigned, so a large one does not turn negative. The loop below also
    // stops at the end of the words, so a count larger than the data draws just the pairs present.
    const std::size_t n = std::uint16_t(words[i + 1]);
    i += 2;
    if (n == 0) {
      body.push_back(ZaRscShx::kPenUp);
      continue;
    }
    for (std::size_t k = 0; k < n && i + 1 < words.size(); ++k, i += 2) {
      const ZaGePoint3d p(words[i] * ratio, words[i + 1] * ratio, 0.0);
      if (k == 0) {
        body.push_back(ZaRscShx::kPenDown);
        body.push_back(ZaRscShx::kPenUp);
      }
      ZaRscShx::writeNextShxPoint(current, p, body, scale, false);
      // The pen goes down only after the move to the first point, so the way from the previous
      // contour leaves no line; the later points are then drawn.
      if (k == 0) body.push_back(ZaRscShx::kPenDown);
    }
    body.push_back(ZaRscShx::kPenUp);
  }
}

// The SHX number of a character code of the font.
std::uint16_t shxCodeOf(std::uint16_t code, std::uint16_t diameter, const ZaRscFontDescriptor& font) {
  // The fixed codes are tested before the fraction range, so they win if the ranges overlap. With
  // fractionFirst 300, code 302 becomes 0xE002.
  if (code == 94) return kDegree;
  if (code == 200) return kPlusMinus;
  if (code == diameter) return kDiameter;
  if (font.fractionFirst != 0 && code >= font.fractionFirst && code <= font.fractionLast)
    return std::uint16_t(code - font.fractionFirst + kFractions);
  return code;
}

bool hasCode(const std::vector<ZaRscFontCharacter>& characters, std::uint16_t code) {
  for (const ZaRscFontCharacter& c : characters)
    if (c.code == code) return true;
  return false;
}
}  // namespace

namespace ZaRscShx {

void writeShxFontFlag(ZaStreamBuf& out) {
  // strlen leaves out the terminating zero; the three kLineEnd bytes follow the text directly.
  out.putBytes(kSignature, std::uint32_t(std::strlen(kSignature)));
  out.putBytes(kLineEnd, sizeof kLineEnd);
}

void writeShxZeroSymbolDesc(ZaStreamBuf& out, const ZaString& name, double above, double below) {
  Bytes body;
  for (int i = 0; i < name.getLength(); ++i) body.push_back(std::uint8_t(name[i]));
  body.push_back(0);
  // With the scale saveToShxFont passes, a non-zero height above the baseline comes out near 127,
  // the largest positive signed byte. The height below is scaled by the same factor.
  body.insert(body.end(), {lowByte(above), lowByte(below), 2, 0, 0, 0});
  writeShape(out, 0, body);
}

void writeShxSymbolDesc(ZaStreamBuf& out, std::uint16_t shxCode, const ZaRscFontCharacter& character,
                        const ZaRscFontVectorOffset& glyph, double ratio, std::uint16_t lineHeight, double scale) {
  // The leading 0 ends an empty shape name, in the place where the font information shape carries
  // the font name and its 0.
  Bytes body{0};
  ZaGePoint2d current(0, 0);
  if (glyph.words.empty()) body.push_back(kPenUp);
  appendStrokes(body, current, glyph.words, ratio, scale);
  writeNextShxPoint(current, ZaGePoint3d(character.width * ratio, 0, 0), body, scale, false);
  // After the advance the position is (width, 0). This move goes from there to (0, -lineHeight),
  // so vertical text takes the advance back and drops one line, while horizontal text skips it.
  writeNextShxPoint(current, ZaGePoint3d(0, -double(lineHeight), 0), body, scale, true);
  body.push_back(kEnd);
  writeShape(out, shxCode, body);
}

void writeShxSpaceSymbolDesc(ZaStreamBuf& out, double width, std::uint16_t lineHeight, double scale) {
  Bytes body{0, kPenDown, kPenUp};
  ZaGePoint2d current(0, 0);
  writeNextShxPoint(current, ZaGePoint3d(width, 0, 0), body, scale, false);
  writeNextShxPoint(current, ZaGePoint3d(0, -double(lineHeight), 0), body, scale, true);
  body.push_back(kEnd);
  writeShape(out, kSpace, body);
}

void writeShxLfSymbolDesc(ZaStreamBuf& out, std::uint16_t lineHeight, double scale) {
  Bytes body{0, kPenDown, kPenUp};
  ZaGePoint2d current(0, 0);
  writeNextShxPoint(current, ZaGePoint3d(0, -double(lineHeight), 0), body, scale, false);
  body.push_back(kEnd);
  writeShape(out, kLineFeed, body);
}

void writeNextShxPoint(ZaGePoint2d& current, const ZaGePoint3d& target, Bytes& out, double scale, bool verticalOnly) {
  // The absolute position is rounded, not each delta, so that rounding errors do not add up along
  // a stroke.
  const ZaGePoint2d r = roundPoint(ZaGePoint2d(scale * target.x, scale * target.y));
  double dx = r.x - current.x, dy = r.y - current.y;
  // A signed byte ends at 127, so a delta of exactly +128 is shortened by one instead of being
  // split. A delta of -128 is split, into -127 and -1.
  if (std::fabs(dx - kLimit) <= 1e-10) dx -= 1.0;
  if (std::fabs(dy - kLimit) <= 1e-10) dy -= 1.0;
  const bool split = (std::fabs(dx) >= kLimit || std::fabs(dy) >= kLimit) && std::fabs(dx) < kUnsplit &&
                     std::fabs(dy) < kUnsplit;
  // The longer axis advances in steps of 127 and the shorter in proportion, which keeps the
  // direction. A delta of (200, -254) gives the moves (100, -127) and (100, -127), the second one
  // written after the loop.
  if (split && std::fabs(dx) <= std::fabs(dy)) {
    while (std::fabs(dy) >= kLimit) {
      const double sx = dx * kStep / std::fabs(dy), sy = dy >= 0 ? kStep : -kStep;
      appendMove(out, sx, sy, verticalOnly);
      dx -= sx;
      dy -= sy;
    }
  } else if (split) {
    while (std::fabs(dx) >= kLimit) {
      const double sy = dy * kStep / std::fabs(dx), sx = dx >= 0 ? kStep : -kStep;
      appendMove(out, sx, sy, verticalOnly);
      dx -= sx;
      dy -= sy;
    }
  }
  appendMove(out, dx, dy, verticalOnly);
  current = r;
}

ZaGePoint2d roundPoint(const ZaGePoint2d& p) {
  auto round = [](double v) {
    const double t = std::trunc(v);
    // Halves round away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
    if (v > 0) return v - t >= 0.5 ? t + 1 : t;
    return std::fabs(v - t) >= 0.5 ? t - 1 : t;
  };
  return ZaGePoint2d(round(p.x), round(p.y));
}

std::uint16_t getDiameterSymbolCode(const std::vector<ZaRscFontCharacter>& characters) {
  // Code 248 is preferred when the font has both. The result 0 means no diameter sign, and it
  // matches no character because saveToShxFont drops code 0.
  if (hasCode(characters, 248)) return 248;
  if (hasCode(characters, 201)) return 201;
  return 0;
}
}  // namespace ZaRscShx

bool ZaRscFont::saveToShxFont(const ZaString& path) const {
  const ZaRscFontHeader& h = m_desc.header;
  // ratio takes glyph units to cap-height units, and scale takes those to SHX units. With cap
  // height 500, units 1000 and m_above 508, a coordinate of 800 becomes 400 and then 100. A zero
  // in either header field or in m_above leaves that factor at 1.
  const double ratio = h.capHeight() && h.units() ? double(h.capHeight()) / double(h.units()) : 1.0;
  const double scale = m_above != 0.0 ? 127.0 / m_above : 1.0;
  const std::uint16_t lineHeight = h.capHeight() ? h.capHeight() : h.ascent();
  const bool hasSpace = hasCode(m_desc.characters, kSpace), hasLineFeed = hasCode(m_desc.characters, kLineFeed);
  const std::size_t count = std::min<std::size_t>(h.characterCount(), m_desc.characters.size());
  // A character of code 0 would stand where the font information shape
  // stands; it is left out, and so are characters past 65535 shapes.
  std::vector<std::uint32_t> written;
  // Room for three more shapes is held back: font information, space and line feed, so the 16-bit
  // count cannot wrap. Indices are kept, not characters, because the vectors are found by the same
  // index.
  for (std::uint32_t k = 0; k < count && written.size() < 0xFFFF - 3; ++k)
    if (m_desc.characters[k].code != 0) written.push_back(k);

  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(2048);
  ZaRscShx::writeShxFontFlag(*memory);
  // The count precedes the shapes and must agree with what is written below. With 90 characters, a
  // space but no line feed, it is 90 + 1 + 0 + 1 = 92.
  put16(*memory, std::uint16_t(written.size() + 1 + (hasSpace ? 0 : 1) + (hasLineFeed ? 0 : 1)));
  ZaRscShx::writeShxZeroSymbolDesc(*memory, m_desc.name, m_above * scale, m_below * scale);
  const std::uint16_t diameter = ZaRscShx::getDiameterSymbolCode(m_desc.characters);
  static const ZaRscFontVectorOffset kNoGlyph;
  for (std::uint32_t k : written) {
    const ZaRscFontCharacter& c = m_desc.characters[k];
    // A character with no vector entry still gets a shape, made of a pen-up and its advance, so
    // the text after it keeps its place.
    const ZaRscFontVectorOffset& glyph = k < m_desc.vectors.size() ? m_desc.vectors[k] : kNoGlyph;
    ZaRscShx::writeShxSymbolDesc(*memory, shxCodeOf(c.code, diameter, m_desc), c, glyph, ratio, lineHeight, scale);
  }
  if (!hasSpace) {
    const double width = h.spaceWidth() ? h.spaceWidth() : h.defaultWidth() ? h.defaultWidth() : h.units();
    ZaRscShx::writeShxSpaceSymbolDesc(*memory, width * ratio, lineHeight, scale);
  }
  if (!hasLineFeed) ZaRscShx::writeShxLfSymbolDesc(*memory, lineHeight, scale);

  std::vector<std::uint8_t> bytes(std::size_t(memory->length()));
  // Writing left the stream position at the end, so it must go back to the start before the bytes
  // are read.
  memory->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) memory->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  // The target is created only once all bytes are ready, so an exception while the shapes are
  // built leaves an existing file untouched.
  ZaSmartPtr<ZaStreamBuf> file = zarxSystemServices()->createFile(path, Zav::kFileWrite, Zav::kShareDenyNo,
                                                                   Zav::kCreateAlways);
  if (file.isNull()) return false;
  file->putBytes(bytes.data(), std::uint32_t(bytes.size()));
  return true;
}
