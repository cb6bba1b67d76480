// Round trips shared by the fuzz targets of database objects: what reads is
// written again and must read back to an object the target finds equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_db {

/// Reads `bytes` into a new T through the filer of `type`; unless the filer
/// is the file filer, a T that reads is written and read again, and `same`
/// must find both equal, else `what` is reported.
template <class T, class Same>
void dwgRoundTrip(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version, Same same,
                  const char* what) {
  ZaSmartPtr<T> object(new T, kZaRxObjAttach);
  if (!flatDwgIn(object.get(), bytes, type, version) || type == ZaDb::kFileFiler) return;
  std::vector<std::uint8_t> again = flatDwgOut(object.get(), type, version);
  ZaSmartPtr<T> back(new T, kZaRxObjAttach);
  zafuzz::check(flatDwgIn(back.get(), again, type, version) && same(back.get(), object.get()), what);
}

/// Reads the DXF items decoded from the bytes into a new T; a T that reads
/// is written as items and read again, and `same` must find both equal.
template <class T, class Same>
void dxfRoundTrip(const std::uint8_t* data, std::size_t size, Same same, const char* what) {
  FuzzDxfItems in;
  in.decode(data, size);
  ZaSmartPtr<T> object(new T, kZaRxObjAttach);
  try {
    if (object->dxfInFields(&in) != eOk) return;
  } catch (const ZaError&) {
    return;
  }
  FuzzDxfItems out;
  object->dxfOutFields(&out);
  ZaSmartPtr<T> back(new T, kZaRxObjAttach);
  zafuzz::check(back->dxfInFields(&out) == eOk && same(back.get(), object.get()), what);
}

/// The first byte chooses the filer: the DWG file filer of `fileVersion`, the
/// DWG copy filer of the current version, or DXF items; the rest is T's record.
template <class T, class Same>
void styleRoundTrips(const std::uint8_t* data, std::size_t size, ZaDb::DwgVersion fileVersion, Same same,
                     const char* dwgWhat, const char* dxfWhat) {
  if (size < 1) return;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 3) {
    case 0: dwgRoundTrip<T>(bytes, ZaDb::kFileFiler, fileVersion, same, dwgWhat); break;
    case 1: dwgRoundTrip<T>(bytes, ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT, same, dwgWhat); break;
    default: dxfRoundTrip<T>(data + 1, size - 1, same, dxfWhat); break;
  }
}

}  // namespace zafuzz_db
