// Header values that files of older versions have no header field for,
// kept in the drawing for the save and taken back into the header after a
// load: the R14 round-trip dictionary, the dictionary variables of the
// R2000 round trip and of later versions, and the R2007 dimension
// variables.
#pragma once

#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectImpl.h"

class ZaDbDatabase;

/// Save to R13 or R14: a new round-trip dictionary (replacing any) with the
/// text stacking, hyperlink base, style sheet, the layout, plot-settings
/// and plot-style-name dictionaries, the packed lineweight word, the units,
/// plot style, GUIDs, orthographic UCS values and the dimension variables
/// that differ from their defaults.
void HeaderRoundTripForR14(ZaDbDatabase* db);
/// Load of R14 or older: the entries of the round-trip dictionary applied
/// and taken out; a damaged entry ends the resolution with a host warning.
void ResolveHeaderRoundTripForR14(ZaDbDatabase* db);

/// Save to R2000 or older with round trips: the newer variables as
/// dictionary variables (with undo recording off) and the colour and
/// material dictionaries' ids in the round-trip dictionary.
void HeaderRoundTripForR15(ZaDbDatabase* db);
/// Its two parts: the variables (undo recording off) and the dictionary
/// ids (recorded).
void HeaderRoundTripForR15Variables(ZaDbDatabase* db);
void HeaderRoundTripForR15Dictionaries(ZaDbDatabase* db);
/// Load of R2000 or older: the dictionary variables applied (a refused one
/// reported and erased), the colour and material dictionaries made again
/// under their kept handles. The round-trip dictionary stays as read (a
/// save of the file's version writes it back as it was).
void ResolveHeaderRoundTripForR15(ZaDbDatabase* db, ZaDb::SaveType saveType);
/// Save later than R2004's first release: a round-trip dictionary kept
/// from an older file left out.
void DropHeaderRoundTrip(ZaDbDatabase* db);

/// Save later than R2000: the variables of the shorter list written as
/// dictionary variables where they differ, with undo recording off.
void HeaderForR18(ZaDbDatabase* db);
/// Save of R13 or later: the current annotation scale's name as the
/// CANNOSCALE variable (undo recording off) when the drawing holds one and
/// it differs from the stored variable. Nothing without a current scale.
void HeaderAnnoScaleForSave(ZaDbDatabase* db);
/// Save of R13 or later with round trips, undo recording off: the
/// variables MSLTSCALE (versions up to kDHL_2100a, so R13 to R2004) and
/// XCLIPFRAME, when it is 2 (kDHL_1800a to kDHL_2400a, so R2004 and
/// R2007, whose headers keep only its low bit). Each is written only when
/// it differs from the stored variable, or from off and 0 without one.
void HeaderOlderDefaultsForSave(ZaDbDatabase* db, ZaDb::DwgVersion version);
/// Load of a file later than R2000: the variables applied; TEXTSIZE then
/// takes the prior size of the current text style.
void ResolveHeaderForR18(ZaDbDatabase* db);
/// Save to R2004's first release or older without round trips: the
/// variables of the shorter list taken out of the variable dictionary.
void ClearHeaderForR18(ZaDbDatabase* db);

/// The R2007 dimension variables that differ from their defaults, as
/// xrecords of a dictionary in the named-objects dictionary.
void HeaderForR21(ZaDbDatabase* db);
/// Load before R2007: that dictionary applied and taken out. A DIMTFILLCLR
/// chunk shorter than its colour throws ZaError(eEndOfFile) after the
/// entries before it are applied, leaving the dictionary in place (the
/// load sequence goes on past it).
void ResolveHeaderForR21(ZaDbDatabase* db);

/// The header variables a file's version decides on load. Before the
/// round trips are resolved (`beforeLoad`): files up to R2004 and R2007
/// files before maintenance release 15 get MSLTSCALE off, which a kept
/// MSLTSCALE variable then turns back on. After the load: files up to 2010
/// take WIPEOUTFRAME from the wipeout variables object (1 without one).
/// Nothing else changes.
void InitVarsSpecifics(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint, bool beforeLoad);

/// Attaches the header round trips to the version conversion of the
/// database class (the I/O module's registration), and takes them off.
struct ZaDbHeaderRoundTripRegistration {
  static void rxInit();
  static void rxUninit();
};
