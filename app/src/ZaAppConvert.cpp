// The conversion block of the job run: input by extension, layouts, export
// parameters, pages, export and report.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "pdf/export/PdfExportStageClock.h"
#include "runtime/rx/RxInit.h"
#include "app/ZaAppExportParams.h"
#include "app/ZaAppHatchDensity.h"
#include "ZaAppJobRun.h"
#include "app/ZaAppPaths.h"
#include "app/ZaAppPlotStyleContext.h"
#include "runtime/rx/ZaError.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "app/ZaPdfExportEx.h"
#include "runtime/base/ZaResult.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaapp_run {


// Takes one job from input path to PDF and JSON report, turning failures into exit codes. convert
// runs convertSteps and catches what it throws; convertSteps reads the input into m_database,
// fills m_params, prepares the layouts and exports. The steps hand their results on through these
// members, so their order is fixed: the export needs the parameters, and the parameters need the
// database. Problems that need not stop the run collect in out_warnings.
std::string conversionErrorText(const ZaError& e, const std::string& inputPath) {
  if (e.code() == eDecryptionError) return "Encrypted files are not supported at this time.";
  if (e.code() == eSecErrorEncryptingData) {
    if (inputPath.size() >= 6 && zaAppLowerTail(inputPath, 6) == ".i.dgn")
      return "i-model files are not supported at this time.";
    return "i-model and encrypted files are not supported at this time.";
  }
  return zaAppUtf8(e.description());
}

/// The exit code of a failed export: its own code, unless the byte an exit
/// status keeps of it is 0, which would read as success.
int exportExitCode(std::uint32_t code) { return (code & 0xFFu) != 0 ? int(code) : 1; }

