#include "app/ZaAppCodePage.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <map>
#include <memory>

#include <uchardet/uchardet.h>

#include "app/CVXCadCommon.h"
#include "app/ZaAppPaths.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/base/ZaSharedLibrary.h"

namespace zaapp_codepage {
constexpr std::size_t kLast = 399;

// Position after the line end that follows `pos`; npos past the window.
std::size_t nextLine(const std::string& w, std::size_t pos) {
  const std::size_t lf = w.find('\n', pos);
  return lf == std::string::npos || lf + 1 > kLast ? std::string::npos : lf + 1;
}

// Position of the line end (CR of CR LF, or LF) at or after `pos`.
std::size_t lineEnd(const std::string& w, std::size_t pos) {
  const std::size_t lf = w.find('\n', pos);
  if (lf == std::string::npos || lf > kLast) return std::string::npos;
  return lf > pos && w[lf - 1] == '\r' ? lf - 1 : lf;
}

std::size_t afterLineEnd(const std::string& w, std::size_t end) { return w[end] == '\r' ? end + 2 : end + 1; }
}  // namespace zaapp_codepage

std::string zaAppDxfHeaderWindow(const std::string& fileStart) {
  std::string w = fileStart.substr(0, std::min<std::size_t>(fileStart.size(), 399));
  const std::size_t zero = w.find('\0');
  if (zero != std::string::npos) w.resize(zero);
  return w;
}

std::string zaAppDxfVersion(const std::string& w) {
  const std::size_t at = w.find(ZaDbFileLiterals::Dxf::kVersionVar);
  if (at == std::string::npos) return std::string();
  for (std::size_t p = at + 10; p + 1 < w.size() && p < zaapp_codepage::kLast; ++p) {
    if (w[p] == 'A' || w[p + 1] == 'C') return p + 6 <= w.size() ? w.substr(p, 6) : std::string();
  }
  return std::string();
}

bool zaAppDxfCodePageValue(const std::string& w, std::string& value, std::size_t& start, std::size_t& end) {
  const std::size_t at = w.find(ZaDbFileLiterals::Dxf::kCodePageVar);
  if (at == std::string::npos || at + 14 > w.size()) return false;
  start = zaapp_codepage::nextLine(w, at + 14);
  if (start == std::string::npos) return false;
  end = zaapp_codepage::lineEnd(w, start);
  if (end == std::string::npos) return false;
  value = w.substr(start, end - start);
  return true;
}

int GetCPageIdByName(const std::string& name) {
  ZaCodePageId id = CP_UNDEFINED;
  if (name.empty() || ZaCharMapper::codepageDescToId(zaAppWide(name), id) != eOk) return 0;
  return int(id);
}

