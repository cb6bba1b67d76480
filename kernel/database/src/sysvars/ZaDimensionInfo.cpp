/*
 * Fills the dimension variables with metric or English defaults and converts the single fit and
 * unit codes to and from the pairs of fields behind them. The getters look the code up by both
 * fields; the setters split a code through the reverse tables. Several pairs can share one code,
 * so a pair may not survive a round trip. Values out of range give fixed fallbacks.
 */
#include "database/sysvars/ZaDimensionInfo.h"

namespace {
constexpr std::int16_t kZaDimFitRows[3][4] = {{0, 1, 2, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}};
constexpr std::int16_t kZaDimAtfitOfFit[6] = {0, 1, 2, 3, 3, 3};
constexpr std::int16_t kZaDimTmoveOfFit[6] = {0, 0, 0, 0, 1, 2};
constexpr std::int16_t kZaDimUnitRows[3][6] = {{1, 2, 3, 4, 5, 8}, {1, 2, 3, 4, 5, 8}, {1, 2, 3, 6, 7, 8}};
constexpr std::int16_t kZaDimLunitOfUnit[8] = {1, 2, 3, 4, 5, 4, 5, 6};
constexpr std::int16_t kZaDimFracOfUnit[8] = {0, 0, 0, 0, 0, 2, 2, 0};
}  // namespace

ZaDimensionInfo::ZaDimensionInfo() = default;

void ZaDimensionInfo::setDefaultVar(ZaDb::MeasurementValue measurement) {
  const bool metric = measurement != ZaDb::kEnglish;
#define ZA_DB_DIM_DEFAULT(T, get, Set, imp, met, kind, F) m_##get = metric ? T(met) : T(imp);
  ZA_DB_DIMENSION_VARS(ZA_DB_DIM_DEFAULT)
#undef ZA_DB_DIM_DEFAULT
}

// With m_dimtmove 1 any valid m_dimatfit gives 4, and setDimfit(4) then stores m_dimatfit 3.
std::int16_t ZaDimensionInfo::dimfit() const {
  if (m_dimatfit < 0 || m_dimatfit > 3 || m_dimtmove < 0 || m_dimtmove > 2) return 3;
  return kZaDimFitRows[m_dimtmove][m_dimatfit];
}

void ZaDimensionInfo::setDimfit(std::int16_t fit) {
  const bool known = fit >= 0 && fit <= 5;
  m_dimatfit = known ? kZaDimAtfitOfFit[fit] : 3;
  m_dimtmove = known ? kZaDimTmoveOfFit[fit] : 0;
}

std::int16_t ZaDimensionInfo::dimunit() const {
  if (m_dimlunit < 1 || m_dimlunit > 6 || m_dimfrac < 0 || m_dimfrac > 2) return 2;
  return kZaDimUnitRows[m_dimfrac][m_dimlunit - 1];
}

// Unit 7 is stored as 5 and 2; an unknown unit as 2 and 2, which dimunit() reads as 2.
void ZaDimensionInfo::setDimunit(std::int16_t unit) {
  const bool known = unit >= 1 && unit <= 8;
  m_dimlunit = known ? kZaDimLunitOfUnit[unit - 1] : 2;
  m_dimfrac = known ? kZaDimFracOfUnit[unit - 1] : 2;
}
