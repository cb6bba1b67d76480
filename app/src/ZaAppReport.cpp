#include <sstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "CVXCadCommon.h"
#include "RxInit.h"
#include "ZaPdfExportEx.h"
#include "ZaStreamBuf.h"

#define BUILD_DATE "251125"

std::string GetVersionString() {
  std::ostringstream out;
  out << "26.4.0.0" << "." << BUILD_DATE;
  return out.str();
}

namespace zaapp_report {
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void string(Writer& w, const std::string& text) { w.String(text.data(), rapidjson::SizeType(text.size())); }

void pages(Writer& w, CVXPdfExport& services) {
  w.StartArray();
  for (const auto& [tab, record] : services.layoutMap) {
    const std::string label = services.getEntitiesCount(record) > 0 ? zaAppUtf8(record.name.c_str()) : "";
    if (label.empty()) continue;
    w.StartObject();
    w.Key("label");
    string(w, label);
    w.EndObject();
  }
  w.EndArray();
}

void xrefTree(Writer& w, CVXPdfExport& services) {
  w.StartArray();
  for (const auto& [id, node] : services.xrefMap) {
    w.StartObject();
    w.Key("name");
    string(w, node.name);
    w.Key("id");
    w.Int(node.id);
    w.Key("parent");
    w.Int(node.parent);
    w.Key("layers");
    w.StartArray();
    for (const std::string& layer : node.layers) string(w, layer);
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
}
}  // namespace zaapp_report

std::string zaAppReportText(CVXPdfExport& services, const std::string& inputKind, const std::string& outputPath,
                            int modelPage) {
  rapidjson::StringBuffer buffer;
  zaapp_report::Writer w(buffer);
  w.StartObject();
  w.Key("version");
  zaapp_report::string(w, GetVersionString());
  w.Key("extension");
  zaapp_report::string(w, inputKind);
  w.Key("sheets_path");
  zaapp_report::string(w, "");
  w.Key("pipe_data");
  zaapp_report::string(w, out_pipe_data);
  w.Key("pages_data");
  zaapp_report::pages(w, services);
  if (modelPage >= 0) {
    w.Key("model_page");
    w.Int(modelPage);
  }
  w.Key("intermediate_stream");
  zaapp_report::string(w, outputPath);
  w.Key("xref-tree-v2");
  zaapp_report::xrefTree(w, services);
  w.Key("export_warnings");
  w.StartArray();
  for (const std::string& warning : out_warnings) zaapp_report::string(w, warning);
  w.EndArray();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

void WriteOutJson(const std::string& reportPath, CVXPdfExport& services, const std::string& inputKind,
                  const std::string& outputPath, int modelPage) {
  const std::string text = zaAppReportText(services, inputKind, outputPath, modelPage);
  ZaSmartPtr<ZaStreamBuf> file = zarxSystemServices()->createFile(zaAppWide(reportPath), Zav::kFileWrite,
                                                                  Zav::kShareDenyNo, Zav::kCreateAlways);
  if (file.isNull()) return;
  file->putBytes(text.data(), std::uint32_t(text.size()));
}
