// Every variable with a range, sign or id check, set by name with one
// value its check takes and one it refuses: the error text, the value
// stored and the notices. The limits are those the variables are
// documented with, kept here as a table of their own.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbSysVarRulesTableTest {
using namespace zatest_sysvar_support;

// The check picks three things for a row: the refusal text in expectedError, the values to take in
// validValues and the value to refuse in invalidValue. A new enumerator needs a case in both
// switches, and in expectedError it falls into the last branch, the message with the name only,
// unless it gets a branch of its own.
enum Check {
  kInt,       // min <= value <= max, integer limits in the error
  kReal,      // min <= value <= max, real limits
  kTolerant,  // min - 1e-10 <= value <= max + 1e-10, real limits
  kAtLeast,   // value >= min, the name only
  kAbove,     // value > min, the name only
  kNonZero,   // value != 0, the name only
};

// The name is used as spelled here for the lookup in editorOnly and for the name-only error, so
// "dimtfac" expects "5 Cannot set dimtfac to that value." For kAtLeast and kAbove the tests read
// min and ignore max; for kNonZero they read neither.
struct RuleRow {
  const char* name;
  Check check;
  double min, max;
};

// The rows run in this order against one database, and each leaves the value it set behind for the
// rows after it. An upper limit of 1e+100 or the largest double cannot be exceeded by adding 1, so
// such rows are refused below their minimum instead.
const RuleRow kRules[] = {
{"SOLIDHIST", kInt, 0, 1},
    {"LIGHTGLYPHDISPLAY", kInt, 0, 1},
    {"TILEMODELIGHTSYNCH", kInt, 0, 1},
    {"AcisProxyMode", kInt, 0, 1},
    {"SHOWHIST", kInt, 0, 2},
    {"DWFFRAME", kInt, 0, 2},
    {"DGNFRAME", kInt, 0, 2},
    {"DRAWORDERCTL", kInt, 0, 3},
    {"OLEHIDE", kInt, 0, 3},
    {"TRACEOSNAP", kInt, 0, 1},
    {"HPDRAWMODE", kInt, 0, 1},
    {"dimtolj", kInt, 0, 2},
    {"OLEQUALITY", kInt, 0, 3},
    {"dimalttz", kInt, 0, 15},
    {"dimaltz", kInt, 0, 15},
    {"dimtzin", kInt, 0, 15},
    {"dimzin", kInt, 0, 15},
    {"TRACEPAPERCTL", kInt, 0, 50},
    {"TRACEFADECTL", kInt, 0, 90},
    {"SPLINESEGS", kNonZero, 0, 0},
    {"VISRETAINMODE", kInt, -2047, 2047},
    {"LAYLOCKFADECTL", kInt, -90, 90},
    {"XDWGFADECTL", kInt, -90, 90},
    {"LAYERNOTIFY", kInt, -63, 63},
    {"SILHWIDTH", kInt, -4, 211},
    {"UNITMODE", kInt, 0, 1},
    {"PROXYGRAPHICS", kInt, 0, 1},
    {"LIGHTSINBLOCKS", kInt, 0, 1},
    {"DBCSTATE", kInt, 0, 1},
    {"GEOLATLONGFORMAT", kInt, 0, 1},
    {"GEOMARKERVISIBILITY", kInt, 0, 1},
    {"PREVIEWTYPE", kInt, 0, 1},
    {"EXPORTPAPERSPACE", kInt, 0, 1},
    {"EXPORTPAGESETUP", kInt, 0, 1},
    {"MESHTYPE", kInt, 0, 1},
    {"MIRRHATCH", kInt, 0, 1},
    {"VIEWUPDATEAUTO", kInt, 0, 1},
    {"VSAZEBRATYPE", kInt, 0, 1},
    {"XREFOVERRIDE", kInt, 0, 1},
    {"GRIPTIPS", kInt, 0, 1},
    {"HPASSOC", kInt, 0, 1},
    {"LOGFILEMODE", kInt, 0, 1},
    {"SILHGENMODE", kInt, 0, 1},
    {"FIELDDISPLAY", kInt, 0, 1},
    {"UCSVIEW", kInt, 0, 1},
    {"GRIPBLOCK", kInt, 0, 1},
    {"GRIPS", kInt, 0, 1},
    {"SAVEFIDELITY", kInt, 0, 1},
    {"PUBLISHHATCH", kInt, 0, 1},
    {"OPENPARTIAL", kInt, 0, 1},
    {"PLINECONVERTMODE", kInt, 0, 1},
    {"OBJECTISOLATIONMODE", kInt, 0, 1},
    {"POINTCLOUDAUTOUPDATE", kInt, 0, 1},
    {"POINTCLOUDLOCK", kInt, 0, 1},
    {"ARRAYASSOCIATIVITY", kInt, 0, 1},
    {"POINTCLOUDBOUNDARY", kInt, 0, 1},
    {"LINESMOOTHING", kInt, 0, 1},
    {"HPLINETYPE", kInt, 0, 1},
    {"REVCLOUDGRIPS", kInt, 0, 1},
    {"SELECTIONEFFECT", kInt, 0, 1},
    {"AcisSaveAsMode", kInt, 0, 1},
    {"XREFREGAPPCTL", kInt, 0, 1},
    {"BINDTYPE", kInt, 0, 1},
    {"ATTMODE", kInt, 0, 2},
    {"CMLJUST", kInt, 0, 2},
    {"LAYEREVAL", kInt, 0, 2},
    {"LIGHTINGUNITS", kInt, 0, 2},
    {"DIMASSOC", kInt, 0, 2},
    {"EXPORTMODELSPACE", kInt, 0, 2},
    {"PDFFRAME", kInt, 0, 2},
    {"XCLIPFRAME", kInt, 0, 2},
    {"SKYSTATUS", kInt, 0, 2},
    {"WIPEOUTFRAME", kInt, 0, 2},
    {"POINTCLOUDCLIPFRAME", kInt, 0, 2},
    {"DRAGMODE", kInt, 0, 2},
    {"PICKADD", kInt, 0, 2},
    {"PLINETYPE", kInt, 0, 2},
    {"ARRAYTYPE", kInt, 0, 2},
    {"REVCLOUDCREATEMODE", kInt, 0, 2},
    {"dimfrac", kInt, 0, 2},
    {"dimtmove", kInt, 0, 2},
    {"dimtfill", kInt, 0, 2},
    {"dimarcsym", kInt, 0, 2},
    {"SHADEDGE", kInt, 0, 3},
    {"INDEXCTL", kInt, 0, 3},
    {"VSACURVATURETYPE", kInt, 0, 3},
    {"COORDS", kInt, 0, 3},
    {"PICKSTYLE", kInt, 0, 3},
    {"SMOOTHMESHCONVERT", kInt, 0, 3},
    {"DEMANDLOAD", kInt, 0, 3},
    {"IMAGEHLT", kInt, 0, 3},
    {"dimatfit", kInt, 0, 3},
    {"dimazin", kInt, 0, 3},
    {"AUNITS", kInt, 0, 4},
    {"PARAMETERCOPYMODE", kInt, 0, 4},
    {"dimaunit", kInt, 0, 4},
    {"dimtad", kInt, 0, 4},
    {"LUPREC", kInt, 0, 8},
    {"AUPREC", kInt, 0, 8},
    {"THUMBSIZE", kInt, 0, 8},
    {"dimalttd", kInt, 0, 8},
    {"dimdec", kInt, 0, 8},
    {"dimtdec", kInt, 0, 8},
    {"OBSCUREDLTYPE", kInt, 0, 11},
    {"TEXTALIGNMODE", kInt, 0, 11},
    {"FIELDEVAL", kInt, 0, 31},
    {"UPDATETHUMBNAIL", kInt, 0, 31},
    {"PICKBOX", kInt, 0, 50},
    {"VSAZEBRADIRECTION", kInt, 0, 90},
    {"XFADECTL", kInt, 0, 90},
    {"SHADEDIF", kInt, 0, 100},
    {"ISAVEPERCENT", kInt, 0, 100},
    {"SORTENTS", kInt, 0, 127},
    {"SURFU", kInt, 0, 200},
    {"SURFV", kInt, 0, 200},
    {"SELECTIONEFFECTCOLOR", kInt, 0, 255},
    {"INTERSECTIONCOLOR", kInt, 0, 257},
    {"OBSCUREDCOLOR", kInt, 0, 257},
    {"DXEVAL", kInt, 0, 511},
    {"OSMODE", kInt, 0, 32767},
    {"GRIPOBJLIMIT", kInt, 0, 32767},
    {"HPSMOOTHEVALUATE", kInt, 0, 32767},
    {"LUNITS", kInt, 1, 5},
    {"dimlunit", kInt, 1, 6},
    {"dimaltu", kInt, 1, 8},
    {"POINTCLOUDPOINTSIZE", kInt, 1, 10},
    {"POINTCLOUDLOD", kInt, 1, 10},
    {"APERTURE", kInt, 1, 50},
    {"POINTCLOUDDENSITY", kInt, 1, 100},
    {"POINTCLOUDRTDENSITY", kInt, 1, 100},
    {"GRIPHOVER", kInt, 1, 255},
    {"GRIPCOLOR", kInt, 1, 255},
    {"GRIPCONTOUR", kInt, 1, 255},
    {"GRIPDYNCOLOR", kInt, 1, 255},
    {"GRIPHOT", kInt, 1, 255},
    {"GRIPSIZE", kInt, 1, 255},
    {"MAXACTVP", kInt, 2, 64},
    {"SPLINETYPE", kInt, 5, 6},
    {"SURFTYPE", kInt, 5, 8},
    {"TSTACKALIGN", kInt, 0, 2},
    {"PLOTTRANSPARENCYOVERRIDE", kInt, 0, 2},
    {"dimjust", kInt, 0, 4},
    {"dimaltd", kInt, 0, 8},
    {"TEXTQLTY", kInt, 0, 100},
    {"ISOLINES", kInt, 0, 2047},
    {"TSTACKSIZE", kInt, 25, 125},
    {"POINTCLOUDPOINTMAXLEGACY", kInt, 1500000, 10000000},
    {"LONGITUDE", kTolerant, -180, 180},
    {"LATITUDE", kTolerant, -90, 90},
    {"VSADRAFTANGLEHIGH", kTolerant, -90, 90},
    {"VSADRAFTANGLELOW", kTolerant, -90, 90},
    {"dimjogang", kTolerant, 0.08726646259971647, 1.5707963267948966},
    {"TRACEWID", kAtLeast, 0, 0},
    {"CHAMFERA", kAtLeast, 0, 0},
    {"CHAMFERB", kAtLeast, 0, 0},
    {"CHAMFERC", kAtLeast, 0, 0},
    {"FILLETRAD", kAtLeast, 0, 0},
    {"PSVPSCALE", kAtLeast, 0, 0},
    {"MSOLESCALE", kAtLeast, 0, 0},
    {"GEOMARKPOSITIONSIZE", kAtLeast, 0, 0},
    {"CELTSCALE", kAbove, 0, 0},
    {"TEXTSIZE", kAbove, 0, 0},
    {"LTSCALE", kAbove, 0, 0},
    {"LENSLENGTH", kAbove, 0, 0},
    {"CENTERLTSCALE", kAbove, 0, 0},
    {"dimtfac", kAbove, 0, 0},
    {"dimtxt", kAbove, 0, 0},
    {"dimdli", kAtLeast, 0, 0},
    {"dimexe", kAtLeast, 0, 0},
    {"dimexo", kAtLeast, 0, 0},
    {"dimrnd", kAtLeast, 0, 0},
    {"dimscale", kAtLeast, 0, 0},
    {"dimtsz", kAtLeast, 0, 0},
    {"LOFTANG1", kReal, 0, 6.283185307179586},
    {"LOFTANG2", kReal, 0, 6.283185307179586},
    {"HPGAPTOL", kReal, 0, 5000},
    {"LOFTMAG1", kReal, 0, 1e+100},
    {"LOFTMAG2", kReal, 0, 1e+100},
    {"dimaltrnd", kReal, 0, 1.7976931348623157e+308},
    {"dimasz", kReal, 0, 1.7976931348623157e+308},
    {"dimdle", kReal, 0, 1.7976931348623157e+308},
    {"STEPSIZE", kReal, 1e-06, 1000000},
    {"FACETRES", kReal, 0.01, 10},
    {"LWDISPSCALE", kReal, 0.1, 1},
    {"3DDWFPREC", kReal, 1, 6},
    {"STEPSPERSEC", kReal, 1, 30},
    {"MEASUREMENT", kInt, 0, 1},
    {"INSUNITS", kInt, 0, 24},
    {"LOFTPARAM", kInt, 0, 15},
    {"LOFTNORMALS", kInt, 0, 6},
    {"TIMEZONE", kInt, -12000, 13000},
    {"PROXYSHOW", kInt, 0, 2},
    {"CSHADOW", kInt, 0, 3},
};

