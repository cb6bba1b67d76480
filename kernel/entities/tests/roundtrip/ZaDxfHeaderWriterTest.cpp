// The HEADER section a save writes: which variables each version has, in
// which group codes, and the values that the writer derives rather than
// copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zatest_ZaDxfHeaderWriterTest {

/// A variable as written: its group codes and values, trimmed.
struct WrittenVar {
  // Text of the group 9 line, with its leading "$".
  std::string name;
  // In file order; stays empty when the next group 9 follows at once.
  std::vector<std::pair<int, std::string>> items;
  // Joins the group codes with commas and leaves the values out: a point written as groups 10, 20
  // and 30 gives "10,20,30", a variable without items gives "".
  std::string codes() const {
    std::string out;
    for (const auto& [code, value] : items) out += (out.empty() ? "" : ",") + std::to_string(code);
    return out;
  }
};

// Lines are split at the line feed alone, so a carriage return is still at the end of each value
// of a CR LF file. Blanks go from both ends, as group codes and numbers may be padded; a text of
// nothing but blanks becomes empty.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

/// The variables of the HEADER section of a text DXF, in order.
std::vector<WrittenVar> headerOf(const std::string& text) {
  std::istringstream lines(text);
  std::string code, value;
  std::vector<WrittenVar> vars;
  // A DXF is pairs of lines, code then value, so both are read in one step. An empty value still
  // takes its line and keeps the pairs in step; a last code without a value is dropped.
  while (std::getline(lines, code) && std::getline(lines, value)) {
    // The code is not trimmed: atoi skips the blanks before the number and stops at the carriage
    // return, so "  9\r" gives 9.
    int group = std::atoi(code.c_str());
    value = trimmed(value);
    // Stops at the first section end, so a group 9 of a later section is not taken for a variable.
    if (group == 0 && value == "ENDSEC") break;
    // Group 9 opens a new variable and other groups go to the latest one. The pairs "0 SECTION"
    // and "2 HEADER" come before any variable and are passed over.
    if (group == 9)
      vars.push_back({value, {}});
    else if (!vars.empty())
      vars.back().items.emplace_back(group, value);
  }
  return vars;
}

// The result points into `vars` and is valid only while that vector lives unchanged; null when the
// name is absent, the first match when it is there twice.
const WrittenVar* find(const std::vector<WrittenVar>& vars, const std::string& name) {
  for (const WrittenVar& var : vars)
    if (var.name == name) return &var;
  return nullptr;
}

