// Plot styles of a job: the job file's "Plot-styles" or a plot style JSON
// file found beside the input or the program.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "ZaCmColor.h"

/// Colour and lineweight substitutions applied straight to the drawing.
struct PlotStyleDirectOverrides {
  std::map<std::uint16_t, int> lineweights;
  std::map<std::uint16_t, ZaCmColor> colors;
  bool changed = false;
  bool dgnInput = false;
};

/// Reads the "Plot-styles" of one document. False when the plot style
/// services are missing or the styles cannot be used.
/// TODO-INTEGRATION: needs the module "PlotStyleServices" (plot style
/// tables); until it is built every document with styles gives false.
bool get_plotstyle_from_settings(const nlohmann::json& document, const std::string& tempFolder,
                                 std::string& styleFileName, std::map<std::string, std::string>& layerToStyle,
                                 PlotStyleDirectOverrides& overrides);