// Host settings, kernel settings and BINDTYPE: only the editor hears of them.
const std::set<std::string>& editorOnly() {
  // Built on the first call and shared afterwards. The lookup is case-sensitive and takes the name
  // as kRules spells it, so a mixed-case name such as AcisProxyMode must be written the same way
  // in both places. Names without a row in kRules, such as ATTREQ, are not looked up.
  static const std::set<std::string> names = {
      "PLOTTRANSPARENCYOVERRIDE", "ATTREQ", "ATTDIA", "BLIPMODE", "DELOBJ", "FILEDIA", "COORDS", "DRAGMODE",
      "OSMODE", "PICKFIRST", "PICKBOX", "APERTURE", "PICKADD", "PICKSTYLE", "LWDISPSCALE", "LWDEFAULT", "FONTALT",
      "PLINETYPE", "PLINEREVERSEWIDTHS", "PROXYSHOW", "TEXTFILL", "GRIPHOVER", "GRIPOBJLIMIT", "GRIPTIPS",
      "HPASSOC", "LOCALROOTPREFIX", "LOGFILEMODE", "MAXHATCHDENSITY", "SILHGENMODE", "SMOOTHMESHCONVERT",
      "SILHWIDTH", "FIELDDISPLAY", "UCSVIEW", "GRIPBLOCK", "GRIPCOLOR", "GRIPCONTOUR", "GRIPDYNCOLOR", "GRIPHOT",
      "GRIPS", "GRIPSIZE", "SAVEFIDELITY", "DWFOSNAP", "DGNOSNAP", "OLEQUALITY", "OLEHIDE", "ISAVEPERCENT",
      "DEMANDLOAD", "LAYLOCKFADECTL", "THUMBSIZE", "PUBLISHHATCH", "OPENPARTIAL", "DGNIMPORTMAX",
      "PLINECONVERTMODE", "PDFOSNAP", "XFADECTL", "XDWGFADECTL", "PARAMETERCOPYMODE", "OBJECTISOLATIONMODE",
      "ARRAYTYPE", "POINTCLOUDAUTOUPDATE", "POINTCLOUDDENSITY", "POINTCLOUDLOCK", "POINTCLOUDRTDENSITY",
      "ARRAYASSOCIATIVITY", "POINTCLOUDBOUNDARY", "POINTCLOUDPOINTMAX", "TEXTALIGNMODE", "LINESMOOTHING",
      "HPLINETYPE", "HPGAPTOL", "POINTCLOUDPOINTMAXLEGACY", "POINTCLOUDLOD", "REVCLOUDCREATEMODE", "REVCLOUDGRIPS",
      "LTGAPSELECTION", "SELECTIONEFFECTCOLOR", "SELECTIONEFFECT", "IMAGEHLT", "HPMAXCONTOURPOINTS",
      "HPCUTPOINTSLIMIT", "HPSMOOTHEVALUATE", "HPNEWDRAW", "SAVEROUNDTRIP",
      "R12SaveDeviation", "R12SaveAccuracy", "AcisSaveAsMode", "AcisProxyMode", "PLINECACHE",
      "DxfTextAdjustAlignment", "RecomputeDimBlocksRequired", "AllowSavingEmptyAcisObjects",
      "RestoreHatchFromBlkRef", "MtMode", "NegativeHandlesReserved", "VerticalApplicationsMode", "EnableAcisAudit",
      "HonourLockedLayer", "TableIndicator", "TableLinkIndicator", "TableSelectIndicator", "TableIndicatorColor",
      "FieldIndicatorColor", "PDFIMPORTIMAGEPATH", "PartialViewingMode", "LineType3dPline", "XREFREGAPPCTL",
      "TRACEPAPERCTL", "TRACEFADECTL", "TRACEOSNAP", "VISRETAINMODE", "HPDRAWMODE", "BINDTYPE"};
  return names;
}

