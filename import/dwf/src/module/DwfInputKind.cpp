// Classification of the input by its header.
#include "dwf/module/DwfInputKind.h"

#include <cstring>

#include "dwf/package/DwfLiterals.h"
#include "runtime/io/ZaStreamBuf.h"

namespace KV_DWF_IMPORT {
namespace dwfinputkind {

/// The "nn.nn)" after a 6-byte header as one number (06.00 is 600); -1 when
/// malformed.
int versionOf(const std::uint8_t* p) {
  // The digits sit at offsets 6, 7, 9 and 10, around the dot at 8, so the caller must provide 12
  // bytes.
  for (int i : {6, 7, 9, 10})
    if (p[i] < '0' || p[i] > '9') return -1;
  if (p[8] != '.' || p[11] != ')') return -1;
  return (p[6] - '0') * 1000 + (p[7] - '0') * 100 + (p[9] - '0') * 10 + (p[10] - '0');
}

}  // namespace dwfinputkind

DwfInputKind dwfInputKind(const std::uint8_t* p, std::size_t size) {
  // Tested first because this signature needs just four bytes and carries no version text.
  if (size >= 4 && p[0] == 'P' && p[1] == 'K' && p[2] == 3 && p[3] == 4) return kDwfxPackage;
  if (size < 12) return kUnknownInput;
  const int version = dwfinputkind::versionOf(p);
  if (version < 0) return kUnknownInput;
  // The version separates packages from old plain streams under the same header: 06.00 gives 600,
  // a package, while 00.55 gives 55.
  if (std::memcmp(p, DwfLiterals::kDwfHeader, 6) == 0) return version >= 600 ? kDwfPackage : kOldDwfStream;
  if (std::memcmp(p, DwfLiterals::kW2dHeader, 6) == 0 && version >= 600) return kW2dStream;
  return kUnknownInput;
}

DwfInputKind dwfImp::DWFVersion(ZaStreamBuf* stream) {
  const std::uint64_t at = stream->tell();
  if (stream->length() < at + 12) return kUnknownInput;
  std::uint8_t head[12];
  stream->getBytes(head, 12);
  // Back to where the caller stood, so that the header is read again with the rest.
  stream->seek(-12, ZaDb::kSeekFromCurrent);
  return dwfInputKind(head, 12);
}

}  // namespace KV_DWF_IMPORT
