// A typed value of the associative framework: a result buffer that also
// records whether it holds a real, an integer, a text, an object reference
// or a point, with typed access, comparison and filing.
#pragma once

#include "database/object/ZaResBuf.h"

class ZaDbDwgFiler;
class ZaDbDxfFiler;
class ZaDbDatabase;

/// The value types: 0 none, 1 real (code 40), 2 32-bit (90), 3 16-bit
/// (70), 5 text (1), 8 to 11 hard owner, soft owner, hard pointer, soft
/// pointer reference (360, 350, 340, 330), 12 3D point (5009), 14 2D
/// point (5002). Registered as "AcDbEvalVariant".
class ZaDbEvalVariant : public ZaResBuf {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEvalVariant);
  enum Type { kNone = 0, kReal = 1, kLong = 2, kShort = 3, kText = 5, kHardOwner = 8, kSoftOwner = 9,
              kHardPointer = 10, kSoftPointer = 11, kPoint3d = 12, kPoint2d = 14 };

  static ZaSmartPtr<ZaDbEvalVariant> init(double value);
  static ZaSmartPtr<ZaDbEvalVariant> init(std::int16_t value);
  static ZaSmartPtr<ZaDbEvalVariant> init(std::int32_t value);
  static ZaSmartPtr<ZaDbEvalVariant> init(const ZaString& value);
  static ZaSmartPtr<ZaDbEvalVariant> init(const ZaDbObjectId& value);
  static ZaSmartPtr<ZaDbEvalVariant> init(const ZaGePoint2d& value);
  static ZaSmartPtr<ZaDbEvalVariant> init(const ZaGePoint3d& value);

  int getType() const { return m_type; }
  /// Code, value and type; a code that does not suit the value throws
  /// ZaError_InvalidResBuf. An id under a code other than 330, 340, 350 or
  /// 360 gives eNotApplicable with the type unchanged.
  ZaResult setValue(int code, double value);
  ZaResult setValue(int code, std::int16_t value);
  ZaResult setValue(int code, std::int32_t value);
  ZaResult setValue(int code, const ZaString& value);
  ZaResult setValue(int code, const ZaDbObjectId& value);
  ZaResult setValue(int code, const ZaGePoint3d& value);
  ZaResult setValue(int code, const ZaGePoint2d& value);
  /// eWrongObjectType (out untouched) for another type.
  ZaResult getValue(double& value) const;
  ZaResult getValue(std::int16_t& value) const;
  ZaResult getValue(std::int32_t& value) const;
  ZaResult getValue(ZaString& value) const;
  ZaResult getValue(ZaGePoint3d& value) const;
  ZaResult getValue(ZaGePoint2d& value) const;
  ZaResult getValue(ZaDbObjectId& value, ZaDbDatabase* db) const;
  /// Integers as they are; reals rounded (floor of x + 0.5); beyond the
  /// 32-bit range ZaError(eInvalidResBuf).
  int getAsInt() const;
  double getAsDouble() const;

  /// Reals equal within 1e-10; integers and texts exactly; other types
  /// never (not even to themselves).
  bool operator==(const ZaDbEvalVariant& other) const;
  bool operator!=(const ZaDbEvalVariant& other) const { return !(*this == other); }
  /// A greater type is greater; within a type the value decides.
  bool operator>(const ZaDbEvalVariant& other) const;
  bool operator<(const ZaDbEvalVariant& other) const { return !(*this > other) && !(*this == other); }
  bool operator<=(const ZaDbEvalVariant& other) const { return !(*this > other) || *this == other; }
  bool operator>=(const ZaDbEvalVariant& other) const { return *this > other || *this == other; }

  /// Code and value of one node, then the type.
  void copyFrom(const ZaRxObject* source) override;
  /// A 16-bit code and its value; eNotApplicable for types that cannot be
  /// filed (after the code).
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const;
  /// eBadDxfSequence for code -9999, eMakeMeProxy for unknown codes.
  ZaResult dwgInFields(ZaDbDwgFiler* filer);
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const;
  ZaResult dxfInFields(ZaDbDxfFiler* filer);

 private:
  int m_type = kNone;
};
