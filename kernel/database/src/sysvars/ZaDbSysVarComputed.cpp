// Header variables computed on each read instead of stored: DIMANNO from
// the current dimension style, CGEOCS from the drawing's geographic data.
#include "runtime/rx/RxClass.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"

bool ZaDbDatabase::getDIMANNO() const {
  ZaSmartPtr<ZaDbObject> style = m_pImpl->getDIMSTYLE().openObject(ZaDb::kForRead);
  // The extension of the class, not of the record: records of classes
  // derived from it answer through the same one.
  ZaRxClass* cls = ZaDbDimStyleTableRecord::desc();
  const ZaRxObjectPtr x = cls ? cls->getX(ZaDbAnnotativeObjectPE::desc()) : ZaRxObjectPtr();
  auto* pe = dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get());
  return pe && style && pe->annotative(style.get());
}

// The code would come from a coordinate system made from the geographic
// data's definition; no coordinate-system service exists to make one, so
// every drawing answers as one without geographic data does.
ZaString ZaDbDatabase::getCGEOCS() const { return ZaString(); }
