// Tests of time stamps: day numbers against python3's calendar, time parts,
// range errors and 1970-seconds conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaTimeStamp.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaTimeStampTest {

ZaTimeStamp dateOf(int month, int day, int year) {
  ZaTimeStamp t;
  EXPECT_EQ(t.setDate(month, day, year), eOk);
  return t;
}

// Runs a test body with TZ set, restoring the old value afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    m_had ? setenv("TZ", m_old.c_str(), 1) : unsetenv("TZ");
    tzset();
  }

 private:
  std::string m_old;
  bool m_had = false;
};

// Catches errors in the day-number formulas in either direction. Expected day
// numbers and weekdays from python3: date.toordinal() + 1721425 and
// isoweekday() % 7.
TEST(ZaTimeStamp, DayNumbers) {
  const struct {
    int month, day, year;
    std::uint32_t julian;
    short weekday;
  } cases[] = {
      {1, 1, 2000, 2451545, 6},  {3, 3, 2023, 2460007, 5},   {2, 29, 2024, 2460370, 4},
      {12, 31, 1969, 2440587, 3}, {1, 1, 1970, 2440588, 4},  {1, 1, 1801, 2378862, 4},
      {3, 1, 1900, 2415080, 4},  {12, 31, 9999, 5373484, 5}, {1, 1, 1990, 2447893, 1},
      {12, 31, 32767, 13689325, -1},
  };
  for (const auto& c : cases) {
    const ZaTimeStamp t = dateOf(c.month, c.day, c.year);
    EXPECT_EQ(t.julianDay(), c.julian) << c.year;
    short m = 0, d = 0, y = 0;
    t.getDate(m, d, y);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(y, c.year);
    if (c.weekday >= 0) {
      EXPECT_EQ(t.weekday(), c.weekday) << c.year;
    }
  }
}

// Catches missing fallbacks for day 0 and years outside 1801..32767, and
// month lengths being checked.
TEST(ZaTimeStamp, DateFallbacksAndOverflow) {
  ZaTimeStamp t;
  EXPECT_EQ(t.month(), 1);
  EXPECT_EQ(t.day(), 1);
  EXPECT_EQ(t.year(), 1990);
  EXPECT_EQ(t.packedValue(), 631152000);
  for (std::uint32_t day : {2342138u, 2378861u, 13689326u}) {  // 1700-06-15, 1800-12-31, 32768-01-01
    t.setJulianDay(day);
    EXPECT_EQ(t.year(), 1601) << day;
    EXPECT_EQ(t.month(), 1);
    EXPECT_EQ(t.day(), 1);
  }
  EXPECT_EQ(dateOf(2, 31, 2023).julianDay(), dateOf(3, 3, 2023).julianDay());
  const struct {
    int month, day, year;
  } bad[] = {{13, 1, 2000}, {0, 1, 2000}, {1, 32, 2000}, {1, 0, 2000}, {1, 1, 0}, {1, 1, -5}};
  t = dateOf(5, 6, 2007);
  for (const auto& b : bad) {
    SCOPED_TRACE(tableRow(bad, b));
    EXPECT_EQ(t.setDate(b.month, b.day, b.year), eOutOfRange);
    EXPECT_EQ(t.julianDay(), dateOf(5, 6, 2007).julianDay());
  }
  EXPECT_ZA_ERROR(t.setMonth(13), eOutOfRange);
  EXPECT_ZA_ERROR(t.setDay(0), eOutOfRange);
  EXPECT_ZA_ERROR(t.setYear(0), eOutOfRange);
  EXPECT_EQ(t.setYear(2008), eOk);
  EXPECT_EQ(t.setMonth(2), eOk);
  EXPECT_EQ(t.setDay(29), eOk);
  EXPECT_EQ(t.julianDay(), dateOf(2, 29, 2008).julianDay());
}

// Catches a setter that disturbs the other parts of the time or accepts
// values out of range.
TEST(ZaTimeStamp, TimeParts) {
  ZaTimeStamp t;
  t.setTime(10, 15, 20, 500);
  EXPECT_EQ(t.msecsPastMidnight(), 36920500u);
  t.setHour(23);
  short h, m, s, ms;
  t.getTime(h, m, s, ms);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(m, 15);
  EXPECT_EQ(s, 20);
  EXPECT_EQ(ms, 500);
  t.setMinute(0);
  t.setSecond(59);
  t.setMillisecond(1);
  EXPECT_EQ(t.msecsPastMidnight(), 23u * 3600000 + 59000 + 1);
  EXPECT_ZA_ERROR(t.setHour(24), eOutOfRange);
  EXPECT_ZA_ERROR(t.setHour(-1), eOutOfRange);
  EXPECT_ZA_ERROR(t.setMinute(60), eOutOfRange);
  EXPECT_ZA_ERROR(t.setSecond(60), eOutOfRange);
  EXPECT_ZA_ERROR(t.setMillisecond(1000), eOutOfRange);
  EXPECT_ZA_ERROR(t.setTime(1, 2, 60, 0), eOutOfRange);
  EXPECT_EQ(t.hour(), 1);  // set before the failing part
  EXPECT_EQ(t.minute(), 2);
}