/// A small R2013 drawing read, so that its tables and standard records exist.
struct ReadDrawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  // Kept after the read because each save takes the file's contents from it.
  ZaSmartPtr<ZaDbDxfLoader> loader;
  // `variables` goes between $ACADVER and the section end, so it must be whole code and value
  // lines, the last one ended by a line feed too.
  explicit ReadDrawing(const std::string& variables = "") {
    loader = readDrawing(db.get(), "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n" + variables +
                                       "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  }
  // The live header of the database: what a test sets here shows in the next call of written().
  ZaDbDatabaseImpl& header() { return *ZaDbDatabaseImpl::getImpl(db.get()); }
  // Saves anew as text DXF on each call, into memory, and parses the result, so one drawing can be
  // compared across versions and after header changes.
  std::vector<WrittenVar> written(ZaDb::DwgVersion version) {
    ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
    zadbWriteDxf(db.get(), loader->contents(), out.get(), ZaDb::kDxf, version, 16);
    std::string bytes(out->length(), '\0');
    // The save leaves the stream at its end; without going back to the start there would be
    // nothing to read.
    out->seek(0, ZaDb::kSeekFromStart);
    out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    return headerOf(bytes);
  }
};

// Gives the first item's value only. The marker keeps a variable that is missing or has no items
// apart from one written with an empty value.
std::string valueOf(const std::vector<WrittenVar>& vars, const std::string& name) {
  const WrittenVar* var = find(vars, name);
  return var && !var->items.empty() ? var->items.front().second : "<absent>";
}

}  // namespace zatest_ZaDxfHeaderWriterTest
namespace zatest_ZaDxfHeaderWriterTest {

// Each version writes its own variables, in its own group codes; the host's
// per-user settings only up to R14, $SAVEIMAGES only in R13.
TEST(DxfHeaderWriter, VariablesAndGroupCodesPerVersion) {
  DxfEntityRuntime rt;
  ReadDrawing drawing;
  struct Case {
    ZaDb::DwgVersion version;
    const char* name;
    const char* codes;  // "" when the variable is not written
  };
  // Rows of neighbouring versions pin down where a variable starts, ends or changes its code:
  // $XCLIPFRAME is absent at kDHL_1015, 290 at kDHL_1800 and kDHL_1021, and 280 at kDHL_1024.
  const Case cases[] = {
      {ZaDb::kDHL_1009, "$ACADVER", "1"},        {ZaDb::kDHL_1009, "$ACADMAINTVER", ""},
      {ZaDb::kDHL_1012, "$ACADMAINTVER", ""},    {ZaDb::kDHL_1014, "$ACADMAINTVER", "70"},
      {ZaDb::kDHL_1027, "$ACADMAINTVER", "70"},  {ZaDb::kDHL_1032, "$ACADMAINTVER", "90"},
      {ZaDb::kDHL_1009, "$EXTMIN", "10,20,30"},  {ZaDb::kDHL_1009, "$LIMMIN", "10,20"},
      {ZaDb::kDHL_1009, "$DIMSTYLE", "2"},       {ZaDb::kDHL_1009, "$HANDLING", "70"},
      {ZaDb::kDHL_1009, "$HANDSEED", "5"},       {ZaDb::kDHL_1009, "$PUCSORG", "10,20,30"},
      {ZaDb::kDHL_1009, "$CELTSCALE", ""},       {ZaDb::kDHL_1009, "$DELOBJ", ""},
      {ZaDb::kDHL_1009, "$TREEDEPTH", ""},       {ZaDb::kDHL_1012, "$SAVEIMAGES", "70"},
      {ZaDb::kDHL_1012, "$PROXYGRAPHICS", ""},   {ZaDb::kDHL_1012, "$MEASUREMENT", ""},
      {ZaDb::kDHL_1014, "$SAVEIMAGES", ""},      {ZaDb::kDHL_1014, "$PROXYGRAPHICS", "70"},
      {ZaDb::kDHL_1014, "$MEASUREMENT", "70"},   {ZaDb::kDHL_1014, "$DRAGMODE", "70"},
      {ZaDb::kDHL_1014, "$OSMODE", "70"},        {ZaDb::kDHL_1014, "$COORDS", "70"},
      {ZaDb::kDHL_1014, "$ATTREQ", "70"},        {ZaDb::kDHL_1014, "$DELOBJ", "70"},
      {ZaDb::kDHL_1014, "$PICKSTYLE", "70"},     {ZaDb::kDHL_1014, "$BLIPMODE", ""},
      {ZaDb::kDHL_1014, "$DIMFIT", "70"},        {ZaDb::kDHL_1014, "$DIMUNIT", "70"},
      {ZaDb::kDHL_1014, "$DIMATFIT", ""},        {ZaDb::kDHL_1015, "$DRAGMODE", ""},
      {ZaDb::kDHL_1015, "$PICKSTYLE", ""},       {ZaDb::kDHL_1015, "$HANDLING", ""},
      {ZaDb::kDHL_1015, "$DIMFIT", ""},          {ZaDb::kDHL_1015, "$DIMATFIT", "70"},
      {ZaDb::kDHL_1015, "$CELWEIGHT", "370"},    {ZaDb::kDHL_1015, "$ENDCAPS", "280"},
      {ZaDb::kDHL_1015, "$LWDISPLAY", "290"},    {ZaDb::kDHL_1015, "$CEPSNID", ""},
      {ZaDb::kDHL_1015, "$XCLIPFRAME", ""},      {ZaDb::kDHL_1800, "$XCLIPFRAME", "290"},
      {ZaDb::kDHL_1021, "$XCLIPFRAME", "290"},   {ZaDb::kDHL_1024, "$XCLIPFRAME", "280"},
      {ZaDb::kDHL_1800, "$DIMFXL", ""},          {ZaDb::kDHL_1021, "$DIMFXL", "40"},
      {ZaDb::kDHL_1021, "$CMATERIAL", ""},       {ZaDb::kDHL_1021, "$DIMTXTDIRECTION", ""},
      {ZaDb::kDHL_1024, "$DIMTXTDIRECTION", "70"}, {ZaDb::kDHL_1021, "$REQUIREDVERSIONS", ""},
      {ZaDb::kDHL_1024, "$REQUIREDVERSIONS", ""}, {ZaDb::kDHL_1027, "$REQUIREDVERSIONS", "160"}, {ZaDb::kDHL_1015, "$TITLE", ""},
  };
  std::map<ZaDb::DwgVersion, std::vector<WrittenVar>> written;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in version " + std::to_string(int(c.version)));
    // One save per version serves all its rows.
    if (!written.count(c.version)) written[c.version] = drawing.written(c.version);
    const WrittenVar* var = find(written[c.version], c.name);
    EXPECT_EQ(var ? var->codes() : "", c.codes);
  }
  // The last variable of each version's section.
  const std::pair<ZaDb::DwgVersion, const char*> last[] = {{ZaDb::kDHL_1009, "$PSLTSCALE"},
                                                           {ZaDb::kDHL_1012, "$SAVEIMAGES"},
                                                           {ZaDb::kDHL_1014, "$MEASUREMENT"},
                                                           {ZaDb::kDHL_1015, "$OLESTARTUP"},
                                                           {ZaDb::kDHL_1800, "$PROJECTNAME"},
                                                           {ZaDb::kDHL_1032, "$SHADOWPLANELOCATION"}};
  for (const auto& [version, name] : last) {
    SCOPED_TRACE(int(version));
    std::vector<WrittenVar> vars = drawing.written(version);
    // Stops here on an empty list, since front() and back() below need an element.
    ASSERT_FALSE(vars.empty());
    EXPECT_EQ(vars.front().name, "$ACADVER");
    EXPECT_EQ(vars.back().name, name);
  }
}

