// Filing helpers shared by the entities of this library.
#pragma once

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"

namespace ZaDbEntFiling {
/// True when an optional group equal to its default is written anyway.
inline bool writesDefaults(const ZaDbDxfFiler* filer) { return filer->includesDefaultValues(); }
inline bool isBag(const ZaDbDxfFiler* filer) { return filer->filerType() == ZaDb::kBagFiler; }
/// Reads the groups of the current subclass, handing each code to `take`;
/// a code `take` refuses goes to the entity record's common reader. Stops
/// at the next subclass marker (pushed back) or the end.
template <class Impl, class Take>
void readSubclass(ZaDbDxfFiler* filer, Impl* impl, Take take) {
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    if (!take(code)) impl->dxfReadData(filer, code, nullptr);
  }
}
/// Reads the R12 groups up to the end of the object or its extended data.
template <class Impl, class Take>
void readR12(ZaDbDxfFiler* filer, Impl* impl, Take take) {
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    int code = filer->nextItem();
    if (!take(code)) impl->dxfReadData(filer, code, nullptr);
  }
}
}  // namespace ZaDbEntFiling
