// The not-implemented error and its report procedure.
#include "ZaGeNotImplemented.h"

#include <string>

#include "ZaGeContext.h"

namespace {

// Message of eNotImplementedYet. Minimal version until the system services'
// message formatter exists.
const wchar_t* const kNotImplementedMessage = L"Not implemented yet";

// Replaces the first "%s" of `pattern` by `arg`. Done by hand rather than with
// a printf-style format so a '%' in a method or kind name cannot be read as a
// conversion.
std::wstring substituteFirst(const std::wstring& pattern, const std::wstring& arg) {
  std::wstring out = pattern;
  const std::size_t at = out.find(L"%s");
  if (at != std::wstring::npos) out.replace(at, 2, arg);
  return out;
}

}  // namespace

ZaError_GeNotImplemted::ZaError_GeNotImplemted(const ZaString& text)
    : ZaError(eNotImplementedYet), m_text(text) {}

ZaString ZaError_GeNotImplemted::description() const {
  return ZaString(substituteFirst(m_text.c_str(), kNotImplementedMessage).c_str());
}

void geNotImplemented(const char* methodName, const wchar_t* kindName) {
  try {
    ZaGeContext::gErrorFunc(eNotImplementedYet);
  } catch (const ZaError& e) {
    if (e.code() != eNotImplementedYet) throw;
    ZaString text(L"%s method ");
    text += ZaString(methodName);
    text += L" for Ge type ";
    text += kindName;
    throw ZaError_GeNotImplemted(text);
  }
}
