// Reading side of the text DXF filer: lines, group codes, look-ahead and
// the value readers.
#include <cmath>

#include "runtime/text/ZaAnsiString.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/object/ZaDxfCode.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"
#include "runtime/io/ZaStreamBuf.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAsciiDxfFilerImpl, ZaDbCommonDxfFilerImpl)

namespace zadxf_ascii_read {

// Limits how much of a line is gathered in search of a group code; value lines are read without a
// limit.
constexpr std::size_t kCodeLineMax = 256;

/// One line into `line`, without its end (CR LF, LF CR, CR or LF); stops
/// after `maxLength` bytes without consuming the rest of the line.
void readString(ZaStreamBuf* s, std::string& line, std::size_t maxLength) {
  // Only a read that starts at the end fails. A last line without a line end is still returned by
  // the check after the bytes are gathered.
  if (s->isEof()) throw ZaError(eEndOfFile);
  line.clear();
  s->getBytesToLineEnd(line, maxLength);
  if (line.size() >= maxLength || s->isEof()) return;
  const std::uint8_t b = s->getByte();
  if (!s->isEof()) {
    std::uint8_t next = s->getByte();
    // A second byte belongs to the same line end only when it is the other of CR and LF. For LF LF
    // the second is put back, since it ends an empty line that must be read as a value of its own.
    if ((next != '\r' && next != '\n') || next == b) s->seek(-1, ZaDb::kSeekFromCurrent);
  }
}

/// Place values of the digits of a group code, the last row being the
/// ten-thousands, where only 0 to 3 count.
constexpr int kIntMap[5][10] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    {0, 10, 20, 30, 40, 50, 60, 70, 80, 90},
    {0, 100, 200, 300, 400, 500, 600, 700, 800, 900},
    {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000},
    {0, 10000, 20000, 30000, 0, 0, 0, 0, 0, 0},
};

// Takes the digits after leading white space and ignores what follows them, so " 10 " gives 10. A
// sign, an empty line or more than five digits returns false with the code at 0.
bool gcAtoi(const std::string& text, std::int16_t& code) {
  code = 0;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::size_t digits = i - start;
  if (digits == 0 || digits > 5) return false;
  std::uint16_t sum = 0;
  // Digits are taken from the right, k being the place: "1071" adds 1, 70, 0 and 1000.
  for (std::size_t k = 0; k < digits; ++k) sum = std::uint16_t(sum + kIntMap[k][text[i - 1 - k] - '0']);
  code = std::int16_t(sum);
  return true;
}

double degreesToRadians(double degrees) { return degrees * zadxf::kPi / 180.0; }

}  // namespace zadxf_ascii_read

using namespace zadxf_ascii_read;

ZaDbAsciiDxfFilerImpl::ZaDbAsciiDxfFilerImpl() { m_value.reserve(1024); }

void ZaDbAsciiDxfFilerImpl::setPrecision(int digits) {
  // The tolerance is half a unit of the last decimal: 3 digits give 0.0005. A negative count is
  // taken as 0.
  m_precision = digits < 0 ? 0 : digits;
  m_zeroTolerance = 0.5 * std::pow(10.0, -m_precision);
}

// Loads the next code and value pair into m_code and m_value, passing over comment pairs (999).
// The line count grows by two for each pair, skipped ones included.
void ZaDbAsciiDxfFilerImpl::readNext() {
  if (m_items) return readNextItem();
  ZaStreamBuf* s = stream();
  for (;;) {
    readString(s, m_value, kCodeLineMax);
    ++m_line;
    if (!gcAtoi(m_value, m_code)) throw ZaError(eInvalidGroupCode);
    readString(s, m_value, std::string::npos);
    ++m_line;
    if (m_code != 999) break;
  }
  // Pending means the pair is loaded but nobody has taken it yet.
  m_pending = true;
}

// As the stream's lines would give them: comments skipped, a code that
// has no text of up to five digits refused.
void ZaDbAsciiDxfFilerImpl::readNextItem() {
  for (;;) {
    // The position may go one past the list, because the place at size() stands for an end-of-file
    // pair made up below. Only a read after that pair fails.
    if (m_itemAt > m_items->size()) throw ZaError(eEndOfFile);
    const std::size_t at = m_itemAt++;
    // Each item counts as the two lines it would fill in a file.
    m_line += 2;
    if (at == m_items->size()) {
      m_code = 0;
      m_value = ZaDbFileLiterals::Dxf::kEndOfFile;
      break;
    }
    const ZaDxfRawItem& item = (*m_items)[at];
    if (item.code < 0) throw ZaError(eInvalidGroupCode);
    m_code = item.code;
    m_value = item.value;
    if (m_code != 999) break;
  }
  m_pending = true;
}

