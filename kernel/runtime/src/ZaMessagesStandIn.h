// TODO-INTEGRATION: the message table lookup that the strings and errors
// work provides in ZaMessages.h. Until it is merged, a handful of messages
// are served from ZaMessagesStandIn.cpp; include ZaMessages.h instead and
// delete both stand-in files then.
#pragma once

#include <cstdarg>

#include "ZaString.h"

/// The text of message `id` (0..949); empty for ids without a text here.
ZaString zarxMessageText(unsigned int id);
/// The message `id` used as a wide printf format and filled from `args`;
/// verbatim when `args` is null.
ZaString zarxFormatMessage(unsigned int id, va_list* args);
