// Time stamps: the Fliegel-Van Flandern day-number formulas, time-of-day
// parts, and conversions through the platform's time functions.
#include "runtime/text/ZaTimeStamp.h"

#include <sys/time.h>

#include <cstring>
#include <ctime>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharCase.h"
#include "runtime/rx/ZaError.h"

// Keeps a date as a day number and a time as milliseconds past midnight, and works out month,
// weekday, hour and the like from those two counts when asked. Setters for a calendar or time part
// change one count and leave the other. Adding and subtracting stamps joins both into one 64-bit
// total and splits it again, so milliseconds carry into days. Zone changes and text go through the
// C library by way of a broken-down time. Day number 0 stands for a stamp without a date: it reads
// as 1 January 1990, and zone conversion skips it.
ZaLocalTimeFunc g_pLocalTimeFunc = &ZaTimeStamp::getLocalTimeDefault;

namespace {

constexpr std::uint32_t kMsecsPerDay = 86400000;
constexpr std::int64_t kSecsPerDay = 86400;
// Equals dayNumber(1, 1, 1970), so subtracting it turns a day number into days since the start of
// Unix time.
constexpr std::uint32_t kDay1970 = 2440588;

// Day number of a Gregorian date (integer division truncating toward zero),
// in 64 bits so no year overflows.
std::int64_t dayNumber(std::int64_t m, std::int64_t d, std::int64_t y) {
  // For January and February a / 12 is -1, otherwise 0, so those two months count as the end of
  // the year before and a leap day falls last. This relies on division truncating toward zero.
  const std::int64_t a = m - 14;
  const std::int64_t j = y + a / 12;
  return (1461 * (j + 4800)) / 4 + (367 * (a % 12) + 4404) / 12 - (3 * ((j + 4900) / 100)) / 4 + d - 32075;
}

void checkRange(int value, int low, int high) {
  if (value < low || value > high) {
    throw ZaError(eOutOfRange);
  }
}

std::uint64_t totalMsecs(const ZaTimeStamp& t) {
  // The widening must come before the multiplication; 50 days in milliseconds already exceed 32
  // bits.
  return std::uint64_t(t.julianDay()) * kMsecsPerDay + t.msecsPastMidnight();
}

void setTotalMsecs(ZaTimeStamp& t, std::uint64_t total) {
  t.setJulianDate(static_cast<std::uint32_t>(total / kMsecsPerDay),
                  static_cast<std::uint32_t>(total % kMsecsPerDay));
}

// The stamp's date and time as a broken-down time, day of the year,
// weekday and daylight-saving flag 0.
std::tm brokenDown(const ZaTimeStamp& t) {
  std::tm tm;
  // Clearing the whole structure also leaves tm_isdst at 0, which mktime reads as standard time.
  std::memset(&tm, 0, sizeof tm);
  tm.tm_mon = t.month() - 1;
  tm.tm_mday = t.day();
  tm.tm_year = t.year() - 1900;
  tm.tm_hour = t.hour();
  tm.tm_min = t.minute();
  tm.tm_sec = t.second();
  return tm;
}

// Date and time (seconds) of a broken-down time; the milliseconds stay.
void setFromTm(ZaTimeStamp& t, const std::tm& tm) {
  t.setDate(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  // A leap second (60) has no place in a day of 86,400 seconds.
  t.setTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, t.millisecond());
}

}  // namespace

ZaTimeStamp::ZaTimeStamp(InitialValue init) {
  if (init == kInitToLocalTime) {
    getLocalTime();
  } else if (init == kInitToUniversalTime) {
    getUniversalTime();
  }
}

double ZaTimeStamp::julianFraction() const {
  return m_julianDay + double(m_msecsPastMidnight) / kMsecsPerDay;
}

void ZaTimeStamp::setJulianFraction(double value) {
  // Written as a negation so that NaN is refused too. The upper bound is 2^32, beyond which the
  // cast to a 32-bit day would be undefined. A refused value leaves the stamp as it was.
  if (!(value >= 0) || value >= 4294967296.0) {
    return;
  }
  const auto day = static_cast<std::uint32_t>(value);
  // The fraction counts from midnight here: 2440588.75 gives day 2440588 and 64,800,000 ms, which
  // is 18:00.
  setJulianDate(day, static_cast<std::uint32_t>((value - day) * kMsecsPerDay));
}

