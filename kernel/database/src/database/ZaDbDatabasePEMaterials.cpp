// Materials made for faces that carry their own material traits, so that
// an importer can give such faces a material of the drawing.
#include <atomic>
#include <string>

#include "gi/materials/GiMaterialTraitsData.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMaterial.h"
#include "runtime/rx/ZaError.h"

namespace zadb_pe_materials {

/// Counts the calls of the whole process, so that names never repeat
/// across drawings.
std::atomic<int> g_conversions{0};

}  // namespace zadb_pe_materials

ZaResult ZaDbDatabasePE::faceConversionHelper(ZaDbStub*& materialId, ZaRxObject* db, const ZaRxObject*,
                                              const ZaGiMaterialTraitsData& materialData, const ZaGiMapper&,
                                              const ZaCmEntityColor&) {
  const int number = ++zadb_pe_materials::g_conversions;
  ZaDbDatabase* database = dynamic_cast<ZaDbDatabase*>(db);
  if (!database) return eInvalidInput;
  ZaSmartPtr<ZaDbDictionary> materials =
      ZaDbDictionary::cast(database->getMaterialDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  if (!materials) throw ZaError(eNotThatKindOfClass);
  const ZaString name((L"Material_" + std::to_wstring(number)).c_str());
  ZaSmartPtr<ZaDbMaterial> material = ZaDbMaterial::createObject();
  material->setName(name);
  zadbSetMaterialFromTraits(*material, materialData);
  database->addZaDbObject(material.get(), materials->objectId());
  materialId = materials->setAt(name, material.get());
  return eOk;
}
