// The writer of R2000 drawing files ("AC1015") for drawings read by the
// R13 to R2000 loader.
#pragma once

#include <cstdint>
#include <vector>

#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectId.h"

class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbObject;
class ZaDwgFileLoader;

/// The fields of `object`'s record in a drawing file. The block table
/// lists its model and paper space blocks apart from the others: after its
/// list, in that order, as DWG files keep them; every other object
/// (the linetype table with its ByBlock and ByLayer slots) files itself.
void zadwgWriteRecordFields(const ZaDbObject* object, ZaDbDwgFiler* filer);

/// R2000 files carry the document properties as the "DWGPROPS" xrecord of
/// the named-objects dictionary: made or refreshed from the database's
/// stored copy (nothing without one, or without the dictionary). The id
/// of the xrecord when this call made it, else null.
ZaDbObjectId zadwgPutR15DocumentProperties(ZaDbDatabase* db);

/// The document properties' xrecord made for a save
/// (`zadwgPutR15DocumentProperties`) while the scope lasts, taken out of
/// the drawing again at its end. A scope inside another finds the entry
/// there and leaves it alone.
class ZaDwgR15PropertiesScope {
 public:
  explicit ZaDwgR15PropertiesScope(ZaDbDatabase* db);
  ~ZaDwgR15PropertiesScope();
  ZaDwgR15PropertiesScope(const ZaDwgR15PropertiesScope&) = delete;
  ZaDwgR15PropertiesScope& operator=(const ZaDwgR15PropertiesScope&) = delete;

 private:
  ZaDbDatabase* m_db;
  ZaDbObjectId m_made;
};

/// Writes `db` as an R2000 drawing into `out`: file header with its
/// locators and check sum, aux header, preview, header variables, classes,
/// object records, object map (chunks of at most 2032 bytes of entries),
/// object free space and template. The objects written are those of the
/// object map `source` read, in handle order: stand-ins as their records
/// read (so only drawings read from R2000 files keep their stand-ins
/// exact), objects of their own classes through their DWG filing, then
/// the objects made since the load (the document properties' xrecord
/// among them, taken out of the drawing again after the write); erased
/// objects are left out. Throws
/// ZaError(eNotApplicable) for a source read from another version.
void zadwgWriteR2000(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out);

/// Writes `db` in the version `source` read or plans ("AC1012", "AC1014"
/// or "AC1015"), as `zadwgWriteR2000` does for R2000. R13 files have no aux
/// header (five locators) and keep the template before the objects; R13 and
/// R14 object records give their data size after the extended data and
/// graphics. The preview section holds `preview`, else the source's
/// preview. Throws ZaError(eNotApplicable) for any other version.
void zadwgWriteR13To2000(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out,
                         const ZaThumbnailImage* preview = nullptr);

/// The parts of `image` a file of `version` holds: no PNG image before
/// 2013; of four parts the metafile is left out (a preview lists three).
ZaThumbnailImage zadwgPreviewForVersion(const ZaThumbnailImage& image, ZaDb::DwgVersion version);

/// The preview section of `image`: its sentinels, its directory and its
/// images, whose positions are `base` plus their offsets in `out` (the
/// section appended to `out`).
void zadwgPutPreview(std::vector<std::uint8_t>& out, const ZaThumbnailImage& image, std::uint64_t base);

/// Writes `db` as an R2004 drawing read from an R2004 file: the same
/// header variables, classes (their instance counts as zeros), objects and
/// object map as `zadwgWriteR2000`, with the template, as the named
/// sections of a paged container. Throws ZaError(eNotApplicable) for a
/// source read from another version.
void zadwgWriteR2004(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out);
