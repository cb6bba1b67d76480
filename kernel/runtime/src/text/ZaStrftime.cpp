// A time formatter with fixed English names, independent of the process locale.
#include <cstring>

#include "runtime/text/ZaCharCase.h"

namespace {

// Formats a std::tm into a caller's buffer with English names. za_strftime sets up a cursor,
// za_fmt walks the format and convert writes one conversion; composite conversions go back into
// za_fmt with the same cursor. A false result travels up through these calls and makes the whole
// result 0.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDaysShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"January", "February", "March", "April", "May", "June",
                               "July", "August", "September", "October", "November", "December"};
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The output cursor: `room` counts the bytes left, terminator included.
struct StrftimeOut {
  char* p;
  std::size_t room;
};

bool za_add(const char* text, StrftimeOut& out) {
  for (; *text; ++text) {
    // The last byte is kept for the terminator that za_strftime writes.
    if (out.room <= 1) return false;
    *out.p++ = *text;
    --out.room;
  }
  return true;
}

// Writes `n` in decimal in `digits` places padded with `pad`; a value that is
// 0 or negative gives no digits. Unpadded writes only the digits.
bool za_conv(int n, int digits, char pad, bool unpadded, StrftimeOut& out) {
  char buf[16];
  char* end = buf + sizeof buf - 1;
  char* s = end;
  *s = 0;
  for (; n > 0 && s > buf; n /= 10) *--s = static_cast<char>('0' + n % 10);
  // Zero arrives here without digits: minute 0 becomes "00" by padding alone, and with '#' it
  // writes nothing.
  if (!unpadded)
    while (end - s < digits && s > buf) *--s = pad;
  return za_add(s, out);
}

// Declared ahead because convert and za_fmt call each other.
bool za_fmt(const char* format, const std::tm& t, StrftimeOut& out);

int hour12(const std::tm& t) {
  int h = t.tm_hour % 12;
  // Hours 0 and 12 both show as 12; 13 shows as 1.
  return h == 0 ? 12 : h;
}

// An index outside the table returns false just like a full buffer, so a bad weekday or month
// fails the whole format.
bool nameOf(const char* const* names, int count, int index, StrftimeOut& out) {
  return index >= 0 && index < count && za_add(names[index], out);
}

bool secondsSinceEpoch(const std::tm& t, StrftimeOut& out) {
  // mktime normalises the struct it is given and reads it as local time, so it works on a copy.
  std::tm copy = t;
  long long s = static_cast<long long>(std::mktime(&copy));
  // Zero, earlier times and mktime's -1 for failure write nothing but count as success.
  if (s <= 0) return true;
  char buf[32];
  char* p = buf + sizeof buf - 1;
  *p = 0;
  for (; s > 0; s /= 10) *--p = static_cast<char>('0' + s % 10);
  return za_add(p, out);
}

// Counts weeks from the first Monday; days before it are week 0. With January 1 a Monday, (0 + 7 -
// 0) / 7 = 1; with a Sunday, (0 + 7 - 6) / 7 = 0.
int weekMonday(const std::tm& t) { return (t.tm_yday + 7 - (t.tm_wday == 0 ? 6 : t.tm_wday - 1)) / 7; }

// One conversion; `conv` is the character after "%" (and "#").
bool convert(char conv, bool np, const std::tm& t, StrftimeOut& out) {
  switch (conv) {
    case 'A': return nameOf(kDays, 7, t.tm_wday, out);
    case 'a': return nameOf(kDaysShort, 7, t.tm_wday, out);
    case 'B': return nameOf(kMonths, 12, t.tm_mon, out);
    case 'b': case 'h': return nameOf(kMonthsShort, 12, t.tm_mon, out);
    // Composite forms run their own format, and the '#' flag is not passed on to it.
    case 'C': return za_fmt("%a %b %e %H:%M:%S %Y", t, out);
    case 'c': return za_fmt("%m/%d/%y %H:%M:%S", t, out);
    case 'D': return za_fmt("%m/%d/%y", t, out);
    case 'd': return za_conv(t.tm_mday, 2, '0', np, out);
    case 'e': return za_conv(t.tm_mday, 2, ' ', np, out);
    case 'H': return za_conv(t.tm_hour, 2, '0', np, out);
    case 'I': return za_conv(hour12(t), 2, '0', np, out);
    case 'j': return za_conv(t.tm_yday + 1, 3, '0', np, out);
    case 'k': return za_conv(t.tm_hour, 2, ' ', np, out);
    case 'l': return za_conv(hour12(t), 2, ' ', np, out);
    case 'M': return za_conv(t.tm_min, 2, '0', np, out);
    case 'm': return za_conv(t.tm_mon + 1, 2, '0', np, out);
    case 'n': return za_add("\n", out);
    case 'p': return za_add(t.tm_hour < 12 ? "AM" : "PM", out);
    case 'R': return za_fmt("%H:%M", t, out);
    case 'r': return za_fmt("%I:%M:%S %p", t, out);
    case 'S': return za_conv(t.tm_sec, 2, '0', np, out);
    case 's': return secondsSinceEpoch(t, out);
    case 'T': case 'X': return za_fmt("%H:%M:%S", t, out);
    case 't': return za_add("\t", out);
    // The same count with weeks starting on Sunday.
    case 'U': return za_conv((t.tm_yday + 7 - t.tm_wday) / 7, 2, '0', np, out);
    case 'W': return za_conv(weekMonday(t), 2, '0', np, out);
    case 'w': return za_conv(t.tm_wday, 1, '0', np, out);
    case 'x': return za_fmt("%#m/%#d/%Y", t, out);
    case 'Y': return za_conv(t.tm_year + 1900, 4, '0', np, out);
    case 'y': return za_conv((t.tm_year + 1900) % 100, 2, '0', np, out);
    case 'Z': return true;
    default: {
      // An unknown character stands for itself, which also makes "%%" a single '%'.
      const char one[2] = {conv, 0};
      return za_add(one, out);
    }
  }
}

bool za_fmt(const char* format, const std::tm& t, StrftimeOut& out) {
  for (const char* f = format; *f; ++f) {
    // A '%' at the very end is copied as plain text.
    if (*f != '%' || f[1] == 0) {
      const char one[2] = {*f, 0};
      if (!za_add(one, out)) return false;
      continue;
    }
    bool unpadded = f[1] == '#';
    if (unpadded) ++f;
    if (f[1] == 0) break;
    // Leaves f on the conversion character; the loop's own step moves past it.
    if (!convert(*++f, unpadded, t, out)) return false;
  }
  return true;
}

}  // namespace

std::size_t za_strftime(char* out, std::size_t size, const char* format, const std::tm* time) {
  if (size == 0) return 0;
  StrftimeOut o{out, size};
  // On failure `out` may hold the part that fitted, without a terminator.
  if (!za_fmt(format, *time, o)) return 0;
  *o.p = 0;
  // The characters written, terminator not counted; an empty result also gives 0.
  return size - o.room;
}