// Quasi variables whose plain setter checks inside the change: a refused
// value has been announced as coming. The frames' changes also hold those
// of the frame header variables they set. (FRAME by name is one of them,
// with limits of its own: 0 to 2, while a mixed state reads 3.)
const std::set<std::string> kFrames = {"PDFFRAME", "XCLIPFRAME", "WIPEOUTFRAME",
                                       "POINTCLOUDCLIPFRAME", "DWFFRAME", "DGNFRAME"};
// Expects the upper-case name, as kFrames holds upper-case names. For these variables a refused
// value leaves "db will" and "ed will" in the log with no "changed" after them.
bool checkedInsideTheChange(const std::string& name) { return kFrames.count(name) || name == "TEXTSIZE"; }

// Works on its own copy, so the row's spelling stays as it is. The cast to unsigned char is needed
// because std::toupper has undefined behaviour for a negative char.
std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The generic notices of the database and of the editor, for one name.
struct RuleNotices : ZaDbDatabaseReactor {
  // Upper-case name of the row under test, set before each row. The comparison in note is exact,
  // so a row spelled "dimtolj" is followed as "DIMTOLJ", and notices for other variables changed
  // along the way are dropped.
  std::string watched;
  // Cleared before each attempt to set a value, so that the notices of a refusal and those of an
  // accepted value are judged apart.
  std::vector<std::string> log;
  void note(const char* what, const ZaString& name) {
    if (narrow(name) == watched) log.push_back(what);
  }
  // The database calls this pair through the reactor interface once the object is added with
  // addReactor.
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& name) override { note("db will", name); }
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& name) override { note("db changed", name); }
  // The editor's pair is no override of the reactor interface. EveryCheckedVariableByName hands
  // the object to ScopedEditorSysVarTap to get these notices; EveryCheckedIdByName makes no tap.
  void sysVarWillChange(const ZaDbDatabase*, const ZaString& name) { note("ed will", name); }
  void sysVarChanged(const ZaDbDatabase*, const ZaString& name) { note("ed changed", name); }
};

