// Base behaviour of the root filer.
#include "database/filing/ZaDbFiler.h"

#include "runtime/rx/ZaError.h"

// Answers the database, version and audit questions by asking whatever controller() returns, so a
// filer with a controller gets all three from it. Without one the answers are null, or the current
// version and maintenance release. The status calls and setController throw eNotApplicable here.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbFiler, ZaRxObject)

ZaResult ZaDbFiler::filerStatus() const { throw ZaError(eNotApplicable); }

void ZaDbFiler::resetFilerStatus() { throw ZaError(eNotApplicable); }

ZaDbDatabase* ZaDbFiler::database() const {
  ZaDbFilerController* c = controller();
  return c ? c->database() : nullptr;
}

ZaDb::DwgVersion ZaDbFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (ZaDbFilerController* c = controller()) return c->getDwgVer(maint);
  if (maint) *maint = ZaDb::kMReleaseCurrent;
  return ZaDb::kDHL_CURRENT;
}

void ZaDbFiler::setController(ZaDbFilerController*) { throw ZaError(eNotApplicable); }

ZaDbFilerController* ZaDbFiler::controller() const { return nullptr; }

ZaAuditInfo* ZaDbFiler::getAuditInfo() const {
  ZaDbFilerController* c = controller();
  return c ? c->getAuditInfo() : nullptr;
}
