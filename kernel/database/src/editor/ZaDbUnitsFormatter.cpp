// The drawing's units formatter: which unit settings the runtime's number
// formatting gets, the colour texts, user angles, points and the UCS, and
// the text of system-variable values.
#include "database/editor/ZaDbUnitsFormatter.h"

#include <cmath>

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaResBuf.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"

// Turns lengths, angles, points, colours and system-variable values into text, and reads the first
// four back. The unit settings come from the drawing; the length and angle helpers use fixed
// settings when there is none. zaDbFormatter creates one formatter per drawing on first use and
// keeps it with the drawing. Angles are held in radians, and toUserAngle and fromUserAngle convert
// between stored values and the ANGBASE and ANGDIR convention. ZaAutoFormatVariable picks the text
// form by the value's type code and uses the same helpers.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUnitsFormatter, ZaDbBaseUnitsFormatter)
ZA_CONS_DEFINE_MEMBERS(ZaDbUnitsFormatterImpl, ZaDbUnitsFormatter)

namespace zadb_unitsformatter {
using CM = ZaCmEntityColor;

/// The piece before the first separator; `text` keeps what follows it.
ZaString next(ZaString& text, wchar_t separator = L',') {
  const int at = text.find(separator);
  if (at < 0) {
    ZaString all = text;
    text = ZaString();
    return all;
  }
  ZaString head = text.left(at);
  text = text.mid(at + 1);
  return head;
}

/// The separators that close a well-formed signed integer, up to the first
/// character that ends the walk.
int countOccurences(const ZaString& text, wchar_t separator) {
  int digits = 0, signs = 0, count = 0;
  for (const wchar_t* p = text.c_str(); *p; ++p) {
    if (*p >= L'0' && *p <= L'9') {
      ++digits;
    } else if (*p == L'+' || *p == L'-') {
      if (digits) break;
      ++signs;
    } else if (*p == separator && digits > 0 && signs <= 1) {
      digits = signs = 0;
      ++count;
    } else {
      break;
    }
  }
  return count;
}

struct NamedColor {
  const wchar_t* name;
  std::int16_t index;
};
// The names are in capitals because unformatColor converts its input to upper case before
// comparing.
constexpr NamedColor kNames[] = {{L"RED", 1},  {L"YELLOW", 2},  {L"GREEN", 3}, {L"CYAN", 4},
                                 {L"BLUE", 5}, {L"MAGENTA", 6}, {L"WHITE", 7}};

// Without a drawing, 2 stands in for LUNITS, 4 for LUPREC and zero for the zero-suppression and
// UNITMODE settings.
ZaString lengthText(const ZaDbDatabase* db, double value) {
  if (!db) return ZaUnitsFormatter::formatL(value, 2, 4, 0, 0, nullptr, nullptr, true);
  return ZaUnitsFormatter::formatL(value, db->getLUNITS(), db->getLUPREC(), db->dimzin(), db->getUNITMODE(), nullptr,
                                   nullptr, true);
}

ZaString angleText(const ZaDbDatabase* db, double value) {
  if (!db) return ZaUnitsFormatter::formatA(value, 0, 0, 0, 0, nullptr);
  return ZaUnitsFormatter::formatA(value, db->getAUNITS(), db->getAUPREC(), db->dimazin(), db->getUNITMODE(),
                                   nullptr);
}
}  // namespace zadb_unitsformatter

// ----- Colours -----
ZaString ZaDbUnitsFormatter::formatColor(const ZaCmColor& color) {
  using CM = ZaCmEntityColor;
  switch (color.colorMethod()) {
    case CM::kByLayer: return L"BYLAYER";
    case CM::kByBlock: return L"BYBLOCK";
    case CM::kByColor: return ZaString().format(L"RGB:%d,%d,%d", color.red(), color.green(), color.blue());
    case CM::kByACI:
    // Going through uint16 prints a negative index as its unsigned value, -1 as 65535, rather than
    // with a minus sign.
    case CM::kForeground: return ZaString().format(L"%d", int(std::uint16_t(color.colorIndex())));
    case CM::kNone: return L"NONE";
    default: return ZaString();
  }
}

