// Reading plot style table files (see PsPlotStyleFile.cpp for the layout).
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "raster/PsPlotStyleServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaps_load {
namespace lit = ZaDbFileLiterals;
using Pos = std::string::size_type;
constexpr Pos kNone = std::string::npos;

/// The line at `pos` (without its line feed); `pos` moves to the next one,
/// or to kNone at the end of the text.
std::string takeLine(const std::string& text, Pos& pos) {
  const Pos end = text.find('\n', pos);
  // Text that ends in a line feed leaves pos equal to text.size(), not kNone, so callers test for
  // both before the next call; substr throws on kNone.
  std::string line = text.substr(pos, end == kNone ? kNone : end - pos);
  pos = end == kNone ? kNone : end + 1;
  return line;
}

/// Key and value of a line holding "="; the value loses one leading quote.
bool splitKey(const std::string& line, std::string& key, std::string& value) {
  // Only the first "=" splits, so x="a=b gives the key x and the value a=b. Without one, key and
  // value keep what an earlier line left in them.
  const Pos eq = line.find('=');
  if (eq == kNone) return false;
  key = line.substr(0, eq);
  value = line.substr(eq + 1);
  if (!value.empty() && value[0] == '"') value.erase(0, 1);
  return true;
}

// strtoll skips leading blanks, stops at the first character that is no digit and gives 0 where no
// number starts.
long long toInt(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }
double toDouble(const std::string& text) {
  Pos i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return zaStrToD(text.c_str() + i);
}
ZaString wide(const std::string& text) { return ZaString(text.c_str()); }

// Reads from the top of the text and stops at the first line without "=", so a header key behind
// such a line has no effect. Unknown keys are passed over.
void readHeaderLines(const std::string& text, ZaPsPlotStyleTableImpl& t) {
  std::string key, value;
  for (Pos pos = 0; pos != kNone && pos < text.size();) {
    if (!splitKey(takeLine(text, pos), key, value)) return;
    if (key == lit::kPsDescription) t.setDescription(wide(value));
    else if (key == lit::kPsAciTableAvailable) t.setAciTableAvailable(value == "TRUE");
    else if (key == lit::kPsScaleFactor) t.setScaleFactor(toDouble(value));
    else if (key == lit::kPsApplyFactor) t.setApplyScaleFactor(value == "TRUE");
    else if (key == lit::kPsCustomLineweightUnits) t.setDisplayCustomLineweightUnits(value == "1");
  }
}

void parseAciTable(const std::string& text, Pos at, std::vector<std::string>& names) {
  if (at == kNone) return;
  // A slot without a line in the text stays an empty name.
  names.resize(255);
  std::string key, value;
  for (Pos pos = at + 11; pos != kNone && pos < text.size();) {
    if (!splitKey(takeLine(text, pos), key, value)) return;
    const long long n = toInt(key);
    // The range test comes before the cast: a key of 255 or -1 is dropped. A repeated key
    // overwrites the earlier name.
    if (n >= 0 && n <= 254) names[std::size_t(n)] = value;
  }
}

void setShort(std::int16_t& field, const std::string& value) { field = std::int16_t(toInt(value)); }

/// The key of a style block line without its two leading spaces; empty for
/// a key indented otherwise.
std::string blockKey(const std::string& key) {
  // The size test has to come first, since key[2] is read.
  if (key.size() < 3 || key[0] != ' ' || key[1] != ' ' || key[2] == ' ') return std::string();
  return key.substr(2);
}

