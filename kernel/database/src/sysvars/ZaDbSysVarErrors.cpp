// The errors of system variables and their messages.
#include "database/sysvars/ZaDbSysVarErrors.h"

#include "runtime/rx/RxObject.h"
#include "database/object/ZaResBuf.h"

namespace zadb_sysvarerr {
// Result type codes of the limits.
constexpr int kRtLong = 5010;
// Also the mark by which description() tells real limits from integer ones.
constexpr int kRtReal = 5001;

ZaSmartPtr<ZaResBuf> intLimit(int value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(kRtLong);
  rb->setInt32(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> realLimit(double value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(kRtReal);
  rb->setDouble(value);
  return rb;
}

// The context takes its own references to the limits, so callers may pass buffers held only by
// temporaries.
ZaSmartPtr<ZaErrorContext> rangeContext(const ZaString& name, ZaResBuf* lo, ZaResBuf* hi) {
  auto ctx = ZaRxObjectImpl<ZaInvalidSysvarValueErrCtx, ZaInvalidSysvarValueErrCtx>::createObject();
  return ctx->init(name, lo, hi);
}

// Used when no range can be given; the limits stay null and the message names the variable
// instead.
ZaSmartPtr<ZaErrorContext> plainContext(const ZaString& name) {
  auto ctx = ZaRxObjectImpl<ZaInvalidSysvarValueDefErrCtx, ZaInvalidSysvarValueDefErrCtx>::createObject();
  return ctx->init(name);
}
}  // namespace zadb_sysvarerr

ZaInvalidSysvarValueErrCtx::ZaInvalidSysvarValueErrCtx() = default;
ZaInvalidSysvarValueErrCtx::~ZaInvalidSysvarValueErrCtx() = default;

// Fills the context and returns a counted pointer to it, which keeps the object alive after the
// creating function's local pointer is gone.
ZaSmartPtr<ZaErrorContext> ZaInvalidSysvarValueErrCtx::init(const ZaString& name, ZaResBuf* limmin,
                                                             ZaResBuf* limmax) {
  m_name = name;
  m_limmin = limmin;
  m_limmax = limmax;
  return ZaSmartPtr<ZaErrorContext>(this);
}

// Two neighbouring limits read as a choice, so 0 and 1 give "Requires 0 or 1 only.", while -1 and
// 8 give "Requires an integer between -1 and 8."
ZaString ZaInvalidSysvarValueErrCtx::description(int limmin, int limmax) const {
  ZaString text;
  if (limmax == limmin + 1) return text.format(L"Requires %d or %d only.", limmin, limmax);
  return text.format(L"Requires an integer between %d and %d.", limmin, limmax);
}

ZaString ZaInvalidSysvarValueErrCtx::description() const {
  ZaString text;
  // One missing limit is enough for the general message, since a range needs both.
  if (m_limmin.isNull() || m_limmax.isNull()) return text.format(L"Cannot set %ls to that value.", m_name.c_str());
  // The type of the lower limit decides for both, so the two have to be of the same kind, as the
  // constructors below make them.
  if (m_limmin->restype() == zadb_sysvarerr::kRtReal)
    return text.format(L"Requires a real between %g and %g.", m_limmin->getDouble(), m_limmax->getDouble());
  return description(m_limmin->getInt32(), m_limmax->getInt32());
}

// The unknown-variable and model-space contexts return this same code, so a handler has to tell
// them apart by exception type or text.
ZaResult ZaInvalidSysvarValueErrCtx::code() const { return eInvalidInput; }

// Passing null for both limits is what selects the "Cannot set" message in description().
ZaSmartPtr<ZaErrorContext> ZaInvalidSysvarValueDefErrCtx::init(const ZaString& name) {
  return ZaInvalidSysvarValueErrCtx::init(name, nullptr, nullptr);
}

// The temporary limit buffers last until the base constructor has finished, by which time the
// context holds them.
ZaError_InvalidSysvarValue::ZaError_InvalidSysvarValue(const ZaString& name, int limmin, int limmax)
    : ZaError(zadb_sysvarerr::rangeContext(name, zadb_sysvarerr::intLimit(limmin).get(),
                                           zadb_sysvarerr::intLimit(limmax).get())
                  .get()) {}

// Real limits select the %g message. Integer arguments choose the other overload, so a real range
// needs both limits written as doubles.
ZaError_InvalidSysvarValue::ZaError_InvalidSysvarValue(const ZaString& name, double limmin, double limmax)
    : ZaError(zadb_sysvarerr::rangeContext(name, zadb_sysvarerr::realLimit(limmin).get(),
                                           zadb_sysvarerr::realLimit(limmax).get())
                  .get()) {}

ZaError_InvalidSysvarValue::ZaError_InvalidSysvarValue(const ZaString& name)
    : ZaError(zadb_sysvarerr::plainContext(name).get()) {}

// The unchecked cast holds because the constructors above create only this context class or the
// one built on it.
const ZaInvalidSysvarValueErrCtx* ZaError_InvalidSysvarValue::ctx() const {
  return static_cast<const ZaInvalidSysvarValueErrCtx*>(context());
}

// Null when the error was made from a name alone, so callers have to test before reading a limit.
ZaSmartPtr<ZaResBuf> ZaError_InvalidSysvarValue::limmin() const { return ctx()->m_limmin; }
ZaSmartPtr<ZaResBuf> ZaError_InvalidSysvarValue::limmax() const { return ctx()->m_limmax; }
ZaString ZaError_InvalidSysvarValue::name() const { return ctx()->m_name; }

// A static factory, since the context has to exist before the ZaError base that receives it is
// constructed.
ZaSmartPtr<ZaErrorContext> ZaErrorContextUnknownSysvar::createObject(const ZaString& name) {
  auto ctx = ZaRxObjectImpl<ZaErrorContextUnknownSysvar, ZaErrorContextUnknownSysvar>::createObject();
  ctx->m_name = name;
  return ZaSmartPtr<ZaErrorContext>(ctx.get());
}

ZaString ZaErrorContextUnknownSysvar::description() const {
  ZaString text;
  return text.format(L"Unknown System Variable %ls", m_name.c_str());
}

ZaResult ZaErrorContextUnknownSysvar::code() const { return eInvalidInput; }

// Built like the unknown-variable context; only the class and the message differ.
ZaSmartPtr<ZaErrorContext> ZaErrorContextModelSpaceSysvar::createObject(const ZaString& name) {
  auto ctx = ZaRxObjectImpl<ZaErrorContextModelSpaceSysvar, ZaErrorContextModelSpaceSysvar>::createObject();
  ctx->m_name = name;
  return ZaSmartPtr<ZaErrorContext>(ctx.get());
}

ZaString ZaErrorContextModelSpaceSysvar::description() const {
  ZaString text;
  return text.format(L"%ls only valid in Model Space.", m_name.c_str());
}

ZaResult ZaErrorContextModelSpaceSysvar::code() const { return eInvalidInput; }

ZaError_UnknownSysvar::ZaError_UnknownSysvar(const ZaString& name)
    : ZaError(ZaErrorContextUnknownSysvar::createObject(name).get()) {}

// The name is read from the context and not kept in the exception, so both always agree.
ZaString ZaError_UnknownSysvar::name() const {
  return static_cast<const ZaErrorContextUnknownSysvar*>(context())->name();
}

ZaError_ModelSpaceSysvar::ZaError_ModelSpaceSysvar(const ZaString& name)
    : ZaError(ZaErrorContextModelSpaceSysvar::createObject(name).get()) {}

ZaString ZaError_ModelSpaceSysvar::name() const {
  return static_cast<const ZaErrorContextModelSpaceSysvar*>(context())->name();
}
