// The dimension variables of a drawing (and of a dimension style): one
// declaration table that gives the fields, their imperial and metric
// defaults and their plain accessors.
#pragma once

#include <cstdint>

#include "runtime/rx/RxObject.h"
#include "database/object/ZaCmColor.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaAuditInfo;
class ZaDbDatabase;
class ZaDbObject;
class ZaResBuf;

/// Colour by block, the default of the dimension colours.
inline ZaCmColor zaDbDimColorByBlock() { return ZaCmColor(ZaCmEntityColor::kByBlock); }

// X(type, accessor, Setter suffix, imperial default, metric default, undo
// kind, undo field), in declared order (undo columns as for the header
// variables, ZaDbHeaderVariables.h).
#define ZA_DB_DIMENSION_VARS(X)                                                                                \
  X(std::int16_t, dimadec, Dimadec, 0, 0, 363, I16)                                                            \
  X(bool, dimalt, Dimalt, false, false, 364, B)                                                                \
  X(std::uint16_t, dimaltd, Dimaltd, 2, 3, 365, I16)                                                           \
  X(double, dimaltf, Dimaltf, 25.4, 0.03937007874016, 366, D)                                                  \
  X(double, dimaltrnd, Dimaltrnd, 0.0, 0.0, 367, D)                                                            \
  X(std::int16_t, dimalttd, Dimalttd, 2, 3, 368, I16)                                                          \
  X(std::uint8_t, dimalttz, Dimalttz, 0, 0, 369, I8)                                                           \
  X(std::int16_t, dimaltu, Dimaltu, 2, 2, 370, I16)                                                            \
  X(std::uint8_t, dimaltz, Dimaltz, 0, 0, 371, I8)                                                             \
  X(ZaString, dimapost, Dimapost, ZaString(), ZaString(), 372, S)                                              \
  X(double, dimasz, Dimasz, 0.18, 2.5, 373, D)                                                                 \
  X(std::int16_t, dimatfit, Dimatfit, 3, 3, 374, I16)                                                          \
  X(std::int16_t, dimaunit, Dimaunit, 0, 0, 375, I16)                                                          \
  X(std::int16_t, dimazin, Dimazin, 0, 0, 376, I16)                                                            \
  X(ZaDbObjectId, dimblk, Dimblk, ZaDbObjectId(), ZaDbObjectId(), 377, ID)                                     \
  X(ZaDbObjectId, dimblk1, Dimblk1, ZaDbObjectId(), ZaDbObjectId(), 378, ID)                                   \
  X(ZaDbObjectId, dimblk2, Dimblk2, ZaDbObjectId(), ZaDbObjectId(), 379, ID)                                   \
  X(double, dimcen, Dimcen, 0.09, 2.5, 380, D)                                                                 \
  X(ZaCmColor, dimclrd, Dimclrd, zaDbDimColorByBlock(), zaDbDimColorByBlock(), 381, C)                         \
  X(ZaCmColor, dimclre, Dimclre, zaDbDimColorByBlock(), zaDbDimColorByBlock(), 382, C)                         \
  X(ZaCmColor, dimclrt, Dimclrt, zaDbDimColorByBlock(), zaDbDimColorByBlock(), 383, C)                         \
  X(std::int16_t, dimdec, Dimdec, 4, 2, 384, I16)                                                              \
  X(double, dimdle, Dimdle, 0.0, 0.0, 385, D)                                                                  \
  X(double, dimdli, Dimdli, 0.38, 3.75, 386, D)                                                                \
  X(std::int16_t, dimdsep, Dimdsep, 46, 44, 387, I16)                                                          \
  X(double, dimexe, Dimexe, 0.18, 1.25, 388, D)                                                                \
  X(double, dimexo, Dimexo, 0.0625, 0.625, 389, D)                                                             \
  X(std::int16_t, dimfrac, Dimfrac, 0, 0, 390, I16)                                                            \
  X(double, dimgap, Dimgap, 0.09, 0.625, 391, D)                                                               \
  X(std::uint16_t, dimjust, Dimjust, 0, 0, 392, I16)                                                           \
  X(ZaDbObjectId, dimldrblk, Dimldrblk, ZaDbObjectId(), ZaDbObjectId(), 393, ID)                               \
  X(double, dimlfac, Dimlfac, 1.0, 1.0, 394, D)                                                                \
  X(bool, dimlim, Dimlim, false, false, 395, B)                                                                \
  X(std::int16_t, dimlunit, Dimlunit, 2, 2, 396, I16)                                                          \
  X(ZaDb::LineWeight, dimlwd, Dimlwd, ZaDb::kLnWtByBlock, ZaDb::kLnWtByBlock, 397, I16)                        \
  X(ZaDb::LineWeight, dimlwe, Dimlwe, ZaDb::kLnWtByBlock, ZaDb::kLnWtByBlock, 398, I16)                        \
  X(ZaString, dimpost, Dimpost, ZaString(), ZaString(), 399, S)                                                \
  X(double, dimrnd, Dimrnd, 0.0, 0.0, 400, D)                                                                  \
  X(bool, dimsah, Dimsah, false, false, 401, B)                                                                \
  X(double, dimscale, Dimscale, 1.0, 1.0, 402, D)                                                              \
  X(bool, dimsd1, Dimsd1, false, false, 403, B)                                                                \
  X(bool, dimsd2, Dimsd2, false, false, 404, B)                                                                \
  X(bool, dimse1, Dimse1, false, false, 405, B)                                                                \
  X(bool, dimse2, Dimse2, false, false, 406, B)                                                                \
  X(bool, dimsoxd, Dimsoxd, false, false, 407, B)                                                              \
  X(std::int16_t, dimtad, Dimtad, 0, 1, 408, I16)                                                              \
  X(std::int16_t, dimtdec, Dimtdec, 4, 2, 409, I16)                                                            \
  X(double, dimtfac, Dimtfac, 1.0, 1.0, 410, D)                                                                \
  X(bool, dimtih, Dimtih, true, false, 411, B)                                                                 \
  X(bool, dimtix, Dimtix, false, false, 412, B)                                                                \
  X(double, dimtm, Dimtm, 0.0, 0.0, 413, D)                                                                    \
  X(std::int16_t, dimtmove, Dimtmove, 0, 0, 414, I16)                                                          \
  X(bool, dimtofl, Dimtofl, false, true, 415, B)                                                               \
  X(bool, dimtoh, Dimtoh, true, false, 416, B)                                                                 \
  X(bool, dimtol, Dimtol, false, false, 417, B)                                                                \
  X(std::uint8_t, dimtolj, Dimtolj, 1, 0, 418, I8)                                                             \
  X(double, dimtp, Dimtp, 0.0, 0.0, 419, D)                                                                    \
  X(double, dimtsz, Dimtsz, 0.0, 0.0, 420, D)                                                                  \
  X(double, dimtvp, Dimtvp, 0.0, 0.0, 421, D)                                                                  \
  X(ZaDbObjectId, dimtxsty, Dimtxsty, ZaDbObjectId(), ZaDbObjectId(), 422, ID)                                 \
  X(double, dimtxt, Dimtxt, 0.18, 2.5, 423, D)                                                                 \
  X(std::uint8_t, dimtzin, Dimtzin, 0, 8, 424, I8)                                                             \
  X(bool, dimupt, Dimupt, false, false, 425, B)                                                                \
  X(std::uint8_t, dimzin, Dimzin, 0, 8, 426, I8)                                                               \
  X(double, dimfxl, Dimfxl, 1.0, 1.0, 427, D)                                                                  \
  X(bool, dimfxlon, Dimfxlon, false, false, 428, B)                                                            \
  X(double, dimjogang, Dimjogang, 0.7853981633974483, 0.7853981633974483, 429, D)                              \
  X(std::int16_t, dimtfill, Dimtfill, 0, 0, 430, I16)                                                          \
  X(ZaCmColor, dimtfillclr, Dimtfillclr, zaDbDimColorByBlock(), zaDbDimColorByBlock(), 431, C)                 \
  X(std::int16_t, dimarcsym, Dimarcsym, 0, 0, 432, I16)                                                        \
  X(ZaDbObjectId, dimltype, Dimltype, ZaDbObjectId(), ZaDbObjectId(), 433, ID)                                 \
  X(ZaDbObjectId, dimltex1, Dimltex1, ZaDbObjectId(), ZaDbObjectId(), 434, ID)                                 \
  X(ZaDbObjectId, dimltex2, Dimltex2, ZaDbObjectId(), ZaDbObjectId(), 435, ID)                                 \
  X(bool, dimtxtdirection, Dimtxtdirection, false, false, 436, B)                                              \
  X(double, dimmzf, Dimmzf, 100.0, 100.0, 437, D)                                                              \
  X(ZaString, dimmzs, Dimmzs, ZaString(), ZaString(), 438, S)                                                  \
  X(double, dimaltmzf, Dimaltmzf, 100.0, 100.0, 439, D)                                                        \
  X(ZaString, dimaltmzs, Dimaltmzs, ZaString(), ZaString(), 440, S)

