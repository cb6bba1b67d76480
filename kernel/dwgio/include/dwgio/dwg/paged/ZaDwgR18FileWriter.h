// Saving drawings read from paged files (R2004 to 2018) in their own
// version.
#pragma once

#include <cstdint>
#include <vector>

struct ZaDwgR18PlainHeader;
struct ZaThumbnailImage;

class ZaDbDatabase;
class ZaDwgFileLoader;
class ZaDwgR18PagedWriter;

/// Writes `db`, read by `source` from a paged file ("AC1018", "AC1021",
/// "AC1024", "AC1027" or "AC1032"), as a drawing of the same version and
/// maintenance release. Header variables, classes, object records, object
/// map, template and (where the source had it) summary information are
/// made again in the version's forms (from R2007 on main data, texts and
/// references apart; from 2010 on the type codes and
/// the reference part's size in the record head); objects kept as stand-ins
/// keep their records as read. Every other section of the source (the
/// application information and its history, revision
/// history, file dependencies, aux header, free space, data storage, VBA
/// project, security) is written back as read, with its page size,
/// compression, coding and hash. The signature is left out: it would no
/// longer match the data. The plain header takes the new addresses of the
/// preview, summary information, VBA project and application information.
/// `randomSeed` seeds the filler of R2007 files. Throws
/// ZaError(eNotApplicable) for a source that did not read a paged file.
/// The preview section is made afresh from `preview`, else from the
/// source's preview, in one plain page (images placed by file offset;
/// in R2007 files by offset in the section); a preview without images
/// gives a section of an empty directory.
void zadwgWritePaged(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out,
                     std::uint64_t randomSeed = 0, const ZaThumbnailImage* preview = nullptr);

/// Saves `db`, read by `source` from the R2004-family file ("AC1018",
/// "AC1024", "AC1027" or "AC1032") whose bytes are `file`, back into those
/// bytes incrementally: the header variables, classes, object map, objects
/// and template are made again as by `zadwgWritePaged` and their old pages
/// become free gaps (merged with gaps beside them), as do the old maps and
/// the signature; the preview is written anew (`preview`, else the
/// source's, in one plain page as `zadwgWritePaged` writes it), as are the
/// document properties (in one plain page of their length rounded up to
/// 32 bytes and 32 more) and the aux header (counting the save), where the
/// file has them; the other sections keep their pages where they are. New pages go into gaps that
/// hold them, else after the last page; the page map and the header copy
/// end the file. Throws ZaError(eNotApplicable) for an R2007 or R13 to
/// R2000 source and for a page map off the 32-byte grid.
void zadwgSavePagedIncrementally(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& file,
                                 const ZaThumbnailImage* preview = nullptr);

/// The incremental save's preview: the preview section written again into
/// `writer` in one plain page, `image`'s parts placed by file offset
/// (`zadwgPutPreview` from the page's first data byte); `plain` takes the
/// section's address. Returns that address, 0 when the file has no
/// preview section (nothing is written then).
std::uint64_t zadwgRewritePagedPreview(ZaDwgR18PagedWriter& writer, ZaDwgR18PlainHeader& plain,
                                       const ZaThumbnailImage& image);

/// Bytes of the objects section that `source` read that no record of its
/// object map takes: records that incremental saves made obsolete.
std::uint64_t zadwgObsoleteObjectBytes(const ZaDwgFileLoader& source);

/// Saves `db` back into `file`, the bytes `source` read: incrementally
/// (`zadwgSavePagedIncrementally`) when `file` holds those very bytes (not
/// what a save since made of them), the file is of the R2004 family,
/// `isavePercent` is above 0 and the file's free gaps and obsolete object
/// records (`zadwgObsoleteObjectBytes`) take no more than that per cent of
/// it; otherwise as a full save in the drawing's version
/// (`zadwgWritePaged`, `randomSeed` for R2007 files), always so after a
/// failed save or a recovering read that found errors
/// (`auditErrorCount`), both cleared by the full save. True for an
/// incremental save.
/// Both write `preview` (else the source's) as `zadwgWritePaged` does.
bool zadwgSavePaged(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& file, int isavePercent,
                    std::uint64_t randomSeed = 0, const ZaThumbnailImage* preview = nullptr);