void ZaTimeStamp::getDate(short& month, short& day, short& year) const {
  if (m_julianDay == 0) {
    month = 1, day = 1, year = 1990;
    return;
  }
  // Inverts dayNumber: n counts 400-year cycles of 146,097 days, i the years within the cycle and
  // k the month in a year that begins in March. For 2440588, n is 68, i is 69 and k is 11; l2 then
  // moves the month into the next year, giving 1 January 1970.
  const std::int64_t jd = m_julianDay;
  const std::int64_t n = (4 * jd + 274276) / 146097;
  std::int64_t l = jd - (146097 * n + 3) / 4 + 68569;
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const std::int64_t k = 80 * l / 2447;
  const std::int64_t d = l - 2447 * k / 80;
  const std::int64_t l2 = k / 11;
  const std::int64_t m = k + 2 - 12 * l2;
  const std::int64_t y = 100 * (n - 49) + i + l2;
  // Years outside this range are reported as 1 January 1601, while the stored day number stays
  // unchanged.
  if (y < 1801 || y > 32767) {
    month = 1, day = 1, year = 1601;
    return;
  }
  month = short(m), day = short(d), year = short(y);
}

short ZaTimeStamp::month() const {
  short m, d, y;
  getDate(m, d, y);
  return m;
}

short ZaTimeStamp::day() const {
  short m, d, y;
  getDate(m, d, y);
  return d;
}

short ZaTimeStamp::year() const {
  short m, d, y;
  getDate(m, d, y);
  return y;
}

ZaResult ZaTimeStamp::setDate(int month, int day, int year) {
  // The day is not checked against the month's length; the formula carries the excess on, so 31
  // April is stored as 1 May. A refused date returns eOutOfRange and changes nothing.
  if (month < 1 || month > 12 || day < 1 || day > 31 || year <= 0) {
    return eOutOfRange;
  }
  m_julianDay = static_cast<std::uint32_t>(dayNumber(month, day, year));
  return eOk;
}

ZaResult ZaTimeStamp::setMonth(int month) {
  // Throws on a bad month, whereas setDate would only return a code. The day and year are read
  // back through getDate, so its substitute dates apply here as well.
  checkRange(month, 1, 12);
  return setDate(month, day(), year());
}

ZaResult ZaTimeStamp::setDay(int day) {
  checkRange(day, 1, 31);
  return setDate(month(), day, year());
}

ZaResult ZaTimeStamp::setYear(int year) {
  if (year <= 0) {
    throw ZaError(eOutOfRange);
  }
  return setDate(month(), day(), year);
}

void ZaTimeStamp::getTime(short& hour, short& minute, short& second, short& millisecond) const {
  hour = short(m_msecsPastMidnight / 3600000);
  minute = short(m_msecsPastMidnight / 60000 % 60);
  second = short(m_msecsPastMidnight / 1000 % 60);
  millisecond = short(m_msecsPastMidnight % 1000);
}

short ZaTimeStamp::hour() const { return short(m_msecsPastMidnight / 3600000); }
short ZaTimeStamp::minute() const { return short(m_msecsPastMidnight / 60000 % 60); }
short ZaTimeStamp::second() const { return short(m_msecsPastMidnight / 1000 % 60); }
short ZaTimeStamp::millisecond() const { return short(m_msecsPastMidnight % 1000); }

void ZaTimeStamp::setHour(int hour) {
  checkRange(hour, 0, 23);
  m_msecsPastMidnight = m_msecsPastMidnight % 3600000 + std::uint32_t(hour) * 3600000;
}

void ZaTimeStamp::setMinute(int minute) {
  checkRange(minute, 0, 59);
  // The difference may be negative and then wraps in unsigned arithmetic, but the addition wraps
  // back. Going from 10:45 to 10:15 takes 38,700,000 to 36,900,000. setSecond and setMillisecond
  // rely on the same effect.
  m_msecsPastMidnight += (std::uint32_t(minute) - this->minute()) * 60000;
}

void ZaTimeStamp::setSecond(int second) {
  checkRange(second, 0, 59);
  m_msecsPastMidnight += (std::uint32_t(second) - this->second()) * 1000;
}

void ZaTimeStamp::setMillisecond(int millisecond) {
  checkRange(millisecond, 0, 999);
  m_msecsPastMidnight += std::uint32_t(millisecond) - this->millisecond();
}

void ZaTimeStamp::setTime(int hour, int minute, int second, int millisecond) {
  // Each setter checks its own part, so a throw for the minute leaves the new hour already stored.
  setHour(hour);
  setMinute(minute);
  setSecond(second);
  setMillisecond(millisecond);
}

// Sunday is 0, as in tm_wday: day 2440588 gives 4, a Thursday. Widening keeps the addition from
// wrapping at the largest day number.
short ZaTimeStamp::weekday() const { return short((std::uint64_t(m_julianDay) + 1) % 7); }

bool ZaTimeStamp::operator<(const ZaTimeStamp& other) const {
  if (m_julianDay != other.m_julianDay) {
    return m_julianDay < other.m_julianDay;
  }
  return m_msecsPastMidnight < other.m_msecsPastMidnight;
}

ZaTimeStamp& ZaTimeStamp::operator+=(const ZaTimeStamp& duration) {
  setTotalMsecs(*this, totalMsecs(*this) + totalMsecs(duration));
  return *this;
}

