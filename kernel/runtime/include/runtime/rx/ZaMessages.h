// The message table of the system and its lookup by message id.
//
// Ids 0..513 are the messages of the result codes, 514..949 those of the other
// subsystems. zarxFormatMessage is the one place through which every message
// is looked up; installed system services take the lookup over there.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "runtime/text/ZaString.h"

/// Highest valid message id.
inline constexpr unsigned kZaLastMessageId = 949;

/// One row of a name table: a value and its narrow name.
struct ZaResultNameEntry {
  std::int64_t value;
  const char* name;
};

/// The result-code names in code order (452 has no row), ended by {0, null}.
extern const ZaResultNameEntry ET_Result[];

/// The text of message `id`, or null for an id above 949. Ids without a text
/// of their own give an empty text.
const wchar_t* zarxMessageText(unsigned id);

/// Message `id` filled from `args` as a wide printf-style format; with null
/// `args` the text is returned verbatim. An id above 949 gives
/// "Unknown message (code: <id>)".
ZaString zarxFormatMessage(unsigned id, va_list* args);
/// The built-in table's message for `id`, formatted with `args` when given
/// (copied verbatim without them); ids above the table give "Unknown message
/// (code: N)". The default system services answer with this.
ZaString zarxFormatTableMessage(unsigned id, va_list* args);

/// zarxFormatMessage with the arguments given in place.
ZaString zarxFormatMsg(unsigned id, ...);
