// Reader of AFM font metric files: line by line, keys and values separated
// by blanks, the character metrics as fields separated by ";".
#include "pdf/fonts/PdfAfmReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace KV_PDF {

namespace pdf_afm_reader_detail {
constexpr std::string_view kBlanks = " \t";

/// The next line of `text` from `at`, without its end of line.
std::string_view nextLine(std::string_view text, std::size_t& at) {
  const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  std::string_view line = text.substr(at, end - at);
  at = text.find_first_not_of("\r\n", end);
  if (at == std::string_view::npos) at = text.size();
  return line;
}

/// The next blank-separated word of `text` from `at`.
std::string_view nextWord(std::string_view text, std::size_t& at) {
  const std::size_t from = std::min(text.find_first_not_of(kBlanks, at), text.size());
  const std::size_t end = std::min(text.find_first_of(kBlanks, from), text.size());
  at = end;
  return text.substr(from, end - from);
}

/// A number word (locale-free); false when it is not one or not finite.
bool number(std::string_view word, double& value) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return !word.empty() && ec == std::errc() && ptr == end && std::isfinite(value);
}

/// One "C code ; WX width ; N name ; ..." line as a character.
bool charLine(std::string_view line, bool unicodeIsCode, PdfAfmChar& out) {
  double code = -2, width = -1;
  std::string_view name;
  for (std::size_t from = 0; from < line.size();) {
    const std::size_t end = std::min(line.find(';', from), line.size());
    const std::string_view field = line.substr(from, end - from);
    from = end + 1;
    std::size_t at = 0;
    const std::string_view key = nextWord(field, at), value = nextWord(field, at);
    if (key == "C" && !number(value, code)) return false;
    if ((key == "WX" || key == "W0X") && !number(value, width)) return false;
    if (key == "N") name = value;
  }
  if (code < -1 || code > 255 || std::trunc(code) != code || !(width >= 0 && width <= 65535)) return false;
  const std::uint32_t unicode = unicodeIsCode ? (code >= 0 ? std::uint32_t(code) : 0) : pdfGlyphUnicode(name);
  if (unicode == 0 || unicode > 0xFFFF) return false;
  out.code = std::int16_t(code), out.unicode = std::uint16_t(unicode), out.width = std::uint16_t(std::lround(width));
  return true;
}

/// One header line ("FontBBox", "CapHeight", "Ascender", "Descender").
void headerLine(std::string_view key, std::string_view line, std::size_t at, PdfAfmMetrics& out) {
  double v = 0;
  if (key == "FontBBox") {
    for (std::int32_t& b : out.bbox) {
      if (!number(nextWord(line, at), v) || std::fabs(v) > 1e6) return;
      b = std::int32_t(std::lround(v));
    }
    return;
  }
  if (!number(nextWord(line, at), v) || std::fabs(v) > 1e6) return;
  if (key == "CapHeight") out.capHeight = v;
  else if (key == "Ascender") out.ascender = v;
  else if (key == "Descender") out.descender = std::fabs(v);
}
}  // namespace pdf_afm_reader_detail

bool pdfReadAfm(std::string_view text, bool unicodeIsCode, PdfAfmMetrics& out) {
  using namespace pdf_afm_reader_detail;
  out = PdfAfmMetrics();
  if (text.size() > kPdfAfmMaxBytes || text.substr(0, 16) != "StartFontMetrics") return false;
  bool inChars = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view line = nextLine(text, at);
    std::size_t pos = 0;
    const std::string_view key = nextWord(line, pos);
    if (key == "StartCharMetrics") inChars = true;
    else if (key == "EndCharMetrics" || key == "EndFontMetrics") inChars = false;
    else if (inChars && key == "C" && out.chars.size() < kPdfAfmMaxChars) {
      PdfAfmChar c;
      if (charLine(line, unicodeIsCode, c)) out.chars.push_back(c);
    } else if (!inChars) {
      headerLine(key, line, pos, out);
    }
  }
  return true;
}

}  // namespace KV_PDF
