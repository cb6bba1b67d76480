// Plot style table files: a 48-byte text header, the checksum and the two
// lengths, and the table as lines of text in a zlib stream.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "raster/PsPlotStyleServices.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaCheckedMath.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/text/ZaDToStr.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaps_file {
namespace lit = ZaDbFileLiterals;
// Both the number of bytes taken from the header literal and the offset of the checksum that
// savePlotStyleTable fills in afterwards.
constexpr std::uint32_t kHeaderSize = 48;

std::string narrow(const ZaString& text) { return ZaAnsiString(text, CP_CNT).c_str(); }
std::string number(double value, char format, int precision) {
  char buffer[400];
  return zaDToStr(buffer, value, format, precision, 0);
}
const char* yesNo(bool on) { return on ? "TRUE" : "FALSE"; }
/// "key=value" (or "key=\"value" for texts) with the indent of its level.
std::string line(const char* key, const std::string& value, int indent = 0, bool text = false) {
  // A text value gets an opening quote and no closing one; the line break ends it.
  return std::string(std::size_t(indent), ' ') + key + (text ? "=\"" : "=") + value + "\n";
}
std::string field(const char* key, const std::string& value, bool text = false) { return line(key, value, 2, text); }

std::string headerText(const ZaPsPlotStyleTableImpl& t) {
  return line(lit::kPsDescription, narrow(t.description()), 0, true) +
         line(lit::kPsAciTableAvailable, yesNo(t.isAciTableAvailable())) +
         line(lit::kPsScaleFactor, number(t.scaleFactor(), 'f', 1)) +
         line(lit::kPsApplyFactor, yesNo(t.isApplyScaleFactor())) +
         line(lit::kPsCustomLineweightUnits, t.isDisplayCustomLineweightUnits() ? "1" : "0");
}

std::string styleBlock(int i, const ZaPsPlotStyleImpl& s) {
  ZaPsPlotStyleData d;
  s.getData(d);
  // The colour word is written twice, first as a signed and then as an unsigned number: 0xFF000000
  // appears as -16777216 and as 4278190080.
  const std::uint32_t word = zapsWriteColor(d.m_color);
  auto num = [](long long v) { return std::to_string(v); };
  return " " + num(i) + "{\n" + field(lit::kPsName, narrow(s.name()), true) +
         field(lit::kPsLocalizedName, narrow(s.localizedName()), true) +
         field(lit::kPsDescription, narrow(s.description()), true) + field(lit::kPsColor, num(std::int32_t(word))) +
         field(lit::kPsModeColor, num(word)) + field(lit::kPsColorPolicy, num(d.m_colorPolicy)) +
         field(lit::kPsPhysicalPen, num(d.m_physicalPenNumber)) + field(lit::kPsVirtualPen, num(d.m_virtualPenNumber)) +
         field(lit::kPsScreen, num(d.m_screening)) + field(lit::kPsLinePatternSize, number(d.m_linePatternSize, 'f', 1)) +
         field(lit::kPsLinetype, num(d.m_linetype)) + field(lit::kPsAdaptiveLinetype, yesNo(d.m_adaptiveLinetype)) +
         field(lit::kPsLineweight, number(d.m_lineweight, 'g', 6)) + field(lit::kPsFillStyle, num(d.m_fillStyle)) +
         field(lit::kPsEndStyle, num(d.m_endStyle)) + field(lit::kPsJoinStyle, num(d.m_joinStyle)) + " }\n";
}

std::string tableText(const ZaPsPlotStyleTableImpl& t) {
  // One loop fills both strings, so a name in the colour table and its style block carry the same
  // index. The style blocks are appended after the name table is closed.
  std::string text = headerText(t), styles = std::string(lit::kPsPlotStyle) + "\n";
  const bool aci = t.isAciTableAvailable();
  if (aci) text += std::string(lit::kPsAciTable) + "\n";
  for (std::uint32_t i = 0; i < t.plotStyleSize(); ++i) {
    const ZaPsPlotStylePtr s = t.plotStyleAt(int(i));
    if (aci) text += " " + std::to_string(i) + "=\"" + narrow(s->name()) + "\n";
    styles += styleBlock(int(i), *s);
  }
  if (aci) text += "}\n";
  text += styles + "}\n" + lit::kPsLineweightTable + "\n";
  for (std::uint32_t j = 0; j < t.lineweightSize(); ++j) {
    const double v = t.getLineweightAt(j);
    // A weight read from a file may be any real: only one that converts is whole.
    long long integral = 0;
    // The conversion is tested first, so the comparison runs only with a usable integer. A weight
    // of 2 takes the 'f' format with one decimal, and 0.25 takes the 'g' format with six digits.
    const bool whole = zaCheckedToInt(v, integral) && v == double(integral);
    text += "  " + std::to_string(j) + "=" + number(v, whole ? 'f' : 'g', whole ? 1 : 6) + "\n";
  }
  return text + "}\n";
}

void putWord(ZaStreamBuf* s, std::uint32_t v) {
  // Lowest byte first on any machine: 0x01020304 is stored as 04 03 02 01.
  const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  s->putBytes(b, 4);
}
}  // namespace zaps_file

void ZaPsPlotStyleServicesImpl::savePlotStyleTable(ZaStreamBuf* stream, ZaPsPlotStyleTablePtr table) {
  using namespace zaps_file;
  stream->putBytes(table->isAciTableAvailable() ? lit::kPsCtbHeader : lit::kPsStbHeader, kHeaderSize);
  // Reserves 12 bytes for values known only after compression, so the packed data starts at offset
  // 60.
  for (int i = 0; i < 3; ++i) putWord(stream, 0);
  const std::string text = tableText(*table);
  // An upper bound for the packed size; compress2 replaces it with the real size, which is why the
  // calls below use this variable and not the length of the vector.
  uLongf size = compressBound(uLong(text.size()));
  std::vector<Bytef> packed(size);
  if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw ZaError(eOutOfMemory);
  stream->putBytes(packed.data(), std::uint32_t(size));
  // Goes back to the reserved words. After the three writes the stream stands at offset 60, not at
  // its end, so a caller that wants to append has to seek.
  stream->seek(kHeaderSize, ZaDb::kSeekFromStart);
  // The checksum covers the packed bytes, not the text, and starts from zlib's own initial value.
  putWord(stream, std::uint32_t(adler32(adler32(0L, Z_NULL, 0), packed.data(), uInt(size))));
  // The text length comes before the packed length, and a reader has to take them in this order.
  putWord(stream, std::uint32_t(text.size()));
  putWord(stream, std::uint32_t(size));
}
