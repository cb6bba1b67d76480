// The date value of the drawing header (creation and update times, time in
// the drawing, user timer): one time stamp with its DWG form.
#pragma once

#include "runtime/text/ZaTimeStamp.h"

class ZaDbDwgFiler;

class ZaDbDate {
 public:
  /// How a date starts: zero, the current local or the current universal time.
  enum InitialValue { kInitZero = 1, kInitLocalTime = 2, kInitUniversalTime = 3 };

  ZaDbDate() = default;
  ZaDbDate(const ZaTimeStamp& stamp) : m_time(stamp) {}
  explicit ZaDbDate(InitialValue init);

  ZaDbDate& operator=(const ZaTimeStamp& stamp) {
    m_time = stamp;
    return *this;
  }
  const ZaTimeStamp& timeStamp() const { return m_time; }
  ZaTimeStamp& timeStamp() { return m_time; }
  bool operator==(const ZaDbDate& other) const = default;

  /// The Julian day, then the milliseconds past midnight, each as 32 bits.
  void dwgOut(ZaDbDwgFiler* filer) const;
  /// Reads what dwgOut writes; milliseconds past the end of a day are held
  /// at the last millisecond of the day.
  void dwgIn(ZaDbDwgFiler* filer);

 private:
  ZaTimeStamp m_time;
};