// Switches reading to a list of items, or back to the stream when given null. Only the pointer is
// kept, so the list must outlive the reading. A pair loaded from the former source is dropped.
void ZaDbAsciiDxfFilerImpl::readItems(const ZaDxfRawItems* items) {
  m_items = items;
  m_itemAt = 0;
  m_pending = false;
}

// With a list the position is an item index, not a byte offset, and it already lies past a pair
// that is still pending.
std::int64_t ZaDbAsciiDxfFilerImpl::tell() const {
  return m_items ? std::int64_t(m_itemAt) : ZaDbCommonDxfFilerImpl::tell();
}

// Takes the pending pair or loads one. The value readers then work on m_value until another pair
// is loaded.
int ZaDbAsciiDxfFilerImpl::nextItem() {
  if (!m_pending) readNext();
  m_pending = false;
  return m_code;
}

// Nothing is moved back: the last pair is still in m_code and m_value and is simply offered again,
// so only one step back is possible.
void ZaDbAsciiDxfFilerImpl::pushBackItem() { m_pending = true; }

// Looks ahead without taking the pair. When none is pending this overwrites the current code and
// value, so read the value before calling it.
int ZaDbAsciiDxfFilerImpl::currentGroupCode() {
  if (!m_pending) readNext();
  return m_code;
}

void ZaDbAsciiDxfFilerImpl::seek(std::int64_t offset, ZaDb::FilerSeekType from) {
  // A pair loaded before the move would otherwise be returned as if it came from the new position.
  m_pending = false;
  if (!m_items) {
    stream()->seek(offset, from);
    return;
  }
  // The extra place is the made-up end-of-file pair.
  m_itemAt = std::size_t(zaSeekTarget(m_itemAt, m_items->size() + 1, offset, from));
}

// True at the end of a section of data, not just of the file: the next pair starts a record, a
// subclass, an embedded object or extended data. That pair stays pending.
bool ZaDbAsciiDxfFilerImpl::atEOF() {
  int code = currentGroupCode();
  return code == 0 || code == 100 || code == 101 || code == 1001;
}

bool ZaDbAsciiDxfFilerImpl::atEndOfObject() { return currentGroupCode() == 0; }
bool ZaDbAsciiDxfFilerImpl::atExtendedData() { return currentGroupCode() == 1001; }

// Takes the marker only when the class name matches; otherwise it stays pending and the caller can
// test for another class.
bool ZaDbAsciiDxfFilerImpl::atSubclassData(const ZaString& className) {
  if (currentGroupCode() != 100) return false;
  ZaString text;
  rdString(text);
  if (text != className) return false;
  m_pending = false;
  return true;
}

bool ZaDbAsciiDxfFilerImpl::atEmbeddedObjectStart() {
  if (currentGroupCode() != 101) return false;
  ZaString text;
  rdString(text);
  if (text != ZaDbFileLiterals::Dxf::kEmbeddedObject) return false;
  m_pending = false;
  return true;
}

// Keeps the bytes undecoded, so that wrRawItem() can write them back unchanged.
void ZaDbAsciiDxfFilerImpl::rdRawItems(ZaDxfRawItems& items) { items.push_back({m_code, m_value}); }

void ZaDbAsciiDxfFilerImpl::rdString(ZaString& value) {
  // Decoding works on a copy, which leaves m_value intact for a second read. Caret sequences are
  // resolved before the bytes become characters.
  std::string bytes = m_value;
  zadxf::caretDecode(bytes);
  value = decodeText(bytes.data(), int(bytes.size()));
}

void ZaDbAsciiDxfFilerImpl::rdAnsiString(ZaAnsiString& value) {
  std::string bytes = m_value;
  zadxf::caretDecode(bytes);
  value = ZaAnsiString(bytes.data(), int(bytes.size()), drawingCodePage());
}

// The integer readers all parse 64 bits and then narrow: 70000 read as 16 bits gives 4464, and -1
// read as unsigned 32 bits gives 4294967295, which undoes the signed form wrUInt32() writes.
std::int64_t ZaDbAsciiDxfFilerImpl::valueAsInt64() const { return zadxf::parseInt64(m_value.c_str()); }
bool ZaDbAsciiDxfFilerImpl::rdBool() { return std::int32_t(valueAsInt64()) != 0; }
std::int8_t ZaDbAsciiDxfFilerImpl::rdInt8() { return std::int8_t(valueAsInt64()); }
std::int16_t ZaDbAsciiDxfFilerImpl::rdInt16() { return std::int16_t(valueAsInt64()); }
std::int32_t ZaDbAsciiDxfFilerImpl::rdInt32() { return std::int32_t(valueAsInt64()); }
std::int64_t ZaDbAsciiDxfFilerImpl::rdInt64() { return valueAsInt64(); }
std::uint8_t ZaDbAsciiDxfFilerImpl::rdUInt8() { return std::uint8_t(valueAsInt64()); }
std::uint16_t ZaDbAsciiDxfFilerImpl::rdUInt16() { return std::uint16_t(valueAsInt64()); }
std::uint32_t ZaDbAsciiDxfFilerImpl::rdUInt32() { return std::uint32_t(valueAsInt64()); }
std::uint64_t ZaDbAsciiDxfFilerImpl::rdUInt64() { return std::uint64_t(valueAsInt64()); }

