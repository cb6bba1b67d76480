// Plot styles of a job: the job file's "Plot-styles" or a plot style JSON
// file found beside the input or the program, and their application to the
// drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "database/object/ZaCmColor.h"

class ZaDbDatabase;
class ZaDbBlockTableRecord;
class ZaDbEntity;
class ZaDbLayerTableRecord;

/// Colour and lineweight substitutions applied straight to the drawing:
/// lineweights by position in the standard list, colours by colour index.
struct PlotStyleDirectOverrides {
  std::map<std::uint16_t, int> lineweights;
  std::map<std::uint16_t, ZaCmColor> colors;
  bool changed = false;
  bool dgnInput = false;
};

/// The text of a job file or a plot style file as the readers below take
/// it: members in document order, the first of repeated names; a text that
/// is no JSON gives a discarded value.
nlohmann::ordered_json zaAppReadPlotStyleDocument(std::string_view text);
/// Reads the "Plot-styles" of one document: an existing ".stb" copied into
/// `tempFolder`, direct overrides, or a new named table written there.
/// False when the plot style services are missing or the styles cannot be
/// used.
bool get_plotstyle_from_settings(const nlohmann::ordered_json& document, const std::string& tempFolder,
                                 std::string& styleFileName, std::map<std::string, std::string>& layerToStyle,
                                 PlotStyleDirectOverrides& overrides);
/// Direct overrides, else a new named table from "Named-styles".
bool create_new_plotstyle_from_settings(const nlohmann::ordered_json& document, const std::string& tempFolder,
                                        std::string& styleFileName, std::map<std::string, std::string>& layerToStyle,
                                        PlotStyleDirectOverrides& overrides);
/// Reads "Direct-overrides"; the overrides' changed flag.
bool load_plotstyles_direct_overrides_from_settings(const nlohmann::ordered_json& document,
                                                    PlotStyleDirectOverrides& overrides);

/// Calls `use` for each member of a "Lineweights" object whose index lies
/// in [lowest, highest] (-1: no bound) and whose width reads, in mm.
void read_lineweights_helper(const nlohmann::ordered_json& object, int lowest, int highest,
                             const std::function<void(int, double)>& use);
/// The same for a "Colors" object.
void read_colors_helper(const nlohmann::ordered_json& object, int lowest, int highest,
                        const std::function<void(int, const ZaCmColor&)>& use);
/// One colour: an integer or a hexadecimal string, 0xRRGGBB.
bool read_color_helper(const nlohmann::ordered_json& value, ZaCmColor& color);

/// The standard lineweight nearest to a width in millimetres (-1 for a
/// width that is no number).
int mapMmToLineWeight(double mm);
/// The position 0..23 of a standard lineweight, -1 for any other value.
int mapLineWeightToIndex(int lineweight);

/// Plot style values by name; a name not known keeps `current`.
int get_linetype(const std::string& name, int current);
int get_line_end(const std::string& name, int current);
int get_line_join(const std::string& name, int current);
int get_fill(const std::string& name, int current);

/// Applies the job's plot styles: direct overrides to layers and entities,
/// else the style table to each exported layout and the style names to the
/// mapped layers.
void apply_plotstyle(ZaDbDatabase* database, const std::vector<std::wstring>& layouts, const std::string& tempFolder,
                     const std::string& styleFileName, const std::map<std::string, std::string>& layerToStyle,
                     const PlotStyleDirectOverrides& overrides);
/// The overrides applied to the entities of one block, descending into the
/// blocks of block references.
void apply_plot_style_on_block(ZaDbBlockTableRecord& block, ZaDbDatabase* database,
                               const PlotStyleDirectOverrides& overrides);
void apply_plotstyle_helper(ZaDbEntity& entity, ZaDbDatabase* database, const PlotStyleDirectOverrides& overrides);
void apply_plotstyle_helper(ZaDbLayerTableRecord& layer, ZaDbDatabase* database,
                            const PlotStyleDirectOverrides& overrides);
