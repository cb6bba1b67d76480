// Plot styles of a job (see ZaAppPlotStyles.h) and the job run's choice of
// their source.
#include "app/ZaAppPlotStyles.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <set>

#include "app/CVXCadCommon.h"
#include "raster/PsPlotStyleServices.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "ZaAppJobRun.h"
#include "ZaAppJson.h"
#include "app/ZaAppPaths.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaapp_psnamed {
/// Prints a message with a blank line after it and collects "Error:
/// getting plot styles" for it.
void fail(const std::string& text) {
  zaapp_run::say(text, true);
  out_pipe_data += "Error: getting plot styles";
}

// Loads the module and returns it as a borrowed pointer. The reference in `holder` keeps the
// module loaded, so `holder` must outlive each use of the result. Null comes back both when
// loading throws a ZaError and when the module is of another class; nothing is printed here in
// either case.
ZaPsPlotStyleServicesImpl* services(ZaRxModulePtr& holder) {
  try {
    holder = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
  } catch (const ZaError&) {
    return nullptr;
  }
  return dynamic_cast<ZaPsPlotStyleServicesImpl*>(holder.get());
}

/// A fresh GUID, lower-case and without braces, and ".stb".
std::string newStyleFileName() {
  std::string guid = zaAppUtf8(zarxSystemServices()->createGuid());
  std::string out;
  for (char c : guid)
    if (c != '{' && c != '}') out += char(std::tolower(static_cast<unsigned char>(c)));
  return out + ".stb";
}

ZaSmartPtr<ZaStreamBuf> openFile(const std::string& path, bool write) {
  return zarxSystemServices()->createFile(zaAppWide(path), write ? Zav::kFileWrite : Zav::kFileRead,
                                          Zav::kShareDenyNo, write ? Zav::kCreateAlways : Zav::kOpenExisting);
}

/// Copies an existing ".stb" into the temporary folder when it holds styles.
bool useInputTable(ZaPsPlotStyleServicesImpl& ps, const std::string& path, const std::string& tempFolder,
                   std::string& styleFileName) {
  ZaPsPlotStyleTablePtr table = ps.loadPlotStyleTable(openFile(path, false).get());
  if (!table || table->plotStyleSize() == 0) {
    fail("Error: the provided plot style file seems to be invalid");
    return false;
  }
  const std::string name = newStyleFileName();
  // The name is handed out only once the copy is complete. On failure it stays empty, as the
  // caller cleared it, and whatever part was written is removed.
  if (copy_file(path, tempFolder + "/" + name)) {
    styleFileName = name;
    return true;
  }
  fail("Error: Failed to copy plot style file");
  std::remove((tempFolder + "/" + name).c_str());
  return false;
}

std::string text(const nlohmann::ordered_json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }

// Sets the colour and keeps two bits of m_colorPolicy in step with it. Bit 4 is cleared for pure
// white and set for other colours, but bits 2 and 4 may not stay set together, and 2 wins. Policy
// 1 with red becomes 5; policy 2 with red becomes 6 and then 2 again; policy 5 with white becomes
// 1.
void applyColor(const nlohmann::ordered_json& value, ZaPsPlotStyleData& d) {
  ZaCmColor color;
  if (!read_color_helper(value, color)) return;
  d.m_color.setRGB(color.red(), color.green(), color.blue());
  const bool white = color.red() == 255 && color.green() == 255 && color.blue() == 255;
  d.m_colorPolicy = std::int16_t(white ? (d.m_colorPolicy & ~4) : (d.m_colorPolicy | 4));
  if ((d.m_colorPolicy & 6) == 6) d.m_colorPolicy = std::int16_t(d.m_colorPolicy & ~4);
}

/// The keys of one style object, in their fixed order.
void applyStyle(const nlohmann::ordered_json& style, std::uint32_t lineweightCount, ZaPsPlotStyleData& d) {
  if (const nlohmann::ordered_json* c = zaAppMember(style, "ColorRGBVal")) applyColor(*c, d);
  d.m_linetype = std::int16_t(get_linetype(text(zaAppMember(style, "LineType")), d.m_linetype));
  // The file counts lineweights from 0 and the style from 1: with 24 entries, index 0 is stored as
  // 1.0 and index 23 as 24.0. An index of 24, a negative one or a number written as 2.0 keeps the
  // present value.
  if (const nlohmann::ordered_json* n = zaAppMember(style, "LineWeightIndex"); n && n->is_number_integer()) {
    const long long i = n->get<long long>();
    if (i >= 0 && i < lineweightCount) d.m_lineweight = double(i + 1);
  }
  d.m_endStyle = std::int16_t(get_line_end(text(zaAppMember(style, "LineEndType")), d.m_endStyle));
  d.m_joinStyle = std::int16_t(get_line_join(text(zaAppMember(style, "LineJoinType")), d.m_joinStyle));
  d.m_fillStyle = std::int16_t(get_fill(text(zaAppMember(style, "FillType")), d.m_fillStyle));
}

