// Fuzz target of the field-code parser and the field tree: the input as
// UTF-16 host text is parsed into a tree of fields, whose codes are then
// asked for under every flag the hosts use, and the view-label parsers run
// over it. Parsing ends with a tree or none; nothing reads past the text
// and no walk of the tree outlives its depth bound.
#include <cstdint>
#include <string>

#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void fieldCodeFuzzUp() {
  static bool up = false;
  if (up) return;
  up = true;
  ZaDbObject::rxInit();
  ZaResBuf::rxInit();
  ZaValue::rxInit();
  ZaFieldValue::rxInit();
  ZaDbField::rxInit();
  zadbInitFieldEngine();
}

std::wstring fieldCodeText(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const wchar_t c = wchar_t(data[i] | (data[i + 1] << 8));
    if (c) text += c;
  }
  return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  fieldCodeFuzzUp();
  const std::wstring text = fieldCodeText(data, size);
  const ZaString host(text.c_str());
  try {
    ZaDbFieldPtr field(new ZaDbField, kZaRxObjAttach);
    if (fieldCreator(host, nullptr, field)) {
      zafuzz::check(field->evaluatorId() == L"_text", "a parsed tree is no text field");
      for (int flags : {0, 1, 2, 4, 8, 16, 17, 18, 64, 2048, 2050})
        field->getFieldCode(flags);
    }
    ZaDbFieldPtr code(new ZaDbField, kZaRxObjAttach);
    code->setFieldCode(host);
    code->getFieldCode(ZaDbField::kStripOptions);
    code->getFormat();
    zadbStripFieldCodes(host);
    ZaArray<ZaString> pieces;
    zafdGetSubStrings(host, pieces);
    ZaString name, format;
    zafdGetAcVarData(host, name, format);
  } catch (const ZaError&) {
  }
  return 0;
}
