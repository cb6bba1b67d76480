// The tagged value that typed values of fields and table cells keep their
// datum in: the runtime variant with the drawing's object id, 2D and 3D
// points and binary data, and an extension with vectors and scales.
#pragma once

#include "runtime/rx/RxVariant.h"
#include "database/object/ZaBinaryData.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaFieldVariant : public ZaVariant {
 public:
  enum FieldType : std::int32_t { kObjectId = 10, kPoint2d = 11, kPoint3d = 12, kBinaryData = 13 };

  /// Codes 10 to 13 have this class's factories; others the base's.
  static const TypeFactory* typeFactory(int type);

  ZaFieldVariant() = default;
  ZaFieldVariant(const ZaVariant& other) { ZaVariant::operator=(other); }
  ZaFieldVariant(const ZaFieldVariant& other) : ZaVariant() { *this = other; }
  ~ZaFieldVariant() override;
  /// Field kinds through their setters; an unknown code throws
  /// ZaError_InvalidVariantType and leaves this variant as it was.
  ZaFieldVariant& operator=(const ZaFieldVariant& other);

  /// Exactly their kind, else ZaError_InvalidVariantType.
  const ZaDbObjectId& getObjectId() const;
  const ZaGePoint2d& getPoint2d() const;
  const ZaGePoint3d& getPoint3d() const;
  const ZaBinaryData& getBinaryData() const;
  ZaFieldVariant& setObjectId(const ZaDbObjectId& id);
  ZaFieldVariant& setPoint2d(const ZaGePoint2d& point);
  ZaFieldVariant& setPoint3d(const ZaGePoint3d& point);
  /// Shares the source's bytes (copy on write).
  ZaFieldVariant& setBinaryData(const ZaBinaryData& data);

 protected:
  void setVarType(Type newType, Type& type, void* data) override;
  template <class T>
  const T& fieldSlot(int code) const;
  template <class T>
  T& fieldSlot() {
    return *std::launder(reinterpret_cast<T*>(m_data));
  }
};

class ZaFieldVariantExtension : public ZaFieldVariant {
 public:
  enum ExtensionType : std::int32_t { kVector2d = 14, kVector3d = 15, kScale3d = 16 };
  static const TypeFactory* typeFactory(int type);

  ZaFieldVariantExtension() = default;
  ZaFieldVariantExtension(const ZaVariant& other) : ZaFieldVariant(other) {}
  ZaFieldVariantExtension(const ZaFieldVariant& other) { ZaFieldVariant::operator=(other); }
  ZaFieldVariantExtension(const ZaFieldVariantExtension& other) : ZaFieldVariant() { *this = other; }
  ~ZaFieldVariantExtension() override;
  ZaFieldVariantExtension& operator=(const ZaFieldVariantExtension& other);

  const ZaGeVector2d& getVector2d() const;
  const ZaGeVector3d& getVector3d() const;
  const ZaGeScale3d& getScale3d() const;
  ZaFieldVariantExtension& setVector2d(const ZaGeVector2d& v);
  ZaFieldVariantExtension& setVector3d(const ZaGeVector3d& v);
  ZaFieldVariantExtension& setScale3d(const ZaGeScale3d& s);

 protected:
  void setVarType(Type newType, Type& type, void* data) override;
};
