// The shape-program interpreter: one command at a time, with the pen,
// the point buffer that joins touching runs, arcs and the bounding box.
#include "database/fonts/ZaShxVectorizer.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "database/fonts/ZaShxFont.h"

namespace {
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// Direction table of the vector commands, in half units.
constexpr double kDirX[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
// The larger component is 1 in every direction, so a length counts along the dominant axis:
// direction 1 is (1, 0.5) and direction 2 is (1, 1), which makes slanted vectors longer than
// straight ones.
constexpr double kDirY[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};

// A perpendicular bisector: the vertical line x = mx, or the line through
// (mx, my) with the given slope.
struct Bisector {
  bool vertical;
  double mx;
  double my;
  double slope;
};

Bisector bisectorOf(const ZaGePoint2d& a, const ZaGePoint2d& b) {
  const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
  const double ydiff = b.y - a.y;
  // A level chord has an upright bisector, whose slope would need a division by zero. Otherwise
  // the slope is the negative reciprocal: (0,0) to (4,2) gives midpoint (2,1) and slope -2.
  if (std::fabs(ydiff) < 1e-13) return {true, mx, my, 0.0};
  return {false, mx, my, -(b.x - a.x) / ydiff};
}

// False for parallel bisectors (the three points are on one line).
bool intersect(const Bisector& l1, const Bisector& l2, ZaGePoint2d& c) {
  if (l1.vertical && l2.vertical) return false;
  if (l1.vertical || l2.vertical) {
    const Bisector& v = l1.vertical ? l1 : l2;
    const Bisector& o = l1.vertical ? l2 : l1;
    c.set(v.mx, o.slope * (v.mx - o.mx) + o.my);
    return true;
  }
  if (l1.slope == l2.slope) return false;
  // Sets both line equations equal and solves for x. Nearly equal slopes can overflow the
  // division, which the finite check turns into "no centre".
  const double x = (l1.slope * l1.mx - l2.slope * l2.mx + l2.my - l1.my) / (l1.slope - l2.slope);
  c.set(x, l1.slope * (x - l1.mx) + l1.my);
  return std::isfinite(c.x) && std::isfinite(c.y);
}

double polarAngle(const ZaGePoint2d& p, const ZaGePoint2d& c) {
  // Points straight above or below the centre get exactly a quarter turn up or down. Other results
  // lie between -pi and pi, so callers must add a full turn where a sweep crosses that border.
  if (std::fabs(p.x - c.x) < 1e-10) return p.y > c.y ? kHalfPi : -kHalfPi;
  return std::atan2(p.y - c.y, p.x - c.x);
}

// Forces the pen down for one arc and restores it.
class PenDownScope {
 public:
  explicit PenDownScope(bool& pen) : m_pen(pen), m_saved(pen) { m_pen = true; }
  ~PenDownScope() { m_pen = m_saved; }

 private:
  bool& m_pen;
  bool m_saved;
};
}  // namespace

ZaShxVectorizer::ZaShxVectorizer(const std::vector<std::uint8_t>& data, bool includePenUps)
    : m_pPositions(&m_ownPositions), m_includePenUps(includePenUps), m_data(data), m_reader(data.data(), data.size()) {
  m_buffer.reserve(10);
}

void ZaShxVectorizer::setReadPos(std::uint32_t offset) {
  // A fresh reader over the bytes as they are now clears an earlier failure.
  m_reader = ZaByteReader(m_data.data(), m_data.size());
  m_reader.seek(offset);
}

void ZaShxVectorizer::checkRead() const {
  // Failed reads become exceptions here, so loops that wait for a zero byte end at the first
  // failed read instead of running on.
  if (m_reader.failed()) throw ZaError_InvalidIndex();
}

std::uint8_t ZaShxVectorizer::getChar() {
  const std::uint8_t v = m_reader.u8();
  checkRead();
  return v;
}

std::uint16_t ZaShxVectorizer::getShort() {
  const std::uint16_t v = m_reader.u16le();
  checkRead();
  return v;
}

std::uint32_t ZaShxVectorizer::getLong() {
  const std::uint32_t v = m_reader.u32le();
  checkRead();
  return v;
}

ZaResult ZaShxVectorizer::drawAux(ZaShxFont* pFont, std::uint16_t code, ZaGePoint2d& endPosition,
                                  bool skipVertical) {
  const auto it = pFont->find(code);
  // The depth check ends shapes that call themselves directly or in a circle; to the caller they
  // look like a missing shape.
  if (it == pFont->tableEnd() || m_depth > kMaxDepth) return eKeyNotFound;
  ++m_depth;
  // Each shape starts with the pen down, sub-shapes included. Position, scale and position stack,
  // in contrast, are inherited from the caller.
  m_penDown = true;
  setReadPos(it->second.offset);
  // Skips the bytes up to and including the first zero; the commands start right after it.
  while (getChar() != 0) {
  }
  // Kept per shape run and starting at 0, so a sub-shape can tell entries of its caller from its
  // own in popPosition.
  std::size_t remembered = 0;
  ZaResult res = eOk;
  for (std::uint8_t cmd = getChar(); cmd != 0 && res == eOk; cmd = getChar()) {
    // The counter is not reset for sub-shapes, so it limits the work of the whole character and
    // not just of one shape.
    if (++m_commands > kCommandBudget) {
      res = eInvalidInput;
      break;
    }
    res = runCommand(pFont, cmd, skipVertical, remembered);
    m_lastCommand = cmd;
  }
  // The buffered run must be flushed here, or the last polyline of the shape would be lost.
  endPosition = m_position;
  flushBuffer();
  --m_depth;
  return res;
}

ZaResult ZaShxVectorizer::runCommand(ZaShxFont* pFont, std::uint8_t cmd, bool skipVertical,
                                     std::size_t& remembered) {
  switch (cmd) {
    case 1: m_penDown = true; break;
    case 2:
      m_penDown = false;
      // Pen down followed directly by pen up marks a single dot. It has no line to extend the box,
      // so the point is added here.
      if (m_lastCommand == 1 && m_bounding) {
        extendBox(m_position);
        m_drawn = true;
      }
      break;
    case 3: return changeScale(false);
    case 4: return changeScale(true);
    case 5:
      m_pPositions->push_back(m_position);
      // Remembering the size lets a pop in the same shape recognise its own push and take the
      // entry as an absolute position.
      remembered = m_pPositions->size();
      break;
    case 6: popPosition(remembered); break;
    case 7: return processSubShape(pFont);
    case 8:
      // Starts a new run at the current point; flushBuffer joins it to the previous run if they
      // touch.
      moveTo(m_position);
      processShxDisplacement(false);
      break;
    case 9:
      moveTo(m_position);
      // The pairs end with (0,0). Each one counts against the budget, as a long list is a single
      // command to drawAux.
      while (processShxDisplacement(true)) {
        if (++m_commands > kCommandBudget) return eInvalidInput;
      }
      break;
    case 10: {
      // The radius is read in a statement of its own because C++ does not fix the order in which
      // call arguments are evaluated, and the octant byte must come second.
      const int radius = getChar();
      processArc(0, 0, radius, getSChar());
      break;
    }
    case 11: {
      const int startOffset = getChar(), endOffset = getChar();
      // The radius takes two bytes, high one first: 1 and 4 give 260.
      const int high = getChar(), low = getChar();
      processArc(startOffset, endOffset, high * 256 + low, getSChar());
      break;
    }
    case 12: processBulgeArc(); break;
    case 13:
      while (processBulgeArc()) {
        if (++m_commands > kCommandBudget) return eInvalidInput;
      }
      break;
    case 14:
      // The prefix guards exactly one command, which runs for vertical text and is stepped over
      // otherwise. Ordinary sub-shapes pass `skipVertical` as true, so their guarded commands are
      // left out even in vertical text.
      if (!m_props.has(ZaTextProperties::kVertical) || skipVertical) skipNextCommand();
      break;
    default: processVector(cmd); break;
  }
  return eOk;
}

// A divisor of 0 or a scale that overflows would make every later point
// infinite: the program fails instead.
ZaResult ZaShxVectorizer::changeScale(bool multiply) {
  const double n = getChar();
  if (!multiply && n == 0.0) return eInvalidInput;
  // The change stays in force after the shape ends: buildRecord writes the scale back, and the
  // next character of the text starts with it.
  m_scaleX = multiply ? m_scaleX * n : m_scaleX / n;
  m_scaleY = multiply ? m_scaleY * n : m_scaleY / n;
  return (std::isfinite(m_scaleX) && std::isfinite(m_scaleY)) ? eOk : eInvalidInput;
}

void ZaShxVectorizer::popPosition(std::size_t& remembered) {
  std::deque<ZaGePoint2d>& stack = *m_pPositions;
  if (stack.empty()) return;
  const ZaGePoint2d top = stack.back();
  // An entry pushed by an enclosing shape or an earlier character, popped
  // at the origin, leads back to where that push happened.
  if (stack.size() != remembered && m_position.isEqualTo(ZaGePoint2d::kOrigin)) {
    // Here the entry is a distance and not a position: an entry (10,0) popped at the origin moves
    // the pen to (-10,0).
    m_position.set(m_position.x - top.x, m_position.y - top.y);
  } else {
    m_position = top;
  }
  stack.pop_back();
  // After a pop the new size counts as this shape's own, so a directly following pop takes its
  // entry as absolute.
  remembered = stack.size();
}

void ZaShxVectorizer::processVector(std::uint8_t byte) {
  // High four bits are the length, low four the direction: 0x31 is length 3 in direction 1, a step
  // of (3, 1.5) at unit scale.
  const double length = byte >> 4;
  const int dir = byte & 0xF;
  moveTo(m_position);
  // The position is updated before lineTo, which returns early with the pen up and would leave it
  // unchanged.
  m_position.set(m_position.x + length * kDirX[dir] * m_scaleX, m_position.y + length * kDirY[dir] * m_scaleY);
  lineTo(m_position);
}

bool ZaShxVectorizer::processShxDisplacement(bool multi) {
  const int dx = getSChar();
  const int dy = getSChar();
  // Only in a list does (0,0) mean the end; as a single displacement it is an ordinary step of no
  // length.
  if (dx == 0 && dy == 0 && multi) return false;
  m_position.set(m_position.x + dx * m_scaleX, m_position.y + dy * m_scaleY);
  lineTo(m_position);
  return true;
}

void ZaShxVectorizer::processArc(int startOffset, int endOffset, int radius, std::int8_t octantByte) {
  // The sign bit gives the direction and the low seven bits are used as they stand: 0x82 is
  // clockwise from octant 0 over 2 octants. Bits 4 to 6 hold the start octant, and a count of 0
  // means the full eight.
  const bool ccw = octantByte >= 0;
  const int bits = octantByte & 0x7F;
  const int s = (bits >> 4) & 7;
  int count = bits & 0xF;
  if (count == 0) count = 8;
  // With an end offset the last octant is only partly covered. Start 0, count 3 and offset 128 end
  // at 2 + 128/256 = 2.5 octants, or 112.5 degrees.
  if (endOffset != 0) count -= 1;
  double a0, a1, from, to;
  if (ccw) {
    const int e = s + count > 7 ? s + count - 8 : s + count;
    a0 = (s + startOffset / 256.0) * kQuarterPi;
    a1 = (e + endOffset / 256.0) * kQuarterPi;
    // The end octant wraps at 8, so a full circle from octant 0 also ends at 0; adding a turn
    // restores the sweep of 360 degrees.
    if (a0 >= a1) a1 += kTwoPi;
    from = a0, to = a1;
  } else {
    const int e = s - count < 0 ? s - count + 8 : s - count;
    a0 = (s - startOffset / 256.0) * kQuarterPi;
    a1 = (e - endOffset / 256.0) * kQuarterPi;
    // drawArc expects a counter-clockwise sweep, so clockwise arcs are handed over reversed.
    // Octant 0 over 2 octants ends at 270 degrees; the start becomes 360 and the sweep runs from
    // 270 to 360.
    if (a1 >= a0) a0 += kTwoPi;
    from = a1, to = a0;
  }
  const double rx = m_scaleX * radius, ry = m_scaleY * radius;
  // The pen stands on the arc's start, so the centre lies one radius back along the start angle:
  // from (0,0) with radius 5 and angle 0 it is (-5,0).
  const ZaGePoint2d centre(m_position.x - rx * std::cos(a0), m_position.y - ry * std::sin(a0));
  {
    PenDownScope pen(m_penDown);
    drawArc(centre, from, to, rx);
  }
  m_position.set(centre.x + rx * std::cos(a1), centre.y + ry * std::sin(a1));
  moveTo(m_position);
}

bool ZaShxVectorizer::processBulgeArc() {
  const double dx = getSChar() * m_scaleX;
  const double dy = getSChar() * m_scaleY;
  // The end pair of a list has no bulge byte, so this test has to come before the bulge is read.
  if (dx == 0.0 && dy == 0.0) return false;
  const int bulge = getSChar();
  const ZaGePoint2d s = m_position;
  const ZaGePoint2d e(s.x + dx, s.y + dy);
  ZaGePoint2d c;
  bool isArc = bulge != 0;
  if (isArc) {
    // The bulge sets the arc's height over the chord; 127 gives half the chord, a semicircle. From
    // (0,0) to (10,0) the height is 5, the third point p is (5,-5) and the bisectors meet at the
    // centre (5,0).
    const double h = bulge / 254.0 * std::hypot(dx, dy);
    double b = 0.0;
    if (s.x == e.x) b = e.y > s.y ? kHalfPi : -kHalfPi;
    else b = std::atan((e.y - s.y) / (e.x - s.x)) + (s.x > e.x ? kPi : 0.0);
    const ZaGePoint2d p((s.x + e.x) / 2.0 + h * std::cos(b - kHalfPi), (s.y + e.y) / 2.0 + h * std::sin(b - kHalfPi));
    // Collinear points (no centre) are drawn as the straight chord.
    isArc = intersect(bisectorOf(s, e), bisectorOf(e, p), c);
  }
  if (!isArc) {
    moveTo(m_position);
    m_position = e;
    lineTo(m_position);
    return true;
  }
  const double aS = polarAngle(s, c), aE = polarAngle(e, c);
  // A positive bulge runs counter-clockwise from start to end; a negative one swaps the ends for
  // drawArc. In the example above the angles are 180 and 0 degrees, so the end becomes 360 and the
  // arc passes below the chord.
  double from = bulge > 0 ? aS : aE;
  double to = bulge > 0 ? aE : aS;
  if (from > to) to += kTwoPi;
  {
    PenDownScope pen(m_penDown);
    drawArc(c, from, to, std::hypot(s.x - c.x, s.y - c.y));
  }
  // Uses the end point from the displacement and not one computed from the centre, so rounding
  // does not build up along a chain of arcs.
  m_position = e;
  moveTo(e);
  return true;
}

ZaResult ZaShxVectorizer::processSubShape(ZaShxFont* pFont) {
  if (m_fontFlags & ZaFont::kBigFont) return processBigSubShape(pFont);
  std::uint16_t number = getChar();
  if (m_fontFlags & ZaFont::kUnicodeFont) number = std::uint16_t((number << 8) | getChar());
  // Saved after the operands are read, because drawAux moves the reader to the sub-shape and the
  // caller must resume behind this command.
  m_returnStack.push_back(readPos());
  ZaGePoint2d end;
  const ZaResult res = drawAux(pFont, number, end, true);
  setReadPos(m_returnStack.back());
  m_returnStack.pop_back();
  return res;
}

ZaResult ZaShxVectorizer::processBigSubShape(ZaShxFont* pFont) {
  const std::uint8_t n = getChar();
  // A first byte of 0 announces the long form: a two-byte number, an offset, and a width and
  // height that scale the sub-shape relative to the font's own size. Width 16 in a font of width
  // 32 halves the x scale.
  const bool extended = n == 0;
  const double savedX = m_scaleX, savedY = m_scaleY;
  const ZaGePoint2d savedPos = m_position;
  std::uint16_t number = n;
  if (extended) {
    number = getChar();
    number = std::uint16_t((number << 8) | getChar());
    const int x = getSChar(), y = getSChar();
    m_position.set(m_position.x + x * m_scaleX, m_position.y + y * m_scaleY);
    const int width = getSChar(), height = getSChar();
    if (pFont->fontWidth() != 0) m_scaleX = width * m_scaleX / pFont->fontWidth();
    if (pFont->fontHeight() != 0) m_scaleY = m_scaleY * height / pFont->fontHeight();
  }
  m_returnStack.push_back(readPos());
  ZaGePoint2d end;
  ZaResult res = drawAux(pFont, number, end, extended);
  if (res != eOk && pFont->baseFont() != nullptr) res = runInBaseFont(pFont, number, extended);
  setReadPos(m_returnStack.back());
  m_returnStack.pop_back();
  // The long form places its sub-shape as a separate part, so pen and scale return to their values
  // from before the call. After the short form the pen stays where the sub-shape ended.
  if (extended) {
    m_scaleX = savedX, m_scaleY = savedY;
    m_position = savedPos;
  }
  return res;
}

// The second interpreter carries the nesting depth and the command count
// over, so that fonts that name each other as base fonts still end.
ZaResult ZaShxVectorizer::runInBaseFont(ZaShxFont* pBig, std::uint16_t number, bool skipVertical) {
  ZaShxFont* base = pBig->baseFont();
  ZaShxVectorizer second(base->data(), m_includePenUps);
  second.m_output = m_output;
  second.m_collect = m_collect;
  second.m_props = m_props;
  second.m_pRecord = m_pRecord;
  second.m_fontFlags = base->getFlags();
  second.m_position = m_position;
  const double bigAbove = std::fabs(pBig->getAbove()) < 1e-10 ? 1.0 : pBig->getAbove();
  const double baseAbove = std::fabs(base->getAbove()) < 1e-10 ? 1.0 : base->getAbove();
  // Matches the heights of the two fonts: 20 above the baseline in the big font and 10 in the base
  // font double the scale. A height near zero counts as 1 to avoid dividing by it.
  second.m_scaleX = bigAbove / baseAbove * m_scaleX;
  second.m_scaleY = bigAbove / baseAbove * m_scaleY;
  second.m_pPositions = m_pPositions;
  second.m_depth = m_depth;
  second.m_commands = m_commands;
  ZaGePoint2d end;
  const ZaResult res = second.drawAux(base, number, end, skipVertical);
  // Position and command count come back from the second interpreter, but its scale does not, so
  // scale commands in the base shape end with it.
  m_commands = second.m_commands;
  extendBox(second.m_boxMin);
  extendBox(second.m_boxMax);
  m_drawn = m_drawn || second.m_drawn;
  m_position = end;
  return res;
}

void ZaShxVectorizer::skipPairs(bool withBulge) {
  for (;;) {
    const std::uint8_t dx = getChar(), dy = getChar();
    if (dx == 0 && dy == 0) return;
    if (withBulge) getChar();
  }
}

void ZaShxVectorizer::skipNextCommand() {
  // Must consume exactly the operand bytes that runCommand and its helpers would read; one byte
  // off, and operands would be run as commands. A new command needs its length here too.
  std::uint8_t cmd = getChar();
  while (cmd == 14) cmd = getChar();  // a prefix skips the command after it
  std::uint32_t operands = 0;
  switch (cmd) {
    case 3: case 4: operands = 1; break;
    case 7:
      // The long form has six more bytes after the 0: two for the number, two for the offset, two
      // for the size.
      if (m_fontFlags & ZaFont::kBigFont) operands = getChar() == 0 ? 6 : 0;
      else operands = (m_fontFlags & ZaFont::kUnicodeFont) ? 2 : 1;
      break;
    case 8: case 10: operands = 2; break;
    case 9: skipPairs(false); break;
    case 11: operands = 5; break;
    case 12: operands = 3; break;
    case 13: skipPairs(true); break;
    default: break;
  }
  for (std::uint32_t i = 0; i < operands; ++i) getChar();
}

void ZaShxVectorizer::extendBox(const ZaGePoint2d& p) {
  m_boxMin.set(std::min(m_boxMin.x, p.x), std::min(m_boxMin.y, p.y));
  m_boxMax.set(std::max(m_boxMax.x, p.x), std::max(m_boxMax.y, p.y));
}

void ZaShxVectorizer::moveTo(const ZaGePoint2d& p) {
  if (m_bounding && (m_penDown || m_includePenUps)) extendBox(p);
  if (m_output) {
    flushBuffer();
    // The start point is buffered even with the pen up; if no line follows, flushBuffer drops the
    // lone point.
    m_buffer.push_back(ZaGePoint3d(p.x, p.y, 0.0));
  }
  m_position = p;
}

void ZaShxVectorizer::lineTo(const ZaGePoint2d& p) {
  const bool counted = m_penDown || m_includePenUps;
  if (m_bounding) {
    if (!counted) return;
    extendBox(p);
  }
  if (!m_output || !counted) return;
  m_buffer.push_back(ZaGePoint3d(p.x, p.y, 0.0));
  m_position = p;
}

void ZaShxVectorizer::flushBuffer() {
  if (m_buffer.size() >= 2) {
    m_drawn = true;
    if (m_collect && m_pRecord != nullptr) {
      ZaPolyPolygon3d& out = m_pRecord->polylines;
      std::size_t from = 0;
      // A run that starts where the stored geometry ends extends the last polyline without
      // repeating the shared point. After (0,0), (1,0), a run (1,0), (1,1) adds one vertex and the
      // count goes from 2 to 3.
      if (!out.vertices.empty() && out.vertices.back().isEqualTo(m_buffer.front())) from = 1;
      else out.counts.push_back(0);
      out.vertices.insert(out.vertices.end(), m_buffer.begin() + std::ptrdiff_t(from), m_buffer.end());
      out.counts.back() += std::int32_t(m_buffer.size() - from);
    }
  }
  m_buffer.clear();
}

void ZaShxVectorizer::drawArc(const ZaGePoint2d& c, double a0, double a1, double r) {
  const bool counted = m_penDown || m_includePenUps;
  if (m_bounding) {
    if (!counted) return;
    arcUpdateBBox(c, a0, a1, r, m_boxMin, m_boxMax);
    m_drawn = true;
  }
  if (!m_output || !counted) return;
  flushBuffer();
  if (m_collect && m_pRecord != nullptr) {
    // A full turn becomes a circle, since start and end of the arc coincide and three points could
    // not describe it.
    if (std::fabs(a1 - a0 - kTwoPi) > 1e-10) {
      const double am = (a0 + a1) / 2.0;
      m_pRecord->arcs.push_back({ZaGePoint2d(c.x + r * std::cos(a0), c.y + r * std::sin(a0)),
                                 ZaGePoint2d(c.x + r * std::cos(am), c.y + r * std::sin(am)),
                                 ZaGePoint2d(c.x + r * std::cos(a1), c.y + r * std::sin(a1))});
    } else {
      m_pRecord->circles.push_back({c.x, c.y, r});
    }
  }
  m_drawn = true;
}

// The end points and every axis point (multiples of 90 degrees) that the
// counter-clockwise sweep from a0 to a1 passes.
void ZaShxVectorizer::arcUpdateBBox(const ZaGePoint2d& c, double a0, double a1, double r, ZaGePoint2d& boxMin,
                                    ZaGePoint2d& boxMax) {
  auto extend = [&](double a) {
    const double x = c.x + r * std::cos(a), y = c.y + r * std::sin(a);
    boxMin.set(std::min(boxMin.x, x), std::min(boxMin.y, y));
    boxMax.set(std::max(boxMax.x, x), std::max(boxMax.y, y));
  };
  extend(a0);
  extend(a1);
  if (!std::isfinite(a0) || !std::isfinite(a1)) return;
  const double sweep = std::min(a1 - a0, kTwoPi);
  // Finds the first axis angle at or after the start. A sweep from 45 to 200 degrees starts at 90,
  // adds 180 and stops before 270. Five steps are enough, as a full turn starting on an axis meets
  // 0, 90, 180, 270 and 360.
  const double first = std::ceil(a0 / kHalfPi);
  for (int k = 0; k < 5 && (first + k) * kHalfPi <= a0 + sweep; ++k) extend((first + k) * kHalfPi);
}
