// TODO-INTEGRATION: stand-in message table, see ZaMessagesStandIn.h.
#include "ZaMessagesStandIn.h"

#include <cwchar>
#include <vector>

namespace {
struct Message {
  unsigned int id;
  const wchar_t* text;
};

const Message kMessages[] = {
    {0, L"No error"},           {3, L"Not implemented yet"},  {4, L"Not applicable"},
    {5, L"Invalid input"},      {9, L"Out of memory"},        {26, L"Key not found"},
    {46, L"Unexpected end of file"}, {48, L"Can't open file"}, {50, L"File write error"},
    {51, L"No filename"},       {57, L"File not found"},      {63, L"Not that kind of class"},
    {469, L"Can not set environment variable"}, {873, L"Object of class %ls can't be cast to %ls."},
};
}  // namespace

ZaString zarxMessageText(unsigned int id) {
  for (const Message& m : kMessages) {
    if (m.id == id) return ZaString(m.text);
  }
  return ZaString();
}

ZaString zarxFormatMessage(unsigned int id, va_list* args) {
  const ZaString text = zarxMessageText(id);
  if (!args) return text;
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list copy;
    va_copy(copy, *args);
    const int n = std::vswprintf(buffer.data(), buffer.size(), text.c_str(), copy);
    va_end(copy);
    if (n >= 0) return ZaString(buffer.data(), n);
    if (buffer.size() >= (1u << 20)) return text;
    buffer.resize(buffer.size() * 2);
  }
}
