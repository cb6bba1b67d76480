// The records that carry an MText's newer properties through files of
// older versions: sections of its "ACAD" extended data and text xrecords
// in its extension dictionary.
//
// A section is a begin marker, tagged values and an end marker. The line
// spacing of an R14 file, style 2 and factor 1.5, reads:
//
//   1000 "MTEXTBEGIN"  1070 73  1070 2  1070 44  1040 1.5  1000 "MTEXTEND"
//
// Each tag is the DXF group of the property and is followed by exactly one
// value. A text xrecord holds a checksum (40) and the full contents in
// pieces of at most 249 characters (1).
#pragma once
#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaResBuf.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"
#include "runtime/base/ZaArray.h"

class ZaDbMTextImpl;
class ZaDbObject;

// ----- Writers: each appends one section to `chain` -----
// `chain` null takes the entity's own "ACAD" data (a new chain of the
// application item when it has none); after the call it holds the head.
void saveLineSpacingRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain);
void saveTextBorderRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain, ZaArray<ZaDbObjectId> borders);
void saveBackgroundRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain);
void saveColumnsInfoRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain);
void saveColumnsRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain);
void saveHeightRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain);

// ----- Readers: each consumes one section -----
// `cursor` points at the begin marker on entry and after the call at the
// item after the end marker (null when the chain ended first). `apply`
// reads the values into the entity; without it the section is only
// passed. A malformed section throws ZaError(eInvalidResBuf) with the
// cursor where the reading stopped.
void processLineSpacingRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply);
void processTextBordersRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply);
void processBackgroundRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply);
void processColumnsInfoRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply);
void processColumnsRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply);
void processHeightRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply);

/// Creates or replaces the text xrecord `key` of `object`: the checksum,
/// then `text` in pieces of at most 249 characters.
void addRoundTripXRecord(ZaDbObject* object, const ZaString& key, const ZaString& text, double checksum);

/// Takes the text of a text xrecord's chain `chain` when its checksum
/// matches the contents as loaded (`applied` tells); a field item of the
/// record becomes the entity's "TEXT" field. True when the record is done
/// with and is to be erased (false only for a null chain). `entity` is the
/// MText when the caller has it open (else it is opened by its id).
bool processRoundTripText(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain, int version, int saveType,
                          bool& applied, ZaDbObject* entity = nullptr);

namespace ZaDbMTextRoundTripDetail {
/// The first item of `chain` (null when there is none) that is a 1000
/// string equal to `marker`.
bool isMarker(const ZaResBuf* rb, const wchar_t* marker);
/// The contents without "\K" and "\k" codes; an escaped backslash stays.
ZaString withoutStrikeCodes(const ZaString& contents);
}  // namespace ZaDbMTextRoundTripDetail
