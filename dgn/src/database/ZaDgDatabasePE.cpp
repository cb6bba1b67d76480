// The database protocol extension of DGN databases.
#include "dgn/database/ZaDgDatabasePE.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextIterator.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"


namespace {
// The database behind `db`, holding the cast's reference until the caller
// is done with it.
ZaSmartPtr<ZaDgDatabase> dgDatabaseOf(ZaRxObject* db) {
  // The argument must not be null, since it is dereferenced here and again to name its actual
  // class in the error.
  ZaRxObject* cast = db->queryX(ZaDgDatabase::desc());
  if (!cast) throw ZaError_NotThatKindOfClass(db->isA(), ZaDgDatabase::desc());
  // Attaching takes over the reference queryX returned; adding another would leave one that is
  // never released.
  return ZaSmartPtr<ZaDgDatabase>(static_cast<ZaDgDatabase*>(cast), kZaRxObjAttach);
}

// Being noreturn, it lets the value-returning stubs below end without a return statement.
[[noreturn]] void notYet() { throw ZaError(eNotImplementedYet); }
}  // namespace

ZaDbBaseHostAppServices* ZaDgDatabasePE::appServices(ZaRxObject* db) const {
  // The temporary pointer holds the database until the full expression ends, so the call runs on a
  // live object.
  return dgDatabaseOf(db)->appServices();
}

ZaString ZaDgDatabasePE::getFilename(ZaRxObject* db) const {
  return dgDatabaseOf(db)->getFilename();
}

ZaRxObjectPtr ZaDgDatabasePE::createTextIterator(ZaRxObject* db, const wchar_t* text, int length, bool raw,
                                                 const ZaGiTextStyle* style) const {
  // The result is dropped: the call serves only to throw when the object is not a DGN database.
  dgDatabaseOf(db);
  // The style must not be null, as its code page is read here.
  return ZaRxObjectPtr(ZaDgTextIterator::createObject(text, length, raw, style->getCodePage(), style).get());
}

ZaSmartPtr<ZaGiDefaultContext> ZaDgDatabasePE::createGiContext(ZaRxObject*) const { notYet(); }
ZaSmartPtr<ZaGsDevice> ZaDgDatabasePE::setupActiveLayoutViews(ZaGsDevice*, ZaGiDefaultContext*) { notYet(); }
void ZaDgDatabasePE::setCurrentLayout(ZaRxObject*, const ZaString&) { notYet(); }
ZaRxIteratorPtr ZaDgDatabasePE::layouts(ZaRxObject*) const { notYet(); }
ZaDbStub* ZaDgDatabasePE::findLayoutIdByViewport(ZaRxObject*, ZaDbStub*) { notYet(); }
ZaDbStub* ZaDgDatabasePE::getFirstLayoutId(ZaRxObject*) { notYet(); }
ZaDbStub* ZaDgDatabasePE::currentLayoutId(ZaRxObject*) { notYet(); }
ZaRxObjectPtr ZaDgDatabasePE::openObject(ZaDbStub*) { notYet(); }

ZaDgDatabasePE* zadgDatabasePE() {
  // Built on the first call and shared by later ones, so callers must not delete it.
  static ZaStaticRxObject<ZaDgDatabasePE> instance;
  return &instance;
}
