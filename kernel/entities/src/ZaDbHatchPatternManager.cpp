// The hatch pattern manager and the ".pat" text reader.
#include "ZaDbHatchPatternManager.h"

#include "ZaDbHatchPatternTables.h"

#include <fstream>
#include <sstream>

#include "RxInit.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbHatch.h"
#include "ZaDbHostAppServices.h"
#include "ZaError.h"
#include "ZaStrToD.h"

// Finds hatch patterns by name, reading them from ".pat" text or from built-in tables into one
// cache. A predefined name makes retrievePattern load the whole English or metric set on first
// use, while a custom name loads its own file on demand. Predefined patterns are cached under
// their name plus "_eng" or "_iso", others under the bare name. Both readers hand over one pattern
// at a time to a callback that filters by name and stores it. The methods that look up, append,
// list and reset hold m_lock; the load methods take no lock themselves.
ZA_NO_CONS_DEFINE_MEMBERS(ZaHatchPatternManager, ZaRxObject)

// ----- ".pat" text -----

namespace ZaDbHatchPatternFileDetail {
constexpr double kDegree = 0.017453292519943295;

/// Reads the significant lines of ".pat" text, one at a time.
class PatLines {
 public:
  explicit PatLines(const std::string& text) : m_in(text) {}
  bool next(std::string& line) {
    // A line that was pushed back is returned once more from m_current. Only one line is held, so
    // pushBack may be called once after each next.
    if (m_pushed) {
      m_pushed = false;
      line = m_current;
      return true;
    }
    std::string raw;
    while (std::getline(m_in, raw)) {
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      // Everything from a semicolon on is a comment. What remains must hold a comma or a star, so
      // blank lines are skipped and a returned line is never empty, which lets callers read its
      // first character.
      raw = raw.substr(0, raw.find(';'));
      if (raw.find_first_of(",*") == std::string::npos) continue;
      line = m_current = raw;
      return true;
    }
    return false;
  }
  void pushBack() { m_pushed = true; }

 private:
  std::istringstream m_in;
  std::string m_current;
  bool m_pushed = false;
};

/// The name of a header line, or false for any other line.
bool headerName(const std::string& line, std::string& name) {
  if (line.empty() || line[0] != '*') return false;
  // The name lies between the star and the first comma: "*GRID, square grid" gives "GRID". Without
  // a comma it is the whole rest of the line.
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
    // The search for the comma starts at the field and not at the end of the number, so text left
    // behind a number is passed over.
    pos = line.find(',', pos);
    if (pos == std::string::npos) break;
    ++pos;
  }
  return out;
}

// Needs at least five numbers, which the reader checks first: angle in degrees, base point,
// offset, and then any dashes. The fields 90, 0, 0, 0, 2, 1, -0.5 give an angle of about 1.5708,
// offset (0, 2) and the dashes 1 and -0.5.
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
  while (lines.next(line) && headerName(line, name)) {
    ZaArray<ZaHatchPatternLine> pattern;
    while (lines.next(line)) {
      if (line[0] == '*') {
        // This is the header of the next pattern; it goes back so that the outer loop can read it
        // as such.
        lines.pushBack();
        break;
      }
      const std::vector<double> v = numbers(line);
      // A line with too few numbers closes the pattern, and the lines collected so far are still
      // handed over. Reading goes on only if a header comes next.
      if (v.size() < 5) break;
      pattern.append(lineOf(v));
    }
    take(ZaString(name.c_str()), pattern);
  }
}

// ----- Built-in definitions -----