ZaTimeStamp& ZaTimeStamp::operator-=(const ZaTimeStamp& duration) {
  const std::uint64_t a = totalMsecs(*this);
  const std::uint64_t b = totalMsecs(duration);
  // The total is unsigned, so a longer duration is held at zero instead of wrapping to a huge
  // date.
  setTotalMsecs(*this, a >= b ? a - b : 0);
  return *this;
}

void ZaTimeStamp::getLocalTime() {
  if (g_pLocalTimeFunc == nullptr) {
    g_pLocalTimeFunc = &getLocalTimeDefault;
  }
  g_pLocalTimeFunc(*this);
}

void ZaTimeStamp::getUniversalTime() {
  // Goes through the function pointer, so a replacement clock must deliver local time for this
  // result to be right.
  getLocalTime();
  localToUniversal();
}

void ZaTimeStamp::localToUniversal() {
  if (m_julianDay == 0) {
    return;
  }
  std::tm local = brokenDown(*this);
  // mktime reads the fields in the local zone and gmtime_r writes the same instant in UTC. If
  // either fails, the stamp keeps its local value.
  const std::time_t t = std::mktime(&local);
  std::tm universal;
  if (t == std::time_t(-1) || gmtime_r(&t, &universal) == nullptr) {
    return;
  }
  setFromTm(*this, universal);
}

void ZaTimeStamp::universalToLocal() {
  if (m_julianDay == 0) {
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm universal;
  if (gmtime_r(&now, &universal) == nullptr) {
    return;
  }
  // Reading the UTC fields of the present moment as if they were local reveals the zone offset.
  // One hour east of UTC, 12:00 UTC read as local is 11:00 UTC, so the offset is +3,600,000 ms.
  const std::time_t asLocal = std::mktime(&universal);
  if (asLocal == std::time_t(-1)) {
    return;
  }
  const std::int64_t offsetMs = (std::int64_t(now) - std::int64_t(asLocal)) * 1000;
  ZaTimeStamp shift;
  // Totals are unsigned, so the size goes into a stamp and the sign picks addition or subtraction
  // below.
  setTotalMsecs(shift, std::uint64_t(offsetMs < 0 ? -offsetMs : offsetMs));
  if (offsetMs > 0) {
    *this += shift;
  } else if (offsetMs < 0) {
    *this -= shift;
  }
}

std::int64_t ZaTimeStamp::packedValue() const {
  short m, d, y;
  // Taking the date from getDate means a stamp without a date counts as 1 January 1990: at
  // midnight that is 7305 days, or 631,152,000 seconds.
  getDate(m, d, y);
  const std::int64_t days = dayNumber(m, d, y) - kDay1970;
  const std::int64_t seconds = days * kSecsPerDay + m_msecsPastMidnight / 1000;
  // Any moment before 1970 becomes -1, which setPackedValue ignores when given back.
  return seconds < 0 ? -1 : seconds;
}

void ZaTimeStamp::setPackedValue(std::int64_t seconds) {
  if (seconds < 0) {
    return;
  }
  const std::int64_t days = seconds / kSecsPerDay;
  setJulianDate(static_cast<std::uint32_t>(kDay1970 + days),
                static_cast<std::uint32_t>(seconds % kSecsPerDay * 1000));
}

void ZaTimeStamp::ctime(ZaString& out) const {
  const std::time_t t = static_cast<std::time_t>(packedValue());
  char buf[64];
  if (ctime_r(&t, buf) == nullptr) {
    return;
  }
  std::string text(buf);
  // ctime_r ends its text with a newline, which is removed here.
  std::erase(text, '\n');
  out = ZaString(text.c_str(), CP_CNT);
}

void ZaTimeStamp::strftime(const ZaString& format, ZaString& out) const {
  if (format.isEmpty()) {
    return;
  }
  std::tm tm = brokenDown(*this);
  // brokenDown leaves the weekday at 0, which would make each date print as a Sunday.
  tm.tm_wday = weekday();
  const ZaAnsiString narrowFormat(format, CP_CNT);
  char buf[256];
  if (za_strftime(buf, sizeof buf, narrowFormat.c_str(), &tm) == 0) {
    return;
  }
  out = ZaString(buf, CP_CNT);
}

void ZaTimeStamp::getLocalTimeDefault(ZaTimeStamp& stamp) {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  if (localtime_r(&now, &local) == nullptr) {
    return;
  }
  timeval tv;
  gettimeofday(&tv, nullptr);
  long ms = static_cast<long>(tv.tv_usec / 1000);
  if (ms < 0) {
    ms += 1000;
  }
  stamp.setDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  // The second is held at 59 because setSecond throws on 60.
  stamp.setTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, int(ms));
}
