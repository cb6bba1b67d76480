// Writing side of the text DXF filer: code lines, the exact number formats,
// escaped strings and chunks.
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaDToStr.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaDxfCode.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zadxf_ascii_write {

// Indexed by the decimal count in roundAt(), which fixedForm() calls for 12 decimals at most.
constexpr double kPowers[14] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};

/// 0.5 × 10^-p: magnitudes below it are written as zero.
double zeroThreshold(int p) {
  static const double kEpsilon[17] = {0.5,   0.05,  5e-3,  5e-4,  5e-5,  5e-6,  5e-7,  5e-8, 5e-9,
                                      5e-10, 5e-11, 5e-12, 5e-13, 5e-14, 5e-15, 5e-16, 5e-17};
  // Beyond the table each further decimal divides by ten: 18 gives 5e-19. The count must not be
  // negative.
  if (p <= 16) return kEpsilon[p];
  double t = kEpsilon[16];
  for (int i = 16; i < p; ++i) t *= 0.1;
  return t;
}

/// Rounds half up at p decimals the way the fixed form of reals expects;
/// p = 0 rounds to a whole number.
double roundAt(double v, int p) {
  // Whole-number rounding works on the signed value, so -2.5 gives -2. With decimals the magnitude
  // is rounded and the sign put back, so -0.125 at two decimals gives -0.13.
  if (p == 0) {
    double r = std::floor(v);
    return v - r >= 0.5 ? r + 1 : r;
  }
  double t = kPowers[p];
  bool positive = v > 1e-10;
  // The small addition lifts values whose binary form lies just under a half: 1.005 at two
  // decimals would otherwise scale to slightly less than 100.5 and give 1.0 instead of 1.01.
  double u = (positive ? v + 1e-15 : 1e-15 - v) * t;
  double r = std::floor(u);
  if (u - r >= 0.5) r += 1;
  return positive ? r / t : -(r / t);
}

void stripTrailingZeros(std::string& text) {
  std::size_t point = text.find('.');
  if (point == std::string::npos) return;
  std::size_t end = text.find_last_not_of('0');
  // Keeps one zero after the point: "3.000" becomes "3.0", while "2.500" becomes "2.5".
  if (end == point) ++end;
  text.erase(end + 1);
}

std::string exponentForm(double v, int p) {
  // Infinity has no digits to write, so the largest finite double of the same sign takes its
  // place.
  if (std::isinf(v)) v = std::copysign(DBL_MAX, v);
  if (p == 16) p = 15;
  std::vector<char> buffer(zaFltToEGBufferSize(p + 1) + 8);
  zaFltToE(buffer.data(), v, p, 'E');
  std::string text = buffer.data();
  std::size_t e = text.find('E');
  // Only an exponent of three or more digits is reworked below; shorter ones are returned as they
  // are.
  if (e == std::string::npos || text.size() < e + 5) return text;
  std::string digits = text.substr(e + 2);
  text.erase(e + 2);
  // The exponent is held to two digits: "E+020" becomes "E+20", and one of 100 or more is written
  // as 99.
  return text + (digits[0] == '0' ? digits.substr(1) : std::string("99"));
}

std::string fixedForm(double v, int p) {
  if (std::fabs(v) >= 1) {
    int k = int(std::floor(std::log10(std::fabs(v)))) + 1;
    // Keeps whole and decimal digits together within 16, about what a double carries: 12345.678
    // has k = 5, so at most 11 decimals remain.
    if (p + k > 16) p = 16 - k;
  }
  // Just under 1e16 the logarithm can round up to 16, making k 17 and the count -1.
  if (p < 0) p = 0;
  // With more decimals the value goes to the formatter without rounding here.
  if (p <= 12) v = roundAt(v, p);
  std::vector<char> buffer(zaFltToFBufferSize(p));
  zaFltToF(buffer.data(), v, p);
  std::string text = buffer.data();
  stripTrailingZeros(text);
  return text;
}

}  // namespace zadxf_ascii_write

using namespace zadxf_ascii_write;

// A precision of -1 selects the filer's own. The zero test comes first, so tiny negative values
// give "0.0" without a sign. At precision 3, 0.0004 gives "0.0" and 0.0005 gives "0.001"; from
// 1e16 on the exponent form is used.
std::string ZaDbAsciiDxfFilerImpl::formatDouble(double value, int p) const {
  if (p == -1) p = m_precision;
  if (p < 0) p = 0;
  if (std::fabs(value) < zeroThreshold(p)) return "0.0";
  if (std::fabs(value) >= 1e16) return exponentForm(value, p);
  return fixedForm(value, p);
}