// The error_code overload does not throw; a path that cannot be examined counts as not written.
bool outputWritten(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// For failures whose text is not out yet. The report gets page -1, and the code goes back
// unchanged, without the check exportExitCode makes.
int JobRun::failed(const std::string& text, int code) {
  m_services.cleanUp();
  say(text, true);
  out_pipe_data += text;
  WriteOutJson(m_job.outputJson, m_services, m_inputKind, m_job.outputFile, -1);
  return code;
}

int JobRun::convert() {
  try {
    convertSteps();
    // Also reached when convertSteps returns early, for an .rvt input or a null database. The page
    // is then -1, but the job still returns 0.
    WriteOutJson(m_job.outputJson, m_services, m_inputKind, m_job.outputFile, m_modelPage);
    m_services.cleanUp();
    return 0;
  } catch (const ExportFailed& e) {
    // Its message and text are out already.
    m_services.cleanUp();
    WriteOutJson(m_job.outputJson, m_services, m_inputKind, m_job.outputFile, -1);
    // A code of 0x100 has a zero low byte and becomes 1, while 0x101 is returned as it is.
    return exportExitCode(e.code);
  } catch (const ZaError& e) {
    return failed("Morvik Error: " + conversionErrorText(e, m_inputPath), int(e.code()));
  } catch (...) {
    return failed("Unknown Morvik Error.", -1);
  }
}

void JobRun::convertSteps() {
  if (zaAppLowerTail(m_inputPath, 4) == ".rvt") {
    m_inputKind = "rvt";
    m_modelPage = -1;
    return;
  }
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  // Held in a local so that the reference to the export module lasts until exportPdf has returned.
  ZaRxModulePtr pdfModule = linker->loadApp(L"KV_PdfExport", false);
  if (!m_styleFileName.empty()) linker->loadModule(L"PlotSettingsValidator", false);
  // The DGN modules register some 500 classes that only a DGN input uses;
  // other inputs do not pay for their start and shutdown.
  if (zaAppLowerTail(m_inputPath, 4) == ".dgn")
    for (const wchar_t* name : {L"VN_Dgn7IO", L"VN_Db"}) linker->loadModule(name, false);
  linker->loadModule(L"KV_Db.dll", false);
  {
    // The enclosing block ends the timer together with readInput, so the later steps are not
    // counted as loading.
    KV_PDF_2D_EXPORT::PdfExportStageTimer timer(KV_PDF_2D_EXPORT::kStageLoad);
    readInput();
  }
  if (m_database.isNull()) {
    m_modelPage = -1;
    return;
  }
  fillExportParams();
  prepareDrawing();
  exportPdf();
  // Ends the scope that prepareDrawing opened; it has to stay open while the export runs.
  m_extentsScope.reset();
}

// Reads the drawing and sets the kind to "dwg", for DXF input too. Missing images, shape files and
// underlays only add warnings, so the conversion goes on without them.
void JobRun::readDrawing(const std::string& path) {
  m_inputKind = "dwg";
  bool recovered = false;
  m_database = zaAppReadDrawing(m_services, path, recovered);
  for (std::string& missing : zaAppMissingImageFiles(m_database.get())) out_warnings.push_back(std::move(missing));
  for (std::string& missing : zaAppMissingShapeFiles(m_database.get())) out_warnings.push_back(std::move(missing));
  for (std::string& missing : zaAppMissingUnderlayFiles(m_database.get())) out_warnings.push_back(std::move(missing));
}

// Chooses the reader by the last four characters of the path. Anything that is not DGN, DWF or
// DXF, including a path too short for an extension, is read as a drawing.
void JobRun::readInput() {
  const std::string tail = zaAppLowerTail(m_inputPath, 4);
  if (m_inputPath.size() <= 3) return readDrawing(m_inputPath);
  if (tail == ".dgn") {
    m_services.xrefSearchFolders.push_back(m_job.tempPath);
    m_inputKind = "dwg";
    ZaAppDgnOptions options;
    options.underlineTextDataFields = m_job.underlineTextDataFields;
    options.namedPlotStyles = !m_plotStyles.changed && !m_styleFileName.empty();
    m_database = zaAppImportDgn(m_services, m_dgn, m_inputPath, options);
    return;
  }
  if (tail == ".dwf") {
    m_inputKind = "dwf";
    m_database = zaAppImportDwf(m_services, m_inputPath, m_job.backgroundColor(), m_embeddedFont);
    return;
  }
  std::string path = m_inputPath;
  if (tail == ".dxf") {
    m_services.setDxfTextAdjustAlignment(true);
    std::string copy;
    // True with an empty copy means the header already names a usable code page, so the input
    // itself is read. A non-empty copy is the rewritten file and is read instead, while
    // m_inputPath keeps the original name for later steps. On false the original is still read,
    // with a warning.
    if (!m_services.validateCodePageDXF(m_inputPath, copy))
      out_warnings.push_back("Warning: Couldn't validate input DXF file's encoding/codepage.");
    else if (!copy.empty())
      path = copy;
  }
  readDrawing(path);
}

void JobRun::fillExportParams() {
  // Must come first: an empty name would make the probe below a file called ".part" in the current
  // folder.
  if (m_job.outputFile.empty()) throw ZaError(eNoFileName);
  // The export writes next to the output and renames when complete; a
  // folder that takes no file fails here, before anything is drawn.
  const std::string probe = m_job.outputFile + ".part";
  zarxSystemServices()->createFile(zaAppWide(probe), Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways);
  std::remove(probe.c_str());
  m_params.database = m_database.get();
  m_params.outputPath = m_job.outputFile;
  m_params.creator = L"Corvata";
  m_params.producer = L"Corvata SDK, Kavrel V" + std::wstring(zaAppWide(GetVersionString()).c_str());
  m_params.backgroundColor = m_job.backgroundColorRef();
  // A policy of 0 keeps the value m_params already has.
  if (m_job.colorPolicy != 0) m_params.colorPolicy = m_job.colorPolicy;
}

void JobRun::prepareDrawing() {
  if (!m_services.dgnXrefs.empty()) {
    // A DGN input's reference records are the tree, the first its root.
    for (std::size_t i = 0; i < m_services.dgnXrefs.size(); ++i)
      m_services.addDgnXRef(m_services.dgnXrefs[i], i == 0 ? 0 : 1, i == 0 ? -1 : 0);
  } else {
    fillReferenceTree();
  }
  // Looked up with find because indexing would add an empty node 0 when there is none.
  if (auto it = m_services.xrefMap.find(0); it != m_services.xrefMap.end()) {
    it->second.outputPath = m_job.outputFile;
    it->second.database = m_database;
    it->second.path = m_inputPath;
  }
  m_services.retrieveLayouts(m_database.get(), m_job.includeModel);
  overwriteShapeFontsInStyles(m_database.get(), m_services);
  // Layouts without entities are left out here and so get no page of their own.
  for (const auto& [tab, record] : m_services.layoutMap)
    if (m_services.getEntitiesCount(record) != 0) m_params.layouts.push_back(record.name);
  if (m_services.includeNonPlottableLayers) m_services.enableNonPlottableLayers(m_database.get());
  if (!m_services.includeInvisibleLayers) m_services.freezeOffLayers(m_database.get());
  m_services.removeInvalidLayouts(m_params, m_database.get());
  // Sorting has to precede the search for the model below, because m_modelPage is a position in
  // the final list.
  SortLayouts(m_params.layouts, m_job.layoutSortOrder);
  const ZaAppExportFlags flags = zaAppFoldExportFlags(m_job.exportFlag, m_services.includeInvisibleLayers,
                                                      m_embeddedFont, m_job.zoomToExtents);
  m_params.flags = flags.flags;
  // Taken before the model can be added as a fallback, so it is 0 when no layout was left,
  // although m_params.layouts then holds one name.
  m_layoutCount = m_params.layouts.size();
  m_modelPage = -1;
  // Indexing creates entry 0 when it is missing, and the else branch erases such a nameless entry
  // again. The reference is dead after that erase.
  layout& model = m_services.layoutMap[0];
  if (!model.name.empty()) {
    if (m_params.layouts.empty()) m_params.layouts.push_back(model.name);
    // The page is counted from 0: in the list A, Model, B the model is page 1. It stays -1 when
    // the model is not exported.
    auto at = std::find(m_params.layouts.begin(), m_params.layouts.end(), model.name);
    if (at != m_params.layouts.end()) m_modelPage = int(at - m_params.layouts.begin());
  } else {
    m_services.layoutMap.erase(0);
  }
  m_extentsScope.emplace();
  apply_MAXHATCHDENSITY_as_needed(m_services, m_database.get(), m_params);
  apply_plotstyle(m_database.get(), m_params.layouts, m_job.tempPath, m_styleFileName, m_layerToStyle, m_plotStyles);
  applyPageSizes();
}

void JobRun::fillReferenceTree() {
  ZaDbDatabase* db = m_database.get();
  // The references load first, so that the tree lists the nested ones too.
  ZaDbXRefMan::loadAll(db, false);
  ZaDbXrefGraph graph;
  ZaDbXrefGraph::getFrom(db, graph, false);
  for (std::string& warning : zaAppReferenceWarnings(graph)) out_warnings.push_back(std::move(warning));
  // A root without outgoing edges has no references, so the input's own node is all that is
  // recorded.
  if (graph.rootNode()->numOut() == 0) return m_services.fillXrefRoot(db, m_inputPath, m_params);
  const std::size_t slash = m_inputPath.find_last_of("/\\");
  // Node 0 gets the bare file name before the tree is filled from it: "/in/plan.dwg" becomes
  // "plan.dwg", and a path without a slash is used whole.
  graph.xrefNode(0)->setName(zaAppWide(m_inputPath.substr(slash == std::string::npos ? 0 : slash + 1)));
  m_services.fillXrefTree(db, graph.xrefNode(0), 0, -1);
  m_services.bindXrefs(db);
  if (m_services.xrefMap.size() > 1) m_services.renameLayers(db, m_inputBaseName);
}

void JobRun::applyPageSizes() {
  // A copy, so changes made while sizing the pages do not reach the job's own settings.
  ZaGsPageParams running = m_job.page;
  // Every input but a DWF package takes A4 for its model.
  ::applyPageSizes(m_services, m_database.get(), m_job.zoomToExtents, m_job.customPaper, m_job.useScaleFromDocument,
                   m_job.customPaper, m_params, running, m_layoutCount, m_inputKind != "dwf");
}

void JobRun::exportPdf() {
  std::string text;
  // Created only with a style file, and alive until the function ends, so it covers the whole
  // export.
  std::optional<ZaAppPlotStylePages> styledPages;
  if (!m_styleFileName.empty()) styledPages.emplace();
  const std::uint32_t code = zaRunPdfExport(m_params, text);
  if (code != 0) {
    std::printf("\nexportPdf Morvik Error returned : 0x%x. \n%s", code, text.c_str());
    std::fflush(stdout);
    out_pipe_data += "Morvik Error: " + text;
  }
  // Copied before the throw below, so the warnings of a failed export are kept too.
  out_warnings.insert(out_warnings.end(), m_params.warnings.begin(), m_params.warnings.end());
  // An export that failed without writing the PDF is no success, whatever
  // it did before; one that still wrote it goes on as a warning.
  if (code != 0 && !outputWritten(m_job.outputFile)) throw ExportFailed{code};
}

}  // namespace zaapp_run
