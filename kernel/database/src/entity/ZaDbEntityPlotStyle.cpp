// Plot style names of entities: the names of colour-dependent mode, the
// entries of the plot style name dictionary in named mode, and the material
// name lookups.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMaterial.h"
#include "runtime/rx/ZaError.h"

namespace zadb_entplotstyle {
namespace L = ZaDbFileLiterals;

// db must not be null here; the callers in this file test it first.
bool colorDependent(const ZaDbDatabase* db) { return ZaDbDatabaseImpl::getImpl(db)->getPSTYLEMODE(); }

// Gives a null pointer when there is no dictionary, when it cannot be opened, or when the object
// is of another class. Asking for the id with create on may add the dictionary to the drawing,
// hence the cast away from const.
ZaSmartPtr<ZaDbDictionary> openDictionary(const ZaDbDatabase* db, bool create, ZaDb::OpenMode mode) {
  ZaDbObjectId id = const_cast<ZaDbDatabase*>(db)->getPlotStyleNameDictionaryId(create);
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, mode) != eOk) return ZaSmartPtr<ZaDbDictionary>();
  return ZaDbDictionary::cast(obj.get());
}

ZaString colorName(short colorIndex) {
  // An index outside 0 to 256 counts as 256: both -3 and 300 give the ByLayer name, 0 gives
  // ByBlock, and 7 goes through the colour format.
  if (colorIndex < 0 || colorIndex > 256) colorIndex = 256;
  if (colorIndex == 0) return L::kEntPlotStyleByBlock;
  if (colorIndex == 256) return L::kEntPlotStyleByLayer;
  ZaString name;
  name.format(L::kEntPlotStyleColorFormat, int(colorIndex));
  return name;
}

/// A place holder entry under `name`; its id.
ZaDbObjectId addPlaceHolder(ZaDbDatabase* db, ZaDbDictionary* dict, const ZaString& name) {
  // The callers hold the dictionary open for read only, so it has to be upgraded before setAt. The
  // holder joins the database first, with the dictionary as its owner.
  dict->upgradeOpen();
  ZaSmartPtr<ZaDbPlaceHolder> holder(new ZaDbPlaceHolder, kZaRxObjAttach);
  db->addZaDbObject(holder.get(), dict->objectId());
  return dict->setAt(name, holder.get());
}
}  // namespace zadb_entplotstyle

// In colour-dependent mode the name comes from colorIndex alone; in named mode it comes from
// plotStyleId alone, and a null id stands for the dictionary's default entry.
ZaString zadbPlotStyleName(const ZaDbDatabase* db, const ZaDbObjectId& plotStyleId, short colorIndex) {
  using namespace zadb_entplotstyle;
  if (!db) return ZaString();
  if (colorDependent(db)) return colorName(colorIndex);
  ZaSmartPtr<ZaDbDictionary> dict = openDictionary(db, false, ZaDb::kForRead);
  ZaDbDictionaryWithDefault* withDefault = ZaDbDictionaryWithDefault::cast(dict.get());
  if (!withDefault) return L::kPlotStyleNormal;
  return withDefault->nameAt(plotStyleId.isNull() ? withDefault->defaultId() : plotStyleId);
}

ZaResult zadbPlotStyleNameId(const ZaDbDatabase* db, const ZaString& name, ZaDbObjectId& id) {
  using namespace zadb_entplotstyle;
  if (!db) return eNoDatabase;
  if (colorDependent(db)) return ePlotStyleInColorDependentMode;
  ZaSmartPtr<ZaDbDictionary> dict = openDictionary(db, true, ZaDb::kForRead);
  if (!dict) return eInvalidDrawing;
  ZaResult status = eOk;
  id = dict->getAt(name, &status);
  if (status == eKeyNotFound) id = addPlaceHolder(const_cast<ZaDbDatabase*>(db), dict.get(), name);
  return status;
}

ZaString ZaDbEntity::plotStyleName() const {
  assertReadEnabled();
  // An entity outside any drawing may know its database only through the impl, where setLayer or
  // setDatabaseDefaults has put it.
  const ZaDbDatabase* db = database() ? database() : entityImpl()->database();
  if (!db) return ZaString();
  const ZaDb::PlotStyleNameType type = entityImpl()->plotStyleNameType();
  // In named mode ByLayer and ByBlock are answered from the type, because m_plotStyleId may still
  // hold an id from an earlier setting.
  if (!zadb_entplotstyle::colorDependent(db)) {
    if (type == ZaDb::kPlotStyleNameByLayer) return ZaDbFileLiterals::kEntPlotStyleByLayer;
    if (type == ZaDb::kPlotStyleNameByBlock) return ZaDbFileLiterals::kEntPlotStyleByBlock;
  }
  return zadbPlotStyleName(db, entityImpl()->m_plotStyleId, short(colorIndex()));
}

ZaResult ZaDbEntity::setPlotStyleName(const ZaString& name, bool doSubents) {
  using namespace zadb_entplotstyle;
  assertWriteEnabled();
  ZaDbDatabase* db = database() ? database() : entityImpl()->database();
  if (!db) throw ZaError(eNoDatabase);
  if (colorDependent(db)) return ePlotStyleInColorDependentMode;
  ZaSmartPtr<ZaDbDictionary> dict = openDictionary(db, true, ZaDb::kForRead);
  ZaDb::PlotStyleNameType type = ZaDb::kPlotStyleNameById;
  ZaDbObjectId id;
  // The two reserved names match in any letter case and never reach the dictionary; their id stays
  // null.
  if (name.iCompare(L::kEntPlotStyleByLayer) == 0) type = ZaDb::kPlotStyleNameByLayer;
  else if (name.iCompare(L::kEntPlotStyleByBlock) == 0) type = ZaDb::kPlotStyleNameByBlock;
  else if (dict) id = dict->getAt(name);
  // Our read access must end here, since zadbPlotStyleNameId opens the same dictionary again and
  // upgrades it to write when it adds the name.
  dict = nullptr;
  if (type == ZaDb::kPlotStyleNameById && id.isNull()) zadbPlotStyleNameId(db, name, id);
  return setPlotStyleName(type, id, doSubents);
}

ZaResult ZaDbEntity::setMaterial(const ZaString& name, bool doSubents) {
  ZaDbDatabase* db = database() ? database() : entityImpl()->database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbObjectId id;
  ZaSmartPtr<ZaDbObject> obj;
  ZaDbObjectId dictId = db->getMaterialDictionaryId(true);
  if (!dictId.isNull() && dictId.openObject(obj, ZaDb::kForRead) == eOk)
    if (ZaDbDictionary* dict = ZaDbDictionary::cast(obj.get())) id = dict->getAt(name);
  obj = nullptr;
  // The id overload takes a null id as "no material" and would clear the property, so an unknown
  // name has to stop here.
  if (id.isNull()) throw ZaError(eInvalidSymbolTableName);
  return setMaterial(id, doSubents);
}

ZaString ZaDbEntity::material() const {
  ZaDbObjectId id = materialId();
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return ZaString();
  const ZaDbMaterial* material = ZaDbMaterial::cast(obj.get());
  return material ? material->name() : ZaString();
}
