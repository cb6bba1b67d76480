// The error raised when an entity kind lacks an implementation of an
// operation, and the report procedure that default implementation slots run.
#pragma once

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGe.h"
#include "runtime/text/ZaString.h"

/// Error context of a missing operation: holds a text with one "%s", which
/// the description replaces by the message of eNotImplementedYet.
class ZaGeNotImplementedAtErrorContext : public ZaErrorContext {
 public:
  explicit ZaGeNotImplementedAtErrorContext(const ZaString& text);
  ZaString description() const override;
  ZaResult code() const override { return eNotImplementedYet; }

 private:
  ZaString m_text;
};

/// A ZaError with code eNotImplementedYet whose description names the method
/// and the entity kind, e.g. "Not implemented yet method copy for Ge type
/// kEntity2d".
class ZaError_GeNotImplemted : public ZaError {
 public:
  explicit ZaError_GeNotImplemted(const ZaString& text);
};

/// Runs the error hook with eNotImplementedYet. When the hook throws a ZaError
/// with that code, throws ZaError_GeNotImplemted naming `methodName` and the
/// text of `kind` instead; other exceptions pass on unchanged. Returns
/// normally only when the hook returns; the caller then answers its neutral
/// value.
void geNotImplemented(const char* methodName, ZaGe::EntityId kind);
