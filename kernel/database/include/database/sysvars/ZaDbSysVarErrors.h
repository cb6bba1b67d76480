// The errors of system variables: a refused value (with integer limits,
// real limits or none), an unknown name and a model-space-only variable.
// Each carries the result code eInvalidInput.
#pragma once

#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/text/ZaString.h"

class ZaResBuf;

/// The context of a refused value: the name and, for the range forms, the
/// two limits (32-bit integers, type 5010, or reals, type 5001).
class ZaInvalidSysvarValueErrCtx : public ZaErrorContext {
 public:
  ZaInvalidSysvarValueErrCtx();
  ~ZaInvalidSysvarValueErrCtx() override;
  /// Stores the name and a reference to each limit (either may be null).
  ZaSmartPtr<ZaErrorContext> init(const ZaString& name, ZaResBuf* limmin, ZaResBuf* limmax);
  /// "Requires %d or %d only." when max is min + 1, else "Requires an
  /// integer between %d and %d."; "Requires a real between %g and %g."
  /// for real limits; "Cannot set %s to that value." without limits.
  ZaString description() const override;
  ZaString description(int limmin, int limmax) const;
  ZaResult code() const override;

  ZaString m_name;
  ZaSmartPtr<ZaResBuf> m_limmin;
  ZaSmartPtr<ZaResBuf> m_limmax;
};

/// The context of the form without limits.
class ZaInvalidSysvarValueDefErrCtx : public ZaInvalidSysvarValueErrCtx {
 public:
  ZaSmartPtr<ZaErrorContext> init(const ZaString& name);
};

/// A value that the variable does not accept; the variable keeps its value.
class ZaError_InvalidSysvarValue : public ZaError {
 public:
  ZaError_InvalidSysvarValue(const ZaString& name, int limmin, int limmax);
  ZaError_InvalidSysvarValue(const ZaString& name, double limmin, double limmax);
  explicit ZaError_InvalidSysvarValue(const ZaString& name);
  /// The limits (null for the form without limits) and the name.
  ZaSmartPtr<ZaResBuf> limmin() const;
  ZaSmartPtr<ZaResBuf> limmax() const;
  ZaString name() const;

 private:
  const ZaInvalidSysvarValueErrCtx* ctx() const;
};

/// The context of a name that is no system variable ("Unknown system
/// variable %s.").
class ZaErrorContextUnknownSysvar : public ZaErrorContext {
 public:
  static ZaSmartPtr<ZaErrorContext> createObject(const ZaString& name);
  ZaString description() const override;
  ZaResult code() const override;
  ZaString name() const { return m_name; }
  ZaString m_name;
};

/// The context of a variable valid only in model space.
class ZaErrorContextModelSpaceSysvar : public ZaErrorContext {
 public:
  static ZaSmartPtr<ZaErrorContext> createObject(const ZaString& name);
  ZaString description() const override;
  ZaResult code() const override;
  ZaString name() const { return m_name; }
  ZaString m_name;
};

class ZaError_UnknownSysvar : public ZaError {
 public:
  explicit ZaError_UnknownSysvar(const ZaString& name);
  ZaString name() const;
};

class ZaError_ModelSpaceSysvar : public ZaError {
 public:
  explicit ZaError_ModelSpaceSysvar(const ZaString& name);
  ZaString name() const;
};
