// The export flag words that the converter folds from the job.
#pragma once

#include <cstdint>

/// The zoom-to-extents bit of the export's first flag word.
inline constexpr std::uint32_t kZaAppZoomToExtentsFlag = 0x800u;

/// The two flag words of the PDF export parameters.
struct ZaAppExportFlags {
  std::uint32_t flags = 0;
  std::uint32_t flags2 = 0;
};

/// Bit 5 of the job's export flag word when set, else its bit 6.
bool zaAppEmbeddedFontFlag(std::int32_t exportFlag);
/// The export's flag words from the job's export flag word and options.
ZaAppExportFlags zaAppFoldExportFlags(std::int32_t exportFlag, bool includeInvisibleLayers, bool embeddedFont,
                                      bool zoomToExtents);
