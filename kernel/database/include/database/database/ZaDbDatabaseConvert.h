// Conversion of a whole drawing between its in-memory form (the newest file
// version) and the form of an older file: composed after a load,
// decomposed before a save and put back after it.
#pragma once

#include <cstdint>
#include <vector>

#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbDatabase;
class ZaDbStub;

/// Converts `db` to `version`: composing it after a file of its current
/// version was read (`afterLoad`, `saveType` that of the file read), or
/// decomposing it for a file of `version` and `saveType` about to be
/// written. The current version becomes `version` with its maintenance
/// release. Errors pass to the caller (the meter is then left running).
void convertDatabaseTo(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType, bool afterLoad);

/// SAVEROUNDTRIP of the drawing's host services: whether a save for an
/// older version keeps what that version cannot hold as round-trip data.
/// On for a drawing without host services (the setting's default) and for
/// an object outside a drawing.
bool zadbSaveRoundTrip(const ZaDbDatabase* db);

/// The end of a load: the drawing, read from a file of its original file
/// version and of `saveType`, composed into the newest version without
/// undo records.
void zadbConvertAfterLoad(ZaDbDatabase* db, ZaDb::SaveType saveType);

/// After a load has converted the drawing: composes the objects of the
/// recompose set again, then keeps the ids as those the file listed (the
/// next save lists again those still in the drawing) and empties the set.
void zadbComposeRecomposeSet(ZaDbDatabase* db);

/// The composition after a load of a file of `version`: proxy objects
/// take back what a save to an older version kept for them. (Proxy
/// entities and the other entities complete themselves as the loaders
/// wire them.)
void zadbComposeForLoad(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType);

/// TEXTSIZE taken from the current text style's prior size, stored
/// straight into the header (no check, notice or undo). A null TEXTSTYLE,
/// or one that is not a text style (a damaged file), leaves it unchanged.
void zadbTakeTextSizeFromStyle(ZaDbDatabase* db);

/// Whether a load composes the symbol-table records (names, dependent
/// flags and the records' own round-trip data). Off by default: composed
/// records differ from the records of the file, which saves of the file's
/// version keep as read and which the DXF and DWG twins of a drawing
/// compare. The named-objects dictionary and proxies are composed always.
bool zadbComposesTableRecords();
void zadbSetComposeTableRecords(bool compose);

/// The decomposition before a save: the save type recorded for objects
/// converted one by one, the symbol tables with their records, the
/// named-objects dictionary, then every other object once.
void zadbDecomposeForSave(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType);

/// The maintenance release a save of `version` writes (0 for versions
/// without one of their own).
ZaDb::MaintReleaseVer zadbMaintReleaseOf(ZaDb::DwgVersion version);

/// The conversion around one save, as one undo step: the constructor
/// decomposes the drawing inside a transaction; `restore` (or the
/// destructor) undoes it, so that the drawing in memory is what it was
/// before the save: its objects, their modified marks, its version, its
/// class list. A drawing that records no undo records it for the length
/// of the save. Inside a transaction of the caller the conversion is a
/// transaction of its own, aborted afterwards. A conversion that fails is
/// undone before the error passes on. While the file is written, objects without the modified mark before
/// the save are without it still, so that a save of the drawing's own
/// version writes them as read.
class ZaDbSaveConversion {
 public:
  ZaDbSaveConversion(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::SaveType saveType);
  ~ZaDbSaveConversion();
  ZaDbSaveConversion(const ZaDbSaveConversion&) = delete;
  ZaDbSaveConversion& operator=(const ZaDbSaveConversion&) = delete;

  /// Undoes the conversion (once); errors of the undo pass on.
  void restore();

 private:
  void recordUndo();
  void stopRecordingUndo();
  void undoConversion();
  void abortConversionTransaction();
  void dropConversionClasses();

  ZaDbDatabase* m_pDb;
  bool m_restored = false;
  /// Undo is off while the file is written.
  bool m_writing = false;
  /// Undo was off and is recorded for the save only.
  int m_undoDisabledCount = 0;
  bool m_hadUndoFiler = false;
  /// The save runs inside a transaction of the caller; the conversion's
  /// own transaction is open until it is undone.
  bool m_inTransaction = false;
  std::uint32_t m_classesBefore = 0;
  /// Objects without the modified mark before the save.
  std::vector<ZaDbStub*> m_unchanged;
};
