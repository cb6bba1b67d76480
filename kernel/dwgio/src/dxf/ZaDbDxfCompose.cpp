/*
 * Fills in the dimension settings that an old drawing file cannot supply, and leaves newer files
 * alone.
 */
#include "dwgio/dxf/ZaDbDxfCompose.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zadxf_compose {

/// Files up to R12 hold no DIMDEC, DIMTDEC or DIMTMOVE.
void composeDimensionDefaults(ZaDbDatabaseImpl* impl, ZaDb::DwgVersion version) {
  if (version > ZaDb::kDHL_1011) return;
  // Both precisions copy LUPREC as it stands at this moment, so a LUPREC of 4 makes both 4.
  impl->setDimdec(impl->getLUPREC());
  impl->setDimtdec(impl->getLUPREC());
  impl->setDimtmove(2);
}

}  // namespace zadxf_compose

void zadbComposeForLoad(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  using namespace zadxf_compose;
  if (!db) return;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  composeDimensionDefaults(impl, version);
}
