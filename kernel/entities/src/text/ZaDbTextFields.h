// What text and MText show of their fields when they draw, and the text
// entity's field operations.
#pragma once

#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaDbObject;
class ZaGiCommonDraw;

namespace ZaDbTextFields {
/// The text a host draws: with fields shown (a "TEXT" field, not plotting
/// and FIELDDISPLAY on) the field's evaluated text without its markers,
/// "----" when empty; otherwise `stored`, in which field codes that the
/// host text itself holds show their values.
/// `fieldCode`, when given, takes the evaluated text in its field markers
/// when fields are shown (else it is emptied).
ZaString shownText(const ZaDbObject* host, const ZaGiCommonDraw* draw, const ZaString& stored,
                   ZaString* fieldCode = nullptr);
/// The host's "TEXT" field code under `flags`, or `fallback` without one.
ZaString fieldCodeOr(const ZaDbObject* host, int flags, const ZaString& fallback);
/// The host's "TEXT" field code under `flags` into `code`; false (and
/// `code` untouched) when the host has no such field or it does not open.
bool textFieldCode(const ZaDbObject* host, int flags, ZaString& code);
/// Whether the objects of `db` are being read: a load under way, or a load
/// controller still attached. Objects closed then are not edits.
bool readingDrawing(ZaDbDatabase* db);
/// `text` becomes the evaluated text of the host's "TEXT" field (opened
/// for write); left as it is without one, and while the drawing (`db`, else
/// the host's) is being read, whose fields may not be read yet. True when
/// it was set.
bool refreshFromField(ZaDbObject* host, ZaString& text, ZaDbDatabase* db = nullptr);
/// `contents` with the field codes it holds shown as values.
ZaString withoutFieldCodes(const ZaString& contents);
}  // namespace ZaDbTextFields
