// What text and MText show of their fields when they draw, and the text
// entity's field operations.
#pragma once

#include "runtime/text/ZaString.h"

class ZaDbObject;
class ZaGiCommonDraw;

namespace ZaDbTextFields {
/// The text a host draws: with fields shown (a "TEXT" field, not plotting
/// and FIELDDISPLAY on) the field's evaluated text without its markers,
/// "----" when empty; otherwise `stored`, in which field codes that the
/// host text itself holds show their values.
ZaString shownText(const ZaDbObject* host, const ZaGiCommonDraw* draw, const ZaString& stored);
/// The host's "TEXT" field code under `flags`, or `fallback` without one.
ZaString fieldCodeOr(const ZaDbObject* host, int flags, const ZaString& fallback);
/// `contents` with the field codes it holds shown as values.
ZaString withoutFieldCodes(const ZaString& contents);
}  // namespace ZaDbTextFields
