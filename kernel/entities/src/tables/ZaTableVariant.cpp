// The table variant's kinds: one factory per kind and the typed getters
// and setters. A colour does not fit the variant's slot, so the slot holds
// it on the heap; the id and the format data sit in the slot itself.
#include "entities/tables/ZaTableVariant.h"

#include <cstring>
#include <new>

#include "runtime/rx/ZaError.h"

namespace zatable_variant {
// The slot holds a pointer to a colour that the variant owns. A bytewise copy of the slot would
// give two owners of one colour, so copying has to go through setCmColor.
class ColorFactory : public ZaVariant::TypeFactory {
 public:
  void construct(void* data) const override {
    if (!data) return;
    ZaCmColor* color = new ZaCmColor;
    // The pointer is copied in as bytes, which needs no pointer object and no particular alignment
    // in the raw slot; held() reads it back the same way.
    std::memcpy(data, &color, sizeof color);
  }
  void destroy(void* data) const override { delete held(data); }
  static ZaCmColor* held(const void* data) {
    ZaCmColor* color = nullptr;
    std::memcpy(&color, data, sizeof color);
    return color;
  }
};

template <class T>
class InPlaceFactory : public ZaVariant::TypeFactory {
 public:
  // A larger type stops the build here instead of overrunning the slot; such a type needs the
  // heap, as the colour does.
  static_assert(sizeof(T) <= 24, "the variant's slot holds 24 bytes");
  void construct(void* data) const override {
    if (data) new (data) T();
  }
  void destroy(void* data) const override { std::launder(static_cast<T*>(data))->~T(); }
};

// setVarType compares factories by address, so each kind must keep a single instance.
const ColorFactory g_cmColorFactory;
const InPlaceFactory<ZaDbObjectId> g_cmObjectIdFactory;
const InPlaceFactory<ZaFormatData> g_cmFormatDataFactory;
}  // namespace zatable_variant

const ZaVariant::TypeFactory* ZaTableVariant::typeFactory(int type) {
  switch (type) {
    case kCmColor: return &zatable_variant::g_cmColorFactory;
    case kObjectId: return &zatable_variant::g_cmObjectIdFactory;
    case kFormatData: return &zatable_variant::g_cmFormatDataFactory;
    default: return ZaVariant::typeFactory(type);
  }
}

void ZaTableVariant::setVarType(Type newType, Type& type, void* data) {
  // The new type is looked up before the old content is destroyed, so an unknown type throws and
  // leaves the variant as it was.
  const TypeFactory* to = typeFactory(newType);
  if (!to) throw ZaError_InvalidVariantType();
  const TypeFactory* from = typeFactory(type);
  // When both types share a factory the content stays as it is and only the type changes.
  if (from != to) {
    if (from) from->destroy(data);
    to->construct(data);
  }
  type = newType;
}

// Turns the variant void while this class's factories still apply, so a held colour is freed
// before the base destructor runs.
ZaTableVariant::~ZaTableVariant() { ZaTableVariant::setVarType(kVoid, m_type, m_data); }

ZaTableVariant& ZaTableVariant::operator=(const ZaTableVariant& other) {
  if (this == &other) return *this;
  // Own kinds go through the typed setters, which copy the content.
  switch (int(other.m_type)) {
    case kCmColor: return setCmColor(other.getCmColor());
    case kObjectId: return setObjectId(other.getObjectId());
    case kFormatData: return setFormatData(other.getFormatData());
    default: break;
  }
  if (!ZaVariant::typeFactory(other.m_type)) throw ZaError_InvalidVariantType();
  // Content of an own kind is destroyed by its own factory before the base assignment takes over.
  // The range test relies on the own kinds being numbered from kCmColor to kFormatData.
  if (int(m_type) >= kCmColor && int(m_type) <= kFormatData) setVarType(other.m_type, m_type, m_data);
  ZaVariant::operator=(other);
  return *this;
}

const ZaCmColor& ZaTableVariant::getCmColor() const {
  if (int(m_type) != kCmColor) throw ZaError_InvalidVariantType();
  return *zatable_variant::ColorFactory::held(m_data);
}

const ZaDbObjectId& ZaTableVariant::getObjectId() const {
  if (int(m_type) != kObjectId) throw ZaError_InvalidVariantType();
  return *std::launder(reinterpret_cast<const ZaDbObjectId*>(m_data));
}

const ZaFormatData& ZaTableVariant::getFormatData() const {
  if (int(m_type) != kFormatData) throw ZaError_InvalidVariantType();
  return *std::launder(reinterpret_cast<const ZaFormatData*>(m_data));
}

ZaTableVariant& ZaTableVariant::setCmColor(const ZaCmColor& color) {
  const ZaCmColor copy = color;  // `color` may be this variant's own
  // A variant that already holds a colour keeps its heap object and is assigned over; otherwise a
  // default colour is made first.
  setVarType(Type(kCmColor), m_type, m_data);
  *zatable_variant::ColorFactory::held(m_data) = copy;
  return *this;
}

ZaTableVariant& ZaTableVariant::setObjectId(const ZaDbObjectId& id) {
  const ZaDbObjectId copy = id;
  setVarType(Type(kObjectId), m_type, m_data);
  *std::launder(reinterpret_cast<ZaDbObjectId*>(m_data)) = copy;
  return *this;
}

ZaTableVariant& ZaTableVariant::setFormatData(const ZaFormatData& data) {
  const ZaFormatData copy = data;
  setVarType(Type(kFormatData), m_type, m_data);
  *std::launder(reinterpret_cast<ZaFormatData*>(m_data)) = copy;
  return *this;
}
