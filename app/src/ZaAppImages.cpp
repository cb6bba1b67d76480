// The image, shape and underlay files a drawing names and the host cannot
// find: the report lists them, since the page shows only the frames of
// those images, none of those shapes and the missing-reference text of
// those underlays.
#include <algorithm>

#include "app/ZaAppDrawingAccess.h"
#include "app/CVXCadCommon.h"
#include "database/database/ZaDbDatabase.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"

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

std::vector<std::string> zaAppMissingShapeFiles(ZaDbDatabase* database) {
  std::vector<std::string> out;
  ZaDbBaseHostAppServices* host = database ? database->appServices() : nullptr;
  ZaSmartPtr<ZaDbSymbolTable> styles =
      host ? ZaDbSymbolTable::cast(database->getTextStyleTableId().openObject(ZaDb::kForRead).get())
           : ZaSmartPtr<ZaDbSymbolTable>();
  if (styles.isNull()) return out;
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = styles->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbTextStyleTableRecord> style =
        ZaDbTextStyleTableRecord::cast(it->getRecordId().openObject(ZaDb::kForRead).get());
    if (style.isNull() || !style->isShapeFile()) continue;
    ZaString name = style->fileName();
    name.trimLeft();
    name.trimRight();
    if (name.isEmpty()) continue;
    if (name.find(L'.') < 0) name += L".shx";
    // The linetype shapes are built in: their file is never missing.
    ZaString lower = name;
    lower.makeLower();
    if (lower == L"ltypeshp.shx") continue;
    if (!host->findFile(name, database, kCompiledShapeFile).isEmpty()) continue;
    const std::string line = "Warning: Shape file '" + zaAppUtf8(name) + "' was not found.";
    if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
  }
  return out;
}

std::vector<std::string> zaAppMissingUnderlayFiles(ZaDbDatabase* database) {
  std::vector<std::string> out;
  ZaDbBaseHostAppServices* host = database ? database->appServices() : nullptr;
  ZaSmartPtr<ZaDbDictionary> nod =
      host ? ZaDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead).get())
           : ZaSmartPtr<ZaDbDictionary>();
  if (nod.isNull()) return out;
  for (const ZaRxClass* kind : {ZaDbPdfDefinition::desc(), ZaDbDwfDefinition::desc(), ZaDbDgnDefinition::desc()}) {
    ZaSmartPtr<ZaDbDictionary> defs =
        kind ? ZaDbDictionary::cast(nod->getAt(ZaDbUnderlayDefinition::dictionaryKey(kind), ZaDb::kForRead).get())
             : ZaSmartPtr<ZaDbDictionary>();
    if (defs.isNull()) continue;
    for (ZaSmartPtr<ZaDbDictionaryIterator> it = defs->newIterator(); !it->done(); it->next()) {
      ZaSmartPtr<ZaDbUnderlayDefinition> def = ZaDbUnderlayDefinition::cast(it->getObject(ZaDb::kForRead).get());
      if (def.isNull() || def->getSourceFileName().isEmpty()) continue;
      if (!host->findFile(def->getSourceFileName(), database, kUnderlayFile).isEmpty()) continue;
      const std::string line = "Warning: Underlay file '" + zaAppUtf8(def->getSourceFileName()) + "' was not found.";
      if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
    }
  }
  return out;
}
