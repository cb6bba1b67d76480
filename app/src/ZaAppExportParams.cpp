/*
 * Folds the job's export bits and three separate switches into the two flag words of the PDF
 * export, and reads the embedded font choice from the same job word.
 */
#include "app/ZaAppExportParams.h"

namespace zaapp_export_params {
std::uint32_t bit(std::uint32_t word, int n) { return (word >> n) & 1u; }

// Destination bit of the export word for each job bit copied unchanged.
struct BitCopy {
  int from;
  int to;
};
constexpr BitCopy kCopies[] = {{5, 0}, {7, 1}, {8, 2}, {15, 3}, {14, 7}, {13, 9}, {18, 10}, {19, 12}};
}  // namespace zaapp_export_params

bool zaAppEmbeddedFontFlag(std::int32_t exportFlag) {
  const auto e = static_cast<std::uint32_t>(exportFlag);
  return zaapp_export_params::bit(e, 5) ? true : zaapp_export_params::bit(e, 6) != 0;
}

ZaAppExportFlags zaAppFoldExportFlags(std::int32_t exportFlag, bool includeInvisibleLayers, bool embeddedFont,
                                      bool zoomToExtents) {
  using zaapp_export_params::bit;
  const auto e = static_cast<std::uint32_t>(exportFlag);
  ZaAppExportFlags out;
  for (const auto& c : zaapp_export_params::kCopies) out.flags |= bit(e, c.from) << c.to;
  out.flags |= 0x10u | 0x100u | 0x4000u;
  if (includeInvisibleLayers) out.flags |= 0x20u;
  if (embeddedFont) out.flags |= 0x40u;
  if (zoomToExtents) out.flags |= kZaAppZoomToExtentsFlag;
  // Each bit here needs two job bits together: 17 with 8 gives bit 0, 16 with 7 gives bit 1. A job
  // word of 0x20100 therefore yields 1.
  out.flags2 = (bit(e, 17) & bit(e, 8)) | ((bit(e, 16) & bit(e, 7)) << 1);
  return out;
}
