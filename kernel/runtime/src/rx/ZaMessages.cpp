// Message lookup over the built-in message table.
#include "runtime/rx/ZaMessages.h"

#include "runtime/io/RxSystemServices.h"

// Turns a message id into text: an installed host's services answer first, and otherwise the
// built-in table does, where an id above kZaLastMessageId yields a text quoting its number.
extern const wchar_t* const g_zaMessageTable[kZaLastMessageId + 2];

const wchar_t* zarxMessageText(unsigned id) { return id <= kZaLastMessageId ? g_zaMessageTable[id] : nullptr; }

ZaString zarxFormatMessage(unsigned id, va_list* args) {
  // An installed host may replace every message by overriding one operation.
  if (ZaRxSystemServices* services = zarxSystemServices()) return services->formatMessage(id, args);
  return zarxFormatTableMessage(id, args);
}

ZaString zarxFormatTableMessage(unsigned id, va_list* args) {
  ZaString text;
  if (id > kZaLastMessageId) return text.format(L"Unknown message (code: %d)", static_cast<int>(id));
  // Without arguments the table text is returned as it stands, so a percent sign in it is not read
  // as a format.
  if (!args) return ZaString(zarxMessageText(id));
  return text.formatV(zarxMessageText(id), *args);
}

ZaString zarxFormatMsg(unsigned id, ...) {
  va_list args;
  va_start(args, id);
  ZaString text = zarxFormatMessage(id, &args);
  va_end(args);
  return text;
}
