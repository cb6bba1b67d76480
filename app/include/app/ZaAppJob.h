// The JSON job file: one conversion job, read whole into ZaAppJob.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/export/PdfExportParams.h"

/// One page of the export in millimetres: the export's page record.
using ZaGsPageParams = KV_PDF_2D_EXPORT::PdfPageParams;

/// What the job file says. A key of the wrong JSON type counts as absent;
/// a boolean is true only for the literal true.
struct ZaAppJob {
  // "Input-options"
  bool hasInputOptions = false;
  bool hasInputFile = false;
  bool hasOutputFile = false;
  bool hasOutputJson = false;
  bool hasTempPath = false;
  std::string inputFile;
  std::string outputFile;
  std::string outputJson;
  std::string tempPath;
  std::string tempFontPath;
  std::string tempPrefix;
  std::vector<std::string> paths;
  bool customPaper = false;
  ZaGsPageParams page;  // A4 portrait unless a valid custom size is given
  std::int32_t exportFlag = 4656;
  // "User-options"
  bool zoomToExtents = true;
  bool useScaleFromDocument = false;
  bool includeModel = true;
  bool thinLines = true;
  std::vector<std::string> xrefSearchPaths;
  std::uint8_t red = 255, green = 255, blue = 255;
  std::int32_t colorPolicy = 0;
  std::int32_t layoutSortOrder = 0;
  bool underlineTextDataFields = false;
  bool includeInvisibleLayers = true;
  bool hasIncludeInvisibleLayers = false;
  bool includeNonPlottableLayers = false;
  bool hasIncludeNonPlottableLayers = false;

  std::uint32_t backgroundColor() const { return (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue; }
  /// The background as the export takes colours: red in the low byte.
  std::uint32_t backgroundColorRef() const { return (std::uint32_t(blue) << 16) | (std::uint32_t(green) << 8) | red; }
};

/// The deepest nesting of arrays and objects that a job may use.
inline constexpr int kZaAppJobMaxDepth = 256;

/// Parses `text` as one standard JSON document and fills `job`. Not JSON,
/// nesting deeper than kZaAppJobMaxDepth, or a root that is not an object
/// give false and leave `job` as an empty job.
bool zaAppParseJob(std::string_view text, ZaAppJob& job);
/// Applies a custom page size W x H (either may be -1 for A4 proportions);
/// a size that stays invalid leaves `page` unchanged.
void zaAppApplyCustomPage(double width, double height, ZaGsPageParams& page);