// Tries the forms in order: the special words, an RGB triple, a colour name, then an index.
// Surrounding quotes and letter case do not matter.
ZaCmColor ZaDbUnitsFormatter::unformatColor(const ZaString& input) {
  using namespace zadb_unitsformatter;
  ZaString text = input;
  text.trimLeft(L'"');
  text.trimRight(L'"');
  text.makeUpper();
  ZaCmColor color;
  if (text == L".") color.setColorMethod(CM::kNone);
  else if (text == L"BYLAYER") color.setColorMethod(CM::kByLayer);
  else if (text == L"BYBLOCK") color.setColorMethod(CM::kByBlock);
  if (text == L"." || text == L"BYLAYER" || text == L"BYBLOCK") return color;
  // The RGB: prefix is optional, so one well-formed number with a comma is enough to enter this
  // branch. Exactly two commas are then required: "255,0,10" passes, while "1,2" throws
  // eInvalidInput instead of being taken as index 1.
  if (text.find(L"RGB:") == 0 || countOccurences(text, L',') > 0) {
    if (text.find(L"RGB:") == 0) text = text.mid(4);
    if (countOccurences(text, L',') != 2) throw ZaError(eInvalidInput);
    const int red = ZaUnitsFormatterTool::toInt(next(text), 0, 255);
    const int green = ZaUnitsFormatterTool::toInt(next(text), 0, 255);
    const int blue = ZaUnitsFormatterTool::toInt(next(text), 0, 255);
    color.setRGB(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue));
    return color;
  }
  color.setColorMethod(CM::kByACI);
  for (const NamedColor& named : kNames)
    if (text == named.name) {
      color.setColorIndex(named.index);
      return color;
    }
  // The limits 0 and 256 admit the two indexes on either side of the ordinary colours 1 to 255.
  color.setColorIndex(std::int16_t(ZaUnitsFormatterTool::toInt(next(text), 0, 256)));
  return color;
}

ZaString ZaDbUnitsFormatterImpl::formatCmColor(const ZaCmColorBase& value) const {
  ZaCmColor color;
  color.setColor(value.color());
  return formatColor(color);
}

ZaSharedPtr<ZaCmColorBase> ZaDbUnitsFormatterImpl::unformatCmColor(const ZaString& value) const {
  return ZaSharedPtr<ZaCmColorBase>(new ZaCmColor(unformatColor(value)));
}

// ----- Lengths, angles, points -----
ZaString ZaDbUnitsFormatterImpl::formatLinear(double value) const {
  return zadb_unitsformatter::lengthText(m_db, value);
}

double ZaDbUnitsFormatterImpl::unformatLinear(const ZaString& string) const { return unformatL(string); }

ZaString ZaDbUnitsFormatterImpl::formatAngle(double value) const { return zadb_unitsformatter::angleText(m_db, value); }

// A bare number is in AUNITS: grads (2) and radians (3) are converted from
// the degrees the parser read; then into one turn.
double ZaDbUnitsFormatterImpl::unformatAngle(const ZaString& string) const {
  double value = unformatA_unnorm(string, false);
  if (m_db && !string.isEmpty()) {
    const wchar_t* text = string.c_str();
    // Trailing blanks are skipped to find a unit letter, so "100g " still counts as explicit.
    // Stopping at index 0 keeps a text made of blanks within bounds.
    int last = string.getLength() - 1;
    while (last > 0 && std::iswspace(text[last])) --last;
    const wchar_t unit = text[last];
    const bool explicitUnit = unit == L'D' || unit == L'G' || unit == L'R' || unit == L'd' || unit == L'g' || unit == L'r';
    // With AUNITS 2, a bare "100" was read as 100 degrees, 1.7453; times 0.9 it is 1.5708, the
    // quarter turn that 100 grads mean. With AUNITS 3, a bare "1" was read as 0.01745, and the
    // factor 180/pi restores 1 radian.
    if (!explicitUnit && m_db->getAUNITS() == 2) value *= 0.9;
    if (!explicitUnit && m_db->getAUNITS() == 3) value *= 57.29577951308232;
  }
  const double turn = 6.283185307179586;
  // fmod keeps the sign of its argument, so a negative angle needs one more turn: -1.5708 becomes
  // 4.7124.
  value = turn * std::fmod(value / turn, 1.0);
  return value < 0 ? value + turn : value;
}

// With ANGBASE 1.5708 and ANGDIR set, a stored 0 becomes -(0 - 1.5708) = 1.5708, and fromUserAngle
// brings it back to 0. The result is not reduced to one turn, and a drawing must be set.
double ZaDbUnitsFormatterImpl::toUserAngle(double value) const {
  const double angle = value - m_db->getANGBASE();
  return m_db->getANGDIR() ? -angle : angle;
}

double ZaDbUnitsFormatterImpl::fromUserAngle(double value) const {
  return m_db->getANGDIR() ? m_db->getANGBASE() - value : m_db->getANGBASE() + value;
}

