// Plot styles of a job (see ZaAppPlotStyles.h) and the job run's choice of
// their source.
#include "ZaAppPlotStyles.h"

#include <cstdio>

#include "CVXCadCommon.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "ZaAppJobRun.h"
#include "ZaAppJson.h"
#include "ZaAppPaths.h"
#include "ZaError.h"
#include "ZaStreamBuf.h"

bool get_plotstyle_from_settings(const nlohmann::json& document, const std::string&, std::string& styleFileName,
                                 std::map<std::string, std::string>&, PlotStyleDirectOverrides&) {
  styleFileName.clear();
  ZaRxModulePtr services;
  try {
    services = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
  } catch (const ZaError&) {
    return false;
  }
  if (services.isNull()) return false;
  return zaAppMember(document, "Plot-styles") == nullptr;
}

namespace zaapp_run {

/// The first plot style JSON file of the search folders, or "".
std::string JobRun::findPlotStyleFile() {
  const bool dgn = m_plotStyles.dgnInput;
  const std::string path = normalizePath(m_inputPath);
  if (const std::size_t slash = path.rfind('/'); slash != std::string::npos)
    m_searchFolders.insert(m_searchFolders.begin(), path.substr(0, slash));
  std::string found;
  for (const std::string& folder : m_searchFolders) {
    for (const char* name : {dgn ? "/cadstyledgn.json" : "/cadstyledwg.json", "/cadstyle.json"}) {
      if (found.empty() && zarxSystemServices()->accessFile(zaAppWide(folder + name), Zav::kFileRead))
        found = folder + name;
    }
  }
  m_searchFolders.clear();
  return found;
}

void JobRun::usePlotStyleFile(const std::string& path) {
  try {
    ZaSmartPtr<ZaStreamBuf> file = zarxSystemServices()->createFile(zaAppWide(path), Zav::kFileRead,
                                                                    Zav::kShareDenyNo, Zav::kOpenExisting);
    const std::uint64_t length = file.isNull() ? 0 : file->length();
    if (length > (16u << 20)) return;  // no style file is that large
    std::string text(std::size_t(length), '\0');
    if (length) file->getBytes(text.data(), std::uint32_t(length));
    get_plotstyle_from_settings(zaAppParseJsonText(text), m_job.tempPath, m_styleFileName, m_layerToStyle,
                                m_plotStyles);
  } catch (...) {
    // A style file that cannot be read or used only warns below.
  }
  if (m_plotStyles.changed || !m_styleFileName.empty()) return;
  say("Warning: Unable to use the provided plot style JSON file", true);
  out_pipe_data += "Warning: not using plot styles";
}

void JobRun::choosePlotStyles() {
  m_styleFileName.clear();
  m_layerToStyle.clear();
  m_plotStyles = PlotStyleDirectOverrides{};
  m_plotStyles.dgnInput = m_inputPath.size() >= 4 && zaAppLowerTail(m_inputPath, 4) == ".dgn";
  const bool fromJob = get_plotstyle_from_settings(zaAppParseJsonText(m_jobText), m_job.tempPath, m_styleFileName,
                                                   m_layerToStyle, m_plotStyles);
  if (!fromJob || (!m_plotStyles.changed && m_styleFileName.empty())) {
    const std::string file = findPlotStyleFile();
    if (!file.empty()) usePlotStyleFile(file);
  }
  if (!m_styleFileName.empty()) m_services.tempFilesToDelete.push_back(m_job.tempPath + "/" + m_styleFileName);
}

}  // namespace zaapp_run
