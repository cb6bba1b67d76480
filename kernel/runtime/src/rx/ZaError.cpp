// Errors and error contexts.
#include "runtime/rx/ZaError.h"

#include <utility>

#include "runtime/rx/ZaMessages.h"


// ---- contexts ------------------------------------------------------------------

ZaErrorContext::ZaErrorContext(ZaErrorContext* previous) { setPreviousError(previous); }

ZaErrorContext::~ZaErrorContext() {
  if (m_pPreviousError) m_pPreviousError->release();
}

void ZaErrorContext::setPreviousError(ZaErrorContext* previous) {
  for (const ZaErrorContext* c = previous; c; c = c->m_pPreviousError)
    if (c == this) throw ZaError(eInvalidInput);
  if (previous) previous->addRef();
  ZaErrorContext* old = std::exchange(m_pPreviousError, previous);
  if (old) old->release();
}

ZaString ZaErrorContext::completeDescription() const {
  ZaString text = description();
  for (const ZaErrorContext* c = m_pPreviousError; c; c = c->m_pPreviousError) {
    text += L"\n Previous error: ";
    text += c->description();
  }
  return text;
}

ZaDefaultErrorContext::ZaDefaultErrorContext(ZaResult code, ZaErrorContext* previous)
    : ZaErrorContext(previous), m_code(code) {}

ZaString ZaDefaultErrorContext::description() const { return zarxFormatMessage(static_cast<unsigned>(m_code), nullptr); }

ZaUserErrorContext::ZaUserErrorContext(const ZaString& message, ZaErrorContext* previous)
    : ZaErrorContext(previous), m_message(message) {}

ZaFileExceptionContext::ZaFileExceptionContext(ZaResult code, const ZaString& fileName, const ZaString& extraText,
                                               ZaErrorContext* previous)
    : ZaDefaultErrorContext(code, previous), m_fileName(fileName), m_extraText(extraText) {}

// The file name and the extra text are arguments, never part of the format.
ZaString ZaFileExceptionContext::description() const {
  ZaString message = ZaDefaultErrorContext::description();
  ZaString text;
  return text.format(L"%ls: \"%ls\". %ls", message.c_str(), m_fileName.c_str(), m_extraText.c_str());
}

ZaError_NotThatKindOfClassContext::ZaError_NotThatKindOfClassContext(const ZaString& fromClassName,
                                                                     const ZaString& toClassName)
    : m_from(fromClassName), m_to(toClassName) {}

ZaString ZaError_NotThatKindOfClassContext::description() const {
  return zarxFormatMsg(873, m_from.c_str(), m_to.c_str());
}

// ---- errors ----------------------------------------------------------------------

ZaError::ZaError(ZaErrorContext* context) : m_pContext(context) { m_pContext->addRef(); }

ZaError::ZaError(ZaResult code) : ZaError(zaNewErrorContext<ZaDefaultErrorContext>(code).get()) {}

ZaError::ZaError(const ZaString& message) : ZaError(zaNewErrorContext<ZaUserErrorContext>(message).get()) {}

ZaError::ZaError(const ZaString& message, const ZaError& previous)
    : ZaError(zaNewErrorContext<ZaUserErrorContext>(message, previous.m_pContext).get()) {}

ZaError::ZaError(const ZaError& other) : ZaError(other.m_pContext) {}

ZaError& ZaError::operator=(const ZaError& other) {
  setContext(other.m_pContext);
  return *this;
}

ZaError::~ZaError() { m_pContext->release(); }

void ZaError::setContext(ZaErrorContext* context) {
  context->addRef();
  std::exchange(m_pContext, context)->release();
}

void ZaError::attachPreviousError(const ZaError& previous) { m_pContext->setPreviousError(previous.m_pContext); }

ZaError_FileException::ZaError_FileException(ZaResult code, const ZaString& fileName, const ZaString& extraText)
    : ZaError(zaNewErrorContext<ZaFileExceptionContext>(code, fileName, extraText).get()) {}

ZaString ZaError_FileException::getFileName() const {
  const auto* file = dynamic_cast<const ZaFileExceptionContext*>(context());
  return file ? file->getFileName() : ZaString();
}

const wchar_t* const ZaError_NotThatKindOfClass::kUninitializedClass = L"uninitialized class";

ZaError_NotThatKindOfClass::ZaError_NotThatKindOfClass(const ZaString& objClassName, const ZaString& requiredClassName)
    : ZaError(zaNewErrorContext<ZaError_NotThatKindOfClassContext>(objClassName, requiredClassName).get()) {}

ZaString ZaError_NotThatKindOfClass::fromClassName() const {
  const auto* c = dynamic_cast<const ZaError_NotThatKindOfClassContext*>(context());
  return c ? c->fromClassName() : ZaString();
}

ZaString ZaError_NotThatKindOfClass::toClassName() const {
  const auto* c = dynamic_cast<const ZaError_NotThatKindOfClassContext*>(context());
  return c ? c->toClassName() : ZaString();
}

// ---- errors with a code and a message ----------------------------------------------

ZaError ZaErrorByCodeAndMessage(ZaResult code, const char* message) {
  ZaString text{ZaAnsiString(message)};
  return ZaError(zaNewErrorContext<ZaUserErrorContext>(text, zaNewErrorContext<ZaDefaultErrorContext>(code).get()).get());
}

ZaError ZaErrorByCodeAndMessageFormat(ZaResult code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZaAnsiString message;
  message.formatV(format, args);
  va_end(args);
  return ZaError(zaNewErrorContext<ZaUserErrorContext>(ZaString(message), zaNewErrorContext<ZaDefaultErrorContext>(code).get()).get());
}