// Turns a thrown ZaError into its numeric code, a space and its description, such as "5 Requires 0
// or 1 only.", so one string comparison checks both. An empty string means that nothing was
// thrown. An exception of another type passes through and fails the test.
std::string errorText(const std::function<void()>& call) {
  try {
    call();
  } catch (const ZaError& e) {
    return std::to_string(int(e.code())) + " " + narrow(e.description());
  }
  return "";
}

// Builds the text in the form errorText returns, with the error code 5 in front. Real limits go
// through %g, which keeps six significant digits: the limits of dimjogang appear as 0.0872665 and
// 1.5708.
std::string expectedError(const RuleRow& row) {
  char text[160];
  // Two neighbouring integers have a wording of their own, so this case must come before the
  // general integer one. SPLINETYPE with 5 and 6 gives "5 Requires 5 or 6 only.", while
  // DRAWORDERCTL with 0 and 3 gives "5 Requires an integer between 0 and 3."
  if (row.check == kInt && row.max == row.min + 1)
    std::snprintf(text, sizeof text, "5 Requires %d or %d only.", int(row.min), int(row.max));
  else if (row.check == kInt)
    std::snprintf(text, sizeof text, "5 Requires an integer between %d and %d.", int(row.min), int(row.max));
  else if (row.check == kReal || row.check == kTolerant)
    std::snprintf(text, sizeof text, "5 Requires a real between %g and %g.", row.min, row.max);
  else
    std::snprintf(text, sizeof text, "5 Cannot set %s to that value.", row.name);
  return text;
}

