// Plot style table files: a 48-byte text header, the checksum and the two
// lengths, and the table as lines of text in a zlib stream.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PsPlotStyleServices.h"
#include "ZaAnsiString.h"
#include "ZaDToStr.h"
#include "ZaError.h"
#include "ZaStrToD.h"
#include "ZaStreamBuf.h"

namespace zaps_file {
constexpr char kCtbHeader[] = "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec";
constexpr char kStbHeader[] = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
constexpr std::uint32_t kHeaderSize = 48;

std::string narrow(const ZaString& text) { return ZaAnsiString(text, CP_CNT).c_str(); }
std::string number(double value, char format, int precision) {
  char buffer[400];
  return zaDToStr(buffer, value, format, precision, 0);
}
const char* yesNo(bool on) { return on ? "TRUE" : "FALSE"; }
std::string line(const char* key, const std::string& value) { return std::string(key) + value + "\n"; }

std::string headerText(const ZaPsPlotStyleTableImpl& t) {
  return line("description=\"", narrow(t.description())) + line("aci_table_available=", yesNo(t.isAciTableAvailable())) +
         line("scale_factor=", number(t.scaleFactor(), 'f', 1)) + line("apply_factor=", yesNo(t.isApplyScaleFactor())) +
         line("custom_lineweight_display_units=", t.isDisplayCustomLineweightUnits() ? "1" : "0");
}

std::string styleBlock(int i, const ZaPsPlotStyleImpl& s) {
  ZaPsPlotStyleData d;
  s.getData(d);
  const std::uint32_t word = zapsWriteColor(d.m_color);
  auto num = [](long long v) { return std::to_string(v); };
  return " " + num(i) + "{\n" + line("  name=\"", narrow(s.name())) +
         line("  localized_name=\"", narrow(s.localizedName())) + line("  description=\"", narrow(s.description())) +
         line("  color=", num(std::int32_t(word))) + line("  mode_color=", num(word)) +
         line("  color_policy=", num(d.m_colorPolicy)) + line("  physical_pen_number=", num(d.m_physicalPenNumber)) +
         line("  virtual_pen_number=", num(d.m_virtualPenNumber)) + line("  screen=", num(d.m_screening)) +
         line("  linepattern_size=", number(d.m_linePatternSize, 'f', 1)) + line("  linetype=", num(d.m_linetype)) +
         line("  adaptive_linetype=", yesNo(d.m_adaptiveLinetype)) +
         line("  lineweight=", number(d.m_lineweight, 'g', 6)) + line("  fill_style=", num(d.m_fillStyle)) +
         line("  end_style=", num(d.m_endStyle)) + line("  join_style=", num(d.m_joinStyle)) + " }\n";
}

std::string tableText(const ZaPsPlotStyleTableImpl& t) {
  std::string text = headerText(t), styles = "plot_style{\n";
  const bool aci = t.isAciTableAvailable();
  if (aci) text += "aci_table{\n";
  for (std::uint32_t i = 0; i < t.plotStyleSize(); ++i) {
    const ZaPsPlotStylePtr s = t.plotStyleAt(int(i));
    if (aci) text += " " + std::to_string(i) + "=\"" + narrow(s->name()) + "\n";
    styles += styleBlock(int(i), *s);
  }
  if (aci) text += "}\n";
  text += styles + "}\ncustom_lineweight_table{\n";
  for (std::uint32_t j = 0; j < t.lineweightSize(); ++j) {
    const double v = t.getLineweightAt(j);
    const bool whole = v == double(static_cast<long long>(v));
    text += "  " + std::to_string(j) + "=" + number(v, whole ? 'f' : 'g', whole ? 1 : 6) + "\n";
  }
  return text + "}\n";
}

void putWord(ZaStreamBuf* s, std::uint32_t v) {
  const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  s->putBytes(b, 4);
}
}  // namespace zaps_file

void ZaPsPlotStyleServicesImpl::savePlotStyleTable(ZaStreamBuf* stream, ZaPsPlotStyleTablePtr table) {
  using namespace zaps_file;
  stream->putBytes(table->isAciTableAvailable() ? kCtbHeader : kStbHeader, kHeaderSize);
  for (int i = 0; i < 3; ++i) putWord(stream, 0);
  const std::string text = tableText(*table);
  uLongf size = compressBound(uLong(text.size()));
  std::vector<Bytef> packed(size);
  if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw ZaError(eOutOfMemory);
  stream->putBytes(packed.data(), std::uint32_t(size));
  stream->seek(kHeaderSize, ZaDb::kSeekFromStart);
  putWord(stream, std::uint32_t(adler32(adler32(0L, Z_NULL, 0), packed.data(), uInt(size))));
  putWord(stream, std::uint32_t(text.size()));
  putWord(stream, std::uint32_t(size));
}