// Catches wrong fractions, negative or out-of-range fractions being taken,
// and duration arithmetic that loses the carry into days.
TEST(ZaTimeStamp, FractionsAndDurations) {
  ZaTimeStamp t;
  t.setJulianDate(2451545, 43200000);
  EXPECT_EQ(t.julianFraction(), 2451545.5);
  t.setJulianFraction(2451546.25);
  EXPECT_EQ(t.julianDay(), 2451546u);
  EXPECT_EQ(t.msecsPastMidnight(), 21600000u);
  for (double ignored : {-0.5, 5e9, std::nan("")}) {
    t.setJulianFraction(ignored);
    EXPECT_EQ(t.julianDay(), 2451546u);
  }
  ZaTimeStamp d;
  d.setJulianDate(1, 70000000);
  t += d;
  EXPECT_EQ(t.julianDay(), 2451548u);
  EXPECT_EQ(t.msecsPastMidnight(), 21600000u + 70000000u - 86400000u);
  t -= d;
  EXPECT_EQ(t.julianDay(), 2451546u);
  EXPECT_EQ(t.msecsPastMidnight(), 21600000u);
  EXPECT_TRUE(d < t);
  EXPECT_TRUE(t > d);
  ZaTimeStamp same = t;
  EXPECT_TRUE(same == t);
  same.setMsecsPastMidnight(21600001);
  EXPECT_TRUE(t < same);
  d -= t;
  EXPECT_EQ(d, ZaTimeStamp());
}

// Catches wrong 1970 offsets and negative seconds being taken. Expected
// seconds from python3's datetime(..., tzinfo=timezone.utc).timestamp().
TEST(ZaTimeStamp, PackedValue) {
  ZaTimeStamp t = dateOf(3, 3, 2023);
  t.setTime(10, 15, 20, 999);
  EXPECT_EQ(t.packedValue(), 1677838520);
  t.setPackedValue(86400);
  EXPECT_EQ(t.julianDay(), 2440589u);
  EXPECT_EQ(t.msecsPastMidnight(), 0u);
  t.setPackedValue(-1);
  t.setPackedValue(-5);
  EXPECT_EQ(t.julianDay(), 2440589u);
  t = dateOf(12, 31, 1969);
  t.setTime(23, 59, 59, 0);
  EXPECT_EQ(t.packedValue(), -1);
  t.setJulianDay(2342138);  // reads as 1601
  EXPECT_EQ(t.packedValue(), -1);
}

// Catches time-zone conversions in the wrong direction or that touch day 0.
TEST(ZaTimeStamp, TimeZones) {
  ScopedTimeZone tz("EST5");  // no daylight saving: a fixed offset of -5 hours
  ZaTimeStamp t = dateOf(1, 1, 2000);
  t.setTime(22, 30, 0, 250);
  t.localToUniversal();
  EXPECT_EQ(t.julianDay(), 2451546u);
  EXPECT_EQ(t.msecsPastMidnight(), 3u * 3600000 + 30 * 60000 + 250);
  t.universalToLocal();
  EXPECT_EQ(t.julianDay(), 2451545u);
  EXPECT_EQ(t.msecsPastMidnight(), 22u * 3600000 + 30 * 60000 + 250);
  ZaTimeStamp zero;
  zero.setMsecsPastMidnight(5);
  zero.localToUniversal();
  zero.universalToLocal();
  EXPECT_EQ(zero.msecsPastMidnight(), 5u);
  t.setTime(22, 30, 0, 0);
  ZaString text;
  t.ctime(text);
  EXPECT_EQ(text, ZaString(L"Sat Jan  1 17:30:00 2000"));  // packed value shown as EST
}

// Catches a hook that is not used, or current times that are not set.
TEST(ZaTimeStamp, LocalTimeHook) {
  const ZaLocalTimeFunc saved = g_pLocalTimeFunc;
  g_pLocalTimeFunc = [](ZaTimeStamp& s) { s.setJulianDate(2451545, 1234); };
  EXPECT_EQ(ZaTimeStamp(ZaTimeStamp::kInitToLocalTime).msecsPastMidnight(), 1234u);
  g_pLocalTimeFunc = nullptr;
  const ZaTimeStamp now(ZaTimeStamp::kInitToLocalTime);
  EXPECT_EQ(g_pLocalTimeFunc, &ZaTimeStamp::getLocalTimeDefault);
  EXPECT_GE(now.year(), 2024);
  EXPECT_EQ(ZaTimeStamp(static_cast<ZaTimeStamp::InitialValue>(1)), ZaTimeStamp());
  g_pLocalTimeFunc = saved;
}

// Catches formats applied to the wrong fields, and output replaced on an
// empty format or an overlong result.
TEST(ZaTimeStamp, Strftime) {
  ZaTimeStamp t = dateOf(1, 1, 2000);
  ZaString out(L"unchanged");
  t.strftime(ZaString(L""), out);
  EXPECT_EQ(out, ZaString(L"unchanged"));
  t.strftime(ZaString(L"%d.%m.%Y %H:%M:%S"), out);
  EXPECT_EQ(out, ZaString(L"01.01.2000 00:00:00"));
  t.setTime(13, 5, 9, 0);
  t.strftime(ZaString(L"%A %B %j"), out);  // day of the year is left 0
  EXPECT_EQ(out, ZaString(L"Saturday January 001"));
  const std::wstring longFormat(200, L'x');
  t.strftime(ZaString((longFormat + L"%A%A%A%A%A%A%A%A%A").c_str()), out);
  EXPECT_EQ(out, ZaString(L"Saturday January 001"));
}

}  // namespace zatest_ZaTimeStampTest