// A header variable the declaration list says is written (by its value
// form) goes missing from the writer's table, is written twice or under
// another group code.
TEST(DxfHeaderWriter, WritesEveryDeclaredVariableOnce) {
  DxfEntityRuntime rt;
  ReadDrawing drawing;
  struct Declared {
    const char* name;
    const char* form;
    int code, above, upTo;
  };
// Turns one entry of the header variable list into a row: the name gets its "$", the value form
// becomes text, and the unused arguments are dropped.
#define ZATEST_DECLARED(T, N, imp, met, kind, F, dxf, code, above, upTo, ...) {"$" #N, #dxf, code, above, upTo},
  const Declared declared[] = {ZA_DB_HEADER_VARS(ZATEST_DECLARED)};
#undef ZATEST_DECLARED
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1009, ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800,
                                   ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    const std::vector<WrittenVar> vars = drawing.written(version);
    for (const Declared& d : declared) {
      const std::string form = d.form;
      // Entries of these three forms are checked neither for presence nor for group code.
      if (form == "No" || form == "Hook" || form == "Reference") continue;
      SCOPED_TRACE(std::string(d.name) + " in version " + std::to_string(int(version)));
      // The lower bound is exclusive, the upper inclusive: with above 10 and upTo 20, versions 11
      // to 20 have the variable.
      const bool inVersion = int(version) > d.above && int(version) <= d.upTo;
      // Counted rather than looked up, so that a variable written twice shows as 2.
      const auto count = std::count_if(vars.begin(), vars.end(), [&](const WrittenVar& v) { return v.name == d.name; });
      EXPECT_EQ(count, inVersion ? 1 : 0);
      const WrittenVar* var = find(vars, d.name);
      if (inVersion && var && !var->items.empty()) {
        // Compares the first code only; for a point that is the code of its x value.
        EXPECT_EQ(var->items.front().first, d.code);
      }
    }
  }
}