/// One key of a style block; false for keys that name no field.
bool readStyleField(const std::string& key, const std::string& value, ZaPsPlotStyleData& d) {
  // The order of the lines matters: zapsReadColor changes the bit of value 4 in the policy already
  // in d, while a policy line replaces the whole field. Colours may be negative decimals:
  // -1023410177 becomes 0xC2FFFFFF, whose low 24 bits are white. A mode colour of -1 leaves the
  // earlier colour alone.
  if (key == lit::kPsColorPolicy) setShort(d.m_colorPolicy, value);
  else if (key == lit::kPsColor) zapsReadColor(d, std::uint32_t(toInt(value)));
  else if (key == lit::kPsModeColor) { if (toInt(value) != -1) zapsReadColor(d, std::uint32_t(toInt(value))); }
  else if (key == lit::kPsPhysicalPen) setShort(d.m_physicalPenNumber, value);
  else if (key == lit::kPsVirtualPen) setShort(d.m_virtualPenNumber, value);
  else if (key == lit::kPsScreen) setShort(d.m_screening, value);
  else if (key == lit::kPsLinetype) setShort(d.m_linetype, value);
  else if (key == lit::kPsFillStyle) setShort(d.m_fillStyle, value);
  else if (key == lit::kPsEndStyle) setShort(d.m_endStyle, value);
  else if (key == lit::kPsJoinStyle) setShort(d.m_joinStyle, value);
  else if (key == lit::kPsLinePatternSize) d.m_linePatternSize = toDouble(value);
  else if (key == lit::kPsAdaptiveLinetype) d.m_adaptiveLinetype = value == "TRUE";
  else if (key == lit::kPsLineweight) d.m_lineweight = double(toInt(value));
  else return false;
  return true;
}

using Pairs = std::vector<std::pair<long long, std::string>>;

/// One style block after its header line; `pos` ends behind its end line.
void parseBlock(const std::string& text, Pos& pos, long long n, ZaPsPlotStyleTableImpl& t, Pairs& pairs) {
  ZaPsPlotStylePtr style = ZaPsPlotStyleImpl::createObject();
  // A field without a line in the block keeps its default.
  ZaPsPlotStyleData d = zapsNewStyleData();
  std::string key, value;
  // takeLine runs before splitKey can fail, so pos is already behind the line without "=" that
  // ends the block.
  while (pos != kNone && pos < text.size() && splitKey(takeLine(text, pos), key, value)) {
    key = blockKey(key);
    if (key == lit::kPsName) {
      style->setName(wide(value));
      // -1 stands for a header without a number; such a style gets no entry in pairs.
      if (n != -1) pairs.emplace_back(n, value);
    } else if (key == lit::kPsLocalizedName) {
      style->setLocalizedName(wide(value));
    } else if (key == lit::kPsDescription) {
      style->setDescription(wide(value));
    } else {
      readStyleField(key, value, d);
    }
  }
  // Waits for the last line because the policy may follow the colour. Policy 5 gives 5 & 6 = 4 and
  // keeps its colour; policy 1 gives 0 and returns to the default colour word.
  if ((d.m_colorPolicy & 6) != 2 && (d.m_colorPolicy & 6) != 4) d.m_color.setColor(0xC2FFFFFFu);
  if ((d.m_colorPolicy & 6) == 6) d.m_colorPolicy = 1;
  style->setData(d);
  // Comes after the lines are read, since addPlotStyle takes the localized name as its key at this
  // moment.
  t.addPlotStyle(style.get());
}

// The number that starts a block's header line: "  12{" gives 12, a line starting with a letter
// gives -1.
long long blockNumber(const std::string& line) {
  Pos i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const bool digit = i < line.size() && ((line[i] >= '0' && line[i] <= '9') || line[i] == '-' || line[i] == '+');
  return digit ? toInt(line.substr(i)) : -1;
}

void parsePlotStyle(const std::string& text, Pos at, ZaPsPlotStyleTableImpl& t, Pairs& pairs) {
  if (at == kNone) return;
  Pos pos = at + 12;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  if (text.find('\n', at) == kNone) return;
  // Each round takes at least the header line, so the loop advances. A "}" in the first column
  // where a header is expected ends the list.
  while (pos != kNone && pos < text.size() && text[pos] != '}') {
    const long long n = blockNumber(takeLine(text, pos));
    parseBlock(text, pos, n, t, pairs);
  }
}

void parseLwTable(const std::string& text, Pos at, ZaPsPlotStyleTableImpl& t) {
  if (at == kNone) return;
  std::string key, value;
  for (Pos pos = at + 25; pos != kNone && pos < text.size() && text[pos] != '}';) {
    // A line without "=" is skipped here and does not end the table.
    if (!splitKey(takeLine(text, pos), key, value)) continue;
    const auto j = std::uint32_t(toInt(key));
    // setLineweightAt throws past the end, so entries beyond the existing list are dropped. A key
    // of -1 turns into 4294967295 and fails the test too.
    if (j < t.lineweightSize()) t.setLineweightAt(toDouble(value), j);
  }
}