// Two values the check takes.
std::vector<double> validValues(const RuleRow& row) {
  // Each case must give two different values, because the test reads both places of the vector
  // without checking its size and takes the one the variable does not already hold. Ranges use
  // their own ends, which shows that the limits are inclusive.
  switch (row.check) {
    case kInt:
    case kReal:
    case kTolerant: return {row.min, row.max};
    case kAtLeast: return {row.min, row.min + 1};
    // The minimum itself is refused here, so the values start one above it: 1 and 2 for LTSCALE.
    case kAbove: return {row.min + 1, row.min + 2};
    case kNonZero: return {1, 2};
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return {};
}

// A value the check refuses that the buffer's kind can carry.
double invalidValue(const RuleRow& row, int restype) {
  // Largest value the integer buffer can carry: 127 for 280, 32767 for 5003, and the 32-bit limit
  // otherwise. A value past it would not survive the cast in bufferOf, and the check would see
  // some other number.
  const double top = restype == 280 ? 127 : restype == 5003 ? 32767 : 2147483647.0;
  switch (row.check) {
    // One above the maximum where the buffer can hold it, else one below the minimum. With limits
    // 0 and 32767 in a 5003 buffer, 32768 does not fit, so -1 is used.
    case kInt: return row.max + 1 <= top ? row.max + 1 : row.min - 1;
    case kReal:
    // Adding 1 to 1e+100 or to the largest double gives the same number back, which the check
    // would accept; the comparison detects this and the value below the minimum, here -1, is used.
    // For kTolerant a step of 1 is far beyond the 1e-10 tolerance.
    case kTolerant: return row.max + 1 > row.max ? row.max + 1 : row.min - 1;
    case kAtLeast: return row.min - 1;
    // The limit is exclusive, so the minimum is the closest value that must be refused.
    case kAbove: return row.min;
    case kNonZero: return 0;
  }
  return 0;
}

// Widens every kind to double so that the tests compare one type; integers of up to 32 bits are
// held exactly. A restype not listed is read as a real, so the cases here and in bufferOf must
// name the same integer kinds.
double valueOf(const ZaResBuf& rb) {
  switch (rb.restype()) {
    case 280: return rb.getInt8();
    case 5003: return rb.getInt16();
    case 5010: return rb.getInt32();
    default: return rb.getDouble();
  }
}

// Makes a buffer of the kind the variable itself returned, so that a refusal comes from the value
// and not from the buffer type. The value must fit that kind, as converting a double that is out
// of range for the integer type is undefined; invalidValue chooses its integers with this in mind.
ZaSmartPtr<ZaResBuf> bufferOf(int restype, double value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(restype);
  if (restype == 280) rb->setInt8(std::int8_t(value));
  else if (restype == 5003) rb->setInt16(std::int16_t(value));
  else if (restype == 5010) rb->setInt32(std::int32_t(value));
  else rb->setDouble(value);
  return rb;
}

std::vector<std::string> expectedNotices(const RuleRow& row) {
  // Looked up by the row's own spelling, not the upper-case one kept in RuleNotices.
  if (editorOnly().count(row.name)) return {"ed will", "ed changed"};
  // By name TEXTSIZE is a quasi variable whose change holds the header
  // setter's own.
  if (std::string(row.name) == "TEXTSIZE")
    return {"db will", "ed will", "db will", "ed will", "db changed", "ed changed", "db changed", "ed changed"};
  // One pair before the change and one after it, with the database ahead of the editor in both.
  // The frame variables also get this answer, but the test does not compare their notices.
  return {"db will", "ed will", "db changed", "ed changed"};
}

// A new entry of the dictionary `dictId` (a plain dictionary stands in for
// the style: the checks ask only where the id is kept).
ZaDbObjectId newEntry(ZaDbDatabase* db, const ZaDbObjectId& dictId) {
  // The key "Entry" is fixed, so a dictionary should be passed here once. A test that needs the
  // same entry for several variables keeps the returned id and reuses it, as is done for the
  // visual styles.
  ZaSmartPtr<ZaDbObject> dictObj = dictId.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  ZaSmartPtr<ZaDbDictionary> entry(new ZaDbDictionary, kZaRxObjAttach);
  db->addZaDbObject(entry.get(), dict->objectId());
  return dict->setAt(L"Entry", entry.get());
}

// A new record named "Extra" of the table `tableId`.
template <class Record>
ZaDbObjectId newRecord(const ZaDbObjectId& tableId) {
  // Record must be the kind that the table holds; the caller pairs the two, and nothing here
  // checks it. The record gets its name before it is added, and the returned id is what the test
  // then offers as a valid value.
  ZaSmartPtr<ZaDbObject> tableObj = tableId.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<Record> record(new Record, kZaRxObjAttach);
  record->setName(L"Extra");
  return ZaDbSymbolTable::cast(tableObj.get())->add(record.get());
}

// Pairs a variable with an id that its check must accept. The name is also put into the expected
// error as spelled, so "dimblk" and "DIMSTYLE" keep their own case.
struct IdRow {
  const char* name;
  ZaDbObjectId valid;
};

}  // namespace zatest_ZaDbSysVarRulesTableTest
namespace zatest_ZaDbSysVarRulesTableTest {

// Catches a variable missing from the dictionary, a limit or rule that
// differs from the documented one, the wrong error form, a refused value
// stored or announced, and a taken value not announced once before and
// once after, the database's reactors before the editor.
TEST(ZaDbSysVarRulesTable, EveryCheckedVariableByName) {
  // Declared first and therefore destroyed last, after the database and the notices that live
  // within it.
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  // Lives on the stack, and the database is given its address. It is destroyed before db, so it
  // has to be removed as a reactor before the test ends.
  ZaStaticRxObject<RuleNotices> notices;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&notices);
  ScopedEditorSysVarTap<decltype(notices)> editorTap(notices);
  // For each row the refused value comes first, while the variable still holds its old value, so
  // the check that nothing was stored has something to compare with. The accepted value follows.
  for (const RuleRow& row : kRules) {
    SCOPED_TRACE(tableRow(kRules, row) + " " + row.name);
    const ZaString name(row.name);
    notices.watched = upper(row.name);
    ZaSmartPtr<ZaResBuf> before;
    EXPECT_EQ(errorText([&] { before = db->getSysVar(name); }), "");
    // The failed read has already been reported by the expectation above. The rest of the row
    // would dereference an empty pointer, so the loop goes on to the next variable.
    if (!before) continue;
    // The buffer kind is taken from the variable itself, which is why kRules has no column for it.
    const int restype = before->restype();
    const double old = valueOf(*before);

    notices.log.clear();
    EXPECT_EQ(errorText([&] { db->setSysVar(name, bufferOf(restype, invalidValue(row, restype)).get()); }),
              expectedError(row));
    // Read back by name rather than from the earlier buffer, so a value stored in spite of the
    // error would show.
    EXPECT_EQ(valueOf(*db->getSysVar(name)), old);
    if (checkedInsideTheChange(notices.watched)) {
      EXPECT_EQ(notices.log, (std::vector<std::string>{"db will", "ed will"}));
    } else {
      EXPECT_TRUE(notices.log.empty());
    }

    const std::vector<double> valid = validValues(row);
    // Setting the value already held would not show that anything was stored. A 0 to 1 variable
    // that holds 0 is set to 1, and one that holds 1 is set to 0.
    const double value = valid[0] != old ? valid[0] : valid[1];
    notices.log.clear();
    EXPECT_EQ(errorText([&] { db->setSysVar(name, bufferOf(restype, value).get()); }), "");
    EXPECT_EQ(valueOf(*db->getSysVar(name)), value);
    // A frame's log may also hold the notices of the header variables it sets, so the exact
    // sequence is not compared; its stored value has been checked above all the same.
    if (!kFrames.count(notices.watched)) {
      EXPECT_EQ(notices.log, expectedNotices(row));
    }
  }
  // Must come before the end of the scope, or the database would keep a pointer to a destroyed
  // object.
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&notices);
}

