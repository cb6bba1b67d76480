// The header round trips of the version conversion, reached through a
// protocol extension of the database class that the file I/O module
// attaches: the values a file version has no header field for, kept in the
// drawing by a save and taken back by a load. Without the extension the
// conversion leaves the header as it is.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbDatabase;
class ZaDbObject;

class ZaDbDatabaseConvertPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDatabaseConvertPE);

  /// After a load of a file of `version` (R2000 and older): the R14 and
  /// R2000 round trips taken back into the header. Nothing here.
  virtual void resolveHeaderRoundTrip(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType);
  /// After a load of a file later than R2000: the dictionary variables
  /// taken back into the header. Nothing here.
  virtual void resolveHeaderForR18(ZaDbDatabase* db);
  /// After a DWG load of a file before R2007: the R2007 dimension
  /// variables taken back. Nothing here.
  virtual void resolveHeaderForR21(ZaDbDatabase* db);
  /// Before a save of `version` (R14 and older): the R14 round trip.
  /// Nothing here.
  virtual void headerRoundTripForR14(ZaDbDatabase* db);
  /// Before a save of `version` up to R2004's first release: the R2000
  /// round trip's entries of the round-trip dictionary (`roundTrip`), or
  /// the variables the file does not keep taken out. Nothing here.
  virtual void headerRoundTripForR15(ZaDbDatabase* db, bool roundTrip);
  /// Before a save later than R2004's first release: the round-trip
  /// dictionary an older file left taken out. Nothing here.
  virtual void dropHeaderRoundTrip(ZaDbDatabase* db);
  /// Before a save of `version`, ahead of the conversion and with undo
  /// recording off (what it writes stays after the save): the dictionary
  /// variables of the R2000 round trip (`roundTrip`, up to R2004's first
  /// release) and of the versions after R2000. Nothing here.
  virtual void keepHeaderForSave(ZaDbDatabase* db, ZaDb::DwgVersion version, bool roundTrip);
  /// After a load: a proxy of a class the program has becomes an object of
  /// that class (it keeps its id); false when it stays a proxy. False here.
  virtual bool turnToOriginalObject(ZaDbObject* proxy);
};

/// The extension attached to the database class, or null.
ZaSmartPtr<ZaDbDatabaseConvertPE> zadbDatabaseConvertPE(const ZaDbDatabase* db);
