// The run values and steps of one job (ZaPdfExportEx.cpp, ZaAppConvert.cpp).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppJob.h"
#include "app/ZaAppPlotStyles.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/module/ZaDbSpaceExtents.h"

namespace zaapp_run {

/// Raised when the run ends early with an exit code (a missing key).
struct EarlyExit {
  int code;
};

/// Raised when the export fails and leaves no PDF.
struct ExportFailed {
  std::uint32_t code;
};

/// Prints a message line, with an empty line after it when asked.
void say(const std::string& text, bool blankLine);

/// One conversion: the run values of the job and its two services objects.
class JobRun {
 public:
  explicit JobRun(std::string jobPath) : m_jobPath(std::move(jobPath)) {}
  int run();

 private:
  void startKernel();
  void readJobFile();
  void findProgramFolders();
  void readInputOptions();
  void choosePlotStyles();
  std::string findPlotStyleFile();
  void usePlotStyleFile(const std::string& path);
  void setUpFonts();
  void applyUserOptions();
  int convert();
  void convertSteps();
  void readInput();
  void readDrawing(const std::string& path);
  void prepareDrawing();
  /// The references loaded and the report's tree of them; a reference
  /// that does not load gives a warning.
  void fillReferenceTree();
  void fillExportParams();
  void applyPageSizes();
  void exportPdf();
  int failed(const std::string& text, int code);
  void stopKernel();
  void removeRetryFiles();

  std::string m_jobPath;
  CVXDgnImport m_dgn;
  CVXPdfExport m_services;
  ZaAppJob m_job;
  std::string m_jobText;
  std::vector<std::string> m_searchFolders;
  PlotStyleDirectOverrides m_plotStyles;
  std::string m_styleFileName;
  std::map<std::string, std::string> m_layerToStyle;
  std::string m_programFolder, m_programFontFolder;
  std::set<std::string> m_fontFolderSet;
  std::vector<std::string> m_fontFiles;
  std::string m_inputPath, m_inputBaseName;
  std::string m_inputKind;
  int m_modelPage = -1;
  bool m_embeddedFont = false;
  ZaSmartPtr<ZaDbDatabase> m_database;
  ZaAppPdfExportParams m_params;
  std::size_t m_layoutCount = 0;
  /// Spans the hatch density, the page sizes and the export, which measure
  /// the same spaces of a drawing that no longer changes.
  std::optional<ZaDbDrawnExtentsScope> m_extentsScope;
};

}  // namespace zaapp_run
