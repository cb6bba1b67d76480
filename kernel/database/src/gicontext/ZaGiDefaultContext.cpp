/*
 * Gives the fallback behavior of a drawing context: a fixed default text style, null-tolerant
 * lookups on object stubs, and optional features that are off. Switching on the GS model or
 * setting a hatch mode throws, so a derived context that supports either must override the setter
 * along with its query.
 */
#include "database/gicontext/ZaGiDefaultContext.h"

#include "runtime/gi/GiTextStyle.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiDefaultContext, ZaGiContext)

void ZaGiDefaultContext::getDefaultTextStyle(ZaGiTextStyle& textStyle) {
  textStyle.set(L"simplex.shx", L"", 1.0, 1.0, 0.0, 0.0, false, false, false, false, false);
}

// Reaches the database through its protocol extension, so it isn't tied to one database class. No
// database or no extension gives null.
ZaDbStub* ZaGiDefaultContext::getStubByID(std::uint64_t persistentId) const {
  ZaRxObject* db = database();
  if (!db) return nullptr;
  ZaDbBaseDatabasePEPtr pe = ZaDbBaseDatabasePE::cast(db);
  return pe ? pe->getObject(db, persistentId) : nullptr;
}

std::uint64_t ZaGiDefaultContext::getIDByStub(ZaDbStub* objectId) const {
  return objectId ? std::uint64_t(objectId->handle()) : 0;
}

ZaRxObject* ZaGiDefaultContext::getDatabaseByStub(ZaDbStub* objectId) const {
  return objectId ? objectId->database() : nullptr;
}

ZaDbStub* ZaGiDefaultContext::getOwnerIDByStub(ZaDbStub* objectId) const {
  return objectId ? objectId->owner() : nullptr;
}

bool ZaGiDefaultContext::isZeroTextNormals() const { return false; }
bool ZaGiDefaultContext::supportVerticalTTFText() { return false; }
bool ZaGiDefaultContext::useGsModel() const { return false; }
void ZaGiDefaultContext::enableGsModel(bool) { throw ZaError(eNotImplementedYet); }
ZaGiDefaultContext::SolidHatchAsPolygonMode ZaGiDefaultContext::hatchAsPolygon() const { return kHatchAsPolygonOff; }
void ZaGiDefaultContext::setHatchAsPolygon(SolidHatchAsPolygonMode) { throw ZaError(eNotImplementedYet); }
