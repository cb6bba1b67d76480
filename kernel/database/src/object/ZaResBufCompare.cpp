// Comparison and copying of result-buffer nodes, and chain comparison.
#include <cmath>

#include "database/object/ZaDxfCode.h"
#include "object/ZaResBufCodes.h"
#include "geometry/basics/ZaGeContext.h"
#include "database/object/ZaResBuf.h"

namespace {
using namespace zaresbuf;
using K = ZaDxfCode;
}  // namespace

// Compares code and value but not the links to the next nodes. Codes with special storage are
// settled before the value kinds, because their slots do not hold what their kind suggests: 5006
// maps to a hard pointer kind, yet its slot holds an object id.
bool ZaResBuf::operator==(const ZaResBuf& other) const {
  if (this == &other) return true;
  if (m_restype != other.m_restype) return false;
  // Identity decides here: two nested chains with equal contents but different head nodes are
  // unequal.
  if (m_restype == 5007 || m_restype == 5023) return slot<ZaRxObjectPtr>().get() == other.slot<ZaRxObjectPtr>().get();
  if (m_restype == 5011) return getColor() == other.getColor();
  if (isValueless(m_restype)) return true;
  if (isIdCode(m_restype)) return slot<ZaDbObjectId>() == other.slot<ZaDbObjectId>();
  return equalByKind(other);
}

bool ZaResBuf::equalByKind(const ZaResBuf& other) const {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(m_restype);
  if (K::isTextKind(kind)) return getString() == other.getString();
  if (K::isObjectIdKind(kind)) return getHandle() == other.getHandle();
  switch (kind) {
    case K::kKindBool:
      return getBool() == other.getBool();
    case K::kKindInt8:
    case K::kKindInt16:
    case K::kKindInt32:
      // The codes are already equal, so both sides have the same width and widening to 32 bits
      // loses nothing.
      return getInt32() == other.getInt32();
    case K::kKindInt64:
      return getInt64() == other.getInt64();
    case K::kKindReal:
    case K::kKindAngle:
      // The tolerance is absolute: 1.0 and 1.00000000005 are equal, while values 1e-9 apart are
      // not. A NaN equals nothing, except when a node is compared with itself.
      return std::fabs(getDouble() - other.getDouble()) <= 1e-10;
    case K::kKindPoint:
      return getPoint3d().isEqualTo(other.getPoint3d(), ZaGeContext::gTol);
    case K::kKindBinaryChunk:
      return getBinaryChunk() == other.getBinaryChunk();
    default:
      throw ZaError(eInvalidGroupCode);
  }
}

// Takes over code and value but leaves this node's own link alone. A null source changes nothing.
void ZaResBuf::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  ZaSmartPtr<ZaResBuf> src(source);  // throws ZaError_NotThatKindOfClass for other classes
  // Must come first: it rebuilds the slot for the new storage family, and the typed access below
  // relies on that.
  setRestype(src->m_restype);
  if (m_restype == 5011) return setColor(src->getColor());
  // -3 compares by code alone but has nothing that could be copied.
  if (isValueless(m_restype) && m_restype != -3) return;
  if (m_restype == 5007 || m_restype == 5023) {
    // Both nodes now share one object, so they compare equal.
    slot<ZaRxObjectPtr>() = src->slot<ZaRxObjectPtr>();
    return;
  }
  if (isIdCode(m_restype)) {
    slot<ZaDbObjectId>() = src->slot<ZaDbObjectId>();
    return;
  }
  copyByKind(*src);
}

// Runs after both nodes have the same code, so getter and setter agree on the kind. Each integer
// width needs its own case here, because the setters refuse any width but their own.
void ZaResBuf::copyByKind(const ZaResBuf& src) {
  ZaDxfCode::Type kind = ZaDxfCode::_getType(m_restype);
  if (K::isTextKind(kind)) return setString(src.getString());
  if (K::isObjectIdKind(kind)) return setHandle(src.getHandle());
  switch (kind) {
    case K::kKindBool:
      return setBool(src.getBool());
    case K::kKindInt8:
      return setInt8(src.getInt8());
    case K::kKindInt16:
      return setInt16(src.getInt16());
    case K::kKindInt32:
      return setInt32(src.getInt32());
    case K::kKindInt64:
      return setInt64(src.getInt64());
    case K::kKindReal:
    case K::kKindAngle:
      return setDouble(src.getDouble());
    case K::kKindPoint:
      return setPoint3d(src.getPoint3d());
    case K::kKindBinaryChunk:
      return setBinaryChunk(src.getBinaryChunk());
    default:
      throw ZaError(eInvalidGroupCode);
  }
}

bool zadbCompareRbChains(const ZaResBuf* a, const ZaResBuf* b) {
  while (a || b) {
    // From a shared node on, the chains are identical, so the rest needs no walk.
    if (a == b) return true;
    // If one chain ends first, the chains differ: with two nodes against three, the third pass
    // finds one null.
    if (!a || !b || *a != *b) return false;
    a = a->next().get();
    b = b->next().get();
  }
  // Reached when both chains end together, and also when both were null from the start.
  return true;
}
