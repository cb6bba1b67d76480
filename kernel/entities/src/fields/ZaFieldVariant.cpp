// The field variant's kinds: one factory per kind, the kind switch that
// releases binary data exactly once, and the typed getters and setters.
#include "entities/fields/ZaFieldVariant.h"

#include <new>

#include "runtime/rx/ZaError.h"

namespace zafield_variant {
/// A kind whose value is a plain copyable T built as `T(args)`.
template <class T>
class PlainFactory : public ZaVariant::TypeFactory {
 public:
  // The default matters only for scales, where 1 gives a scale that changes nothing; the other
  // types ignore it and use their own empty constructor.
  explicit constexpr PlainFactory(double defaultValue) : m_default(defaultValue) {}
  // Builds the value in raw storage owned by the variant. Each construct must be matched by one
  // destroy, which runs the destructor without freeing the storage.
  void construct(void* data) const override { make(data); }
  void destroy(void* data) const override { std::launder(static_cast<T*>(data))->~T(); }

 private:
  void make(void* data) const {
    if constexpr (std::is_same_v<T, ZaGeScale3d>)
      new (data) T(m_default, m_default, m_default);
    else
      new (data) T();
  }
  double m_default;
};

// Shared, unchanging factories with one address each: switchKind compares these addresses to tell
// whether two kinds use the same stored type.
const PlainFactory<ZaDbObjectId> g_objectId(0);
const PlainFactory<ZaGePoint2d> g_point(0);
const PlainFactory<ZaGePoint3d> g_point3d(0);
const PlainFactory<ZaBinaryData> g_buffer(0);
const PlainFactory<ZaGeVector2d> g_vector(0);
const PlainFactory<ZaGeVector3d> g_vector3d(0);
const PlainFactory<ZaGeScale3d> g_scale3d(1);

/// The base's steps with the given factory table.
void switchKind(const ZaVariant::TypeFactory* (*table)(int), ZaVariant::Type newType, ZaVariant::Type& type,
                void* data) {
  // The new kind is looked up before anything is released, so an unknown kind throws and leaves
  // the held value as it was.
  const ZaVariant::TypeFactory* to = table(newType);
  if (!to) throw ZaError_InvalidVariantType();
  const ZaVariant::TypeFactory* from = table(type);
  // With the same factory the value stays in place and the setter assigns over it. Otherwise the
  // old value is destroyed before the new one is built in the same storage.
  if (from != to) {
    if (from) from->destroy(data);
    to->construct(data);
  }
  type = newType;
}
}  // namespace zafield_variant

// Knows the field kinds and leaves the rest to the base, so one table covers both.
const ZaVariant::TypeFactory* ZaFieldVariant::typeFactory(int type) {
  switch (type) {
    case kObjectId: return &zafield_variant::g_objectId;
    case kPoint2d: return &zafield_variant::g_point;
    case kPoint3d: return &zafield_variant::g_point3d;
    case kBinaryData: return &zafield_variant::g_buffer;
    default: return ZaVariant::typeFactory(type);
  }
}

void ZaFieldVariant::setVarType(Type newType, Type& type, void* data) {
  zafield_variant::switchKind(&ZaFieldVariant::typeFactory, newType, type, data);
}

// Releases the value while this class's table is still in use; the base destructor then finds a
// void variant.
ZaFieldVariant::~ZaFieldVariant() { ZaFieldVariant::setVarType(kVoid, m_type, m_data); }

template <class T>
const T& ZaFieldVariant::fieldSlot(int code) const {
  // The storage has no type of its own, so reading it as T is valid only for the matching kind.
  // The reference points into the variant and lasts until its kind changes.
  if (m_type != code) throw ZaError_InvalidVariantType();
  return *std::launder(reinterpret_cast<const T*>(m_data));
}

// Field kinds are copied through their setters, the others by the base assignment.
ZaFieldVariant& ZaFieldVariant::operator=(const ZaFieldVariant& other) {
  if (this == &other) return *this;
  switch (int(other.m_type)) {
    case kObjectId: return setObjectId(other.getObjectId());
    case kPoint2d: return setPoint2d(other.getPoint2d());
    case kPoint3d: return setPoint3d(other.getPoint3d());
    case kBinaryData: return setBinaryData(other.getBinaryData());
    default: break;
  }
  // Tested before the held value is released, so a source kind the base does not know throws
  // without changing this variant.
  if (!ZaVariant::typeFactory(other.m_type)) throw ZaError_InvalidVariantType();
  // A held field value must be destroyed through this class's table before the base assignment
  // takes over. The range test relies on the field kinds lying between kObjectId and kBinaryData.
  if (int(m_type) >= kObjectId && int(m_type) <= kBinaryData) setVarType(other.m_type, m_type, m_data);
  ZaVariant::operator=(other);
  return *this;
}