/// The dimension variables. No virtual operations; copied as a value.
class ZaDimensionInfo {
 public:
  /// Every variable at its imperial default.
  ZaDimensionInfo();

  /// The imperial defaults for 0, the metric ones for any other value.
  void setDefaultVar(ZaDb::MeasurementValue measurement);

#define ZA_DB_DIM_ACCESSORS(T, get, Set, imp, met, kind, F) \
  T get() const { return m_##get; }                \
  void set##Set(const T& value) { m_##get = value; }
  ZA_DB_DIMENSION_VARS(ZA_DB_DIM_ACCESSORS)
#undef ZA_DB_DIM_ACCESSORS

  /// The release-14 fit value composed from DIMATFIT and DIMTMOVE.
  std::int16_t dimfit() const;
  /// Sets DIMATFIT and DIMTMOVE from a release-14 fit value.
  void setDimfit(std::int16_t fit);
  /// The release-14 unit value composed from DIMLUNIT and DIMFRAC.
  std::int16_t dimunit() const;
  /// Sets DIMLUNIT and DIMFRAC from a release-14 unit value.
  void setDimunit(std::int16_t unit);

  /// The value item of the variable filed under group `code`; null for a
  /// code of no dimension variable (ZaDbDimVarOverrides.cpp).
  ZaSmartPtr<ZaResBuf> getByDxfCode(int code) const;
  /// Stores the value item into the variable of `code` (ids given as
  /// handles looked up in `db`), unchecked; codes 5, 6 and 7 name the
  /// arrow block of DIMBLK, DIMBLK1 and DIMBLK2. False for a code of no
  /// variable; a value of the wrong kind or no value throws.
  bool setByDxfCode(int code, const ZaResBuf* value, ZaDbDatabase* db);

  /// Audits the per-object overrides of the object `id`: a value its
  /// variable's check refuses is reported and, when fixing, set to the
  /// default of the drawing's measurement system; unreadable data is
  /// reported and, when fixing, removed with all of the object's "ACAD"
  /// data (ZaDbDimVarOverrides.cpp).
  static void auditDimOverrides(ZaAuditInfo* audit, const ZaDbObjectId& id);
  /// Audits the 78 variables of this set (of `db`): each refused value is
  /// counted and reported (naming `owner`, or the database header without
  /// one) and, when fixing, set to the fix value of the measurement system
  /// (ZaDbDimVarAudit.cpp).
  void auditDimInfo(ZaAuditInfo* audit, ZaDbDatabase* db, const ZaDbObject* owner);

 private:
  friend class ZaDbHeaderSectionFiler;
  std::uint8_t m_unnamed0 = 0;
#define ZA_DB_DIM_FIELD(T, get, Set, imp, met, kind, F) T m_##get = imp;
  ZA_DB_DIMENSION_VARS(ZA_DB_DIM_FIELD)
#undef ZA_DB_DIM_FIELD
};