// Blanks around the digits are accepted: some writers end handle lines
// with a blank, and reading such a handle as 0 would lose the object's
// identity and every reference to it.
ZaDbHandle ZaDbAsciiDxfFilerImpl::rdHandle() { return ZaDbHandle(m_value.c_str()); }

ZaDbObjectId ZaDbAsciiDxfFilerImpl::rdObjectId() { return idForHandle(rdHandle(), m_code); }

double ZaDbAsciiDxfFilerImpl::valueAsDoubleOf(const std::string& text) { return zaStrToD(text.c_str()); }

double ZaDbAsciiDxfFilerImpl::rdDouble() {
  double v = valueAsDouble();
  // The group code decides whether the number is in degrees; other reals pass unchanged.
  return ZaDxfCode::_getType(m_code) == ZaDxfCode::kKindAngle ? degreesToRadians(v) : v;
}

double ZaDbAsciiDxfFilerImpl::rdAngle() {
  double degrees = valueAsDouble();
  // Brings the angle into the range from 0 up to 360: -90 becomes 270 and 360 becomes 0.
  if (dwgVersion() <= ZaDb::kDHL_1009) degrees -= 360.0 * std::floor(degrees / 360.0);
  return degreesToRadians(degrees);
}

// Takes the next pair only when it has the expected code. Otherwise the pair stays pending and the
// target keeps the default its caller gave it.
bool ZaDbAsciiDxfFilerImpl::takeComponent(int code, double& target) {
  if (currentGroupCode() != code) return false;
  nextItem();
  target = valueAsDouble();
  return true;
}

void ZaDbAsciiDxfFilerImpl::rdPoint2d(ZaGePoint2d& value) {
  // Saved first, because takeComponent() replaces m_code with the code of the pair it looks at.
  int c = m_code;
  value = ZaGePoint2d(valueAsDouble(), 0.0);
  takeComponent(c + 10, value.y);
  double ignored = 0;
  // A z that is present must be taken too, or the caller would meet it as an unexpected item.
  takeComponent(c + 20, ignored);
}

void ZaDbAsciiDxfFilerImpl::rdPoint3d(ZaGePoint3d& value) {
  int c = m_code;
  value = ZaGePoint3d(valueAsDouble(), 0.0, 0.0);
  takeComponent(c + 10, value.y);
  if (!takeComponent(c + 20, value.z)) return;
  // R12 files write the y and z of extended-data points twice.
  if (c > 1000 && dwgVersion() <= ZaDb::kDHL_1009 && takeComponent(c + 10, value.y)) takeComponent(c + 20, value.z);
}

// Unlike rdPoint2d(), leaves a following z pending.
void ZaDbAsciiDxfFilerImpl::rdVector2d(ZaGeVector2d& value) {
  int c = m_code;
  value = ZaGeVector2d(valueAsDouble(), 0.0);
  takeComponent(c + 10, value.y);
}

void ZaDbAsciiDxfFilerImpl::rdVector3d(ZaGeVector3d& value) {
  int c = m_code;
  value = ZaGeVector3d(valueAsDouble(), 0.0, 0.0);
  takeComponent(c + 10, value.y);
  takeComponent(c + 20, value.z);
}

void ZaDbAsciiDxfFilerImpl::rdScale3d(ZaGeScale3d& value) {
  int c = m_code;
  // Missing y and z factors stay 1, not 0 as for points.
  value = ZaGeScale3d(valueAsDouble(), 1.0, 1.0);
  takeComponent(c + 10, value.sy);
  takeComponent(c + 20, value.sz);
}

void ZaDbAsciiDxfFilerImpl::rdBinaryChunk(ZaBinaryData& value) {
  std::vector<std::uint8_t> bytes;
  zadxf::hexDecode(m_value, bytes);
  // Replaces what the value held, so a caller must join data spread over several chunk items
  // itself.
  value.setLogicalLength(0);
  for (std::uint8_t b : bytes) value.append(b);
}

void ZaDbMlnDxfFilerImpl::rdString(ZaString& value) {
  ZaDbAsciiDxfFilerImpl::rdString(value);
  value.trimLeft(L' ');
}

bool ZaDbMlnDxfFilerImpl::atEOF() {
  try {
    return ZaDbAsciiDxfFilerImpl::atEOF();
  } catch (const ZaError& e) {
    // Running out of input counts as the end here; other errors, such as a bad group code, still
    // go to the caller.
    if (e.code() != eEndOfFile) throw;
    return true;
  }
}