std::string zaAppCodePageName(int id) {
  ZaString name;
  ZaCharMapper::codepageIdToDesc(ZaCodePageId(id), name);
  std::string upper = zaAppUtf8(name);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

int zaAppCharsetCodePage(const std::string& charset, bool& known) {
  static const std::map<std::string, int> table = {
      {"ASCII", 1}, {"UTF-8", 45}, {"BIG5", 24}, {"UHC", 40}, {"GB2312", 31}, {"IBM852", 13}, {"IBM855", 14},
      {"IBM865", 20}, {"IBM866", 27}, {"ISO-8859-1", 2}, {"ISO-8859-2", 3}, {"ISO-8859-3", 4},
      {"ISO-8859-4", 5}, {"ISO-8859-5", 6}, {"ISO-8859-6", 7}, {"ISO-8859-7", 8}, {"ISO-8859-8", 9},
      {"ISO-8859-9", 10}, {"SHIFT_JIS", 38}, {"WINDOWS-1250", 28}, {"WINDOWS-1251", 29},
      {"WINDOWS-1252", 30}, {"WINDOWS-1253", 32}, {"WINDOWS-1255", 34}, {"WINDOWS-1256", 35},
      {"WINDOWS-1257", 36}, {"WINDOWS-1258", 44}, {"HZ-GB-2312", 0}, {"GB18030", 0}, {"KOI8-R", 0},
      {"UTF-16", 0}, {"UTF-32", 0}, {"EUC-JP", 0}, {"EUC-KR", 0}, {"EUC-TW", 0}, {"ISO-2022-CN", 0},
      {"ISO-2022-JP", 0}, {"ISO-2022-KR", 0}, {"ISO-8859-10", 0}, {"ISO-8859-11", 0}, {"ISO-8859-13", 0},
      {"ISO-8859-15", 0}, {"ISO-8859-16", 0}, {"MAC-CENTRALEUROPE", 0}, {"MAC-CYRILLIC", 0}, {"TIS-620", 0},
      {"VISCII", 0}};
  auto it = table.find(charset);
  known = it != table.end();
  return known ? it->second : 0;
}

namespace zaapp_codepage {
int replaceValue(std::string& bytes, const std::string& w, int id) {
  std::string old;
  std::size_t start = 0, end = 0;
  if (!zaAppDxfCodePageValue(w, old, start, end)) return 0;
  const std::string name = zaAppCodePageName(id);
  if (name.size() == old.size()) {
    bytes.replace(start, old.size(), name);
    return id;
  }
  bytes = bytes.substr(0, start) + name + "\r\n" + bytes.substr(afterLineEnd(w, end));
  return id;
}

int insertValue(std::string& bytes, const std::string& w, const std::string& version, int id) {
  if (version.size() != 6 || version.compare(0, 2, "AC") != 0) return 0;
  int number = 0;
  for (char c : version.substr(2)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  if (number > 1013) return 0;
  const std::size_t next = nextLine(w, w.find(version));
  if (next == std::string::npos) return 0;
  const std::size_t end = lineEnd(w, next);
  if (end == std::string::npos) return 0;
  bytes = bytes.substr(0, end) + "\r\n" + std::string(ZaDbFileLiterals::Dxf::kCodePageVar) + "\r\n  3\r\n" + zaAppCodePageName(id) + "\r\n  9\r\n" +
          bytes.substr(afterLineEnd(w, end));
  return id;
}

bool carriesCodePage(const std::string& v) { return v == "AC1014" || v == "AC1015" || v == "AC1018"; }
}  // namespace zaapp_codepage

int putCodePageDXF(std::string& bytes, int id) {
  const std::string w = zaAppDxfHeaderWindow(bytes.substr(0, 400));
  const std::string version = zaAppDxfVersion(w);
  if (zaapp_codepage::carriesCodePage(version)) return zaapp_codepage::replaceValue(bytes, w, id);
  return zaapp_codepage::insertValue(bytes, w, version, id);
}

namespace zaapp_codepage {
// The charset detector, opened on first use: only DXF files that name no
// code page need it, and it brings the shared C++ library into the run.
#define ZA_APP_UCHARDET_FUNCTIONS(X) \
  X(uchardet_new) X(uchardet_delete) X(uchardet_handle_data) X(uchardet_data_end) X(uchardet_get_charset)

struct Uchardet {
#define ZA_APP_UCHARDET_POINTER(name) decltype(&::name) name = nullptr;
  ZA_APP_UCHARDET_FUNCTIONS(ZA_APP_UCHARDET_POINTER)
#undef ZA_APP_UCHARDET_POINTER
};

const Uchardet* uchardet() {
  static const std::unique_ptr<Uchardet> library =
      zaLoadSharedLibrary<Uchardet>(ZA_UCHARDET_SONAME, ZA_UCHARDET_PATH, [](void* handle, Uchardet& table) {
        bool all = true;
#define ZA_APP_UCHARDET_RESOLVE(name) all = zaResolveEntry(handle, #name, table.name) && all;
        ZA_APP_UCHARDET_FUNCTIONS(ZA_APP_UCHARDET_RESOLVE)
#undef ZA_APP_UCHARDET_RESOLVE
        return all;
      });
  return library.get();
}

// Whether `n` bytes after `before` are plain 7-bit text without an escape:
// no byte from 0x80 up, no ESC and no "~{".
bool plainChunk(const char* p, std::size_t n, char before) {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p + i, 8);
    bits |= word;
  }
  for (; i < n; ++i) bits |= static_cast<unsigned char>(p[i]);
  if ((bits & 0x8080808080808080u) != 0 || std::memchr(p, '\x1b', n)) return false;
  for (const char* b = p; (b = static_cast<const char*>(std::memchr(b, '{', n - std::size_t(b - p)))); ++b) {
    if ((b == p ? before : b[-1]) == '~') return false;
  }
  return true;
}

// Whether the whole file is such text. The detector names it "ASCII" before
// any of its probers runs, so it need not be opened for it, and most DXF
// files are such text. Leaves the file at its start.
bool plainAscii(FILE* file) {
  std::vector<char> chunk(65536);
  char last = 0;
  bool plain = true, any = false;
  for (std::size_t n; plain && (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0; any = true) {
    plain = plainChunk(chunk.data(), n, last);
    last = chunk[n - 1];
  }
  std::rewind(file);
  return plain && any;
}

/// The charset the detector names for the file's bytes; empty when it
/// names none or cannot be opened.
std::string detectedCharset(FILE* file) {
  if (plainAscii(file)) return "ASCII";
  const Uchardet* lib = uchardet();
  if (!lib) return {};
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(lib->uchardet_new(),
                                                                                     lib->uchardet_delete);
  std::vector<char> chunk(65536);
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
    if (lib->uchardet_handle_data(detector.get(), chunk.data(), n) != 0) {
      std::fputs("uchardet handle data error.\n", stderr);
      break;
    }
  }
  lib->uchardet_data_end(detector.get());
  return lib->uchardet_get_charset(detector.get());
}
}  // namespace zaapp_codepage

