#include "database/filing/ZaDbDate.h"

#include "database/filing/ZaDbDwgFiler.h"

namespace {
constexpr std::uint32_t kZaDbDateLastMsec = 86399999;
}

ZaDbDate::ZaDbDate(InitialValue init) {
  if (init == kInitLocalTime) m_time = ZaTimeStamp(ZaTimeStamp::kInitToLocalTime);
  if (init == kInitUniversalTime) m_time = ZaTimeStamp(ZaTimeStamp::kInitToUniversalTime);
}

void ZaDbDate::dwgOut(ZaDbDwgFiler* filer) const {
  filer->wrInt32(std::int32_t(m_time.julianDay()));
  filer->wrInt32(std::int32_t(m_time.msecsPastMidnight()));
}

void ZaDbDate::dwgIn(ZaDbDwgFiler* filer) {
  std::uint32_t day = std::uint32_t(filer->rdInt32());
  std::uint32_t msecs = std::uint32_t(filer->rdInt32());
  m_time.setJulianDate(day, msecs > kZaDbDateLastMsec ? kZaDbDateLastMsec : msecs);
}