// Catches an id variable checked against the wrong table or dictionary (or
// none), a refused id stored or announced, and a taken id not announced.
TEST(ZaDbSysVarRulesTable, EveryCheckedIdByName) {
  SysVarRuntime rt;
  // These classes are registered before the database is created and, being declared earlier, stay
  // registered until it has been destroyed.
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabase* d = db.get();
  // The new records and dictionary entries are made before the reactor is added, so nothing from
  // their creation reaches the log.
  const ZaDbObjectId layer = newRecord<ZaDbLayerTableRecord>(d->getLayerTableId());
  const ZaDbObjectId linetype = newRecord<ZaDbLinetypeTableRecord>(d->getLinetypeTableId());
  const ZaDbObjectId textStyle = newRecord<ZaDbTextStyleTableRecord>(d->getTextStyleTableId());
  const ZaDbObjectId dimStyleId = newRecord<ZaDbDimStyleTableRecord>(d->getDimStyleTableId());
  const ZaDbObjectId ucsId = newRecord<ZaDbUCSTableRecord>(d->getUCSTableId());
  // The model space record serves as the arrowhead block, since it is a record of the block table.
  // The visual style entry is made once because three variables share it.
  const ZaDbObjectId block = d->modelSpaceId(), visualStyle = newEntry(d, d->getVisualStyleDictionaryId(true));
  // Each newEntry call in the list runs while the array is built and goes to a different
  // dictionary, so the fixed key is used once in each.
  const IdRow rows[] = {
      {"DIMSTYLE", dimStyleId},
      {"CLAYER", layer},
      {"CELTYPE", linetype},
      {"CMLSTYLE", newEntry(d, d->getMLStyleDictionaryId(true))},
      {"CMLEADERSTYLE", newEntry(d, d->getMLeaderStyleDictionaryId(true))},
      {"CMATERIAL", newEntry(d, d->getMaterialDictionaryId(true))},
      {"CTABLESTYLE", newEntry(d, d->getTableStyleDictionaryId(true))},
      {"TEXTSTYLE", textStyle},
      {"PUCSBASE", ucsId},
      {"UCSBASE", ucsId},
      {"CVIEWDETAILSTYLE", newEntry(d, d->getDetailViewStyleDictionaryId(true))},
      {"CVIEWSECTIONSTYLE", newEntry(d, d->getSectionViewStyleDictionaryId(true))},
      {"INTERFEREOBJVS", visualStyle},
      {"INTERFEREVPVS", visualStyle},
      {"DRAGVS", visualStyle},
      {"dimblk", block},
      {"dimblk1", block},
      {"dimblk2", block},
      {"dimldrblk", block},
      {"dimltype", linetype},
      {"dimltex1", linetype},
      {"dimltex2", linetype},
      {"dimtxsty", textStyle},
  };
  // An id of this drawing that no table or dictionary holds.
  const ZaDbObjectId stranger = d->getLayerTableId();
  ZaStaticRxObject<RuleNotices> notices;
  ZaDbDatabaseImpl::getImpl(d)->addReactor(&notices);
  for (const IdRow& row : rows) {
    SCOPED_TRACE(tableRow(rows, row) + " " + row.name);
    const ZaString name(row.name);
    notices.watched = upper(row.name);
    ZaSmartPtr<ZaResBuf> before;
    EXPECT_EQ(errorText([&] { before = d->getSysVar(name); }), "");
    if (!before) continue;
    notices.log.clear();
    // The id offered is that of the layer table itself: it exists in this drawing but is neither a
    // table record nor a dictionary entry, so every row must refuse it, CLAYER included.
    EXPECT_EQ(errorText([&] { d->setSysVar(name, rbId(stranger).get()); }),
              "5 Cannot set " + std::string(row.name) + " to that value.");
    EXPECT_TRUE(*d->getSysVar(name) == *before);
    // No id variable is checked inside its change, so a refusal must leave the log empty without
    // the exceptions the numeric test makes.
    EXPECT_TRUE(notices.log.empty());
    EXPECT_EQ(errorText([&] { d->setSysVar(name, rbId(row.valid).get()); }), "");
    EXPECT_EQ(d->getSysVar(name)->getObjectId(d), row.valid);
    // Asks just for some notice under the watched name. The exact sequence of database and editor
    // notices is compared in EveryCheckedVariableByName, which also taps the editor.
    EXPECT_FALSE(notices.log.empty());
  }
  ZaDbDatabaseImpl::getImpl(d)->removeReactor(&notices);
}

}  // namespace zatest_ZaDbSysVarRulesTableTest
