// What texts and text nodes take from their database's tables: the font of
// a font number, whether a font or text style number is known there, and
// the text style a text follows.
#pragma once

#include <cstdint>

#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "runtime/text/ZaCodePageId.h"

class ZaRxObject;
struct TextExtendedFeatures;

/// The font a text of `database` draws with for `fontId`: the record of
/// the number, else the host's alternate font, else its fast font. Null
/// without a DGN database.
ZaDgFontTableRecordPtr zadgTextFontRecord(ZaRxObject* database, std::uint32_t fontId);
/// The code page the big-font table gives the name of font `fontId` (its
/// record in the font table, else for a resource number its V7 name); 0
/// for font 0, an unknown font or a name outside the big-font table.
ZaCodePageId zadgFontCodePage(ZaRxObject* database, std::uint32_t fontId);
/// Whether a setter may store `fontId`: always without a DGN database and
/// (`rscAlways`) for a resource number 0-255, else when the font table holds
/// a record of it.
bool zadgFontNumberAccepted(ZaRxObject* database, std::uint32_t fontId, bool rscAlways);
/// Whether a setter may store a text style entry id: always without a DGN
/// database, else when the text style table answers the id (0 is its
/// default style); false when the database has no such table.
bool zadgTextStyleAccepted(ZaRxObject* database, std::uint32_t entryId);
/// The text style the features name, opened for read: with an entry id
/// of 1 or more (and, `needFlag`, the text style flag set) the record of
/// that id; else, or when the table lacks it, the table's default style.
/// Null without a DGN database or text style table. Throws
/// ZaError_NotThatKindOfClass when the id opens another kind of element.
ZaDgTextStyleTableRecordPtr zadgTextStyleOf(ZaRxObject* database, const TextExtendedFeatures& features,
                                            bool needFlag);