ZaString ZaDbUnitsFormatterImpl::formatPoint(const ZaGePoint3d& point) const {
  return formatLinear(point.x) + L"," + formatLinear(point.y) + L"," + formatLinear(point.z);
}

// Coordinates not given stay 0, so "5,7" reads as (5, 7, 0). Text after the third coordinate is
// ignored.
ZaGePoint3d ZaDbUnitsFormatterImpl::unformatPoint(const ZaString& input) const {
  ZaGePoint3d point(0, 0, 0);
  ZaString text = input;
  for (double* coordinate : {&point.x, &point.y, &point.z}) {
    if (text.isEmpty()) break;
    *coordinate = unformatLinear(zadb_unitsformatter::next(text));
  }
  return point;
}

// Chooses between the model-space UCS and the paper-space one. Model applies with TILEMODE on, or
// when the active viewport's number is above 1; number 1 or no viewport object means paper.
void ZaDbUnitsFormatterImpl::UCS2WCS(ZaGeMatrix3d& matrix) const {
  bool model = m_db->getTILEMODE();
  if (!model) {
    ZaSmartPtr<ZaDbObject> active;
    m_db->activeViewportId().openObject(active, ZaDb::kForRead);
    ZaSmartPtr<ZaDbViewport> viewport = ZaDbViewport::cast(active.get());
    model = viewport && viewport->number() > 1;
  }
  const ZaGePoint3d origin = model ? m_db->getUCSORG() : m_db->getPUCSORG();
  const ZaGeVector3d x = model ? m_db->getUCSXDIR() : m_db->getPUCSXDIR();
  const ZaGeVector3d y = model ? m_db->getUCSYDIR() : m_db->getPUCSYDIR();
  // The Z axis is not stored but taken as X cross Y, which makes the system right-handed.
  matrix.setCoordSystem(origin, x, y, x.crossProduct(y));
}

// UCS2WCS maps user coordinates to world ones, so this direction needs the inverse matrix.
ZaGePoint3d ZaDbUnitsFormatterImpl::toUCS(const ZaGePoint3d& world) const {
  ZaGeMatrix3d m;
  UCS2WCS(m);
  return m.inverse() * world;
}

ZaGePoint3d ZaDbUnitsFormatterImpl::fromUCS(const ZaGePoint3d& user) const {
  ZaGeMatrix3d m;
  UCS2WCS(m);
  return m * user;
}

// ----- The database's formatter and variable texts -----
ZaDbUnitsFormatter& zaDbFormatter(ZaDbDatabase* db) {
  ZaRxObjectPtr& held = ZaDbDatabaseImpl::getImpl(db)->unitsFormatterSlot();
  if (!held) {
    ZaSmartPtr<ZaDbUnitsFormatterImpl> made = ZaRxObjectImpl<ZaDbUnitsFormatterImpl>::createObject();
    made->setDatabase(db);
    held = made.get();
  }
  return *static_cast<ZaDbUnitsFormatter*>(held.get());
}

ZaString ZaAutoFormatVariable(ZaDbDatabase* db, const ZaResBuf* value) {
  using namespace zadb_unitsformatter;
  switch (value->restype()) {
    case 160: return ZaString().format(L"%lld", static_cast<long long>(value->getInt64()));
    // Widened to int so that it prints as a number whatever the character type behind it.
    case 280: return ZaString().format(L"%d", int(value->getInt8()));
    case 290: return value->getBool() ? L"ON" : L"OFF";
    case 5001: return lengthText(db, value->getDouble());
    case 5002: {
      const ZaGePoint2d p = value->getPoint2d();
      return lengthText(db, p.x) + L"," + lengthText(db, p.y);
    }
    case 5003: return ZaString().format(L"%d", int(value->getInt16()));
    // This angle is shown relative to ANGBASE and ANGDIR, while case 5008 prints the stored angle
    // as it is. The conversion reads the drawing's settings, so this case needs a drawing, unlike
    // the length cases.
    case 5004: return angleText(db, zaDbFormatter(db).toUserAngle(value->getDouble()));
    case 5005: return value->getString();
    case 5008: return angleText(db, value->getDouble());
    case 5009: {
      const ZaGePoint3d& p = value->getPoint3d();
      return lengthText(db, p.x) + L"," + lengthText(db, p.y) + L"," + lengthText(db, p.z);
    }
    case 5010: return ZaString().format(L"%d", int(value->getInt32()));
    case 5011: return ZaDbUnitsFormatter::formatColor(value->getColor());
    default: return ZaString();
  }
}
