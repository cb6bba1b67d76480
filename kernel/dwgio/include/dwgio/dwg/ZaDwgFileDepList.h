// The file dependency section of paged drawings: the features, then one
// record per file the drawing depends on (fonts, references, images, plot
// configurations and plot styles).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class ZaDbDatabase;

/// The section bytes of `db`'s file dependency manager: its own entries in
/// index order (`entriesToSave`), those whose files are not found here
/// included, each feature listed where its first entry comes.
/// `wide` texts (R2007 and later) are counted 16-bit units, otherwise
/// counted bytes in the drawing's code page. A manager without entries
/// gives the single "txt.shx" font entry for `version` codes below 32, and
/// two zero counts from there on.
std::vector<std::uint8_t> zadwgWriteFileDepList(ZaDbDatabase* db, bool wide, int version);

/// Reads the section into `db`'s manager: each record makes or counts its
/// entry, which then takes the stored folder, GUIDs, time stamp, size and
/// reference count. Counts are checked against the bytes left and a
/// feature index against the features read; a section that does not read
/// throws ZaError(eDwgObjectImproperlyRead) before any entry is made.
void zadwgReadFileDepList(ZaDbDatabase* db, std::span<const std::uint8_t> bytes, bool wide);
