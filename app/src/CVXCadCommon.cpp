/*
 * Serves the converter as host: converts text between UTF-8 and wide strings, reports warnings and
 * progress, finds files and removes temporary ones. A search runs from findFile through searchFile
 * and probeFile to baseSearch, widening from the name as given to the configured folders, the
 * input's folder and finally the bare file name. Finished searches stay cached until the input
 * path or folder lists change, while base search answers and file probes last for one search at
 * most. Temporary fonts need snapshotTempFontPath before they are written, because cleanUp, also
 * run by the destructor, deletes matching files absent from that snapshot.
 */
#include "app/CVXCadCommon.h"
#include "app/ZaAppGp4.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "runtime/rx/RxInit.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/text/ZaPrintConsole.h"
#include "runtime/io/ZaStreamBuf.h"
#include "app/ZaAppPaths.h"

std::string out_pipe_data;
std::vector<std::string> out_warnings;
// Shared by all instances, so a path that cleanUp could not remove outlives the object that listed
// it.
std::vector<std::string> CVXPdfExport::files_to_delete_retry;

std::string zaAppUtf8(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), bytes);
  std::string out(bytes.asArrayPtr(), bytes.asArrayPtr() + bytes.size());
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

ZaString zaAppWide(const std::string& utf8) {
  ZaArray<wchar_t> chars;
  if (utf8.empty()) return ZaString();
  ZaCharMapper::utf8ToUnicode(utf8.data(), int(utf8.size()), chars);
  // The mapper ends its output with a terminating zero, not part of the text.
  int n = int(chars.size());
  while (n > 0 && chars[n - 1] == L'\0') --n;
  return ZaString(chars.asArrayPtr(), n);
}

// ---- drawing host services ------------------------------------------------

ZaSmartPtr<ZaDbDatabase> ExHostAppServices::readFile(const ZaString& path, bool allowCPConversion, bool partialLoad,
                                                     std::uint32_t shareMode, const ZaString& password) {
  ZaSmartPtr<ZaStreamBuf> stream =
      zarxSystemServices()->createFile(path, Zav::kFileRead, Zav::FileShareMode(shareMode), Zav::kOpenExisting);
  return readFile(stream.get(), allowCPConversion, partialLoad, password);
}

void ExHostAppServices::warning(const char*, const ZaString& text) {
  // Without a list the warning is dropped, and a full list ends the call before any text is
  // converted. Repeats are compared with the prefix included, as that is how lines are stored.
  if (!collectedWarnings || collectedWarnings->size() >= kZaAppMaxCollectedWarnings) return;
  const std::string line = "Warning: " + zaAppUtf8(text);
  if (std::find(collectedWarnings->begin(), collectedWarnings->end(), line) == collectedWarnings->end())
    collectedWarnings->push_back(line);
}

void ExHostAppServices::start(const ZaString& displayString) {
  if (!progressSilent) zaPrintConsoleString(L"%ls------- Started %ls\n", progressPrefix.c_str(), displayString.c_str());
}

void ExHostAppServices::stop() {
  if (!progressSilent) zaPrintConsoleString(L"%ls------- Stopped\n", progressPrefix.c_str());
}

void ExHostAppServices::setLimit(int max) {
  progressLimit = max;
  progressCount = 0;
  progressShown = 0;
  if (!progressSilent) zaPrintConsoleString(L"%lsMeter Limit: %d\n", progressPrefix.c_str(), max);
}

void ExHostAppServices::meterProgress() {
  ++progressCount;
  if (progressSilent) return;
  const double p = double(progressCount) / double(progressLimit) * 100.0;
  const double q = double(progressShown) / double(progressLimit) * 100.0;
  // Prints only after more than 0.7 percentage points since the last line. With a limit of 200,
  // step 1 (0.5%) is silent, step 2 prints 1%, and step 4 prints next at 2%. With a limit of 0, p
  // is infinite and q is NaN until something is shown, so the comparison fails and nothing prints.
  if (p - q > 0.7) {
    zaPrintConsoleString(L"%lsProgress: %2.2lf%%\n", progressPrefix.c_str(), p);
    progressShown = progressCount;
  }
}

// ---- file search -----------------------------------------------------------

CVXPdfExport::~CVXPdfExport() { cleanUp(); }

void CVXPdfExport::parseEnvPathForTest(std::string& path) { zaAppExpandEnvPath(path); }

// Hints 1 to 3 search the font folders, any other value the reference folders.
const std::vector<std::string>& CVXPdfExport::foldersFor(FindFileHint hint) const {
  return hint >= 1 && hint <= 3 ? fontFolders : xrefSearchFolders;
}

