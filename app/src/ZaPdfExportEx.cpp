// The job run: start the kernel, read the job, set up fonts, read the
// input, prepare the layouts and pages, export, report, clean up.
#include "app/ZaPdfExportEx.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <set>

#include "runtime/db/DbLib.h"
#include "ZaAppJobRun.h"
#include "runtime/rx/RxInit.h"
#include "runtime/gi/GiTextStyle.h"
#include "app/ZaAppExportParams.h"
#include "app/ZaAppPaths.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaapp_run {

// Flushes after every message, so the text is already out if a later step ends the process
// abruptly.
void say(const std::string& text, bool blankLine) { std::cout << text << (blankLine ? "\n\n" : "\n") << std::flush; }

// readlink cuts a long path without an error and adds no terminating zero, so a result that fills
// the buffer counts as cut: 4096 bytes returned into 4096 leads to another try with 8192. An empty
// string means the link could not be read.
std::string programPath() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (std::size_t(n) < buffer.size()) return std::string(buffer.data(), std::size_t(n));
    buffer.resize(buffer.size() * 2);
  }
}

// The host services are hooked into m_dgn and given their layer defaults before zaInitialize
// receives them. The two layer flags hold unless applyUserOptions finds them set in the job.
void JobRun::startKernel() {
  zarxInitialize(&m_dgn);
  m_dgn.progressSilent = true;
  m_dgn.dbServices = static_cast<ZaDbHostAppServices*>(&m_services);
  m_services.includeInvisibleLayers = true;
  m_services.includeNonPlottableLayers = false;
  zaInitialize(&m_services);
  m_services.setTEXTFILL(true);
  m_services.progressSilent = true;
}

// Failures end in different ways: a file that cannot be opened leaves with code 1, a ZaError is
// printed and parsing goes on with empty text, and any other exception leaves with code 0.
void JobRun::readJobFile() {
  std::string text;
  try {
    ZaSmartPtr<ZaStreamBuf> file = zarxSystemServices()->createFile(zaAppWide(m_jobPath), Zav::kFileRead,
                                                                    Zav::kShareDenyNo, Zav::kOpenExisting);
    if (file.isNull()) {
      say("Unable to read configuration file", false);
      throw EarlyExit{1};
    }
    const std::uint64_t length = file->length();
    // The limit is 16 * 1048576 = 16777216 bytes, and a file of exactly that size still passes.
    // The throw lands in the ZaError handler below, and the bound also keeps the 32-bit cast of
    // the length lossless.
    if (length > (16u << 20)) throw ZaError(eOutOfMemory);  // no job file is that large
    text.assign(std::size_t(length), '\0');
    if (length) file->getBytes(text.data(), std::uint32_t(length));
  } catch (const ZaError& e) {
    say("Morvik Error: " + zaAppUtf8(e.description()), true);
    text.clear();
  } catch (const EarlyExit&) {
    // Without this handler the catch-all below would turn exit code 1 into 0.
    throw;
  } catch (...) {
    say("Unknown Morvik Error.", true);
    throw EarlyExit{0};
  }
  zaAppParseJob(text, m_job);
  m_jobText = std::move(text);
}

void JobRun::findProgramFolders() {
  const std::string program = programPath();
  if (!program.empty()) {
    ZA::Path path(program);
    std::vector<std::string> parts = path.components();
    const std::string lead = program[0] == '/' || program[0] == '\\' ? "/" : "";
    std::string folder;
    // Leaves out the last component, the program's own name: opt, za, zapdf gives "opt/za/".
    // Writing i + 1 < size keeps the unsigned bound from wrapping when there are no components.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder += parts[i] + "/";
    m_programFolder = lead + folder;
    m_programFontFolder = lead + folder + "fonts/";
  }
  m_fontFolderSet.insert(m_programFolder);
  // Goes to the front, ahead of the job's own paths, which readInputOptions appends later.
  m_searchFolders.insert(m_searchFolders.begin(), m_programFolder);
  m_fontFolderSet.insert(m_programFontFolder);
  m_services.loadFontSubstitutionInfoFromJsonFile(m_programFontFolder + "substitution.json");
}

void JobRun::readInputOptions() {
  if (!m_job.hasInputOptions) say("Config file missing input options.", true);
  else if (!m_job.hasInputFile) say("Config file missing input file path.", true);
  if (!m_job.hasInputOptions || !m_job.hasInputFile) throw EarlyExit{0};
  // Only reported; unlike a missing input file, this does not stop the run.
  if (!m_job.hasOutputFile) say("Config file missing output file path.", true);
  if (!m_job.hasOutputJson || !m_job.hasTempPath) {
    say("Temp path not defined in config json.", true);
    throw EarlyExit{0};
  }
  // Must come before the copy into m_inputPath, which would otherwise keep the unexpanded "$"
  // form.
  for (std::string* path : {&m_job.inputFile, &m_job.outputFile, &m_job.outputJson})
    if (path->starts_with("$")) CVXPdfExport::parseEnvPathForTest(*path);
  m_inputPath = m_job.inputFile;
  m_services.inputPath = m_inputPath;
  m_services.tempPath = m_job.tempPath;
  m_services.tempFontPath = m_job.tempFontPath;
  m_services.tempPrefix = m_job.tempPrefix;
  if (!m_job.tempFontPath.empty()) m_fontFolderSet.insert(m_job.tempFontPath);
  for (const std::string& p : m_job.paths) {
    m_fontFolderSet.insert(p);
    m_searchFolders.push_back(p);
  }
  auto& xrefFolders = m_services.xrefSearchFolders;
  if (std::find(xrefFolders.begin(), xrefFolders.end(), m_job.tempPath) == xrefFolders.end())
    xrefFolders.push_back(m_job.tempPath);
}

