// The hatch pattern manager and the ".pat" text reader.
#include "entities/hatch/ZaDbHatchPatternManager.h"

#include "entities/hatch/ZaDbHatchPatternTables.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "runtime/rx/RxInit.h"
#include "runtime/text/ZaAnsiString.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/database/ZaDbHostAppServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"

// Turns ".pat" text and the built-in binary tables into hatch pattern lines, and answers lookups
// from a cache of them. A retrieval derives a file name and a key suffix from the hatch type and
// the measurement, loads what is not there yet, and hands out the cached lines. Loading prefers a
// file the host can find and falls back to a built-in table for the two standard file names.
// English, metric and custom patterns share one cache, kept apart by the suffix of the key. The
// cache and its two loaded flags are used together under one recursive lock by retrieval, append,
// listing and reset.
ZA_NO_CONS_DEFINE_MEMBERS(ZaHatchPatternManager, ZaRxObject)

// ----- ".pat" text -----

namespace ZaDbHatchPatternFileDetail {
// Radians in one degree, since ".pat" text gives angles in degrees: 45 becomes about 0.7854.
constexpr double kDegree = 0.017453292519943295;

/// Reads the significant lines of ".pat" text, one at a time. A line ends
/// at a CR or an LF (the line left between a CR and its LF is empty, and
/// empty lines are skipped).
class PatLines {
 public:
  explicit PatLines(std::string text) : m_in(crToLf(std::move(text))) {}
  bool next(std::string& line) {
    // Hands out the last line again after pushBack. Only one line is remembered, so two pushBack
    // calls in a row still repeat it once.
    if (m_pushed) {
      m_pushed = false;
      line = m_current;
      return true;
    }
    std::string raw;
    while (std::getline(m_in, raw)) {
      // The comment is cut off before the test below, so a comma inside it does not make the line
      // significant. Without a semicolon the whole line is kept.
      raw = raw.substr(0, raw.find(';'));
      // Every line that passes holds a comma or an asterisk and so is never empty, which lets
      // zaDbHatchReadPatText look at line[0] unchecked.
      if (raw.find_first_of(",*") == std::string::npos) continue;
      line = m_current = raw;
      return true;
    }
    return false;
  }
  void pushBack() { m_pushed = true; }

 private:
  static std::string crToLf(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
  }

  std::istringstream m_in;
  std::string m_current;
  bool m_pushed = false;
};

/// The name of a header line, or false for any other line.
bool headerName(const std::string& line, std::string& name) {
  if (line.empty() || line[0] != '*') return false;
  // The count is one less than the comma's position because the name starts after the asterisk. In
  // "*ANSI31,text" the comma is at 7, which leaves the 6 characters "ANSI31".
  name = line.substr(1, line.find(',') == std::string::npos ? std::string::npos : line.find(',') - 1);
  return true;
}

/// The numbers of the fields of a data line, up to the first field
/// without one.
std::vector<double> numbers(const std::string& line) {
  std::vector<double> out;
  std::size_t pos = 0;
  while (true) {
    const char* start = line.c_str() + pos;
    const char* end = start;
    const double v = zaStrToD(start, &end);
    if (end == start) break;
    out.push_back(v);
    // The search starts at the field's own beginning, so text after its number is passed over: "45
    // x,0" gives 45 and 0.
    pos = line.find(',', pos);
    if (pos == std::string::npos) break;
    ++pos;
  }
  return out;
}

// Needs at least five values, which the caller checks: angle, base point x and y, offset x and y.
// Whatever follows is a dash length, so "45,0,0,0,3" gives a line without dashes.
ZaHatchPatternLine lineOf(const std::vector<double>& v) {
  ZaHatchPatternLine line;
  line.m_dLineAngle = v[0] * kDegree;
  line.m_basePoint = {v[1], v[2]};
  line.m_patternOffset = {v[3], v[4]};
  for (std::size_t i = 5; i < v.size(); ++i) line.m_dashes.append(v[i]);
  return line;
}
}  // namespace ZaDbHatchPatternFileDetail

