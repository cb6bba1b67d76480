// The kernel's exception: a ZaError holds a reference-counted error context
// that gives the result code and the description, and may chain the context
// of the error that caused it.
#pragma once

#include <cstdarg>
#include <utility>

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaRxClass;

/// What an error stands for (`code`) and what a person should read
/// (`description`), with an optional previous error. Contexts are run-time
/// objects, always created counted (ZaRxObjectImpl); the last release deletes
/// them.
class ZaErrorContext : public ZaRxObject {
 public:
  ~ZaErrorContext() override;
  virtual ZaString description() const = 0;
  virtual ZaResult code() const = 0;

  /// Replaces the previous error (null clears it). Throws ZaError(eInvalidInput)
  /// when the chain would lead back to this context.
  void setPreviousError(ZaErrorContext* previous);
  ZaErrorContext* getPreviousError() const { return m_pPreviousError; }
  /// The own description, then "\n Previous error: " and the description of
  /// each context along the chain.
  ZaString completeDescription() const;

 protected:
  explicit ZaErrorContext(ZaErrorContext* previous = nullptr);
  ZaErrorContext(const ZaErrorContext&) = delete;
  ZaErrorContext& operator=(const ZaErrorContext&) = delete;

 private:
  ZaErrorContext* m_pPreviousError = nullptr;
};

/// A result code; its description is the code's message.
class ZaDefaultErrorContext : public ZaErrorContext {
 public:
  explicit ZaDefaultErrorContext(ZaResult code, ZaErrorContext* previous = nullptr);
  ZaString description() const override;
  ZaResult code() const override { return m_code; }

 private:
  ZaResult m_code;
};

/// A message given by the caller, returned verbatim; the code is eExtendedError.
class ZaUserErrorContext : public ZaErrorContext {
 public:
  explicit ZaUserErrorContext(const ZaString& message, ZaErrorContext* previous = nullptr);
  ZaString description() const override { return m_message; }
  ZaResult code() const override { return eExtendedError; }

 private:
  ZaString m_message;
};

/// A result code about a file: the code's message, ": ", the file name in
/// double quotation marks, ". " and an extra text.
class ZaFileExceptionContext : public ZaDefaultErrorContext {
 public:
  ZaFileExceptionContext(ZaResult code, const ZaString& fileName, const ZaString& extraText,
                         ZaErrorContext* previous = nullptr);
  ZaString description() const override;
  const ZaString& getFileName() const { return m_fileName; }

 private:
  ZaString m_fileName;
  ZaString m_extraText;
};

/// A failed cast: message 873 with the object's class name and the required one.
class ZaError_NotThatKindOfClassContext : public ZaErrorContext {
 public:
  ZaError_NotThatKindOfClassContext(const ZaString& fromClassName, const ZaString& toClassName);
  ZaString description() const override;
  ZaResult code() const override { return eNotThatKindOfClass; }
  const ZaString& fromClassName() const { return m_from; }
  const ZaString& toClassName() const { return m_to; }

 private:
  ZaString m_from;
  ZaString m_to;
};

/// A new counted context of class C; the pointer holds the creation reference
/// until the error (or later context) that takes the context adds its own:
/// `ZaError(zaNewErrorContext<ZaDefaultErrorContext>(code).get())`.
template <class C, class... Args>
ZaSmartPtr<ZaErrorContext> zaNewErrorContext(Args&&... args) {
  return ZaRxObjectImpl<C, ZaErrorContext>::createObject(std::forward<Args>(args)...);
}

/// The exception thrown by the kernel. A plain value: copies share one context.
class ZaError {
 public:
  /// Holds `context` (not null) with a new reference.
  explicit ZaError(ZaErrorContext* context);
  explicit ZaError(ZaResult code);
  explicit ZaError(const ZaString& message);
  /// A user error whose previous error is `previous`'s context.
  ZaError(const ZaString& message, const ZaError& previous);
  ZaError(const ZaError& other);
  ZaError& operator=(const ZaError& other);
  ~ZaError();

  ZaResult code() const { return m_pContext->code(); }
  ZaString description() const { return m_pContext->completeDescription(); }
  ZaErrorContext* context() { return m_pContext; }
  const ZaErrorContext* context() const { return m_pContext; }
  void setContext(ZaErrorContext* context);
  /// Chains `previous`'s context behind this error's context; every copy of
  /// this error sees it. Throws ZaError(eInvalidInput) for a chain that would
  /// form a cycle.
  void attachPreviousError(const ZaError& previous);

 private:
  ZaErrorContext* m_pContext;
};

/// An error about a file.
class ZaError_FileException : public ZaError {
 public:
  ZaError_FileException(ZaResult code, const ZaString& fileName, const ZaString& extraText = ZaString());
  explicit ZaError_FileException(ZaErrorContext* context) : ZaError(context) {}
  /// The file name, or an empty string when the context is not about a file.
  ZaString getFileName() const;
};

class ZaError_CantOpenFile : public ZaError_FileException {
 public:
  explicit ZaError_CantOpenFile(const ZaString& fileName) : ZaError_FileException(eCantOpenFile, fileName) {}
  explicit ZaError_CantOpenFile(ZaErrorContext* context) : ZaError_FileException(context) {}
};

class ZaError_FileWriteError : public ZaError_FileException {
 public:
  explicit ZaError_FileWriteError(const ZaString& fileName) : ZaError_FileException(eFileWriteError, fileName) {}
};

class ZaError_FileNotFound : public ZaError_FileException {
 public:
  explicit ZaError_FileNotFound(const ZaString& fileName) : ZaError_FileException(eFileNotFound, fileName) {}
  explicit ZaError_FileNotFound(ZaErrorContext* context) : ZaError_FileException(context) {}
};

/// Thrown by every index check of the runtime's containers.
class ZaError_InvalidIndex : public ZaError {
 public:
  ZaError_InvalidIndex() : ZaError(eInvalidIndex) {}
};

class ZaError_InvalidKey : public ZaError {
 public:
  ZaError_InvalidKey() : ZaError(eInvalidKey) {}
};

/// Thrown by variants asked for a value of another type.
class ZaError_InvalidVariantType : public ZaError {
 public:
  ZaError_InvalidVariantType() : ZaError(eInvalidResBuf) {}
};

/// A failed cast of a run-time object, the object's class first.
class ZaError_NotThatKindOfClass : public ZaError {
 public:
  /// Names both classes; a null class is named "uninitialized class".
  /// Defined with the run-time classes.
  ZaError_NotThatKindOfClass(const ZaRxClass* objClass, const ZaRxClass* required);
  ZaError_NotThatKindOfClass(const ZaString& objClassName, const ZaString& requiredClassName);
  ZaString fromClassName() const;
  ZaString toClassName() const;

  /// The name given to a null class.
  static const wchar_t* const kUninitializedClass;
};

/// A ZaError whose own context is a user context holding `message`, with a
/// default context for `code` as its previous error. Its code is eExtendedError.
ZaError ZaErrorByCodeAndMessage(ZaResult code, const char* message);
/// The same with the message formatted printf-style from `format`.
ZaError ZaErrorByCodeAndMessageFormat(ZaResult code, const char* format, ...);
