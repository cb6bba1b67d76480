// PLACEHOLDER: a minimal stand-in for the kernel's exception type, kept only
// until the full error classes land. Same names and constructors.
#pragma once

#include "ZaResult.h"
#include "ZaString.h"

class ZaRxClass;

class ZaError {
 public:
  explicit ZaError(ZaResult code) : m_code(code) {}
  explicit ZaError(const ZaString& message) : m_code(eExtendedError), m_message(message) {}
  ZaResult code() const { return m_code; }
  ZaString description() const { return m_message; }

 private:
  ZaResult m_code;
  ZaString m_message;
};

class ZaError_InvalidIndex : public ZaError {
 public:
  ZaError_InvalidIndex() : ZaError(eInvalidIndex) {}
};

class ZaError_InvalidKey : public ZaError {
 public:
  ZaError_InvalidKey() : ZaError(eInvalidKey) {}
};

class ZaError_NotThatKindOfClass : public ZaError {
 public:
  ZaError_NotThatKindOfClass(const ZaRxClass*, const ZaRxClass*) : ZaError(eNotThatKindOfClass) {}
};

class ZaError_FileNotFound : public ZaError {
 public:
  explicit ZaError_FileNotFound(const ZaString&) : ZaError(eFileNotFound) {}
};
