// The kind of a DWF input, told by its first 12 bytes.
//
//   "(DWF V06.00)" -> 0 package     "(DWF V00.55)" -> 3 plain 2D stream
//   "(W2D V06.00)" -> 2 2D stream   "PK\3\4..."    -> 4 DWFx package
//   anything else  -> 5 refused
#pragma once

#include <cstddef>
#include <cstdint>

class ZaStreamBuf;

namespace KV_DWF_IMPORT {

enum DwfInputKind : int {
  kDwfPackage = 0,
  kW2dStream = 2,
  kOldDwfStream = 3,
  kDwfxPackage = 4,
  kUnknownInput = 5,
};

/// The kind of the first `size` bytes (fewer than 12 is unknown, except a
/// ZIP signature, which needs 4).
DwfInputKind dwfInputKind(const std::uint8_t* first, std::size_t size);

namespace dwfImp {
/// The kind of the stream's first 12 bytes; the position is left where it
/// was. A stream shorter than 12 bytes is of unknown kind.
DwfInputKind DWFVersion(ZaStreamBuf* stream);
}  // namespace dwfImp

}  // namespace KV_DWF_IMPORT