void zaDbHatchReadPatText(const std::string& text,
                          const std::function<void(const ZaString&, const ZaArray<ZaHatchPatternLine>&)>& take) {
  using namespace ZaDbHatchPatternFileDetail;
  PatLines lines(text);
  std::string line, name;
  // A pattern has to start with a header line; any other line at this point ends the reading.
  while (lines.next(line) && headerName(line, name)) {
    ZaArray<ZaHatchPatternLine> pattern;
    while (lines.next(line)) {
      if (line[0] == '*') {
        // The header belongs to the next pattern, so it is given back for the outer loop to read.
        // Without this every second pattern would be lost.
        lines.pushBack();
        break;
      }
      const std::vector<double> v = numbers(line);
      // A line with fewer than five numbers closes the pattern, and the lines gathered before it
      // are still delivered below.
      if (v.size() < 5) break;
      pattern.append(lineOf(v));
    }
    take(ZaString(name.c_str(), CP_UTF_8), pattern);
  }
}

// ----- Built-in definitions -----

namespace ZaDbHatchPatternFileDetail {
// Only a lone "*" stands for all names. Anything else is compared as a whole name, so "ANSI*" is
// not expanded.
bool matches(const ZaString& name, const ZaString& wildcard) {
  return wildcard == ZaString(L"*") || name.iCompare(wildcard) == 0;
}

/// Pattern files larger than this are refused.
constexpr std::streamoff kMaxPatFileBytes = 64 << 20;

/// The code units of `width` bytes from `at` on, in the given byte order.
std::vector<std::uint32_t> patUnits(const std::string& bytes, std::size_t at, std::size_t width, bool bigEndian) {
  std::vector<std::uint32_t> units;
  units.reserve((bytes.size() - at) / width);
  // Bytes at the end that do not fill a unit are dropped: 5 bytes at width 2 give 2 units.
  for (std::size_t i = at; i + width <= bytes.size(); i += width) {
    std::uint32_t u = 0;
    // Units are built from the highest byte down, so little-endian input is read backwards: 41 00
    // gives 0x0041.
    for (std::size_t k = 0; k < width; ++k) u = (u << 8) | std::uint8_t(bytes[i + (bigEndian ? k : width - 1 - k)]);
    units.push_back(u);
  }
  return units;
}

/// Code units as characters: UTF-16 pairs joined, anything that is no
/// character replaced by U+FFFD.
std::wstring patCharacters(const std::vector<std::uint32_t>& units) {
  std::wstring out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    // A zero is replaced as well, because the caller passes the result on through c_str(), where
    // it would end the text early.
    if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF || c == 0) c = 0xFFFD;
    out.push_back(wchar_t(c));
  }
  return out;
}

/// The text of a ".pat" file in UTF-8: read by its byte-order mark (UTF-8,
/// UTF-16 or UTF-32 in either byte order), else in the system code page.
std::string patTextAsUtf8(const std::string& bytes) {
  // The length is passed along because some marks contain zero bytes, at which a plain C string
  // comparison would stop.
  auto starts = [&](const char* mark, std::size_t n) { return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0; };
  if (starts("\xEF\xBB\xBF", 3)) return bytes.substr(3);
  std::vector<std::uint32_t> units;
  // The four-byte marks are tested first: the UTF-32 mark FF FE 00 00 begins with the UTF-16 mark
  // FF FE and would otherwise be taken for it.
  if (starts("\xFF\xFE\0\0", 4)) units = patUnits(bytes, 4, 4, false);
  else if (starts("\0\0\xFE\xFF", 4)) units = patUnits(bytes, 4, 4, true);
  else if (starts("\xFF\xFE", 2)) units = patUnits(bytes, 2, 2, false);
  else if (starts("\xFE\xFF", 2)) units = patUnits(bytes, 2, 2, true);
  else return ZaAnsiString(ZaString(bytes.c_str(), CP_CNT), CP_UTF_8).c_str();
  return ZaAnsiString(ZaString(patCharacters(units).c_str()), CP_UTF_8).c_str();
}