std::string CVXPdfExport::baseSearch(const std::string& path, FindFileHint hint) {
  // The qualified call picks the base class's search; the findFile of this class would lead back
  // here through probeFile.
  if (!m_baseSearches) return zaAppUtf8(ZaDbHostAppServices::findFile(zaAppWide(path), nullptr, hint));
  const auto key = std::make_pair(int(hint), path);
  if (auto known = m_baseSearches->find(key); known != m_baseSearches->end()) return known->second;
  // The right side is evaluated before the entry is made, so a search that throws leaves no empty
  // answer behind. Misses are stored like hits and are not searched again.
  return (*m_baseSearches)[key] = zaAppUtf8(ZaDbHostAppServices::findFile(zaAppWide(path), nullptr, hint));
}

std::string CVXPdfExport::findFileHelper(const std::string& fileName, FindFileHint hint) {
  return fileName.empty() ? std::string() : baseSearch(fileName, hint);
}

ZaString CVXPdfExport::findFile(const ZaString& fileName, ZaRxObject* db, FindFileHint hint) {
  // A drawing referenced from another is looked for beside that drawing
  // first: a nested reference's relative path starts from its own drawing.
  if (hint == kXRefDrawing && db && !fileName.isEmpty())
    if (ZaString found = ZaDbHostAppServices::findFile(fileName, db, hint); !found.isEmpty()) return found;
  // The database plays no part from here on, which lets the cached answer serve whichever drawing
  // asks.
  return zaAppWide(findFile(zaAppUtf8(fileName), hint));
}

std::string CVXPdfExport::searchBesideInput(const std::string& folder, const std::string& name, FindFileHint hint) {
  std::string found = baseSearch(folder + "/" + name, hint);
  for (const std::string& f : foldersFor(hint)) {
    if (!found.empty()) break;
    // Folder entries count as relative to `folder` even with a leading "/": "fonts" and "/fonts"
    // under "/jobs" both give "/jobs/fonts/".
    found = baseSearch(folder + (f.starts_with("/") ? "" : "/") + f + "/" + name, hint);
  }
  return found;
}

namespace zaapp_cvxprobe {
// The answers kept by the outermost probe scope of this thread, or null.
thread_local std::map<std::pair<std::wstring, int>, bool>* t_answers = nullptr;

// Keeps the answers of the base search for one search, then gives the
// slot back as it was (a search started inside one keeps its own).
class BaseSearchMemo {
 public:
  using Answers = std::map<std::pair<int, std::string>, std::string>;
  // Taking the address of m_answers works because it is declared, and so constructed, before
  // m_outer. The slot itself must outlive the memo, since the destructor writes to it.
  explicit BaseSearchMemo(Answers*& slot) : m_slot(slot), m_outer(std::exchange(slot, &m_answers)) {}
  ~BaseSearchMemo() { m_slot = m_outer; }
  BaseSearchMemo(const BaseSearchMemo&) = delete;
  BaseSearchMemo& operator=(const BaseSearchMemo&) = delete;

 private:
  Answers m_answers;
  Answers*& m_slot;
  Answers* m_outer;
};
}  // namespace zaapp_cvxprobe

// Inside a probe scope each path and mode is asked of the system once, so a file created after its
// first probe still shows the old answer until the scope ends.
bool ExSystemServices::accessFile(const ZaString& path, int accessMode) {
  auto* answers = zaapp_cvxprobe::t_answers;
  if (!answers) return RxSystemServicesImpl::accessFile(path, accessMode);
  const auto key = std::make_pair(std::wstring(path.c_str()), accessMode);
  if (auto known = answers->find(key); known != answers->end()) return known->second;
  return (*answers)[key] = RxSystemServicesImpl::accessFile(path, accessMode);
}

// A scope opened inside another leaves the outer map in place, and its destructor must not clear
// the pointer the outer one still uses.
ExSystemServices::ProbeScope::ProbeScope() : m_outermost(zaapp_cvxprobe::t_answers == nullptr) {
  if (m_outermost) zaapp_cvxprobe::t_answers = &m_answers;
}

ExSystemServices::ProbeScope::~ProbeScope() {
  if (m_outermost) zaapp_cvxprobe::t_answers = nullptr;
}

namespace zaapp_cvxfind {
// The separators keep different lists apart: folders "a" and "b" give "a", tab, "b", tab, while a
// single "ab" gives "ab", tab.
std::string searchContext(const CVXPdfExport& services) {
  std::string context = services.inputPath;
  for (const auto* list : {&services.fontFolders, &services.xrefSearchFolders}) {
    context += '\n';
    for (const std::string& folder : *list) context += folder + '\t';
  }
  return context;
}
}  // namespace zaapp_cvxfind

std::string CVXPdfExport::findFile(const std::string& fileName, FindFileHint hint) {
  if (fileName.empty()) return std::string();
  std::string context = zaapp_cvxfind::searchContext(*this);
  // A changed input path or folder list can change the result of any earlier search, so all of
  // them are dropped together.
  if (context != m_fileSearchContext) {
    m_fileSearches.clear();
    m_fileSearchContext = std::move(context);
  }
  const auto key = std::make_pair(int(hint), fileName);
  if (auto known = m_fileSearches.find(key); known != m_fileSearches.end()) return known->second;
  ++m_fileSearchesMade;
  return m_fileSearches[key] = searchFile(fileName, hint);
}

