// The table-backed visual style: property defaults, typed storage and the
// type presets through the shared configuration.
#include "runtime/gi/GiVisualStyleData.h"

namespace zagi_vsdata {

using P = ZaGiVisualStyleProperties::Property;

ZaCmEntityColor method(ZaCmEntityColor::ColorMethod m) { return ZaCmEntityColor(m); }

// The default value of a property.
void setDefault(ZaGiVariant& v, int p) {
  switch (p) {
    case 0: case 1: return v.set(std::int32_t(2));
    case 4: return v.set(0.6);
    case 5: return v.set(30.0);
    case 6: return v.set(ZaCmEntityColor(255, 255, 255));
    case 7: case 11: case 12: case 17: case 25: return v.set(std::int32_t(1));
    case 8: return v.set(std::int32_t(4));
    case 9: case 15: case 20: return v.set(method(ZaCmEntityColor::kForeground));
    case 10: return v.set(method(ZaCmEntityColor::kNone));
    case 13: case 16: case 39: case 52: case 56: case 57: return v.set(1.0);
    case 14: return v.set(std::int32_t(8));
    case 18: return v.set(std::int32_t(6));
    case 19: case 53: return v.set(std::int32_t(2));
    case 21: return v.set(std::int32_t(5));
    case 29: case 30: return v.set(true);
    case 37: case 42: case 46: case 47: case 48: case 50: return v.set(std::int32_t(50));
    case 41: return v.set(ZaCmEntityColor(0, 0, 0));
    case 43: return v.set(std::int32_t(3));
    case 44: return v.set(ZaCmEntityColor(0, 0, 255));
    case 51: return v.set(method(ZaCmEntityColor::kByLayer));
    case 54: return v.set(L"strokes_ogs.tif");
    default: break;
  }
  switch (ZaGiVisualStyle::propertyType(P(p))) {
    case ZaGiVariant::kBoolean: return v.set(false);
    case ZaGiVariant::kInt: return v.set(std::int32_t(0));
    case ZaGiVariant::kDouble: return v.set(0.0);
    case ZaGiVariant::kColor: return v.set(ZaCmEntityColor());
    default: return v.set(L"");
  }
}

}  // namespace zagi_vsdata

ZaGiVisualStyleDataContainer::ZaGiVisualStyleDataContainer() {
  for (int p = 0; p < kCount; ++p) {
    m_values[p] = ZaRxObjectImpl<ZaGiVariant>::createObject();
    zagi_vsdata::setDefault(*m_values[p], p);
    m_ops[p] = p == 51 || p == 52 ? ZaGiVisualStyleOperations::kInherit : ZaGiVisualStyleOperations::kSet;
  }
}

bool ZaGiVisualStyleDataContainer::setType(Type t) {
  try {
    configureForType(t);
  } catch (const ZaError&) {
    return false;
  }
  m_type = t;
  return true;
}

bool ZaGiVisualStyleDataContainer::setTrait(Property p, Operation op) {
  if (!inTable(p)) return false;
  m_ops[p] = op;
  return true;
}

bool ZaGiVisualStyleDataContainer::setTrait(Property p, const ZaGiVariant* value, Operation op) {
  if (!inTable(p) || !value || value->type() != propertyType(p)) return false;
  ZaGiVariant::copyDataFrom(*m_values[p], *value);
  m_ops[p] = op;
  return true;
}

ZaSmartPtr<ZaGiVariant> ZaGiVisualStyleDataContainer::trait(Property p, Operation* op) const {
  ZaSmartPtr<ZaGiVariant> copy = ZaRxObjectImpl<ZaGiVariant>::createObject();
  if (!inTable(p)) return copy;
  if (op) *op = m_ops[p];
  ZaGiVariant::copyDataFrom(*copy, *m_values[p]);
  return copy;
}

ZaGiVisualStyle::Operation ZaGiVisualStyleDataContainer::operation(Property p) const {
  return inTable(p) ? m_ops[p] : ZaGiVisualStyleOperations::kInvalidOperation;
}
