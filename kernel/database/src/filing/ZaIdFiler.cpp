// The id filer's version answer.
#include "database/filing/ZaIdFiler.h"

ZaDb::DwgVersion ZaIdFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = ZaDb::MaintReleaseVer(1);
  return ZaDb::kDHL_1032;
}
