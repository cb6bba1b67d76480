// The objects a read completes a drawing with, beside the records of its
// file: the default materials and visual styles, table and multileader
// styles, and the dictionaries of the named-objects dictionary that hold
// them. A test of what a load or a save keeps allows these and no others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"

namespace zatest_AppReadCompletion {

/// Whether `object` is one of the kinds a read completes.
inline bool completedKind(ZaDbDatabase* db, const ZaDbObject* object) {
  if (ZaDbMaterial::cast(object) || ZaDbVisualStyle::cast(object) || ZaDbTableStyle::cast(object) ||
      ZaDbMLeaderStyle::cast(object))
    return true;
  return ZaDbDictionary::cast(object) && object->ownerId() == db->getNamedObjectsDictionaryId();
}

/// The objects of `db` under handles the file's object map lacks: those of
/// the completed kinds counted in `completed`, the class names of the
/// others in `others`.
struct ReadAdditions {
  std::size_t completed = 0;
  std::vector<std::string> others;
};
inline ReadAdditions readAdditions(ZaDbDatabase* db, const ZaDwgObjectMap& map) {
  ReadAdditions out;
  for (std::uint64_t h = 1; h < std::uint64_t(db->handseed()); ++h) {
    const ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(h), false);
    if (map.count(h) || id.isNull()) continue;
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true);
    if (object && completedKind(db, object.get())) ++out.completed;
    else out.others.push_back(object ? std::string((const char*)ZaString(object->isA()->name())) : "(unopened)");
  }
  return out;
}

}  // namespace zatest_AppReadCompletion