namespace ZaDbHatchPatternFileDetail {
// The star is understood only as the whole wildcard; any other text must equal the name, ignoring
// case.
bool matches(const ZaString& name, const ZaString& wildcard) {
  return wildcard == ZaString(L"*") || name.iCompare(wildcard) == 0;
}

/// Pattern files larger than this are refused.
constexpr std::streamoff kMaxPatFileBytes = 64 << 20;

std::string fileText(const ZaString& path) {
  std::ifstream in(std::string(ZaAnsiString(path, CP_UTF_8).c_str()), std::ios::binary | std::ios::ate);
  if (!in) throw ZaError(eFileNotFound);
  // The file was opened at its end, so this position is its size. It is checked before the buffer
  // is allocated, and a negative value means that the position could not be read.
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxPatFileBytes) throw ZaError(eInvalidInput);
  in.seekg(0);
  std::string text(std::size_t(size), '\0');
  in.read(text.data(), size);
  // A UTF-8 byte order mark is removed, because the first header would otherwise not begin with a
  // star and reading would stop there.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}
}  // namespace ZaDbHatchPatternFileDetail

using namespace ZaDbHatchPatternFileDetail;

// ----- Manager -----

ZaHatchPatternManagerImpl& ZaHatchPatternManagerImpl::instance() {
  static ZaStaticRxObject<ZaHatchPatternManagerImpl> manager;
  return manager;
}

ZaResult ZaHatchPatternManagerImpl::loadText(const std::string& text, const ZaString& wildcard,
                                             const ZaString& suffix) {
  // The result turns to eOk once a name matches. Otherwise it keeps this code, which
  // retrievePattern takes as "not found" and not as a failed load.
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
  // Without a host the file name itself serves as the path. The built-in tables are used only when
  // the host finds no file, so a file on disk takes precedence over them.
  const ZaString path = m_host ? m_host->findFile(fileName, nullptr, kPatternFile) : fileName;
  if (!path.isEmpty()) return loadText(fileText(path), wildcard, suffix);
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
  // A read error outweighs a match, although patterns handed over before the error remain in the
  // cache.
  return read != eOk ? read : result;
}

ZaResult ZaHatchPatternManagerImpl::retrievePattern(int type, const ZaString& name, int measurement,
                                                    ZaArray<ZaHatchPatternLine>& lines) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (type == ZaDbHatch::kUserDefined) return eInvalidInput;
  ZaString file, suffix;
  if (type == ZaDbHatch::kPreDefined) {
    const bool english = measurement == 0;
    file = english ? ZaDbFileLiterals::kHatchEnglishPatFile : ZaDbFileLiterals::kHatchMetricPatFile;
    suffix = english ? L"_eng" : L"_iso";
    bool& loaded = english ? m_englishLoaded : m_metricLoaded;
    if (!loaded) loadPattern(file, L"*", suffix);
    // The flag is set through the reference even if the load returned an error, so a missing set
    // is not searched for again until reset.
    loaded = true;
  } else if (type == ZaDbHatch::kCustomDefined) {
    file = name + L".pat";
  }
  auto found = m_cache.find(name + suffix);
  // A predefined set has already been loaded whole, so only other types try to load a single
  // pattern here.
  if (found == m_cache.end() && type != ZaDbHatch::kPreDefined) {
    const ZaResult result = loadPattern(file, name, suffix);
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
  // The suffix must be formed as in retrievePattern, or an appended pattern would not be found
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
    // This method loads nothing: until retrievePattern has loaded the set, the list is empty and
    // the result is still eOk.
    if (!(measurement == 0 ? m_englishLoaded : m_metricLoaded)) return eOk;
    suffix = measurement == 0 ? L"_eng" : L"_iso";
  }
  for (const auto& [key, lines] : m_cache) {
    // The last four characters sort the keys: "GRID_iso" is listed as "GRID" among the metric
    // patterns and left out of the custom ones.
    const ZaString tail = key.right(4);
    if (!suffix.isEmpty() && tail == suffix) names.append(key.left(key.getLength() - 4));
    else if (suffix.isEmpty() && tail != ZaString(L"_eng") && tail != ZaString(L"_iso")) names.append(key);
  }
  return eOk;
}

void ZaHatchPatternManagerImpl::reset() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_cache.clear();
  // The flags must fall together with the cache, otherwise retrievePattern would take the sets as
  // loaded and miss every predefined name.
  m_englishLoaded = m_metricLoaded = false;
}
