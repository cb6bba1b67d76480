// The built-in pattern sets in their binary table form: written once from
// the definitions, read back through a cursor that never passes the end of
// the bytes and checks every count against what remains.
#include <cstring>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "entities/hatch/ZaDbHatchPatternTables.h"

namespace ZaDbHatchPatternBinaryDetail {
/// Bytes of one line record without its dashes: five doubles, one count.
constexpr std::size_t kLineBytes = 5 * 8 + 4;

// Shifting rather than copying memory puts the lowest byte first on every machine. For example
// 0x0102 is stored as 02 01 00 00, the order Cursor::uint joins again.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// The bit pattern of the double is stored, not a rounded decimal, so f64 gives back exactly the
// value that was written.
void putF64(std::vector<std::uint8_t>& out, double d) {
  std::uint64_t v = 0;
  std::memcpy(&v, &d, sizeof v);
  for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Writes one record: a length byte, the name in code page 1252, a line count, then the lines.
// readPattern takes the fields in the same order, so a change here needs the same change there.
void putPattern(std::vector<std::uint8_t>& out, const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines) {
  const std::string bytes(ZaAnsiString(name, CP_ANSI_1252).c_str());
  // The length has to fit the single byte before the name, so a longer name is cut to 255 bytes.
  const std::size_t n = std::min<std::size_t>(bytes.size(), 255);
  out.push_back(std::uint8_t(n));
  out.insert(out.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
  putU32(out, lines.length());
  for (const ZaHatchPatternLine& line : lines) {
    for (double d : {line.m_dLineAngle, line.m_basePoint.x, line.m_basePoint.y, line.m_patternOffset.x,
                     line.m_patternOffset.y})
      putF64(out, d);
    putU32(out, line.m_dashes.length());
    for (double d : line.m_dashes) putF64(out, d);
  }
}

// The body is built first because its size and the number of patterns are known only once the
// callback has seen them all.
std::vector<std::uint8_t> makeTable(bool metric) {
  std::vector<std::uint8_t> body;
  std::uint32_t count = 0;
  zaDbHatchBuiltInPatterns(metric, [&](const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines) {
    putPattern(body, name, lines);
    ++count;
  });
  std::vector<std::uint8_t> out;
  // The length counts the four bytes of the pattern count but not itself: a body of 100 bytes
  // stores 104 in a table of 108 bytes.
  putU32(out, std::uint32_t(body.size() + 4));
  putU32(out, count);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

/// Reads little-endian values; a read past the end sets the error and
/// returns zero without moving.
struct Cursor {
  const std::uint8_t* p;
  std::size_t left;
  bool failed = false;

  // Only checks and never moves the pointer. Once failed is set it stays set, so a caller may read
  // several values and test it once at the end.
  bool take(std::size_t n) {
    if (failed || n > left) failed = true;
    return !failed;
  }
  std::uint64_t uint(std::size_t n) {
    if (!take(n)) return 0;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(p[i]) << (8 * i);
    p += n;
    left -= n;
    return v;
  }
  std::uint32_t u32() { return std::uint32_t(uint(4)); }
  double f64() {
    const std::uint64_t v = uint(8);
    double d = 0.0;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }
};

bool readLine(Cursor& c, ZaHatchPatternLine& line) {
  line.m_dLineAngle = c.f64();
  line.m_basePoint.x = c.f64();
  line.m_basePoint.y = c.f64();
  line.m_patternOffset.x = c.f64();
  line.m_patternOffset.y = c.f64();
  const std::uint32_t dashes = c.u32();
  // Dividing what is left avoids the overflow a multiplied count could have. With 20 bytes left,
  // at most 2 dashes pass.
  if (c.failed || dashes > c.left / 8) return false;
  for (std::uint32_t i = 0; i < dashes; ++i) line.m_dashes.append(c.f64());
  return !c.failed;
}

bool readPattern(Cursor& c, const ZaDbHatchPatternSink& take) {
  const std::size_t nameLength = std::size_t(c.uint(1));
  if (!c.take(nameLength)) return false;
  const std::string name(reinterpret_cast<const char*>(c.p), nameLength);
  // take has only checked the length, so the cursor is moved by hand once the name has been
  // copied.
  c.p += nameLength;
  c.left -= nameLength;
  const std::uint32_t count = c.u32();
  // A line needs at least kLineBytes, 44 bytes, so 100 bytes left allow no more than 2 lines.
  if (c.failed || count > c.left / kLineBytes) return false;
  ZaArray<ZaHatchPatternLine> lines;
  for (std::uint32_t i = 0; i < count; ++i) {
    ZaHatchPatternLine line;
    if (!readLine(c, line)) return false;
    lines.append(line);
  }
  take(ZaString(name.c_str(), int(name.size()), CP_ANSI_1252), lines);
  return true;
}
}  // namespace ZaDbHatchPatternBinaryDetail

// Both tables are built on the first call, whichever is asked for, and then kept, so the returned
// reference stays usable after the call.
const std::vector<std::uint8_t>& zaDbHatchBuiltInTable(bool metric) {
  static const std::vector<std::uint8_t> english = ZaDbHatchPatternBinaryDetail::makeTable(false);
  static const std::vector<std::uint8_t> iso = ZaDbHatchPatternBinaryDetail::makeTable(true);
  return metric ? iso : english;
}

ZaResult zaDbHatchReadPatTable(const std::uint8_t* bytes, std::size_t size, const ZaDbHatchPatternSink& take) {
  using namespace ZaDbHatchPatternBinaryDetail;
  // A null pointer counts as zero bytes, so the first read fails and the result is eInvalidInput.
  Cursor c{bytes, bytes ? size : 0};
  const std::uint32_t length = c.u32();
  if (c.failed || length > c.left) return eInvalidInput;
  c.left = length;  // the table ends where its length says
  const std::uint32_t patterns = c.u32();
  // The smallest pattern takes 5 bytes: an empty name's length byte and a four-byte line count.
  if (c.failed || patterns > c.left / 5) return eInvalidInput;
  // Patterns go to the sink one by one, so those before a broken record have already been
  // delivered when the error is returned.
  for (std::uint32_t i = 0; i < patterns; ++i)
    if (!readPattern(c, take)) return eInvalidInput;
  return eOk;
}
