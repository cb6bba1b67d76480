// The dimension variables of a drawing (and of a dimension style): one
// declaration table that gives the fields, their imperial and metric
// defaults and their plain accessors.
#pragma once

#include <cstdint>

#include "ZaCmColor.h"
#include "ZaDbHeaderTypes.h"
#include "ZaDbObjectId.h"
#include "ZaString.h"

/// Colour by block, the default of the dimension colours.
inline ZaCmColor zaDbDimColorByBlock() { return ZaCmColor(ZaCmEntityColor::kByBlock); }

// X(type, accessor, Setter suffix, imperial default, metric default), in
// declared order.
#define ZA_DB_DIMENSION_VARS(X)                                                   \
  X(std::int16_t, dimadec, Dimadec, 0, 0)                                         \
  X(bool, dimalt, Dimalt, false, false)                                           \
  X(std::uint16_t, dimaltd, Dimaltd, 2, 3)                                        \
  X(double, dimaltf, Dimaltf, 25.4, 0.03937007874016)                             \
  X(double, dimaltrnd, Dimaltrnd, 0.0, 0.0)                                       \
  X(std::int16_t, dimalttd, Dimalttd, 2, 3)                                       \
  X(std::uint8_t, dimalttz, Dimalttz, 0, 0)                                       \
  X(std::int16_t, dimaltu, Dimaltu, 2, 2)                                         \
  X(std::uint8_t, dimaltz, Dimaltz, 0, 0)                                         \
  X(ZaString, dimapost, Dimapost, ZaString(), ZaString())                         \
  X(double, dimasz, Dimasz, 0.18, 2.5)                                            \
  X(std::int16_t, dimatfit, Dimatfit, 3, 3)                                       \
  X(std::int16_t, dimaunit, Dimaunit, 0, 0)                                       \
  X(std::int16_t, dimazin, Dimazin, 0, 0)                                         \
  X(ZaDbObjectId, dimblk, Dimblk, ZaDbObjectId(), ZaDbObjectId())                 \
  X(ZaDbObjectId, dimblk1, Dimblk1, ZaDbObjectId(), ZaDbObjectId())               \
  X(ZaDbObjectId, dimblk2, Dimblk2, ZaDbObjectId(), ZaDbObjectId())               \
  X(double, dimcen, Dimcen, 0.09, 2.5)                                            \
  X(ZaCmColor, dimclrd, Dimclrd, zaDbDimColorByBlock(), zaDbDimColorByBlock())    \
  X(ZaCmColor, dimclre, Dimclre, zaDbDimColorByBlock(), zaDbDimColorByBlock())    \
  X(ZaCmColor, dimclrt, Dimclrt, zaDbDimColorByBlock(), zaDbDimColorByBlock())    \
  X(std::int16_t, dimdec, Dimdec, 4, 2)                                           \
  X(double, dimdle, Dimdle, 0.0, 0.0)                                             \
  X(double, dimdli, Dimdli, 0.38, 3.75)                                           \
  X(std::int16_t, dimdsep, Dimdsep, 46, 44)                                       \
  X(double, dimexe, Dimexe, 0.18, 1.25)                                           \
  X(double, dimexo, Dimexo, 0.0625, 0.625)                                        \
  X(std::int16_t, dimfrac, Dimfrac, 0, 0)                                         \
  X(double, dimgap, Dimgap, 0.09, 0.625)                                          \
  X(std::uint16_t, dimjust, Dimjust, 0, 0)                                        \
  X(ZaDbObjectId, dimldrblk, Dimldrblk, ZaDbObjectId(), ZaDbObjectId())           \
  X(double, dimlfac, Dimlfac, 1.0, 1.0)                                           \
  X(bool, dimlim, Dimlim, false, false)                                           \
  X(std::int16_t, dimlunit, Dimlunit, 2, 2)                                       \
  X(ZaDb::LineWeight, dimlwd, Dimlwd, ZaDb::kLnWtByBlock, ZaDb::kLnWtByBlock)     \
  X(ZaDb::LineWeight, dimlwe, Dimlwe, ZaDb::kLnWtByBlock, ZaDb::kLnWtByBlock)     \
  X(ZaString, dimpost, Dimpost, ZaString(), ZaString())                           \
  X(double, dimrnd, Dimrnd, 0.0, 0.0)                                             \
  X(bool, dimsah, Dimsah, false, false)                                           \
  X(double, dimscale, Dimscale, 1.0, 1.0)                                         \
  X(bool, dimsd1, Dimsd1, false, false)                                           \
  X(bool, dimsd2, Dimsd2, false, false)                                           \
  X(bool, dimse1, Dimse1, false, false)                                           \
  X(bool, dimse2, Dimse2, false, false)                                           \
  X(bool, dimsoxd, Dimsoxd, false, false)                                         \
  X(std::int16_t, dimtad, Dimtad, 0, 1)                                           \
  X(std::int16_t, dimtdec, Dimtdec, 4, 2)                                         \
  X(double, dimtfac, Dimtfac, 1.0, 1.0)                                           \
  X(bool, dimtih, Dimtih, true, false)                                            \
  X(bool, dimtix, Dimtix, false, false)                                           \
  X(double, dimtm, Dimtm, 0.0, 0.0)                                               \
  X(std::int16_t, dimtmove, Dimtmove, 0, 0)                                       \
  X(bool, dimtofl, Dimtofl, false, true)                                          \
  X(bool, dimtoh, Dimtoh, true, false)                                            \
  X(bool, dimtol, Dimtol, false, false)                                           \
  X(std::uint8_t, dimtolj, Dimtolj, 1, 0)                                         \
  X(double, dimtp, Dimtp, 0.0, 0.0)                                               \
  X(double, dimtsz, Dimtsz, 0.0, 0.0)                                             \
  X(double, dimtvp, Dimtvp, 0.0, 0.0)                                             \
  X(ZaDbObjectId, dimtxsty, Dimtxsty, ZaDbObjectId(), ZaDbObjectId())             \
  X(double, dimtxt, Dimtxt, 0.18, 2.5)                                            \
  X(std::uint8_t, dimtzin, Dimtzin, 0, 8)                                         \
  X(bool, dimupt, Dimupt, false, false)                                           \
  X(std::uint8_t, dimzin, Dimzin, 0, 8)                                           \
  X(double, dimfxl, Dimfxl, 1.0, 1.0)                                             \
  X(bool, dimfxlon, Dimfxlon, false, false)                                       \
  X(double, dimjogang, Dimjogang, 0.7853981633974483, 0.7853981633974483)         \
  X(std::int16_t, dimtfill, Dimtfill, 0, 0)                                       \
  X(ZaCmColor, dimtfillclr, Dimtfillclr, zaDbDimColorByBlock(), zaDbDimColorByBlock()) \
  X(std::int16_t, dimarcsym, Dimarcsym, 0, 0)                                     \
  X(ZaDbObjectId, dimltype, Dimltype, ZaDbObjectId(), ZaDbObjectId())             \
  X(ZaDbObjectId, dimltex1, Dimltex1, ZaDbObjectId(), ZaDbObjectId())             \
  X(ZaDbObjectId, dimltex2, Dimltex2, ZaDbObjectId(), ZaDbObjectId())             \
  X(bool, dimtxtdirection, Dimtxtdirection, false, false)                         \
  X(double, dimmzf, Dimmzf, 100.0, 100.0)                                         \
  X(ZaString, dimmzs, Dimmzs, ZaString(), ZaString())                             \
  X(double, dimaltmzf, Dimaltmzf, 100.0, 100.0)                                   \
  X(ZaString, dimaltmzs, Dimaltmzs, ZaString(), ZaString())

/// The dimension variables. No virtual operations; copied as a value.
class ZaDimensionInfo {
 public:
  /// Every variable at its imperial default.
  ZaDimensionInfo();

  /// The imperial defaults for 0, the metric ones for any other value.
  void setDefaultVar(ZaDb::MeasurementValue measurement);

#define ZA_DB_DIM_ACCESSORS(T, get, Set, imp, met) \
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

 private:
  friend class ZaDbHeaderSectionFiler;
  std::uint8_t m_unnamed0 = 0;
#define ZA_DB_DIM_FIELD(T, get, Set, imp, met) T m_##get = imp;
  ZA_DB_DIMENSION_VARS(ZA_DB_DIM_FIELD)
#undef ZA_DB_DIM_FIELD
};
