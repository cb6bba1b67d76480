// The not-implemented error and its report procedure.
#include "geometry/basics/ZaGeNotImplemented.h"

#include <string>

#include "geometry/basics/ZaGeContext.h"
#include "runtime/rx/ZaMessages.h"

namespace {

// Replaces the first "%s" of `pattern` by `arg`. Done by hand rather than with
// a printf-style format so a '%' in a method name cannot be read as a
// conversion.
std::wstring substituteFirst(const std::wstring& pattern, const std::wstring& arg) {
  std::wstring out = pattern;
  const std::size_t at = out.find(L"%s");
  if (at != std::wstring::npos) out.replace(at, 2, arg);
  return out;
}

}  // namespace

ZaGeNotImplementedAtErrorContext::ZaGeNotImplementedAtErrorContext(const ZaString& text)
    : m_text(text) {}

ZaString ZaGeNotImplementedAtErrorContext::description() const {
  const ZaString message = zarxFormatMessage(eNotImplementedYet, nullptr);
  return ZaString(substituteFirst(m_text.c_str(), message.c_str()).c_str());
}

ZaError_GeNotImplemted::ZaError_GeNotImplemted(const ZaString& text)
    : ZaError(zaNewErrorContext<ZaGeNotImplementedAtErrorContext>(text).get()) {}

void geNotImplemented(const char* methodName, ZaGe::EntityId kind) {
  try {
    ZaGeContext::gErrorFunc(eNotImplementedYet);
  } catch (const ZaError& e) {
    if (e.code() != eNotImplementedYet) throw;
    ZaString text(L"%s method ");
    text += ZaString(methodName);
    text += L" for Ge type ";
    text += geToString(kind);
    throw ZaError_GeNotImplemted(text);
  }
}
