// The material dictionary and the three default materials of a drawing.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMaterial.h"
#include "runtime/rx/ZaError.h"

namespace zadb_matdefaults {

namespace L = ZaDbFileLiterals;

// Pairs a dictionary key with a pointer to the database id member that holds that material's id,
// so creation and verification can share one loop over the table. `ids.*d.slot` then reads or
// writes the matching member.
struct DefaultMaterial {
  const wchar_t* name;
  ZaDbObjectId ZaDbDatabaseIds::*slot;
};
// Both functions walk the table in this order. A new default material needs a row here and an id
// member to point at.
constexpr DefaultMaterial kDefaults[] = {
    {L::kMaterialByLayer, &ZaDbDatabaseIds::materialByLayer},
    {L::kMaterialByBlock, &ZaDbDatabaseIds::materialByBlock},
    {L::kMaterialGlobal, &ZaDbDatabaseIds::materialGlobal},
};

// Grey ambient, diffuse and specular colours, maps and gloss kept.
void initDefMaterialColors(ZaDbMaterial* material) {
  // The setters take a colour together with its map, and the specular one also takes gloss. The
  // current maps and gloss are therefore fetched first and handed back unchanged, while the
  // fetched colours are dropped.
  ZaGiMaterialColor diffuse, specular;
  ZaGiMaterialMap diffuseMap, specularMap;
  double gloss = 0.5;
  material->diffuse(diffuse, diffuseMap);
  material->specular(specular, specularMap, gloss);
  ZaGiMaterialColor grey;
  grey.setMethod(0);
  grey.setFactor(1.0);
  grey.setColor(ZaCmEntityColor(128, 128, 128));
  material->setDiffuse(grey, diffuseMap);
  material->setSpecular(grey, specularMap, gloss);
  material->setAmbient(grey);
}

// Opens for write, because both callers may add the material dictionary to it. An id that does not
// open as a dictionary ends in `eNotThatKindOfClass`.
ZaSmartPtr<ZaDbDictionary> openNamedObjects(ZaDbDatabase* db) {
  const ZaDbObjectId nodId = ZaDbDatabaseImpl::getImpl(db)->dbIds().namedObjectsDict;
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodId.safeOpenObject(ZaDb::kForWrite).get());
  if (!nod) throw ZaError(eNotThatKindOfClass);
  return nod;
}

// The new dictionary joins the database with the named objects dictionary as owner, then goes in
// under its key. Callers get only the id and reopen it through `openMaterials`.
ZaDbObjectId addDictionary(ZaDbDatabase* db, ZaDbDictionary* nod) {
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
  db->addZaDbObject(dict.get(), nod->objectId());
  return nod->setAt(L::kDictMaterial, dict.get());
}

ZaSmartPtr<ZaDbDictionary> openMaterials(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  return dict;
}

// `grey` is true only when the defaults are first created. A material put back by verification
// keeps the colours that `createObject` gave it.
ZaDbObjectId addMaterial(ZaDbDatabase* db, ZaDbDictionary* dict, const wchar_t* name, bool grey) {
  ZaSmartPtr<ZaDbMaterial> material = ZaDbMaterial::createObject();
  material->setName(name);
  if (grey) initDefMaterialColors(material.get());
  db->addZaDbObject(material.get(), dict->objectId());
  return dict->setAt(name, material.get());
}

// A stored id can be non-null and still point at an erased object, so both tests are needed before
// an entry counts as present.
bool isLive(const ZaDbObjectId& id) { return !id.isNull() && !id.isErased(); }

}  // namespace zadb_matdefaults

void zadbCreateDefMaterials(ZaDbDatabase* db) {
  using namespace zadb_matdefaults;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDbDatabaseIds& ids = impl->dbIds();
  ids.materialDict = addDictionary(db, openNamedObjects(db).get());
  ZaSmartPtr<ZaDbDictionary> dict = openMaterials(ids.materialDict);
  for (const DefaultMaterial& d : kDefaults) {
    ids.*d.slot = addMaterial(db, dict.get(), d.name, true);
    // CMATERIAL can be set only once the ByLayer slot has been filled, which the line above has
    // just done in this pass.
    if (d.slot == &ZaDbDatabaseIds::materialByLayer) impl->setCMATERIAL(ids.materialByLayer);
  }
}

// Refreshes the cached ids from the dictionaries and adds only what is absent or erased. Live
// entries keep their ids and contents, so a second run on an intact drawing adds nothing.
void zadbVerifyDefMaterials(ZaDbDatabase* db) {
  using namespace zadb_matdefaults;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDbDatabaseIds& ids = impl->dbIds();
  {
    ZaSmartPtr<ZaDbDictionary> nod = openNamedObjects(db);
    ids.materialDict = nod->getAt(L::kDictMaterial);
    if (!isLive(ids.materialDict)) ids.materialDict = addDictionary(db, nod.get());
  }
  ZaSmartPtr<ZaDbDictionary> dict = openMaterials(ids.materialDict);
  for (const DefaultMaterial& d : kDefaults) {
    ids.*d.slot = dict->getAt(d.name);
    if (!isLive(ids.*d.slot)) ids.*d.slot = addMaterial(db, dict.get(), d.name, false);
  }
  // Comes after the loop because `materialByLayer` may have been replaced there. A current
  // material that is still live is left alone.
  if (!isLive(impl->getCMATERIAL())) impl->setCMATERIAL(ids.materialByLayer);
}