std::string CVXPdfExport::searchFile(const std::string& fileName, FindFileHint hint) {
  bool gp4 = false;
  std::string found;
  {
    // The block ends both caches before handleGP4 runs, so that probes for the file it writes are
    // not answered from results older than the file.
    ExSystemServices::ProbeScope probes;
    zaapp_cvxprobe::BaseSearchMemo memo(m_baseSearches);
    found = probeFile(fileName, hint, gp4);
  }
  // A GP4 raster found is rewrapped into a new file, after the probes.
  return gp4 ? handleGP4(found, hint) : found;
}

std::string CVXPdfExport::probeFile(const std::string& fileName, FindFileHint hint, bool& gp4) {
  std::string found = findFileHelper(fileName, hint);
  if (!found.empty()) {
    gp4 = zaAppIsGp4Name(fileName);
    return found;
  }
  for (const std::string& f : foldersFor(hint)) {
    found = baseSearch(f + "/" + fileName, hint);
    if (!found.empty()) return found;
  }
  const std::string normalized = normalizePath(inputPath);
  const std::size_t slash = normalized.rfind('/');
  if (slash != std::string::npos) {
    found = searchBesideInput(normalized.substr(0, slash), fileName, hint);
    if (!found.empty()) return found;
    // Cuts the last component off the input path as originally spelled. For "C:\jobs\a.dwg" the
    // normalized name is 13 long with its last "/" at 7, so fromEnd is 5, keep is 7 and the folder
    // is "C:\jobs". The size test keeps the unsigned subtraction from wrapping. If both spellings
    // agree, the memo answers the second round.
    const std::size_t fromEnd = normalized.size() - slash - 1;
    const std::size_t keep = inputPath.size() > fromEnd ? inputPath.size() - fromEnd - 1 : 0;
    found = searchBesideInput(inputPath.substr(0, keep), fileName, hint);
    if (!found.empty()) return found;
  }
  HandleAbsolutePath(fileName, found, hint);
  gp4 = !found.empty() && zaAppIsGp4Name(fileName);
  return found;
}

// Drops the folders of the requested name, so "D:/old/x.shx" is looked for as "x.shx", first
// beside the input and then in the hint's folders. The first hit wins; `result` stays empty if
// there is none.
void CVXPdfExport::HandleAbsolutePath(const std::string& fileName, std::string& result, FindFileHint hint) {
  const std::string n = normalizePath(fileName);
  const std::string bare = n.rfind('/') == std::string::npos ? n : n.substr(n.rfind('/') + 1);
  const std::string d = normalizePath(inputPath);
  if (d.rfind('/') != std::string::npos) result = baseSearch(d.substr(0, d.rfind('/') + 1) + bare, hint);
  for (const std::string& f : foldersFor(hint)) {
    if (!result.empty()) return;
    result = baseSearch(f + "/" + bare, hint);
  }
}

// ---- clean-up --------------------------------------------------------------

namespace zaapp_cleanup {
bool isTempFont(const std::string& name) {
  const std::string lower = zaAppLower(name);
  return lower.ends_with(".shx") || lower.ends_with(".dwfembeddedfont.ttf");
}

std::vector<std::string> tempFonts(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overloads report failure without throwing, so a missing or unreadable folder
  // just ends the loop. Subfolders are not entered.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && isTempFont(it->path().filename().string())) out.push_back(it->path().string());
  }
  return out;
}
}  // namespace zaapp_cleanup

// Must run before the export writes fonts: whatever is not recorded here counts as new and is
// deleted later. Both passes normalize the same tempFontPath, which makes the stored paths
// comparable as text.
void CVXPdfExport::snapshotTempFontPath() {
  tempFontFilesBefore.clear();
  if (tempFontPath.empty()) return;
  for (const std::string& f : zaapp_cleanup::tempFonts(normalizePath(tempFontPath))) tempFontFilesBefore.insert(f);
}

void CVXPdfExport::deleteTempFilesFromTempFontPath() {
  if (tempFontPath.empty()) return;
  for (const std::string& f : zaapp_cleanup::tempFonts(normalizePath(tempFontPath))) {
    if (!tempFontFilesBefore.count(f)) std::remove(f.c_str());
  }
}

// May run more than once: the lists and tempFontPath are emptied, so the destructor's call after
// an explicit one finds nothing left to delete.
void CVXPdfExport::cleanUp() {
  layoutMap.clear();
  xrefMap.clear();
  dgnXrefs.clear();
  for (const std::string& path : tempFilesToDelete) {
    if (std::remove(path.c_str()) != 0) files_to_delete_retry.push_back(path);
  }
  tempFilesToDelete.clear();
  if (!tempFontPath.empty()) {
    deleteTempFilesFromTempFontPath();
    tempFontPath.clear();
  }
}
