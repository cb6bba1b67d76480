// The kernel's date-and-time value: a Julian day number and milliseconds
// past midnight, with calendar, time-zone and 1970-seconds conversions.
#pragma once

#include <cstdint>

#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaTimeStamp;

// Fills a stamp with the current local time.
using ZaLocalTimeFunc = void (*)(ZaTimeStamp& stamp);

// The hook `getLocalTime` uses; a host may point it at its own clock. Null
// means the default (`ZaTimeStamp::getLocalTimeDefault`).
extern ZaLocalTimeFunc g_pLocalTimeFunc;

// A Gregorian date and a time of day without a time zone of its own (a stamp
// is local or universal by use). Day 0 stands for "no date" and reads as
// 1 January 1990; dates outside the years 1801..32767 read as 1 January 1601.
//
//   ZaTimeStamp t;
//   t.setDate(1, 1, 2000);  // julianDay() == 2451545, weekday() == 6
//   t.setTime(12, 0, 0, 0); // julianFraction() == 2451545.5
class ZaTimeStamp {
 public:
  enum InitialValue { kInitToLocalTime = 2, kInitToUniversalTime = 3 };

  ZaTimeStamp() = default;
  // The current local or universal time; any other value gives the zero stamp.
  explicit ZaTimeStamp(InitialValue init);

  std::uint32_t julianDay() const { return m_julianDay; }
  void setJulianDay(std::uint32_t day) { m_julianDay = day; }
  std::uint32_t msecsPastMidnight() const { return m_msecsPastMidnight; }
  void setMsecsPastMidnight(std::uint32_t msecs) { m_msecsPastMidnight = msecs; }
  void setJulianDate(std::uint32_t day, std::uint32_t msecs) {
    m_julianDay = day;
    m_msecsPastMidnight = msecs;
  }
  // The day number plus the fraction of the day.
  double julianFraction() const;
  // Ignored for negative values, NaN and values beyond the day-number range.
  void setJulianFraction(double value);
  void setToZero() { setJulianDate(0, 0); }

  void getDate(short& month, short& day, short& year) const;
  short month() const;
  short day() const;
  short year() const;
  // eOutOfRange, changing nothing, for a month outside 1..12, a day outside
  // 1..31 or a year not above 0; days past the month's end run into the next.
  ZaResult setDate(int month, int day, int year);
  // Each replaces one part of the date; throws ZaError(eOutOfRange) for a
  // value outside its range, else returns setDate's result.
  ZaResult setMonth(int month);
  ZaResult setDay(int day);
  ZaResult setYear(int year);

  void getTime(short& hour, short& minute, short& second, short& millisecond) const;
  short hour() const;
  short minute() const;
  short second() const;
  short millisecond() const;
  // Each replaces one part of the time; throws ZaError(eOutOfRange) for a
  // value outside 0..23, 0..59, 0..59 or 0..999.
  void setHour(int hour);
  void setMinute(int minute);
  void setSecond(int second);
  void setMillisecond(int millisecond);
  // The four setters in order: a failure leaves the parts before it set.
  void setTime(int hour, int minute, int second, int millisecond);

  // 0 = Sunday.
  short weekday() const;

  bool operator==(const ZaTimeStamp& other) const = default;
  bool operator<(const ZaTimeStamp& other) const;
  bool operator>(const ZaTimeStamp& other) const { return other < *this; }
  // Adds or subtracts another stamp used as a duration. A subtraction that
  // would go below zero gives the zero stamp.
  ZaTimeStamp& operator+=(const ZaTimeStamp& duration);
  ZaTimeStamp& operator-=(const ZaTimeStamp& duration);

  // The current local time through g_pLocalTimeFunc.
  void getLocalTime();
  // The current local time converted to universal time.
  void getUniversalTime();
  // Read as local standard time and converted; no change for day 0 or when
  // the platform cannot convert.
  void localToUniversal();
  // Shifted by the offset of local time in force now; no change for day 0 or
  // when the platform cannot convert.
  void universalToLocal();

  // Seconds since 1970-01-01 00:00 of the stamp's date and time, or -1 when
  // the stamp is earlier.
  std::int64_t packedValue() const;
  // Ignored for negative values.
  void setPackedValue(std::int64_t seconds);
  // The platform's ctime of packedValue without line feeds; `out` unchanged
  // when the platform cannot show it.
  void ctime(ZaString& out) const;
  // Formats the stamp with the locale-free time formatter; `out` unchanged
  // for an empty format or when the result does not fit in 255 bytes.
  void strftime(const ZaString& format, ZaString& out) const;

  static void getLocalTimeDefault(ZaTimeStamp& stamp);

 private:
  std::uint32_t m_julianDay = 0;
  std::uint32_t m_msecsPastMidnight = 0;
};
