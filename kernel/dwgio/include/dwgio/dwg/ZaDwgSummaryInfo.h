// The summary information section of paged drawings: the document
// properties, the creation and update stamps and the custom pairs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class ZaDbDatabase;

/// The two 32-bit words that follow the texts of the section. The
/// database holds no value for them: a save writes those its file read
/// gave (zeros for a drawing read from elsewhere).
struct ZaDwgSummaryWords {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

/// The section bytes of `db`'s document properties. `wide` texts (R2007
/// and later) are 16-bit units; otherwise bytes in the drawing's code page
/// (DWGCODEPAGE). The stamps are TDUCREATE and TDUUPDATE; a list of more
/// than 32767 custom pairs keeps its first 32767.
std::vector<std::uint8_t> zadwgWriteSummaryInfo(ZaDbDatabase* db, bool wide, const ZaDwgSummaryWords& words = {});

/// Reads the section into `db`'s stored properties: the eight texts are
/// replaced, the custom pairs appended; the database's stamps are not
/// touched. A negative text count, a negative pair count or a section cut
/// short throws ZaError(eDwgObjectImproperlyRead) before any change.
/// Returns the two words after the texts.
ZaDwgSummaryWords zadwgReadSummaryInfo(ZaDbDatabase* db, std::span<const std::uint8_t> bytes, bool wide);
