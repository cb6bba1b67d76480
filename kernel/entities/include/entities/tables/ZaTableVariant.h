// The value holder of the table's legacy properties: the runtime variant
// with three more kinds, a colour, an object id and a format data record.
//
//   ZaTableVariant v = std::int16_t(35);   // kind 4, a lineweight override
//   v.setCmColor(red);                      // kind 10, the 16-bit value gone
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxVariant.h"

/// Data type, unit type and format string of a cell value's format.
struct ZaFormatData {
  std::int32_t dataType = 0;
  std::int32_t unitType = 0;
  ZaString format;
};

class ZaTableVariant : public ZaVariant {
 public:
  enum TableType : std::int32_t { kCmColor = 10, kObjectId = 11, kFormatData = 12 };

  /// Codes 10 to 12 have this class's factories; others the base's.
  static const TypeFactory* typeFactory(int type);

  ZaTableVariant() = default;
  /// The base's kinds only.
  ZaTableVariant(const ZaVariant& other) { ZaVariant::operator=(other); }
  ZaTableVariant(const ZaTableVariant& other) : ZaVariant() { *this = other; }
  ZaTableVariant(bool v) { setBool(v); }
  ZaTableVariant(std::int16_t v) { setInt16(v); }
  ZaTableVariant(double v) { setDouble(v); }
  ZaTableVariant(const ZaCmColor& v) { setCmColor(v); }
  ZaTableVariant(const ZaDbObjectId& v) { setObjectId(v); }
  ZaTableVariant(const ZaFormatData& v) { setFormatData(v); }
  ~ZaTableVariant() override;
  ZaTableVariant& operator=(const ZaTableVariant& other);

  /// Exactly their kind, else ZaError_InvalidVariantType.
  const ZaCmColor& getCmColor() const;
  const ZaDbObjectId& getObjectId() const;
  const ZaFormatData& getFormatData() const;
  ZaTableVariant& setCmColor(const ZaCmColor& color);
  ZaTableVariant& setObjectId(const ZaDbObjectId& id);
  ZaTableVariant& setFormatData(const ZaFormatData& data);

  /// The value when the variant holds exactly that kind (bool, 16-bit
  /// integer, double, colour, object id or format data); empty otherwise.
  template <class T>
  std::optional<T> as() const {
    if constexpr (std::is_same_v<T, bool>) return m_type == kBool ? std::optional<T>(getBool()) : std::nullopt;
    else if constexpr (std::is_same_v<T, std::int16_t>)
      return m_type == kInt16 ? std::optional<T>(getInt16()) : std::nullopt;
    else if constexpr (std::is_same_v<T, double>)
      return m_type == kDouble ? std::optional<T>(getDouble()) : std::nullopt;
    else if constexpr (std::is_same_v<T, ZaCmColor>)
      return int(m_type) == kCmColor ? std::optional<T>(getCmColor()) : std::nullopt;
    else if constexpr (std::is_same_v<T, ZaDbObjectId>)
      return int(m_type) == kObjectId ? std::optional<T>(getObjectId()) : std::nullopt;
    else
      return int(m_type) == kFormatData ? std::optional<T>(getFormatData()) : std::nullopt;
  }

 protected:
  void setVarType(Type newType, Type& type, void* data) override;
};