// Vectors keep up to 16 significant digits whatever the precision, since rounding to a few
// decimals could turn a direction noticeably.
std::string ZaDbAsciiDxfFilerImpl::formatVectorComponent(double value) {
  if (value == 0.0) return "0.0";
  char buffer[zaFltToEGBufferSize(16) + 8];
  zaFltToG(buffer, value, 16, 'E', 1);
  std::string text = buffer;
  std::size_t e = text.find('E');
  if (e == std::string::npos) {
    stripTrailingZeros(text);
    return text;
  }
  // Skips the E and the sign, then drops leading zeros but keeps the last digit: "E-005" becomes
  // "E-5".
  std::size_t digits = e + 2;
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

void ZaDbAsciiDxfFilerImpl::writeLine(const char* text, std::size_t length) {
  ZaStreamBuf* s = stream();
  if (length) s->putBytes(text, std::uint32_t(length));
  // Written as CR LF on every platform; readString() takes the two as one line end.
  s->putBytes("\r\n", 2);
}

void ZaDbAsciiDxfFilerImpl::writeCode(int code) {
  char buffer[16];
  // Codes are right-aligned to three places, so 0 has two blanks before it; longer codes such as
  // 1071 take the room they need.
  int n = std::snprintf(buffer, sizeof buffer, "%3d", code);
  writeLine(buffer, std::size_t(n));
}

// The value must follow its code at once, because readNext() takes lines in pairs. An empty value
// still writes its line end.
void ZaDbAsciiDxfFilerImpl::writeItem(int code, const std::string& value) {
  writeCode(code);
  writeLine(value.data(), value.size());
}

// No escaping here: the item already holds the text in its file form.
void ZaDbAsciiDxfFilerImpl::wrRawItem(const ZaDxfRawItem& item) { writeItem(item.code, item.value); }

namespace zadxf_ascii_write {
std::string formatted(const char* format, long long value) {
  // A 64-bit number needs at most 20 characters, so the buffer is large enough for the formats
  // used below.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
}  // namespace zadxf_ascii_write

void ZaDbAsciiDxfFilerImpl::wrBool(int code, bool value) { writeItem(code, formatted("%6lld", value ? 1 : 0)); }
void ZaDbAsciiDxfFilerImpl::wrInt8(int code, std::int8_t value) { writeItem(code, formatted("%6lld", value)); }
void ZaDbAsciiDxfFilerImpl::wrUInt8(int code, std::uint8_t value) { writeItem(code, formatted("%6lld", value)); }
void ZaDbAsciiDxfFilerImpl::wrInt16(int code, std::int16_t value) { writeItem(code, formatted("%6lld", value)); }
void ZaDbAsciiDxfFilerImpl::wrUInt16(int code, std::uint16_t value) { writeItem(code, formatted("%6lld", value)); }
void ZaDbAsciiDxfFilerImpl::wrInt32(int code, std::int32_t value) { writeItem(code, formatted("%9lld", value)); }
void ZaDbAsciiDxfFilerImpl::wrUInt32(int code, std::uint32_t value) {
  // Goes out in signed form: 4294967295 is written as -1, and rdUInt32() casts it back.
  writeItem(code, formatted("%9lld", std::int32_t(value)));
}
void ZaDbAsciiDxfFilerImpl::wrInt64(int code, std::int64_t value) { writeItem(code, formatted("%18lld", value)); }
void ZaDbAsciiDxfFilerImpl::wrUInt64(int code, std::uint64_t value) {
  writeItem(code, formatted("%18lld", std::int64_t(value)));
}

void ZaDbAsciiDxfFilerImpl::wrHandle(int code, const ZaDbHandle& value) {
  writeItem(code, zadxf::handleText(std::uint64_t(value)));
}

void ZaDbAsciiDxfFilerImpl::wrObjectId(int code, const ZaDbObjectId& value) {
  // An erased object is written as handle 0 and is not noted as a pending reference.
  std::uint64_t handle = 0;
  if (!value.isErased()) {
    handle = std::uint64_t(value.getHandle());
    notePendingWrite(code, value);
  }
  writeItem(code, zadxf::handleText(handle));
}

void ZaDbAsciiDxfFilerImpl::writeDoubleItem(int code, double value, int precision) {
  writeItem(code, formatDouble(value, precision));
}

void ZaDbAsciiDxfFilerImpl::wrAngle(int code, double value, int precision) {
  // Angles are radians in memory and degrees in the file.
  writeDoubleItem(code, value / zadxf::kPi * 180.0, precision);
}

void ZaDbAsciiDxfFilerImpl::wrDouble(int code, double value, int precision) {
  // Angle codes are converted here, so callers pass radians; converting beforehand would do it
  // twice.
  if (ZaDxfCode::_getType(code) == ZaDxfCode::kKindAngle) value = value / zadxf::kPi * 180.0;
  writeDoubleItem(code, value, precision);
}

void ZaDbAsciiDxfFilerImpl::wrPoint2d(int code, const ZaGePoint2d& value, int precision) {
  writeDoubleItem(code, value.x, precision);
  writeDoubleItem(code + 10, value.y, precision);
}

void ZaDbAsciiDxfFilerImpl::wrPoint3d(int code, const ZaGePoint3d& value, int precision) {
  writeDoubleItem(code, value.x, precision);
  writeDoubleItem(code + 10, value.y, precision);
  writeDoubleItem(code + 20, value.z, precision);
  // For R12 and older, codes above 1010 write y and z a second time, as rdPoint3d() expects. The
  // reader treats the repeat as optional, so it takes both forms.
  if (code <= 1010 || dwgVersion() > ZaDb::kDHL_1009) return;
  writeDoubleItem(code + 10, value.y, precision);
  writeDoubleItem(code + 20, value.z, precision);
}

// The precision argument is ignored, as formatVectorComponent() has its own digit count.
void ZaDbAsciiDxfFilerImpl::wrVector2d(int code, const ZaGeVector2d& value, int) {
  writeItem(code, formatVectorComponent(value.x));
  writeItem(code + 10, formatVectorComponent(value.y));
}

void ZaDbAsciiDxfFilerImpl::wrVector3d(int code, const ZaGeVector3d& value, int) {
  writeItem(code, formatVectorComponent(value.x));
  writeItem(code + 10, formatVectorComponent(value.y));
  writeItem(code + 20, formatVectorComponent(value.z));
}

void ZaDbAsciiDxfFilerImpl::wrScale3d(int code, const ZaGeScale3d& value, int precision) {
  writeDoubleItem(code, value.sx, precision);
  writeDoubleItem(code + 10, value.sy, precision);
  writeDoubleItem(code + 20, value.sz, precision);
}

std::string ZaDbAsciiDxfFilerImpl::escapedText(const ZaString& value) const {
  std::string bytes = encodeText(value);
  std::string escaped;
  // Encoding to bytes comes first and caret escaping works on the result; when caretEncode()
  // returns false the plain bytes are used.
  return zadxf::caretEncode(bytes, escaped) ? escaped : bytes;
}

void ZaDbAsciiDxfFilerImpl::wrString(int code, const ZaString& value) {
  ZaString text = value.getLength() > zadxf::kMaxStringLength ? value.left(zadxf::kMaxStringLength) : value;
  // Record names and subclass markers skip the escaping and take the narrow path below.
  if (code != 0 && code != 100) return writeItem(code, escapedText(text));
  ZaAnsiString narrow(text, CP_CNT);
  writeItem(code, std::string(narrow.c_str()));
  // Must come after the name's own item, so that whatever it adds follows the name in the file.
  writeAfterRecordName(code);
}

// Unlike wrString(), neither cuts long text nor treats codes 0 and 100 apart.
void ZaDbAsciiDxfFilerImpl::wrName(int code, const ZaString& value) { writeItem(code, escapedText(value)); }

void ZaDbAsciiDxfFilerImpl::wrAnsiString(int code, const ZaAnsiString& value) {
  // The bytes stay in the string's own code page; only caret escaping is applied.
  std::string bytes(value.c_str(), std::size_t(value.getLength()));
  std::string escaped;
  writeItem(code, zadxf::caretEncode(bytes, escaped) ? escaped : bytes);
}

void ZaDbAsciiDxfFilerImpl::wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) {
  // Empty data still writes one item, so the group code is present in the output.
  if (count == 0 || !bytes) return writeItem(code, std::string());
  // Each item holds up to 127 bytes, or 254 hex digits: 300 bytes become items of 127, 127 and 46
  // under the same code.
  for (std::uint32_t at = 0; at < count; at += 127) {
    std::uint32_t n = count - at < 127 ? count - at : 127;
    writeItem(code, zadxf::hexEncode(bytes + at, n));
  }
}