/// Adds the styles of "Styles"; false on an empty or repeated name.
bool addStyles(const nlohmann::ordered_json& styles, ZaPsPlotStyleTableImpl& table) {
  std::set<std::string> seen;
  for (auto it = styles.begin(); it != styles.end(); ++it) {
    // The insert both tests and records the name. When "Styles" is not an object, it.key() throws,
    // which guarded() reports.
    if (it.key().empty() || !seen.insert(it.key()).second) {
      fail("Error: Invalid plot style settings, every plot style entry must have a unique name");
      return false;
    }
    ZaPsPlotStylePtr style = table.addNewPlotStyle(zaAppWide(it.key()));
    ZaPsPlotStyleData d;
    // The new style's own data is read first, so a ColorRGBVal or LineWeightIndex left out of the
    // JSON keeps the value the style came with.
    style->getData(d);
    applyStyle(it.value(), table.lineweightSize(), d);
    style->setData(d);
  }
  return true;
}

// Each entry is judged alone: a bad one costs a warning and is skipped, and the rest still count.
// A style name must match a key of "Styles" exactly, including case.
void readLayerMap(const nlohmann::ordered_json& named, const std::set<std::string>& styles,
                  std::map<std::string, std::string>& layerToStyle) {
  const nlohmann::ordered_json* map = zaAppMember(named, "Layer-to-style-map");
  if (!map) return;
  for (auto it = map->begin(); it != map->end(); ++it) {
    const std::string style = text(&it.value());
    if (it.key().empty() || style.empty() || !styles.count(style)) {
      zaapp_run::say("Warning: Ignoring invalid style name being assigned to layer name.", true);
      continue;
    }
    layerToStyle[it.key()] = style;
  }
}

/// The table of "Named-styles" written into `file`; false when it has no
/// usable styles.
bool writeNamedTable(ZaPsPlotStyleServicesImpl& ps, const nlohmann::ordered_json& named, ZaStreamBuf* file) {
  ZaPsPlotStyleTablePtr table = ps.createPlotStyleTable();
  // Lineweights go in before the styles because addStyles checks each LineWeightIndex against the
  // table's lineweight count. The helper passes index and width, while setLineweightAt takes the
  // width first.
  if (const nlohmann::ordered_json* lw = zaAppMember(named, "Lineweights"))
    read_lineweights_helper(*lw, 0, 23, [&](int n, double mm) { table->setLineweightAt(mm, std::uint32_t(n)); });
  const nlohmann::ordered_json* styles = zaAppMember(named, "Styles");
  if (!styles || styles->empty()) {
    fail("Error: \"Input-stb-file\" and \"Styles\" are both missing from config file under the \"Plotstyles\" section");
    return false;
  }
  if (!addStyles(*styles, *table)) return false;
  ps.savePlotStyleTable(file, table);
  return true;
}

/// A new named table from "Named-styles", saved into the temporary folder.
/// A table that fails leaves no file behind.
bool buildNamedTable(ZaPsPlotStyleServicesImpl& ps, const nlohmann::ordered_json& named, const std::string& tempFolder,
                     std::string& styleFileName, std::map<std::string, std::string>& layerToStyle) {
  const std::string name = newStyleFileName();
  const std::string path = tempFolder + "/" + name;
  ZaSmartPtr<ZaStreamBuf> file;
  try {
    // A thrown ZaError and a null stream are treated alike: both end in the message below.
    file = openFile(path, true);
  } catch (const ZaError&) {
  }
  if (file.isNull()) {
    fail("Error: Failed to create new plot style file");
    return false;
  }
  bool written = false;
  try {
    written = writeNamedTable(ps, named, file.get());
  } catch (...) {
    // The stream lets go of the file first, since some systems refuse to remove a file that is
    // still open. The exception then travels on to guarded(), which reports it.
    file.release();
    std::remove(path.c_str());
    throw;
  }
  file.release();
  if (!written) {
    std::remove(path.c_str());
    return false;
  }
  styleFileName = name;
  std::set<std::string> names;
  for (auto it = zaAppMember(named, "Styles")->begin(); it != zaAppMember(named, "Styles")->end(); ++it)
    names.insert(it.key());
  readLayerMap(named, names, layerToStyle);
  return true;
}

/// Runs a reading step; a failure prints and collects "Error: getting plot styles".
bool guarded(const std::function<bool()>& step) {
  // A false from the step passes through without a message from here; only exceptions reach the
  // lines after the handlers. This keeps a failure that fail() has reported from being reported
  // twice.
  try {
    return step();
  } catch (const ZaError& e) {
    zaapp_run::say("Error: getting plot styles " + zaAppUtf8(e.description()), true);
  } catch (...) {
    zaapp_run::say("Error: getting plot styles", true);
  }
  out_pipe_data += "Error: getting plot styles";
  return false;
}
}  // namespace zaapp_psnamed

nlohmann::ordered_json zaAppReadPlotStyleDocument(std::string_view text) { return zaAppParseJsonTextInOrder(text); }

