// The header round trips attached to the version conversion of the
// database class.
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"

#include "runtime/rx/RxClass.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDatabaseConvertPE.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/proxy/ZaProxyConversion.h"
#include "runtime/rx/ZaError.h"

namespace zadb_hdrrtpe {

/// Drawings without a named-objects dictionary (read from R12 files) have
/// nowhere to keep header values: their saves write the header alone.
bool keepsObjects(ZaDbDatabase* db) {
  return db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead) != nullptr;
}

class HeaderRoundTripPE : public ZaDbDatabaseConvertPE {
 public:
  void resolveHeaderRoundTrip(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType) override {
    if (version <= ZaDb::kDHL_1014) ResolveHeaderRoundTripForR14(db);
    ResolveHeaderRoundTripForR15(db, saveType);
  }
  void resolveHeaderForR18(ZaDbDatabase* db) override { ResolveHeaderForR18(db); }
  void resolveHeaderForR21(ZaDbDatabase* db) override {
    // A colour chunk cut short ends the resolution with the record left in
    // the drawing; the load goes on.
    try {
      ResolveHeaderForR21(db);
    } catch (const ZaError& e) {
      if (e.code() != eEndOfFile) throw;
    }
  }
  void headerRoundTripForR14(ZaDbDatabase* db) override {
    if (keepsObjects(db)) HeaderRoundTripForR14(db);
  }
  void headerRoundTripForR15(ZaDbDatabase* db, bool roundTrip) override {
    if (!keepsObjects(db)) return;
    if (roundTrip) HeaderRoundTripForR15Dictionaries(db);
    else ClearHeaderForR18(db);
  }
  void dropHeaderRoundTrip(ZaDbDatabase* db) override {
    if (keepsObjects(db)) DropHeaderRoundTrip(db);
  }
  bool turnToOriginalObject(ZaDbObject* proxy) override {
    const ZaDbObjectId id = proxy->objectId();
    return ::turnToOriginalObject(proxy, nullptr) == eOk && !id.isErased() && id->getObject() != proxy;
  }
  void keepHeaderForSave(ZaDbDatabase* db, ZaDb::DwgVersion version, bool roundTrip) override {
    // Without the variable class (hosts that do not register it) there is
    // nothing to keep the values in.
    if (!keepsObjects(db) || !ZaDbDictionaryVar::desc()) return;
    if (roundTrip && version <= ZaDb::kDHL_1800a) HeaderRoundTripForR15Variables(db);
    if (version > ZaDb::kDHL_1015) HeaderForR18(db);
    // R2004 and later files always keep the scale; older ones only as a
    // round trip for a later program.
    if (version > ZaDb::kDHL_1009 && (version > ZaDb::kDHL_1800a || roundTrip)) HeaderAnnoScaleForSave(db);
    if (version > ZaDb::kDHL_1009 && roundTrip) HeaderOlderDefaultsForSave(db, version);
  }
};

ZaStaticRxObject<HeaderRoundTripPE> g_headerRoundTrips;

}  // namespace zadb_hdrrtpe

void ZaDbHeaderRoundTripRegistration::rxInit() {
  ZaDbDatabaseConvertPE::rxInit();
  // Without the database class there is no conversion to extend.
  if (ZaRxClass* database = ZaDbDatabase::desc())
    database->addX(ZaDbDatabaseConvertPE::desc(), &zadb_hdrrtpe::g_headerRoundTrips);
}

void ZaDbHeaderRoundTripRegistration::rxUninit() {
  if (ZaDbDatabase::desc() && ZaDbDatabaseConvertPE::desc())
    ZaDbDatabase::desc()->delX(ZaDbDatabaseConvertPE::desc());
  ZaDbDatabaseConvertPE::rxUninit();
}
