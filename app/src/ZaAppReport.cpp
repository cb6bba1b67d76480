/*
 * Builds the JSON report of an export and writes it to disk. The text is put together in memory
 * from the services' layout and reference maps and from the shared out_pipe_data and out_warnings,
 * then written in one go. It is a snapshot, so it has to be made after the maps are filled and the
 * messages collected.
 */
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CVXCadCommon.h"
#include "runtime/rx/RxInit.h"
#include "app/ZaPdfExportEx.h"
#include "runtime/io/ZaStreamBuf.h"

#define BUILD_DATE "251125"

std::string GetVersionString() {
  std::ostringstream out;
  out << "26.4.0.0" << "." << BUILD_DATE;
  return out.str();
}

namespace zaapp_report {
using Json = nlohmann::ordered_json;

// A layout without entities gets an empty label and is dropped like a nameless one, so positions
// in this list can differ from those in layoutMap.
Json pages(CVXPdfExport& services) {
  Json out = Json::array();
  for (const auto& [tab, record] : services.layoutMap) {
    const std::string label = services.getEntitiesCount(record) > 0 ? zaAppUtf8(record.name.c_str()) : "";
    if (!label.empty()) out.push_back(Json{{"label", label}});
  }
  return out;
}

// The tree is sent as a flat list; a reader rebuilds it from `parent`, which holds the id of
// another entry, or -1 for the root.
Json xrefTree(CVXPdfExport& services) {
  Json out = Json::array();
  for (const auto& [id, node] : services.xrefMap)
    out.push_back(Json{{"name", node.name}, {"id", node.id}, {"parent", node.parent}, {"layers", node.layers}});
  return out;
}
}  // namespace zaapp_report

std::string zaAppReportText(CVXPdfExport& services, const std::string& inputKind, const std::string& outputPath,
                            int modelPage) {
  zaapp_report::Json report = zaapp_report::Json::object();
  report["version"] = GetVersionString();
  report["extension"] = inputKind;
  report["sheets_path"] = "";
  report["pipe_data"] = out_pipe_data;
  report["pages_data"] = zaapp_report::pages(services);
  if (modelPage >= 0) report["model_page"] = modelPage;
  report["intermediate_stream"] = outputPath;
  report["xref-tree-v2"] = zaapp_report::xrefTree(services);
  report["export_warnings"] = out_warnings;
  // Bytes that are not UTF-8 (a path from another code page) become U+FFFD.
  return report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WriteOutJson(const std::string& reportPath, CVXPdfExport& services, const std::string& inputKind,
                  const std::string& outputPath, int modelPage) {
  // The text is finished before the file is created, so an exception while building it leaves an
  // earlier report as it was.
  const std::string text = zaAppReportText(services, inputKind, outputPath, modelPage);
  ZaSmartPtr<ZaStreamBuf> file = zarxSystemServices()->createFile(zaAppWide(reportPath), Zav::kFileWrite,
                                                                  Zav::kShareDenyNo, Zav::kCreateAlways);
  if (file.isNull()) return;
  file->putBytes(text.data(), std::uint32_t(text.size()));
}