// Uses up the folder set that findProgramFolders and readInputOptions filled, so it has to run
// after both.
void JobRun::setUpFonts() {
  m_services.snapshotTempFontPath();
  std::vector<std::string> resourceFonts;
  for (const std::string& folder : m_fontFolderSet) {
    const std::string f = normalizePath(folder);
    m_services.fontFolders.push_back(f);
    ZaArray<ZaString> found;
    m_services.collectFilePathsInDirectory(found, zaAppWide(f), L"*.rsc");
    for (const ZaString& s : found) resourceFonts.push_back(zaAppUtf8(s));
    for (const wchar_t* pattern : {L"*.otf", L"*.ttf", L"*.ttc"}) {
      ZaArray<ZaString> files;
      m_services.collectFilePathsInDirectory(files, zaAppWide(f), pattern);
      for (const ZaString& s : files) m_fontFiles.push_back(zaAppUtf8(s));
    }
  }
  m_fontFolderSet.clear();
  m_dgn.setMS_SYMBRSRC(resourceFonts);
  // The descriptor and name are dropped after each pass; the call is made for its effect on
  // m_services.
  for (const std::string& file : m_fontFiles) {
    ZaTtfDescriptor descriptor;
    ZaString name = zaAppWide(file);
    m_services.ttfFileNameByDescriptor(descriptor, name);
  }
  const std::size_t slash = m_inputPath.rfind('/');
  m_inputBaseName = slash == std::string::npos ? m_inputPath : m_inputPath.substr(slash + 1);
  // Cuts four characters, a dot and a three-letter extension: "plan.dwg" becomes "plan", while a
  // name of four characters or fewer becomes empty.
  m_inputBaseName = m_inputBaseName.size() > 4 ? m_inputBaseName.substr(0, m_inputBaseName.size() - 4) : "";
  // Added after the scan above, so the fonts in these folders are not listed in m_fontFiles.
  for (const char* f : {"/usr/share/fonts", "/usr/share/fonts/truetype", "/usr/local/apache-tomcat/fonts"})
    m_services.fontFolders.push_back(f);
  const std::string charMap = m_services.findFile(std::string("voruvo.dat"));
  if (!charMap.empty()) {
    ZaCharMapper::initialize(zaAppWide(charMap));
  } else {
    say("voruvo.dat not found. Multibyte character streams may render incorrectly", false);
    out_pipe_data += "voruvo.dat not found.";
  }
}

void JobRun::applyUserOptions() {
  for (const std::string& p : m_job.xrefSearchPaths) m_services.xrefSearchFolders.push_back(p);
  if (m_job.hasIncludeInvisibleLayers) m_services.includeInvisibleLayers = m_job.includeInvisibleLayers;
  if (m_job.hasIncludeNonPlottableLayers) m_services.includeNonPlottableLayers = m_job.includeNonPlottableLayers;
  m_embeddedFont = zaAppEmbeddedFontFlag(m_job.exportFlag);
}

// The steps depend on each other's members, so their order matters. Retry files are removed only
// when convert returns; an exception skips that.
int JobRun::run() {
  startKernel();
  int code = 0;
  try {
    readJobFile();
    findProgramFolders();
    readInputOptions();
    choosePlotStyles();
    setUpFonts();
    applyUserOptions();
    code = convert();
  } catch (...) {
    // The kernel stops before its services objects go away.
    try {
      // A second failure while stopping is swallowed, so the caller sees the first exception.
      stopKernel();
    } catch (...) {
    }
    throw;
  }
  stopKernel();
  removeRetryFiles();
  return code;
}

// The database goes first, while the kernel it belongs to is still up; the rest undoes startKernel
// in reverse.
void JobRun::stopKernel() {
  m_database.release();
  zaUninitialize();
  zarxUninitialize();
}

// The list is static and outlives this run, so it is emptied once the files are gone.
void JobRun::removeRetryFiles() {
  for (const std::string& path : CVXPdfExport::files_to_delete_retry) std::remove(path.c_str());
  CVXPdfExport::files_to_delete_retry.clear();
}

}  // namespace zaapp_run

int zaPdfExportMain(int argc, char** argv) {
  if (argc < 2) {
    zaapp_run::say("Path to config JSON not found", false);
    return 0;
  }
  std::setlocale(LC_ALL, "");
  // Must follow the LC_ALL call, which would overwrite it. It keeps the decimal point: under a
  // German locale, printf would write 0.5 as "0,5".
  std::setlocale(LC_NUMERIC, "C");
  zarxInitStaticModuleMap(zaAppStaticModuleMap());
  try {
    zaapp_run::JobRun run(argv[1]);
    return run.run();
  } catch (const zaapp_run::EarlyExit& exit) {
    // Nothing is printed here, because the code that throws EarlyExit has already reported the
    // reason.
    return exit.code;
  } catch (const ZaError& e) {
    const std::string text = "Error: " + zaAppUtf8(e.description());
    zaapp_run::say(text, true);
    out_pipe_data += text;
    return int(e.code());
  } catch (...) {
    zaapp_run::say("Unknown Error.", true);
    out_pipe_data += "Unknown Error.";
    return -1;
  }
}
