// What the typed linkage classes share: making a linkage through its
// registered class, copying a written payload out and sane doubles.
#pragma once

#include <bit>
#include <cstdint>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "runtime/rx/ZaError.h"

namespace zadg_linkage {

/// A new linkage of `Interface`'s registered class; ZaError
/// (eNotInitializedYet) while the class is not registered.
template <class Interface>
ZaSmartPtr<Interface> createThrough() {
  if (!Interface::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<Interface> linkage = Interface::cast(zaRxCreateFrom(Interface::desc()));
  if (linkage.isNull()) throw ZaError(eNotInitializedYet);
  return linkage;
}

/// The payload written into `out`, as the linkage's data.
inline void copyOut(const ZaDgRecordWriter& out, ZaBinaryData& data) { data = out.data(); }

/// Zero, subnormal, infinite and NaN values as 0, as a read takes them.
inline double saneDouble(double v) {
  const std::uint64_t exponent = (std::bit_cast<std::uint64_t>(v) >> 52) & 0x7FFu;
  return exponent == 0 || exponent == 0x7FF ? 0.0 : v;
}

}  // namespace zadg_linkage
