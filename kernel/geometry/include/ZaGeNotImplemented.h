// The error raised when an entity kind lacks an implementation of an
// operation, and the report procedure that default implementation slots run.
#pragma once

#include "ZaError.h"
#include "ZaString.h"

/// A ZaError with code eNotImplementedYet whose description names the method
/// and the entity kind. The stored text is a pattern with one "%s", which the
/// description replaces by the message of code eNotImplementedYet.
///
/// Minimal version: the error keeps its text itself until error contexts
/// exist in the runtime; the public names stay the same.
class ZaError_GeNotImplemted : public ZaError {
 public:
  explicit ZaError_GeNotImplemted(const ZaString& text);
  /// The stored text with its first "%s" replaced by "Not implemented yet".
  ZaString description() const;

 private:
  ZaString m_text;
};

/// Runs the error hook with eNotImplementedYet. When the hook throws a ZaError
/// with that code, throws ZaError_GeNotImplemted for `methodName` and the
/// entity kind text `kindName` instead; other exceptions pass on unchanged.
/// Returns normally only when the hook returns; the caller then answers its
/// neutral value.
void geNotImplemented(const char* methodName, const wchar_t* kindName);
