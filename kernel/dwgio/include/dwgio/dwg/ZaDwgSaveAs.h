// Saving any drawing as a DWG file of a chosen version: drawings read from
// DWG files of another version, from DXF files, or made in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "dwgio/datastorage/ZaDwgDataStorage.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"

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
  /// The data-storage records of the objects saved, from which the section
  /// is made (none when the version has none): those the drawing holds,
  /// else those of the source's section.
  const std::vector<ZaDs::StoredRecord>& dsRecords() const { return m_dsRecords; }

 private:
  void planClasses(ZaDbDatabase* db);
  void planObjects(ZaDbDatabase* db);
  /// The type code of `object`'s record; 0 for one that cannot be written.
  std::int16_t typeOf(ZaDbDatabase* db, ZaRxObject* object);

  void planDataStorage(ZaDbDatabase* db, const ZaDwgFileLoader* source);

  std::size_t m_leftOut = 0;
  std::vector<ZaDs::StoredRecord> m_dsRecords;
};

/// The type code the record of `object` takes in a file of `db` of
/// `version`: its slot of the DWG class map (up to R14 slots below 77, in
/// R2000 below 80), 498 or 499 for a proxy (adjusted when written), else
/// its number in the class list (the class joins the list when missing);
/// 0 for an object kept as read from a file (a stand-in).
std::int16_t zadwgRecordTypeFor(ZaDbDatabase* db, ZaRxObject* object, ZaDb::DwgVersion version);

/// The class records a save of `db` in the version `source` read writes:
/// those the file held, each as the class list's slot of its number now
/// gives it (names, flags, version and item class of the registered class
/// of its name, was-a-proxy false then; the object count of a proxy class,
/// 1 for others; as read when the slot holds another class), then one for
/// each class of the list the file lacks (joined since the load), under
/// its number there.
std::vector<ZaDwgClassRecord> zadwgClassesToWrite(ZaDbDatabase* db, const ZaDwgFileLoader& source);

/// The objects of `db` that `source` did not read (made or repaired since
/// the load), in handle order with their type codes, erased ones left out.
/// Objects of a custom class none of `zadwgClassesToWrite` names are left
/// out, each with a warning of `source`.
std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgObjectsAddedSince(ZaDbDatabase* db,
                                                                          const ZaDwgFileLoader& source);

/// Those of `zadwgObjectsAddedSince` a save of the source's own version
/// writes: an object whose owner is written as read (one the save's
/// conversion made for it) has nothing in the file that leads to it, nor
/// has anything it owns, however deep.
std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgObjectsToAppend(ZaDbDatabase* db,
                                                                        const ZaDwgFileLoader& source);

/// `objects` (handles with their type codes) in the order their records
/// are written: breadth first along ownership, each owner before what it
/// owns, starting at the objects without an owner among them (in handle
/// order); objects an ownership loop keeps from being reached follow in
/// handle order, so that every one is written.
std::vector<std::pair<std::uint64_t, std::int16_t>> zadwgOwnershipOrder(
    ZaDbDatabase* db, std::vector<std::pair<std::uint64_t, std::int16_t>> objects);

/// Writes `db` as a DWG file of `version` (R12, R13, R14, R2000, R2004, R2007, 2010,
/// 2013 or 2018) into `out`; R12 files are written by `zadwgSaveAsR12`. A drawing that `source` read from a file of that
/// very version is written by the writers of its own version (stand-ins and
/// kept sections as read); any other drawing is written from a
/// `ZaDwgSaveController` plan, with header, classes, objects, object map,
/// template and (paged versions) summary information made fresh.
/// `randomSeed` seeds the filler of R2007 files. Objects left out are
/// warnings of `leftOut` when given. The preview written is `preview`,
/// else the source's (R12 files hold none).
void zadwgSaveAs(ZaDbDatabase* db, ZaDb::DwgVersion version, std::vector<std::uint8_t>& out,
                 const ZaDwgFileLoader* source = nullptr, std::uint64_t randomSeed = 0,
                 std::vector<ZaString>* leftOut = nullptr, const ZaThumbnailImage* preview = nullptr);
/// The DWG versions a save writes: R12 (through the R12 writer), R13, R14,
/// R2000, R2004, R2007, R2010, R2013 and R2018.
bool zadwgVersionWritten(ZaDb::DwgVersion version);

/// Throws ZaError_WithId(eWasOpenForWrite) naming the first object of
/// `db` (its class as the message) that is open for write: a save would
/// write it half changed.
void zadwgCheckNoneOpenForWrite(ZaDbDatabase* db);

/// Refuses a record of `size` bytes for the object under `handle` in a file
/// of `version`: above 0x0FFFFFFF bytes before 2010, above 0x3FFFFFFF (the
/// most a record's two size words hold) from 2010 on; ZaError_WithId
/// (eDataTooLarge) names the object with its class as the message. Records
/// appended by an incremental save are refused above 0x3FFFFFFF whatever
/// the version, with ZaError_WithId(eOutOfMemory).
void zadwgCheckRecordSize(ZaDbDatabase* db, std::uint64_t handle, std::size_t size, ZaDb::DwgVersion version,
                          bool incremental = false);

/// Runs `save` of `db` as `version`: when it throws, the drawing notes the
/// failed save (`lastSaveFailed`, which keeps the next save from being
/// incremental) and the error passes on; otherwise the version and current
/// release become the last saved-as ones.
void zadwgTrackSave(ZaDbDatabase* db, ZaDb::DwgVersion version, const std::function<void()>& save);