const ZaDbObjectId& ZaFieldVariant::getObjectId() const { return fieldSlot<ZaDbObjectId>(kObjectId); }
const ZaGePoint2d& ZaFieldVariant::getPoint2d() const { return fieldSlot<ZaGePoint2d>(kPoint2d); }
const ZaGePoint3d& ZaFieldVariant::getPoint3d() const { return fieldSlot<ZaGePoint3d>(kPoint3d); }
const ZaBinaryData& ZaFieldVariant::getBinaryData() const { return fieldSlot<ZaBinaryData>(kBinaryData); }

ZaFieldVariant& ZaFieldVariant::setObjectId(const ZaDbObjectId& id) {
  // The copy is made first because the argument may refer into the storage that the kind switch
  // clears.
  const ZaDbObjectId copy = id;
  setVarType(Type(kObjectId), m_type, m_data);
  // The switch has left a built value of this type in the storage, so this is an ordinary
  // assignment to a live object.
  fieldSlot<ZaDbObjectId>() = copy;
  return *this;
}
ZaFieldVariant& ZaFieldVariant::setPoint2d(const ZaGePoint2d& point) {
  const ZaGePoint2d copy = point;
  setVarType(Type(kPoint2d), m_type, m_data);
  fieldSlot<ZaGePoint2d>() = copy;
  return *this;
}
ZaFieldVariant& ZaFieldVariant::setPoint3d(const ZaGePoint3d& point) {
  const ZaGePoint3d copy = point;
  setVarType(Type(kPoint3d), m_type, m_data);
  fieldSlot<ZaGePoint3d>() = copy;
  return *this;
}
ZaFieldVariant& ZaFieldVariant::setBinaryData(const ZaBinaryData& data) {
  // The reference to the source is taken before the held one is dropped.
  const ZaBinaryData copy = data;
  setVarType(Type(kBinaryData), m_type, m_data);
  fieldSlot<ZaBinaryData>() = copy;
  return *this;
}

// Adds vectors and scales on top of the field kinds; a lookup passes down through ZaFieldVariant
// to the base until a table knows the kind.
const ZaVariant::TypeFactory* ZaFieldVariantExtension::typeFactory(int type) {
  switch (type) {
    case kVector2d: return &zafield_variant::g_vector;
    case kVector3d: return &zafield_variant::g_vector3d;
    case kScale3d: return &zafield_variant::g_scale3d;
    default: return ZaFieldVariant::typeFactory(type);
  }
}

void ZaFieldVariantExtension::setVarType(Type newType, Type& type, void* data) {
  zafield_variant::switchKind(&ZaFieldVariantExtension::typeFactory, newType, type, data);
}

// Runs before the base destructors, whose tables lack these kinds, and leaves them a void variant.
ZaFieldVariantExtension::~ZaFieldVariantExtension() { ZaFieldVariantExtension::setVarType(kVoid, m_type, m_data); }

ZaFieldVariantExtension& ZaFieldVariantExtension::operator=(const ZaFieldVariantExtension& other) {
  if (this == &other) return *this;
  switch (int(other.m_type)) {
    case kVector2d: return setVector2d(other.getVector2d());
    case kVector3d: return setVector3d(other.getVector3d());
    case kScale3d: return setScale3d(other.getScale3d());
    default: break;
  }
  // ZaFieldVariant's assignment does not handle vectors or scales, so such a value is dropped
  // here. Assigning a 2D point to a variant that holds a 3D vector first makes it void, and the
  // base then builds the point.
  if (int(m_type) >= kVector2d && int(m_type) <= kScale3d) setVarType(kVoid, m_type, m_data);
  ZaFieldVariant::operator=(other);
  return *this;
}

// Like the base getters, these throw ZaError_InvalidVariantType when the variant holds another
// kind; nothing is converted.
const ZaGeVector2d& ZaFieldVariantExtension::getVector2d() const { return fieldSlot<ZaGeVector2d>(kVector2d); }
const ZaGeVector3d& ZaFieldVariantExtension::getVector3d() const { return fieldSlot<ZaGeVector3d>(kVector3d); }
const ZaGeScale3d& ZaFieldVariantExtension::getScale3d() const { return fieldSlot<ZaGeScale3d>(kScale3d); }

ZaFieldVariantExtension& ZaFieldVariantExtension::setVector2d(const ZaGeVector2d& v) {
  const ZaGeVector2d copy = v;
  setVarType(Type(kVector2d), m_type, m_data);
  fieldSlot<ZaGeVector2d>() = copy;
  return *this;
}
ZaFieldVariantExtension& ZaFieldVariantExtension::setVector3d(const ZaGeVector3d& v) {
  const ZaGeVector3d copy = v;
  setVarType(Type(kVector3d), m_type, m_data);
  fieldSlot<ZaGeVector3d>() = copy;
  return *this;
}
ZaFieldVariantExtension& ZaFieldVariantExtension::setScale3d(const ZaGeScale3d& s) {
  const ZaGeScale3d copy = s;
  // A newly built scale starts as 1, 1, 1 and is overwritten by the next line.
  setVarType(Type(kScale3d), m_type, m_data);
  fieldSlot<ZaGeScale3d>() = copy;
  return *this;
}
