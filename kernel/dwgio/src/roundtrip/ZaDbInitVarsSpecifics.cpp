// Header variables whose value on load depends on the version of the file
// read: set before the round trips are resolved, so that a kept variable
// still wins, and after the drawing's objects are loaded.
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbFrameVariables.h"

namespace zadb_initvars {

/// Files before the 2008 form of the R2007 format (maintenance release 15)
/// have no MSLTSCALE: their model space draws linetypes unscaled.
bool lacksLinetypeScaling(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  return version <= ZaDb::kDHL_2100a || (version == ZaDb::kDHL_1021 && int(maint) <= 14);
}

/// The wipeout variables object of the drawing; none without a named
/// objects dictionary or where its class is not registered.
ZaSmartPtr<ZaDbWipeoutVariables> wipeoutVariables(ZaDbDatabase* db) {
  if (!ZaDbWipeoutVariables::desc()) return {};
  const ZaDbObjectId nod = db->getNamedObjectsDictionaryId();
  if (nod.isNull() || !ZaDbDictionary::cast(nod.openObject(ZaDb::kForRead).get())) return {};
  return ZaDbWipeoutVariables::openWipeoutVariables(db, ZaDb::kForRead);
}

/// Files up to 2010 keep WIPEOUTFRAME in the wipeout variables object
/// (frames shown without one); later files carry it in their header.
void takeWipeoutFrame(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbWipeoutVariables> vars = wipeoutVariables(db);
  ZaDbUndoRecordingOff undoOff(db);
  db->setWIPEOUTFRAME(vars && !vars->showFrame() ? 0 : 1);
}

}  // namespace zadb_initvars

void InitVarsSpecifics(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint, bool beforeLoad) {
  using namespace zadb_initvars;
  if (!db) return;
  if (!beforeLoad) {
    if (version <= ZaDb::kDHL_1024) takeWipeoutFrame(db);
    return;
  }
  if (!lacksLinetypeScaling(version, maint)) return;
  ZaDbUndoRecordingOff undoOff(db);
  db->setMSLTSCALE(false);
}