// Tries the direct overrides first and builds a named table only when their loader answers false.
// True does not mean that a style was chosen: a document without "Named-styles" also gives true
// with an empty name, so callers look at the name and at overrides.changed.
bool create_new_plotstyle_from_settings(const nlohmann::ordered_json& document, const std::string& tempFolder,
                                        std::string& styleFileName, std::map<std::string, std::string>& layerToStyle,
                                        PlotStyleDirectOverrides& overrides) {
  return zaapp_psnamed::guarded([&] {
    if (load_plotstyles_direct_overrides_from_settings(document, overrides)) return true;
    styleFileName.clear();
    ZaRxModulePtr holder;
    ZaPsPlotStyleServicesImpl* ps = zaapp_psnamed::services(holder);
    if (!ps) return false;
    const nlohmann::ordered_json* styles = zaAppMember(document, "Plot-styles");
    const nlohmann::ordered_json* named = styles ? zaAppMember(*styles, "Named-styles") : nullptr;
    if (!named) return true;
    return zaapp_psnamed::buildNamedTable(*ps, *named, tempFolder, styleFileName, layerToStyle);
  });
}

// Takes the first source that applies: an accessible "Input-stb-file", then whatever
// create_new_plotstyle_from_settings finds. A file that cannot be accessed is passed over
// silently, but one that opens and proves invalid ends the search with false, without trying
// "Named-styles".
bool get_plotstyle_from_settings(const nlohmann::ordered_json& document, const std::string& tempFolder,
                                 std::string& styleFileName, std::map<std::string, std::string>& layerToStyle,
                                 PlotStyleDirectOverrides& overrides) {
  styleFileName.clear();
  ZaRxModulePtr holder;
  ZaPsPlotStyleServicesImpl* ps = zaapp_psnamed::services(holder);
  if (!ps) return false;
  const nlohmann::ordered_json* styles = zaAppMember(document, "Plot-styles");
  if (!styles) return true;
  const std::string input = zaapp_psnamed::text(zaAppMember(*styles, "Input-stb-file"));
  if (!input.empty() && zarxSystemServices()->accessFile(zaAppWide(input), Zav::kFileRead))
    return zaapp_psnamed::guarded([&] { return zaapp_psnamed::useInputTable(*ps, input, tempFolder, styleFileName); });
  return create_new_plotstyle_from_settings(document, tempFolder, styleFileName, layerToStyle, overrides);
}

namespace zaapp_run {

/// The first plot style JSON file of the search folders, or "".
std::string JobRun::findPlotStyleFile() {
  const bool dgn = m_plotStyles.dgnInput;
  const std::string path = normalizePath(m_inputPath);
  // The drawing's own folder goes to the front and so wins over the others; a path without a slash
  // adds no folder.
  if (const std::size_t slash = path.rfind('/'); slash != std::string::npos)
    m_searchFolders.insert(m_searchFolders.begin(), path.substr(0, slash));
  std::string found;
  for (const std::string& folder : m_searchFolders) {
    // Folder order outranks the file name: a "/cadstyle.json" in the first folder beats a
    // "/cadstyledwg.json" in the second. Within one folder the name for the drawing kind comes
    // first.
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
    get_plotstyle_from_settings(zaAppReadPlotStyleDocument(text), m_job.tempPath, m_styleFileName, m_layerToStyle,
                                m_plotStyles);
  } catch (...) {
    // A style file that cannot be read or used only warns below.
  }
  // Success is judged by the results and not by the return value above, since a document without
  // plot styles returns true and still yields nothing to use.
  if (m_plotStyles.changed || !m_styleFileName.empty()) return;
  say("Warning: Unable to use the provided plot style JSON file", true);
  out_pipe_data += "Warning: not using plot styles";
}

// The job's own text is asked first; a style file from the search folders is tried only when the
// job fails or yields neither overrides nor a table. Earlier results are reset so that nothing is
// carried over from a previous choice.
void JobRun::choosePlotStyles() {
  m_styleFileName.clear();
  m_layerToStyle.clear();
  m_plotStyles = PlotStyleDirectOverrides{};
  // Set after the reset, which would overwrite it, and read by findPlotStyleFile. The length test
  // keeps the four-character tail within the path.
  m_plotStyles.dgnInput = m_inputPath.size() >= 4 && zaAppLowerTail(m_inputPath, 4) == ".dgn";
  const bool fromJob = get_plotstyle_from_settings(zaAppReadPlotStyleDocument(m_jobText), m_job.tempPath, m_styleFileName,
                                                   m_layerToStyle, m_plotStyles);
  if (!fromJob || (!m_plotStyles.changed && m_styleFileName.empty())) {
    const std::string file = findPlotStyleFile();
    if (!file.empty()) usePlotStyleFile(file);
  }
  // Copied and newly built tables both lie in the temporary folder under a generated name, so the
  // run has to list them for deletion itself.
  if (!m_styleFileName.empty()) m_services.tempFilesToDelete.push_back(m_job.tempPath + "/" + m_styleFileName);
}

}  // namespace zaapp_run