// Names the writer falls back to, the current linetype's R14 spelling and
// the combined R14 dimension unit.
TEST(DxfHeaderWriter, DerivedValues) {
  DxfEntityRuntime rt;
  ReadDrawing drawing;
  ZaDbDatabaseImpl& h = drawing.header();
  // Null ids for the four current records make the writer fall back to names.
  h.setTEXTSTYLE(ZaDbObjectId());
  h.setCLAYER(ZaDbObjectId());
  h.setDIMSTYLE(ZaDbObjectId());
  h.setCELTYPE(ZaDbObjectId());
  h.setSPLINESEGS(-8);
  // Also picks the fallback dimension style: "Standard" here, "ISO-25" once it is metric below.
  h.setMEASUREMENT(ZaDb::kEnglish);
  std::vector<WrittenVar> r2000 = drawing.written(ZaDb::kDHL_1015);
  EXPECT_EQ(valueOf(r2000, "$TEXTSTYLE"), "Standard");
  EXPECT_EQ(valueOf(r2000, "$CLAYER"), "0");
  EXPECT_EQ(valueOf(r2000, "$DIMSTYLE"), "Standard");
  EXPECT_EQ(valueOf(r2000, "$CELTYPE"), "ByLayer");
  EXPECT_EQ(valueOf(r2000, "$SPLINESEGS"), "-8");
  // The linetype id is still null; only the version differs from the check above.
  EXPECT_EQ(valueOf(drawing.written(ZaDb::kDHL_1014), "$CELTYPE"), "BYLAYER");
  h.setMEASUREMENT(ZaDb::kMetric);
  h.setSPLINESEGS(300);
  r2000 = drawing.written(ZaDb::kDHL_1015);
  EXPECT_EQ(valueOf(r2000, "$DIMSTYLE"), "ISO-25");
  EXPECT_EQ(valueOf(r2000, "$SPLINESEGS"), "300");
  // With type 3 the id is written, whereas the version table above expects no $CEPSNID from an
  // unchanged drawing. Only the group code is checked, so the layer table serves as the object.
  h.setCEPSNTYPE(3);
  h.setCEPSNID(drawing.db->getLayerTableId());
  EXPECT_EQ(find(drawing.written(ZaDb::kDHL_1015), "$CEPSNID")->codes(), "390");
  // Pairs of linear unit and expected $DIMUNIT, with the fraction setting at 2: units 4 and 6
  // become 6 and 8, unit 2 stays 2.
  const std::pair<int, const char*> units[] = {{4, "6"}, {6, "8"}, {2, "2"}};
  for (const auto& [lunit, expected] : units) {
    SCOPED_TRACE(lunit);
    h.setDimlunit(std::int16_t(lunit));
    h.setDimfrac(2);
    EXPECT_EQ(valueOf(drawing.written(ZaDb::kDHL_1014), "$DIMUNIT"), expected);
  }
}

// Summary values, which the database does not hold, and names of records
// the load does not resolve (a UCS, an arrowhead block) come from the file
// read; a custom entry without a key writes neither record.
TEST(DxfHeaderWriter, ValuesOfTheFileRead) {
  DxfEntityRuntime rt;
  // Holds an empty $SUBJECT, a custom entry with an empty key and the value "lost", and a complete
  // entry k and v.
  ReadDrawing drawing("9\n$TITLE\n1\nPlan\n9\n$SUBJECT\n1\n\n9\n$CUSTOMPROPERTYTAG\n1\n\n9\n$CUSTOMPROPERTY\n1\nlost\n"
                      "9\n$CUSTOMPROPERTYTAG\n1\nk\n9\n$CUSTOMPROPERTY\n1\nv\n9\n$UCSNAME\n2\nFront\n"
                      "9\n$DIMBLK\n1\nOblique\n");
  std::vector<WrittenVar> vars = drawing.written(ZaDb::kDHL_1027);
  EXPECT_EQ(valueOf(vars, "$TITLE"), "Plan");
  EXPECT_EQ(valueOf(vars, "$UCSNAME"), "Front");
  EXPECT_EQ(valueOf(vars, "$DIMBLK"), "Oblique");
  // A summary value that was read empty is not written at all.
  EXPECT_EQ(find(vars, "$SUBJECT"), nullptr);
  std::vector<std::string> custom;
  // The prefix matches both the key and the value variable, so the list shows their order too, and
  // a leftover "lost" would appear in it.
  for (const WrittenVar& var : vars)
    if (var.name.rfind("$CUSTOMPROPERTY", 0) == 0) custom.push_back(var.name + "=" + var.items.front().second);
  EXPECT_EQ(custom, (std::vector<std::string>{"$CUSTOMPROPERTYTAG=k", "$CUSTOMPROPERTY=v"}));
}

}  // namespace zatest_ZaDxfHeaderWriterTest
