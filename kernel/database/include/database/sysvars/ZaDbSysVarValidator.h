// The checks of new system-variable values. A setter builds a validator on
// its stack from the database, the variable's name and the candidate value
// and calls one rule; a refused value throws ZaError_InvalidSysvarValue and
// the variable keeps its old value.
#pragma once

#include <cstdint>
#include <type_traits>

#include "database/sysvars/ZaDbSysVarErrors.h"

class ZaDbDatabase;
class ZaDbObjectId;

namespace zadb_sysvarcheck {
// The rules on ids and on the database's state (ZaDbSysVarValidator.cpp).
enum class IdTable { kLayer, kLinetype, kTextStyle, kDimStyle, kUcs, kBlock };
enum class IdDict {
  kMLStyle,
  kPlotStyleName,
  kTableStyle,
  kVisualStyle,
  kMaterial,
  kDetailView,
  kSectionView,
  kMLeaderStyle,
  kLayout,
};
/// The validator's database, else that of the id; null when neither.
ZaDbDatabase* databaseOf(ZaDbDatabase* db, const ZaDbObjectId& id);
/// A record of the table (null passes with `allowNull`).
bool isTableRecord(ZaDbDatabase* db, IdTable table, const ZaDbObjectId& id, bool allowNull);
/// An entry of the dictionary (made when missing).
bool isDictEntry(ZaDbDatabase* db, IdDict dict, const ZaDbObjectId& id);
/// How many annotative objects the database holds.
int annotativeObjectCount(const ZaDbDatabase* db);
/// Whether the current multileader style is annotative.
bool currentMLeaderStyleIsAnnotative(ZaDbDatabase* db);
/// The 24 standard lineweights.
bool isStandardLineWeight(int weight);
}  // namespace zadb_sysvarcheck

/// The validator of one candidate value of type T.
template <class T>
class ZaSysVarValidator {
 public:
  ZaSysVarValidator(ZaDbDatabase* db, const wchar_t* name, const T& value)
      : m_name(name), m_db(db), m_value(value) {}

  void ValidateNone() const {}
  void ValidateBOOL() const {}
  void ValidateColor() const {}
  void ValidateDecSep() const {}

  /// min <= value <= max in T; integer limits for integers and
  /// enumerations, real limits for doubles. No tolerance.
  template <class A, class B>
  void ValidateRange(A min, B max) const {
    const T lo = static_cast<T>(min), hi = static_cast<T>(max);
    if constexpr (std::is_floating_point_v<T>) {
      if (m_value < lo || m_value > hi) throw ZaError_InvalidSysvarValue(m_name, double(lo), double(hi));
    } else {
      if (m_value < lo || m_value > hi) throw ZaError_InvalidSysvarValue(m_name, int(lo), int(hi));
    }
  }
  /// The range widened by 1e-10 on both sides; the error names min and max.
  void ValidateDouble(double min, double max) const {
    if (m_value < min - 1e-10 || m_value > max + 1e-10) throw ZaError_InvalidSysvarValue(m_name, min, max);
  }
  void ValidateEqGr(double min) const { refuseIf(m_value < min); }
  void ValidateGr(double min) const { refuseIf(m_value <= min); }
  void ValidatePositive() const { refuseIf(m_value < 0); }
  void ValidatePositiveNonZero() const { refuseIf(m_value <= 0); }
  void ValidateNonZero() const { refuseIf(m_value == 0); }
  /// 0 to 4, each optionally with 32 and/or 64.
  void ValidatePDMODE() const { refuseIf(std::uint32_t(std::int32_t(m_value) & ~0x60) > 4); }
  /// A standard weight; also -1, -2, -3 unless `standardOnly`.
  void ValidateLineWeight(bool standardOnly) const {
    const int w = int(m_value);
    if (zadb_sysvarcheck::isStandardLineWeight(w)) return;
    refuseIf(standardOnly || w < -3 || w > -1);
  }
  /// Any colour but the method none.
  void ValidateCmColor() const { refuseIf(m_value.colorMethod() == decltype(m_value.colorMethod())(200)); }
  /// Any transparency but the error value.
  void ValidateTransparency() const { refuseIf(m_value.isInvalid()); }
  /// 0 or 1, and only while the database holds no annotative object.
  void ValidateANNOTATIVEDWG() const {
    refuseIf(zadb_sysvarcheck::annotativeObjectCount(m_db) > 0);
    ValidateRange(0, 1);
  }
  /// value >= 0, and exactly 0 while the current multileader style is annotative.
  void ValidateMLeaderScale() const {
    refuseIf(m_value < 0);
    refuseIf(zadb_sysvarcheck::currentMLeaderStyleIsAnnotative(m_db) && !(m_value == 0));
  }

  // Ids: a record of a table or an entry of a dictionary of the database.
  void ValidateLayer(bool allowNull) const { table(zadb_sysvarcheck::IdTable::kLayer, allowNull); }
  void ValidateLinetype(bool allowNull) const {
    if (allowNull && m_value.isNull()) return;
    table(zadb_sysvarcheck::IdTable::kLinetype, false);
  }
  void ValidateTextStyle(bool allowNull) const { table(zadb_sysvarcheck::IdTable::kTextStyle, allowNull); }
  void ValidateDimStyle() const { table(zadb_sysvarcheck::IdTable::kDimStyle, false); }
  void ValidateUcsRec() const { nullOr([this] { table(zadb_sysvarcheck::IdTable::kUcs, false); }); }
  void ValidateDimBlock() const { nullOr([this] { table(zadb_sysvarcheck::IdTable::kBlock, false); }); }
  void ValidateMLStyle() const { dict(zadb_sysvarcheck::IdDict::kMLStyle); }
  void ValidatePSName() const { nullOr([this] { dict(zadb_sysvarcheck::IdDict::kPlotStyleName); }); }
  void ValidateTableStyle() const { dict(zadb_sysvarcheck::IdDict::kTableStyle); }
  void ValidateVisualStyle() const { nullOr([this] { dict(zadb_sysvarcheck::IdDict::kVisualStyle); }); }
  void ValidateMaterial() const { nullOr([this] { dict(zadb_sysvarcheck::IdDict::kMaterial); }); }
  void ValidateViewDetailStyle() const { dict(zadb_sysvarcheck::IdDict::kDetailView); }
  void ValidateViewSectionStyle() const { dict(zadb_sysvarcheck::IdDict::kSectionView); }
  void ValidateMLeaderStyle() const { dict(zadb_sysvarcheck::IdDict::kMLeaderStyle); }
  void ValidateLayout() const { dict(zadb_sysvarcheck::IdDict::kLayout); }

 private:
  void refuseIf(bool refused) const {
    if (refused) throw ZaError_InvalidSysvarValue(m_name);
  }
  template <class F>
  void nullOr(F check) const {
    if (!m_value.isNull()) check();
  }
  void table(zadb_sysvarcheck::IdTable which, bool allowNull) const {
    ZaDbDatabase* db = zadb_sysvarcheck::databaseOf(m_db, m_value);
    refuseIf(!db || !zadb_sysvarcheck::isTableRecord(db, which, m_value, allowNull));
  }
  void dict(zadb_sysvarcheck::IdDict which) const {
    ZaDbDatabase* db = zadb_sysvarcheck::databaseOf(m_db, m_value);
    refuseIf(!db || !zadb_sysvarcheck::isDictEntry(db, which, m_value));
  }

  const wchar_t* m_name;
  ZaDbDatabase* m_db;
  T m_value;
};