// Assembles the word with the low byte first on any host: 01 02 00 00 gives 513.
std::uint32_t getWord(ZaStreamBuf* s) {
  std::uint8_t b[4];
  s->getBytes(b, 4);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

/// The table's text; false when it cannot be decompressed.
bool readText(ZaStreamBuf* stream, std::string& text) {
  // The 49th byte stays zero and ends the string that strstr searches.
  char header[49] = {};
  stream->seek(0, ZaDb::kSeekFromStart);
  stream->getBytes(header, 48);
  const char* codec = std::strstr(header, lit::kPsCodec);
  stream->seek(codec ? (codec - header) + std::strlen(lit::kPsCodec) : 48, ZaDb::kSeekFromStart);
  getWord(stream);  // checksum, not compared
  // Read in this order: a is the size of the unpacked text, b that of the packed data.
  const std::uint32_t a = getWord(stream), b = getWord(stream);
  if (a == 0 || b == 0) return false;
  // Tested before the buffer is allocated, so an oversized b throws instead of reserving memory
  // for data the stream does not hold.
  if (stream->length() - stream->tell() < b) throw ZaError(eEndOfFile);
  std::vector<Bytef> packed(b);
  stream->getBytes(packed.data(), b);
  // Deflate expands at most about 1032 times: more room could never fill.
  text.assign(std::size_t(std::min<std::uint64_t>(a, std::uint64_t(b) * 1032u + 1024u)), '\0');
  // inflateInit reads the allocator and input fields, so they have to be zeroed first.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = packed.data();
  z.avail_in = b;
  z.next_out = reinterpret_cast<Bytef*>(text.data());
  z.avail_out = uInt(text.size());
  int r = Z_OK;
  while (r == Z_OK && z.avail_in > 0 && z.avail_out > 0) r = inflate(&z, Z_NO_FLUSH);
  const bool ended = inflateEnd(&z) == Z_OK;
  text.resize(z.total_out);
  if (const Pos zero = text.find('\0'); zero != kNone) text.resize(zero);
  // Z_OK is accepted as well, because the loop also stops when the input is used up or the room is
  // full before zlib reports the end of the stream.
  return ended && (r == Z_OK || r == Z_STREAM_END);
}

void orderStyles(ZaPsPlotStyleTableImpl& t, std::vector<std::string>& names, const Pairs& pairs) {
  // Numbers from the block headers take precedence over the names of the colour table.
  if (!pairs.empty()) {
    names.resize(pairs.size());
    for (const auto& [n, name] : pairs) {
      // The numbers have to lie in 0 to count - 1: three styles numbered 1, 2 and 3 throw at 3.
      if (n < 0 || std::uint64_t(n) >= pairs.size()) throw ZaError_InvalidIndex();
      names[std::size_t(n)] = name;
    }
  }
  // With a style of this name, the cleared list makes setOrdering use insertion order, and the
  // flag read from the header is overruled.
  if (t.plotStyleAt(ZaString(L"Normal"))) {
    names.clear();
    t.setAciTableAvailable(false);
  }
  ZaArray<ZaString> ordering;
  for (const std::string& name : names) ordering.append(wide(name));
  t.setOrdering(ordering);
}
}  // namespace zaps_load

// Returns null when readText fails; other errors leave as exceptions. orderStyles runs last
// because it looks up the styles that parsePlotStyle added and may overrule what readHeaderLines
// set.
ZaPsPlotStyleTablePtr ZaPsPlotStyleServicesImpl::loadPlotStyleTable(ZaStreamBuf* stream) {
  using namespace zaps_load;
  std::string text;
  if (!readText(stream, text)) return ZaPsPlotStyleTablePtr();
  ZaPsPlotStyleTablePtr table = createPlotStyleTable();
  const Pos aci = text.find(lit::kPsAciTable), styles = text.find(lit::kPsPlotStyle),
            weights = text.find(lit::kPsLineweightTable);
  readHeaderLines(text, *table);
  std::vector<std::string> names;
  Pairs pairs;
  parseAciTable(text, aci, names);
  parsePlotStyle(text, styles, *table, pairs);
  parseLwTable(text, weights, *table);
  orderStyles(*table, names, pairs);
  return table;
}
