// The editor commands "bmpout" and "bmpoutbg" of group "EXPORTS": render
// the active layout of the command's drawing through the host's bitmap
// device and save the picture through the raster services.
#pragma once

#include <cstdint>

#include "runtime/ed/EdCommandStack.h"

class ZaEdUserIO;
class ZaRxRasterServices;

namespace KV_RASTER_EXPORT {

/// The file dialogue's filter of every type `raster` saves, "description
/// (*.ext)|*.ext|" each with a final "|" (the Windows bitmap entry alone
/// when it saves none); "png" into `defaultExt` when it saves PNG.
ZaString zaRasterExportFilter(const ZaRxRasterServices& raster, ZaString& defaultExt);

/// "bmpout": the picture on a black background.
class _bmpout_cmd : public ZaEdCommand {
 public:
  ZaString groupName() const override;
  ZaString globalName() const override;
  /// Asks what to export, the depth, the size, plot generation, the
  /// background and the file, then renders and saves. An empty file answer
  /// ends quietly; no drawing database (eNoDatabase), no bitmap device
  /// (eNotApplicable) or raster services of another kind end it before any
  /// question; the user IO's other exceptions pass on.
  void execute(ZaEdCommandContext* context) override;
  /// The background colour word: red in bits 0-7, green 8-15, blue 16-23,
  /// a flag byte above. Black here.
  virtual std::uint32_t getBackgroundColor(ZaEdUserIO& io) const;
};

/// "bmpoutbg": asks for the background colour first (white, with its flag
/// byte, when the answer is empty).
class _bmpoutbg_cmd : public _bmpout_cmd {
 public:
  ZaString groupName() const override;
  ZaString globalName() const override;
  std::uint32_t getBackgroundColor(ZaEdUserIO& io) const override;
};

}  // namespace KV_RASTER_EXPORT