std::string fileText(const ZaString& path) {
  // Opening at the end makes tellg give the file size, and binary mode keeps that size equal to
  // the bytes read.
  std::ifstream in(std::string(ZaAnsiString(path, CP_UTF_8).c_str()), std::ios::binary | std::ios::ate);
  // Failures leave here as exceptions, not as result codes, and neither loadPattern nor
  // retrievePattern catches them.
  if (!in) throw ZaError(eFileNotFound);
  const std::streamoff size = in.tellg();
  // tellg gives -1 when it fails, so the size is tested before it is converted to an unsigned
  // length.
  if (size < 0 || size > kMaxPatFileBytes) throw ZaError(eInvalidInput);
  in.seekg(0);
  std::string text(std::size_t(size), '\0');
  in.read(text.data(), size);
  return patTextAsUtf8(text);
}
}  // namespace ZaDbHatchPatternFileDetail

using namespace ZaDbHatchPatternFileDetail;

// ----- Manager -----

ZaHatchPatternManagerImpl& ZaHatchPatternManagerImpl::instance() {
  static ZaStaticRxObject<ZaHatchPatternManagerImpl> manager;
  return manager;
}

// Makes a separate manager with its own cache for one host. The raw pointer returned depends on
// holder, since the local smart pointer is gone when the function ends.
ZaHatchPatternManager* ZaHatchPatternManagerImpl::makeForHost(ZaDbHostAppServices* host, ZaRxObjectPtr& holder) {
  ZaSmartPtr<ZaHatchPatternManager> made = ZaRxObjectImpl<ZaHatchPatternManagerImpl, ZaHatchPatternManager>::createObject();
  made->setApplicationService(host);
  holder = made.get();
  return made.get();
}

ZaResult ZaHatchPatternManagerImpl::loadText(const std::string& text, const ZaString& wildcard,
                                             const ZaString& suffix) {
  // Stays at this value when no name in the text matches, which tells the caller that the text was
  // read but the pattern is not in it.
  ZaResult result = eHatchInvalidPatternName;
  zaDbHatchReadPatText(text, [&](const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines) {
    if (!matches(name, wildcard)) return;
    m_cache.emplace(name + suffix, lines);
    result = eOk;
  });
  return result;
}

ZaResult ZaHatchPatternManagerImpl::loadPattern(const ZaString& fileName, const ZaString& wildcard,
                                                const ZaString& suffix) {
  // With a host its search decides the path, and an empty path means not found. Without one the
  // file name itself serves as the path.
  const ZaString path = m_host ? m_host->findFile(fileName, nullptr, kPatternFile) : fileName;
  if (!path.isEmpty()) return loadText(fileText(path), wildcard, suffix);
  // The built-in tables are reached only when no file was found, so a standard pattern file on the
  // host's search path takes precedence over them.
  if (fileName == ZaString(ZaDbFileLiterals::kHatchEnglishPatFile)) return loadInternalPat(zaDbHatchBuiltInTable(false), wildcard, suffix);
  if (fileName == ZaString(ZaDbFileLiterals::kHatchMetricPatFile)) return loadInternalPat(zaDbHatchBuiltInTable(true), wildcard, suffix);
  return eFileNotFound;
}

ZaResult ZaHatchPatternManagerImpl::loadInternalPat(const std::vector<std::uint8_t>& table, const ZaString& wildcard,
                                                    const ZaString& suffix) {
  ZaResult result = eHatchInvalidPatternName;
  const ZaResult read =
      zaDbHatchReadPatTable(table.data(), table.size(), [&](const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines) {
        if (!matches(name, wildcard)) return;
        m_cache.emplace(name + suffix, lines);
        result = eOk;
      });
  // A damaged table is reported even if a pattern matched before the damage, and patterns cached
  // up to then stay in the cache.
  return read != eOk ? read : result;
}