int CVXPdfExport::detectCodePage(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
  if (!file) return 0;
  const std::string name = zaapp_codepage::detectedCharset(file.get());
  if (name.empty()) {
    out_warnings.push_back("Warning: Unable to detect the charset of the DXF file.");
    return 0;
  }
  bool known = false;
  const int id = zaAppCharsetCodePage(name, known);
  if (!known)
    out_warnings.push_back("Warning: The charset detected in the DXF file '" + name +
                           "' was not matched to any equivalent codepage id.");
  return id;
}

namespace zaapp_codepage {
bool readStart(const std::string& path, std::string& start) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  start.assign(400, '\0');
  in.read(start.data(), 400);
  start.resize(std::size_t(in.gcount()));
  return true;
}

std::string freshName() { return zaAppUtf8(zarxSystemServices()->getTempFileName()); }

/// A code page for the test whether the header can take one (ASCII).
constexpr int kAnyCodePage = 1;
}  // namespace zaapp_codepage

bool CVXPdfExport::validateCodePageDXF(const std::string& input, std::string& output) {
  std::string start;
  if (!zaapp_codepage::readStart(input, start)) return false;
  const std::string w = zaAppDxfHeaderWindow(start);
  std::string value;
  std::size_t s = 0, e = 0;
  if (zaapp_codepage::carriesCodePage(zaAppDxfVersion(w)) && zaAppDxfCodePageValue(w, value, s, e) &&
      GetCPageIdByName(value) != 0)
    return true;
  out_warnings.push_back(
      "Warning: Input DXF file has no codepage specfied. Will read the input file completely and analyze its "
      "contents to try to detect its encoding.'");
  // The rewrite reads only the header window: when it cannot name a code
  // page there (a version that keeps its text in UTF-8), it would fail on
  // the copy too, so the file is neither read through nor copied. Whether
  // it can does not depend on the page named.
  std::string header = start;
  if (putCodePageDXF(header, zaapp_codepage::kAnyCodePage) != zaapp_codepage::kAnyCodePage) return false;
  const int id = detectCodePage(input);
  if (id == 0) return false;
  const std::string copy = tempPath + "/" + zaapp_codepage::freshName();
  if (!copy_file(input, copy)) return false;
  tempFilesToDelete.push_back(copy);  // removed also when the rewrite fails
  std::fstream file(copy, std::ios::in | std::ios::binary);
  if (!file) return false;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  file.close();
  if (putCodePageDXF(bytes, id) != id) return false;
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) return false;
  output = copy;
  return true;
}
