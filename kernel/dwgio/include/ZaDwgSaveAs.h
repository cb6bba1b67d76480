// Saving any drawing as a DWG file of a chosen version: drawings read from
// DWG files of another version, from DXF files, or made in memory.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ZaDwgDataStorage.h"
#include "ZaDwgFileLoader.h"

/// The plan of a save made fresh from the database: the target version,
/// the class records of the drawing's class list and every object in
/// handle order with the type code its record takes. It stands where the
/// writers take the loader of the file read, so that the same writers make
/// a file of any version. Objects kept as records of another file (DWG or
/// DXF stand-ins) cannot be written in another form and are left out, each
/// with a warning; erased objects are left out.
class ZaDwgSaveController : public ZaDwgFileLoader {
 public:
  /// Plans the save of `db` as `version` ("AC1012", "AC1014", "AC1015", "AC1018", "AC1021",
  /// "AC1024", "AC1027" or "AC1032"); `source`, the loader of a DWG file
  /// the drawing was read from (may be null), gives its preview and code
  /// page. Any other version throws ZaError(eNotApplicable).
  void plan(ZaDbDatabase* db, ZaDb::DwgVersion version, const ZaDwgFileLoader* source);
  /// Objects left out of the save.
  std::size_t leftOut() const { return m_leftOut; }
  /// The data-storage records of the source's objects saved (without a
  /// source, those kept with the drawing by a read of another form; none
  /// when the version has no data-storage section), from which the section
  /// is made.
  const std::vector<ZaDs::Record>& dsRecords() const { return m_dsRecords; }

 private:
  void planClasses(ZaDbDatabase* db);
  void planObjects(ZaDbDatabase* db);
  /// The type code of `object`'s record; 0 for one that cannot be written.
  std::int16_t typeOf(ZaDbDatabase* db, ZaRxObject* object);

  void planDataStorage(ZaDbDatabase* db, const ZaDwgFileLoader* source);

  std::size_t m_leftOut = 0;
  std::vector<ZaDs::Record> m_dsRecords;
};

/// The type code the record of `object` takes in a file of `db` of
/// `version`: its slot of the DWG class map (up to R14 slots below 77, in
/// R2000 below 80), 498 or 499 for a proxy (adjusted when written), else
/// its number in the class list (the class joins the list when missing);
/// 0 for an object kept as read from a file (a stand-in).
std::int16_t zadwgRecordTypeFor(ZaDbDatabase* db, ZaRxObject* object, ZaDb::DwgVersion version);

/// The objects of `db` that `source` did not read (made or repaired since
/// the load), in handle order with their type codes, erased ones left out.
/// Objects of a custom class the source's classes section lacks cannot be
/// written with it: they are left out, each with a warning of `source`.
std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgObjectsAddedSince(ZaDbDatabase* db,
                                                                          const ZaDwgFileLoader& source);

/// Those of `zadwgObjectsAddedSince` a save of the source's own version
/// writes: an object whose owner is written as read (one the save's
/// conversion made for it) has nothing in the file that leads to it.
std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgObjectsToAppend(ZaDbDatabase* db,
                                                                        const ZaDwgFileLoader& source);

/// Writes `db` as a DWG file of `version` (R12, R13, R14, R2000, R2004, R2007, 2010,
/// 2013 or 2018) into `out`; R12 files are written by `zadwgSaveAsR12`. A drawing that `source` read from a file of that
/// very version is written by the writers of its own version (stand-ins and
/// kept sections as read); any other drawing is written from a
/// `ZaDwgSaveController` plan, with header, classes, objects, object map,
/// template and (paged versions) summary information made fresh.
/// `randomSeed` seeds the filler of R2007 files. Objects left out are
/// warnings of `leftOut` when given.
void zadwgSaveAs(ZaDbDatabase* db, ZaDb::DwgVersion version, std::vector<std::uint8_t>& out,
                 const ZaDwgFileLoader* source = nullptr, std::uint64_t randomSeed = 0,
                 std::vector<ZaString>* leftOut = nullptr);