ZaResult ZaHatchPatternManagerImpl::retrievePattern(int type, const ZaString& name, int measurement,
                                                    ZaArray<ZaHatchPatternLine>& lines) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (type == ZaDbHatch::kUserDefined) return eInvalidInput;
  ZaString file, suffix;
  if (type == ZaDbHatch::kPreDefined) {
    // Measurement 0 selects the English set and any other value the metric one.
    const bool english = measurement == 0;
    file = english ? ZaDbFileLiterals::kHatchEnglishPatFile : ZaDbFileLiterals::kHatchMetricPatFile;
    suffix = english ? L"_eng" : L"_iso";
    bool& loaded = english ? m_englishLoaded : m_metricLoaded;
    // The result is dropped on purpose of the flag below: a set is tried once, and a failed load
    // shows up as a missing name. If loading throws, the flag stays false and the next call tries
    // again.
    if (!loaded) loadPattern(file, L"*", suffix);
    loaded = true;
  } else if (type == ZaDbHatch::kCustomDefined) {
    // A custom pattern is looked for in a file of its own name, so "Brick" is read from
    // "Brick.pat" and cached without a suffix.
    file = name + L".pat";
  }
  auto found = m_cache.find(name + suffix);
  // A predefined set has been loaded whole by now, so a miss there is final. For other types the
  // file is read on demand.
  if (found == m_cache.end() && type != ZaDbHatch::kPreDefined) {
    const ZaResult result = loadPattern(file, name, suffix);
    // A file without the wanted name is not returned from here; the second lookup misses too and
    // gives the same code below.
    if (result != eOk && result != eHatchInvalidPatternName) return result;
    found = m_cache.find(name + suffix);
  }
  if (found == m_cache.end()) return eHatchInvalidPatternName;
  lines = found->second;
  return eOk;
}

void ZaHatchPatternManagerImpl::appendPattern(int type, const ZaString& name,
                                              const ZaArray<ZaHatchPatternLine>& lines, int measurement) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (type == ZaDbHatch::kUserDefined) throw ZaError(eInvalidInput);
  // Follows the suffix rule of retrievePattern, otherwise an appended pattern could not be found
  // again.
  const ZaString suffix = type != ZaDbHatch::kPreDefined ? ZaString() : measurement == 0 ? L"_eng" : L"_iso";
  m_cache.emplace(name + suffix, lines);
}

ZaResult ZaHatchPatternManagerImpl::retrievePatternList(int type, int measurement, ZaArray<ZaString>& names) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  names.clear();
  if (type == ZaDbHatch::kUserDefined) return eInvalidInput;
  ZaString suffix;
  if (type == ZaDbHatch::kPreDefined) {
    // Listing loads nothing: until retrievePattern has loaded the set, the list is empty and the
    // result still eOk.
    if (!(measurement == 0 ? m_englishLoaded : m_metricLoaded)) return eOk;
    suffix = measurement == 0 ? L"_eng" : L"_iso";
  }
  for (const auto& [key, lines] : m_cache) {
    // Both suffixes are four characters long, so "ANSI31_eng" is listed as "ANSI31". Without a
    // suffix, keys that end in either one are left out.
    const ZaString tail = key.right(4);
    if (!suffix.isEmpty() && tail == suffix) names.append(key.left(key.getLength() - 4));
    else if (suffix.isEmpty() && tail != ZaString(L"_eng") && tail != ZaString(L"_iso")) names.append(key);
  }
  return eOk;
}

void ZaHatchPatternManagerImpl::reset() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_cache.clear();
  // The flags have to fall with the cache, or predefined patterns would count as loaded and never
  // be read again.
  m_englishLoaded = m_metricLoaded = false;
}
