// The image files a drawing names and the host cannot find: the report
// lists them, since the page shows only the frames of their images.
#include "app/ZaAppDrawingAccess.h"
#include "app/CVXCadCommon.h"
#include "database/database/ZaDbDatabase.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"

std::vector<std::string> zaAppMissingImageFiles(ZaDbDatabase* database) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaDbDictionary> nod =
      database ? ZaDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead).get())
               : ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbDictionary> images =
      nod.isNull() ? nod : ZaDbDictionary::cast(nod->getAt(ZaDbFileLiterals::RasterImage::kImageDictKey, ZaDb::kForRead).get());
  ZaDbBaseHostAppServices* host = database ? database->appServices() : nullptr;
  if (images.isNull() || !host) return out;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = images->newIterator(); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(it->getObject(ZaDb::kForRead).get());
    if (def.isNull() || def->sourceFileName().isEmpty()) continue;
    if (host->findFile(def->sourceFileName(), database, kEmbeddedImageFile).isEmpty())
      out.push_back("Warning: Image file '" + zaAppUtf8(def->sourceFileName()) + "' was not found.");
  }
  return out;
}
