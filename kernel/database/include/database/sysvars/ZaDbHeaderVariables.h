// The header variables of a drawing: one declaration table that gives the
// fields in declared order, their imperial and metric defaults and their
// plain accessors, and how the DXF HEADER section and the DWG header
// section file each of them (the sections' orders are their own).
#pragma once

#include <cstdint>

#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/filing/ZaDbDate.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaString.h"

/// A colour of the given method, for the colour defaults of the table.
inline ZaCmColor zaDbHeaderColor(ZaCmEntityColor::ColorMethod method) { return ZaCmColor(method); }
/// A new GUID in lower-case brace form, the default of FINGERPRINTGUID.
ZaString zaDbNewFingerprintGuid();

// Shorthand for a 3D point in the default columns of the table. The preprocessor splits a row at
// commas outside parentheses, so the commas inside the call keep the three coordinates together as
// one argument and the later columns stay in place. The rows that use it are the four extents:
// EXTMIN and PEXTMIN start at 1e20 and EXTMAX and PEXTMAX at -1e20 on each axis. The minimum lies
// above the maximum, a box that holds no point. Code that reads the extents must expect this
// inverted box before real ones are stored, since its width comes out as -2e20.
#define ZA_DB_P3(x, y, z) ZaGePoint3d(x, y, z)
// The 2D counterpart, used for the drawing limits and HPORIGIN. The limits show why a row has two
// default columns: LIMMAX and PLIMMAX are (12, 9) in the imperial column and (420, 297) in the
// metric one, while the lower corners are (0, 0) in both. The body of a macro is expanded where it
// is used, not where it is defined, so this name and its neighbours must still be defined at each
// place that expands the table and uses a default column. Undefining them at the end of this
// header would break expansions in the sources that include it.
#define ZA_DB_P2(x, y) ZaGePoint2d(x, y)
// The default of the object id variables in both measurement columns, such as CLAYER, TEXTSTYLE,
// DIMSTYLE and CMATERIAL. A constant table cannot name a record of a particular drawing, so these
// variables start without a target and get one only when somebody stores an id. The same holds
// after a reset: setting the defaults on a drawing that is already in use puts its current layer,
// linetype and styles back to this value too, and the caller has to assign them again. Code that
// opens such an id must be ready for one that refers to nothing.
#define ZA_DB_NOID ZaDbObjectId()
// The zero point for base points and for the origins of user coordinate systems, both the current
// ones (UCSORG, PUCSORG) and those kept per orthographic view, such as UCSORGTOP. It does not
// depend on the measurement system, so it stands in both default columns. The matching axis rows
// spell out their vectors instead, (1, 0, 0) and (0, 1, 0), because a zero vector would give no
// direction. Together these defaults make a new drawing's coordinate system coincide with the
// world axes in model space and in paper space.
#define ZA_DB_ORIGIN ZaGePoint3d(0, 0, 0)

/// The open ends of the version gates of the table (DXF and DWG).
namespace ZaDbHeaderDxf {
/// Below every version: a variable written from the first version on.
inline constexpr int kFirst = -1;
/// Above every version: a variable written up to the last one.
inline constexpr int kLast = 1 << 20;
}  // namespace ZaDbHeaderDxf

// X(type, NAME, imperial default, metric default, undo kind, undo field,
//   DXF form, DXF group code, DXF versions above, DXF versions up to,
//   DWG form, DWG versions above, DWG versions up to, by-name form, by-name access, setter, rule, rule arguments...),
// in declared order; every table that names header variables expands
// this one list.
// The undo kind is the kind of the database undo record that keeps the
// variable's previous value (0: none), the field says how the value is
// filed in it: B bool, I8 and I16 integers, D double, P2 and P3 points,
// S text, ID hard pointer, C colour, T transparency, N none.
// The DXF form says how the HEADER section of a DXF file writes the
// variable ("$NAME", then the group code with the value): Short, Byte,
// Flag, Real, Point, Point2, FullPoint and FullVector (17 digits), Text,
// Name, Reference (not written when null), Hook (written by a named hook
// of the DXF writer with the group code given here) or No (not written);
// it is written for the versions above the first gate up to the second.
// The order of the DXF section is the writer's own.
// The DWG form says how the header section of a DWG file files the value,
// for the versions above its first gate up to its second: Bit, Short
// (16 bits), Long (32), Long64, Byte, SignedByte, ByteFlag (a byte, read
// non-zero as true), Real, Point (three reals; vectors too), Point2 (two
// raw reals), Text, Date (day and milliseconds), Color, Pointer (a hard
// pointer), Hook (filed by a named hook of the section, which takes the
// gate from here) or No (not in the section). The order of the section is
// the section filer's own (ZaDbHeaderSection.cpp).
// The by-name form is the result-buffer form of the value when the
// variable is reached by name (getSysVar, setSysVar; Unnamed: not reached
// so), the access RW, RO (no setter by name) or No.
// The setter says how the typed setter of ZaDbDatabase is made: Checked
// (made from the table: the rule's check, undo and notices), Own (written
// by hand; the rule is the check it makes) or Plain (none from the table).
#define ZA_DB_HEADER_VARS(X) \
  X(double, ANGBASE, 0.0, 0.0, 16, D, Hook, 50, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Orient, RW, Checked, ValidateNone) \
  X(bool, ANGDIR, false, false, 17, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(ZaGePoint3d, INSBASE, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 18, P3, Hook, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, EXTMIN, ZA_DB_P3(1e20, 1e20, 1e20), ZA_DB_P3(1e20, 1e20, 1e20), 19, P3, Hook, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, EXTMAX, ZA_DB_P3(-1e20, -1e20, -1e20), ZA_DB_P3(-1e20, -1e20, -1e20), 20, P3, Hook, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint2d, LIMMIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0), 21, P2, Point2, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point2, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint2d, LIMMAX, ZA_DB_P2(12, 9), ZA_DB_P2(420, 297), 22, P2, Point2, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point2, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(bool, ORTHOMODE, false, false, 23, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, REGENMODE, true, true, 24, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, FILLMODE, true, true, 25, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, QTEXTMODE, false, false, 26, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, MIRRTEXT, false, false, 27, B, Short, 70, ZaDb::kDHL_1004, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(double, LTSCALE, 1.0, 1.0, 28, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidatePositiveNonZero) \
  X(std::int16_t, ATTMODE, 1, 1, 29, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(double, TEXTSIZE, 0.2, 2.5, 10, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Own, ValidateGr, 0) \
  X(double, TRACEWID, 0.05, 1.0, 30, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateEqGr, 0) \
  X(ZaDbObjectId, TEXTSTYLE, ZA_DB_NOID, ZA_DB_NOID, 9, ID, Hook, 7, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Pointer, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Record, RW, Own, ValidateTextStyle, false) \
  X(ZaDbObjectId, CLAYER, ZA_DB_NOID, ZA_DB_NOID, 31, ID, Hook, 8, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Pointer, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateLayer, false) \
  X(ZaDbObjectId, CELTYPE, ZA_DB_NOID, ZA_DB_NOID, 32, ID, Hook, 6, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Pointer, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateLinetype, false) \
  X(ZaCmColor, CECOLOR, zaDbHeaderColor(ZaCmEntityColor::kByLayer), zaDbHeaderColor(ZaCmEntityColor::kByLayer), 33, C, Hook, 62, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Color, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Color, RW, Checked, ValidateCmColor) \
  X(double, CELTSCALE, 1.0, 1.0, 34, D, Real, 40, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateGr, 0) \
  X(double, CHAMFERA, 0.0, 0.0, 35, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateEqGr, 0) \
  X(double, CHAMFERB, 0.0, 0.0, 36, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateEqGr, 0) \
  X(double, CHAMFERC, 0.0, 0.0, 37, D, Real, 40, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateEqGr, 0) \
  X(double, CHAMFERD, 0.0, 0.0, 38, D, Real, 40, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Orient, RW, Checked, ValidateNone) \
  X(bool, DISPSILH, false, false, 39, B, Short, 70, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(ZaDbObjectId, DIMSTYLE, ZA_DB_NOID, ZA_DB_NOID, 40, ID, Hook, 2, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Pointer, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateDimStyle) \
  X(bool, DIMASO, true, true, 41, B, Short, 70, ZaDb::kDHL_1002, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, DIMSHO, true, true, 42, B, Short, 70, ZaDb::kDHL_1002, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bool, RW, Checked, ValidateNone) \
  X(std::int16_t, LUNITS, 2, 2, 43, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 1, 5) \
  X(std::int16_t, LUPREC, 4, 4, 44, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 8) \
  X(double, SKETCHINC, 0.1, 1.0, 45, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(double, FILLETRAD, 0.0, 0.0, 46, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateEqGr, 0) \
  X(std::int16_t, AUNITS, 0, 0, 47, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 4) \
  X(std::int16_t, AUPREC, 0, 0, 48, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 8) \
  X(ZaString, MENUNAME, ZaString(L"."), ZaString(L"."), 49, S, Hook, 1, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Text, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(double, ELEVATION, 0.0, 0.0, 50, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(double, PELEVATION, 0.0, 0.0, 51, D, Real, 40, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(double, THICKNESS, 0.0, 0.0, 52, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(bool, LIMCHECK, false, false, 53, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateBOOL) \
  X(bool, SKPOLY, false, false, 54, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(ZaDbDate, TDUCREATE, ZaDbDate(), ZaDbDate(), 0, N, Hook, 40, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Date, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Date, RO, Plain) \
  X(ZaDbDate, TDUUPDATE, ZaDbDate(), ZaDbDate(), 0, N, Hook, 40, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Date, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Date, RO, Plain) \
  X(ZaDbDate, TDINDWG, ZaDbDate(), ZaDbDate(), 0, N, Hook, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Date, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Date, RO, Plain) \
  X(ZaDbDate, TDUSRTIMER, ZaDbDate(), ZaDbDate(), 0, N, Hook, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Date, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Date, RO, Plain) \
  X(bool, USRTIMER, true, true, 55, B, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateBOOL) \
  X(std::int16_t, PDMODE, 0, 0, 56, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidatePDMODE) \
  X(double, PDSIZE, 0.0, 0.0, 57, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(double, PLINEWID, 0.0, 0.0, 58, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(bool, SPLFRAME, false, false, 59, B, Short, 70, ZaDb::kDHL_1003, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(std::int16_t, SPLINETYPE, 6, 6, 60, I16, Short, 70, ZaDb::kDHL_1003, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 5, 6) \
  X(std::int16_t, SPLINESEGS, 8, 8, 61, I16, Short, 70, ZaDb::kDHL_1003, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNonZero) \
  X(std::int16_t, SURFTAB1, 6, 6, 62, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(std::int16_t, SURFTAB2, 6, 6, 63, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(std::int16_t, SURFTYPE, 6, 6, 64, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 5, 8) \
  X(std::int16_t, SURFU, 6, 6, 65, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 200) \
  X(std::int16_t, SURFV, 6, 6, 66, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 200) \
  X(std::int16_t, USERI1, 0, 0, 67, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(std::int16_t, USERI2, 0, 0, 68, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(std::int16_t, USERI3, 0, 0, 69, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(std::int16_t, USERI4, 0, 0, 70, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(std::int16_t, USERI5, 0, 0, 71, I16, Short, 70, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(double, USERR1, 0.0, 0.0, 72, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(double, USERR2, 0.0, 0.0, 73, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(double, USERR3, 0.0, 0.0, 74, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(double, USERR4, 0.0, 0.0, 75, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(bool, PDFUNDERLAYSHADEDMODE, false, false, 76, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, TBool, RW, Checked, ValidateBOOL) \
  X(double, USERR5, 0.0, 0.0, 77, D, Real, 40, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(bool, WORLDVIEW, true, true, 78, B, Short, 70, ZaDb::kDHL_1002, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(std::int16_t, SHADEDGE, 3, 3, 79, I16, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 3) \
  X(std::int16_t, SHADEDIF, 70, 70, 80, I16, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 100) \
  X(bool, TILEMODE, true, true, 0, N, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Plain) \
  X(std::int16_t, MAXACTVP, 64, 64, 81, I16, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 2, 64) \
  X(ZaGePoint3d, PINSBASE, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 82, P3, Point, 10, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(bool, PLIMCHECK, false, false, 83, B, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateBOOL) \
  X(ZaGePoint3d, PEXTMIN, ZA_DB_P3(1e20, 1e20, 1e20), ZA_DB_P3(1e20, 1e20, 1e20), 84, P3, Point, 10, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, PEXTMAX, ZA_DB_P3(-1e20, -1e20, -1e20), ZA_DB_P3(-1e20, -1e20, -1e20), 85, P3, Point, 10, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint2d, PLIMMIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0), 86, P2, Point2, 10, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Point2, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint2d, PLIMMAX, ZA_DB_P2(12, 9), ZA_DB_P2(420, 297), 87, P2, Point2, 10, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Point2, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaDbObjectId, UCSNAME, ZA_DB_NOID, ZA_DB_NOID, 88, ID, Hook, 2, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Pointer, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateUcsRec) \
  X(ZaDbObjectId, PUCSNAME, ZA_DB_NOID, ZA_DB_NOID, 89, ID, Hook, 2, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Pointer, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateUcsRec) \
  X(std::int16_t, UNITMODE, 0, 0, 90, I16, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(bool, VISRETAIN, true, true, 91, B, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, PLINEGEN, false, false, 92, B, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, PSLTSCALE, true, true, 93, B, Short, 70, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(std::int16_t, TREEDEPTH, 3020, 3020, 94, I16, Short, 70, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(ZaDbObjectId, CMLSTYLE, ZA_DB_NOID, ZA_DB_NOID, 95, ID, Hook, 2, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Pointer, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateMLStyle) \
  X(std::int16_t, CMLJUST, 0, 0, 96, I16, Short, 70, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(double, CMLSCALE, 1.0, 20.0, 97, D, Real, 40, ZaDb::kDHL_1009, ZaDbHeaderDxf::kLast, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(std::int16_t, PROXYGRAPHICS, 1, 1, 98, I16, Short, 70, ZaDb::kDHL_1012, ZaDbHeaderDxf::kLast, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(ZaDb::MeasurementValue, MEASUREMENT, ZaDb::kEnglish, ZaDb::kMetric, 99, I8, Short, 70, ZaDb::kDHL_1012, ZaDbHeaderDxf::kLast, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(ZaDb::LineWeight, CELWEIGHT, ZaDb::kLnWtByLayer, ZaDb::kLnWtByLayer, 100, I16, Short, 370, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateLineWeight, false) \
  X(ZaDb::EndCaps, ENDCAPS, ZaDb::kEndCapNone, ZaDb::kEndCapNone, 101, I8, Byte, 280, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateRange, 0, 3) \
  X(ZaDb::JoinStyle, JOINSTYLE, ZaDb::kJnStylNone, ZaDb::kJnStylNone, 102, I8, Byte, 280, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateRange, 0, 3) \
  X(bool, LWDISPLAY, false, false, 103, B, Flag, 290, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Bool, RW, Checked, ValidateBOOL) \
  X(ZaDb::UnitsValue, INSUNITS, ZaDb::kUnitsInches, ZaDb::kUnitsMillimeters, 104, I8, Short, 70, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Short, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 24) \
  X(std::uint16_t, TSTACKALIGN, 1, 1, 105, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Short, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(std::uint16_t, TSTACKSIZE, 70, 70, 106, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Short, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 25, 125) \
  X(ZaString, HYPERLINKBASE, ZaString(), ZaString(), 107, S, Text, 1, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Text, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, String, RW, Checked, ValidateNone) \
  X(ZaString, STYLESHEET, ZaString(), ZaString(), 108, S, Text, 1, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Text, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(bool, XEDIT, true, true, 109, B, Flag, 290, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(std::int32_t, CEPSNTYPE, 0, 0, 110, I8, Short, 380, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Short, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaDbObjectId, CEPSNID, ZA_DB_NOID, ZA_DB_NOID, 111, ID, Hook, 390, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidatePSName) \
  X(bool, PSTYLEMODE, true, true, 0, N, Flag, 290, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, TBool, RO, Plain) \
  X(ZaString, FINGERPRINTGUID, zaDbNewFingerprintGuid(), zaDbNewFingerprintGuid(), 112, S, Name, 2, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Text, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaString, VERSIONGUID, ZaString(L"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"), ZaString(L"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"), 113, S, Name, 2, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Text, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(bool, EXTNAMES, true, true, 114, B, Flag, 290, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(double, PSVPSCALE, 0.0, 0.0, 115, D, Real, 40, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateEqGr, 0) \
  X(bool, OLESTARTUP, false, false, 116, B, Flag, 290, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(bool, PELLIPSE, false, false, 117, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Bit, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(std::uint16_t, ISOLINES, 4, 4, 118, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 2047) \
  X(std::uint16_t, TEXTQLTY, 50, 50, 119, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Short, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 100) \
  X(double, FACETRES, 0.5, 0.5, 120, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Real, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateRange, 0.01, 10) \
  X(ZaGePoint3d, UCSORG, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 0, N, FullPoint, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Plain) \
  X(ZaGeVector3d, UCSXDIR, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 0, 0), 0, N, FullVector, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Plain) \
  X(ZaGeVector3d, UCSYDIR, ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 1, 0), 0, N, FullVector, 10, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Plain) \
  X(ZaDbObjectId, PUCSBASE, ZA_DB_NOID, ZA_DB_NOID, 121, ID, Hook, 2, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Pointer, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateUcsRec) \
  X(ZaGePoint3d, PUCSORG, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 0, N, FullPoint, 10, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Plain) \
  X(ZaGeVector3d, PUCSXDIR, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 0, 0), 0, N, FullVector, 10, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Plain) \
  X(ZaGeVector3d, PUCSYDIR, ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 1, 0), 0, N, FullVector, 10, ZaDb::kDHL_1006, ZaDbHeaderDxf::kLast, Point, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kLast, Unnamed, No, Plain) \
  X(std::int16_t, PUCSORTHOVIEW, 0, 0, 122, I16, Short, 70, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Short, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateRange, 0, 6) \
  X(ZaGePoint3d, PUCSORGTOP, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 123, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, PUCSORGBOTTOM, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 124, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, PUCSORGLEFT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 125, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, PUCSORGRIGHT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 126, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, PUCSORGFRONT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 127, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, PUCSORGBACK, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 128, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaDbObjectId, UCSBASE, ZA_DB_NOID, ZA_DB_NOID, 129, ID, Hook, 2, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Pointer, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateUcsRec) \
  X(std::int16_t, UCSORTHOVIEW, 0, 0, 130, I16, Short, 70, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Short, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateRange, 0, 6) \
  X(ZaGePoint3d, UCSORGTOP, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 131, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, UCSORGBOTTOM, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 132, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, UCSORGLEFT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 133, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, UCSORGRIGHT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 134, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, UCSORGFRONT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 135, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(ZaGePoint3d, UCSORGBACK, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 136, P3, FullPoint, 10, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Point, ZaDb::kDHL_1014, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateNone) \
  X(std::int32_t, DWGCODEPAGE, 30, 30, 0, N, Hook, 3, ZaDb::kDHL_1004, ZaDbHeaderDxf::kLast, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, CodePage, RO, Plain) \
  X(ZaDbObjectId, CTABLESTYLE, ZA_DB_NOID, ZA_DB_NOID, 137, ID, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Record, RW, Checked, ValidateTableStyle) \
  X(ZaDbObjectId, CMLEADERSTYLE, ZA_DB_NOID, ZA_DB_NOID, 138, ID, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Record, RW, Own, ValidateMLeaderStyle) \
  X(bool, ANNOALLVISIBLE, true, true, 140, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, TBool, RW, Checked, ValidateBOOL) \
  X(std::int8_t, ANNOTATIVEDWG, 0, 0, 141, I8, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int8, RW, Checked, ValidateANNOTATIVEDWG) \
  X(bool, MSLTSCALE, true, true, 142, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, TBool, RW, Checked, ValidateBOOL) \
  X(std::int16_t, LAYEREVAL, 1, 1, 143, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(std::int16_t, LAYERNOTIFY, 15, 15, 144, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, -63, 63) \
  X(std::int16_t, LIGHTINGUNITS, 2, 2, 145, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(std::int16_t, LIGHTSINBLOCKS, 1, 1, 146, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, DBCSTATE, 0, 0, 147, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, INTERSECTIONCOLOR, 257, 257, 148, I16, Short, 70, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Short, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 257) \
  X(bool, INTERSECTIONDISPLAY, false, false, 149, B, Byte, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, ByteFlag, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Bool, RW, Checked, ValidateBOOL) \
  X(std::int16_t, HALOGAP, 0, 0, 150, I16, Byte, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Byte, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateNone) \
  X(std::int16_t, OBSCUREDCOLOR, 257, 257, 151, I16, Hook, 70, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Short, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 257) \
  X(std::int16_t, OBSCUREDLTYPE, 0, 0, 152, I16, Hook, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Byte, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 11) \
  X(std::int16_t, INDEXCTL, 0, 0, 153, I16, Byte, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Byte, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 3) \
  X(ZaString, PROJECTNAME, ZaString(), ZaString(), 154, S, Text, 1, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Text, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, String, RW, Checked, ValidateNone) \
  X(std::int16_t, SORTENTS, 127, 127, 155, I16, Byte, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Byte, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 127) \
  X(std::int16_t, DIMASSOC, 2, 2, 156, I16, Byte, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Byte, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(bool, HIDETEXT, true, true, 157, B, Byte, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, ByteFlag, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Bool, RW, Checked, ValidateBOOL) \
  X(std::int8_t, DRAWORDERCTL, 3, 3, 158, I8, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int8, RW, Checked, ValidateRange, 0, 3) \
  X(bool, HPINHERIT, false, false, 159, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, TBool, RW, Checked, ValidateBOOL) \
  X(ZaGePoint2d, HPORIGIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0), 160, P2, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Point2d, RW, Checked, ValidateNone) \
  X(std::int16_t, FIELDEVAL, 31, 31, 161, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 31) \
  X(double, MSOLESCALE, 1.0, 1.0, 162, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateEqGr, 0) \
  X(std::int16_t, UPDATETHUMBNAIL, 15, 15, 163, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 31) \
  X(std::int8_t, SOLIDHIST, 0, 0, 164, I8, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int8, RW, Checked, ValidateRange, 0, 1) \
  X(std::int8_t, SHOWHIST, 1, 1, 165, I8, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int8, RW, Checked, ValidateRange, 0, 2) \
  X(double, PSOLWIDTH, 0.25, 5.0, 166, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateRange, 2.2250738585072014e-308, 1.7976931348623157e+308) \
  X(std::int32_t, LOFTPARAM, 7, 7, 167, I8, Short, 70, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Short, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 15) \
  X(std::int32_t, LOFTNORMALS, ZaDb::kLoftSmooth, ZaDb::kLoftSmooth, 168, I16, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 6) \
  X(double, LOFTANG1, 1.5707963267948966, 1.5707963267948966, 169, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Orient, RW, Checked, ValidateRange, 0, 6.283185307179586) \
  X(double, LOFTANG2, 1.5707963267948966, 1.5707963267948966, 170, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Orient, RW, Checked, ValidateRange, 0, 6.283185307179586) \
  X(double, LOFTMAG1, 0.0, 0.0, 171, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateRange, 0, 1e+100) \
  X(double, LOFTMAG2, 0.0, 0.0, 172, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateRange, 0, 1e+100) \
  X(double, LATITUDE, 37.795, 37.795, 173, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateDouble, -90, 90) \
  X(double, LONGITUDE, -122.394, -122.394, 174, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateDouble, -180, 180) \
  X(double, NORTHDIRECTION, 0.0, 0.0, 175, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Orient, RW, Checked, ValidateNone) \
  X(std::int32_t, TIMEZONE, -8000, -8000, 176, I16, Short, 70, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Long, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, -12000, 13000) \
  X(std::int8_t, LIGHTGLYPHDISPLAY, 1, 1, 177, I8, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int8, RW, Checked, ValidateRange, 0, 1) \
  X(std::int8_t, TILEMODELIGHTSYNCH, 1, 1, 178, I8, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int8, RW, Checked, ValidateRange, 0, 1) \
  X(ZaCmColor, INTERFERECOLOR, zaDbHeaderColor(ZaCmEntityColor::kByLayer), zaDbHeaderColor(ZaCmEntityColor::kByLayer), 179, C, Hook, 62, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Color, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Color, RW, Checked, ValidateNone) \
  X(ZaDbObjectId, INTERFEREOBJVS, ZA_DB_NOID, ZA_DB_NOID, 180, ID, Reference, 345, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Pointer, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateVisualStyle) \
  X(ZaDbObjectId, INTERFEREVPVS, ZA_DB_NOID, ZA_DB_NOID, 181, ID, Reference, 346, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Pointer, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateVisualStyle) \
  X(ZaDbObjectId, DRAGVS, ZA_DB_NOID, ZA_DB_NOID, 182, ID, Reference, 349, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Pointer, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateVisualStyle) \
  X(std::int32_t, CSHADOW, 0, 0, 183, I8, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Int16, RW, Checked, ValidateRange, 0, 3) \
  X(double, SHADOWPLANELOCATION, 0.0, 0.0, 184, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(bool, CAMERADISPLAY, false, false, 185, B, Flag, 290, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Bit, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, TBool, RW, Checked, ValidateBOOL) \
  X(double, LENSLENGTH, 50.0, 50.0, 186, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidatePositiveNonZero) \
  X(double, CAMERAHEIGHT, 0.0, 0.0, 187, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(double, STEPSPERSEC, 2.0, 2.0, 188, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateRange, 1, 30) \
  X(double, STEPSIZE, 6.0, 6.0, 189, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateRange, 1e-06, 1000000) \
  X(double, 3DDWFPREC, 2.0, 2.0, 190, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateRange, 1, 6) \
  X(double, PSOLHEIGHT, 4.0, 80.0, 191, D, Real, 40, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Real, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Double, RW, Checked, ValidateNone) \
  X(ZaDbObjectId, CMATERIAL, ZA_DB_NOID, ZA_DB_NOID, 192, ID, Reference, 347, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Pointer, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Record, RW, Checked, ValidateMaterial) \
  X(std::int8_t, DWFFRAME, 2, 2, 193, I8, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateRange, 0, 2) \
  X(std::int8_t, DGNFRAME, 2, 2, 194, I8, Byte, 280, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, SignedByte, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateRange, 0, 2) \
  X(bool, REALWORLDSCALE, true, true, 195, B, Flag, 290, ZaDb::kDHL_1800, ZaDbHeaderDxf::kLast, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Bool, RW, Checked, ValidateBOOL) \
  X(std::int16_t, DXEVAL, 12, 12, 196, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 511) \
  X(std::int16_t, GEOLATLONGFORMAT, 1, 1, 197, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, GEOMARKERVISIBILITY, 1, 1, 198, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, PREVIEWTYPE, 0, 0, 199, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, EXPORTMODELSPACE, 0, 0, 200, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(std::int16_t, EXPORTPAPERSPACE, 0, 0, 201, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, EXPORTPAGESETUP, 0, 0, 202, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, FRAME, 3, 3, 203, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Unnamed, No, Checked, ValidateRange, 0, 3) \
  X(std::int16_t, PDFFRAME, 1, 1, 204, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Unnamed, No, Checked, ValidateRange, 0, 2) \
  X(std::int16_t, XCLIPFRAME, 2, 2, 205, I16, Hook, 280, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Hook, ZaDb::kDHL_1015, ZaDbHeaderDxf::kLast, Unnamed, No, Checked, ValidateRange, 0, 2) \
  X(std::int16_t, MESHTYPE, 1, 1, 206, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(std::int16_t, SKYSTATUS, 0, 0, 207, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(ZaString, HPLAYER, ZaString(L"."), ZaString(L"."), 208, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(std::int16_t, MIRRHATCH, 0, 0, 209, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(ZaCmTransparency, HPTRANSPARENCY, ZaCmTransparency(ZaCmTransparency::kErrorValue), ZaCmTransparency(ZaCmTransparency::kErrorValue), 210, T, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Transparency, RW, Checked, ValidateNone) \
  X(ZaCmColor, HPCOLOR, zaDbHeaderColor(ZaCmEntityColor::kNone), zaDbHeaderColor(ZaCmEntityColor::kNone), 211, C, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Color, RW, Checked, ValidateNone) \
  X(ZaCmColor, HPBACKGROUNDCOLOR, zaDbHeaderColor(ZaCmEntityColor::kNone), zaDbHeaderColor(ZaCmEntityColor::kNone), 212, C, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Color, RW, Checked, ValidateNone) \
  X(std::int64_t, REQUIREDVERSIONS, 0, 0, 0, N, Hook, 160, ZaDb::kDHL_1024, ZaDbHeaderDxf::kLast, Long64, ZaDb::kDHL_1024, ZaDbHeaderDxf::kLast, Int64, RO, Plain) \
  X(ZaCmTransparency, CETRANSPARENCY, ZaCmTransparency(), ZaCmTransparency(), 213, T, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Transparency, RW, Checked, ValidateTransparency) \
  X(ZaDbObjectId, CVIEWDETAILSTYLE, ZA_DB_NOID, ZA_DB_NOID, 214, ID, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Record, RW, Checked, ValidateViewDetailStyle) \
  X(ZaDbObjectId, CVIEWSECTIONSTYLE, ZA_DB_NOID, ZA_DB_NOID, 215, ID, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Record, RW, Checked, ValidateViewSectionStyle) \
  X(std::int16_t, WIPEOUTFRAME, 1, 1, 216, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(std::int16_t, POINTCLOUDCLIPFRAME, 2, 2, 217, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 2) \
  X(double, MLEADERSCALE, 1.0, 1.0, 218, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateMLeaderScale) \
  X(bool, DYNCONSTRAINTDISPLAY, false, false, 219, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, TBool, RW, Checked, ValidateBOOL) \
  X(std::int16_t, VIEWUPDATEAUTO, 1, 1, 220, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(double, VSACURVATUREHIGH, 1.0, 1.0, 221, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateNone) \
  X(double, VSACURVATURELOW, -1.0, -1.0, 222, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateNone) \
  X(std::int16_t, VSACURVATURETYPE, 0, 0, 223, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 3) \
  X(double, VSADRAFTANGLEHIGH, 3.0, 3.0, 224, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateDouble, -90, 90) \
  X(double, VSADRAFTANGLELOW, -3.0, -3.0, 225, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateDouble, -90, 90) \
  X(ZaString, VSAZEBRACOLOR1, ZaString(L"RGB:255,255,255"), ZaString(L"RGB:255,255,255"), 226, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(ZaString, VSAZEBRACOLOR2, ZaString(L"RGB:0,0,0"), ZaString(L"RGB:0,0,0"), 227, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(std::int16_t, VSAZEBRADIRECTION, 90, 90, 228, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 90) \
  X(std::int16_t, VSAZEBRASIZE, 45, 45, 229, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, -32768, 32767) \
  X(std::int16_t, VSAZEBRATYPE, 1, 1, 230, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(double, GEOMARKPOSITIONSIZE, 1.0, 1.0, 231, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateEqGr, 0) \
  X(std::int16_t, POINTCLOUDPOINTSIZE, 2, 2, 232, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 1, 10) \
  X(ZaString, DIMLAYER, ZaString(L"."), ZaString(L"."), 233, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(double, SECTIONOFFSETINC, 6.0, 6.0, 234, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateNone) \
  X(double, SECTIONTHICKNESSINC, 1.0, 1.0, 235, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateNone) \
  X(std::int16_t, XREFOVERRIDE, 0, 0, 236, I16, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int16, RW, Checked, ValidateRange, 0, 1) \
  X(ZaString, CENTERCROSSGAP, ZaString(L"0.05x"), ZaString(L"0.05x"), 237, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(ZaString, CENTERCROSSSIZE, ZaString(L"0.1x"), ZaString(L"0.1x"), 238, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(double, CENTEREXE, 0.12, 3.5, 239, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidateNone) \
  X(ZaString, CENTERLAYER, ZaString(L"."), ZaString(L"."), 240, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(double, CENTERLTSCALE, 1.0, 1.0, 241, D, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Double, RW, Checked, ValidatePositiveNonZero) \
  X(ZaString, CENTERLTYPE, ZaString(L"CENTER2"), ZaString(L"CENTER2"), 242, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(ZaString, CENTERLTYPEFILE, ZaString(L"acad.lin"), ZaString(L"acadiso.lin"), 243, S, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RW, Checked, ValidateNone) \
  X(bool, CENTERMARKEXE, true, true, 244, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, TBool, RW, Checked, ValidateBOOL) \
  X(ZaString, TRACECURRENT, ZaString(), ZaString(), 0, N, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, String, RO, Plain) \
  X(std::uint8_t, TRACEMODE, 0, 0, 0, N, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int8, RO, Plain) \
  X(std::uint8_t, TRACEDISPLAYMODE, 0, 0, 0, N, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, Int8, RO, Plain) \
  X(bool, MATERIALFBX, true, true, 245, B, No, 0, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, No, ZaDbHeaderDxf::kFirst, ZaDbHeaderDxf::kFirst, TBool, RW, Checked, ValidateBOOL)

/// The header-variable fields of the database record, with plain accessors
/// that neither check, record undo nor notify. Constructed at the imperial
/// defaults, except DWGCODEPAGE (0, "undefined").
class ZaDbHeaderVariables {
 public:
  // Most of the work is done before the body runs, by the initialisers that the table generates
  // for the fields. DWGCODEPAGE is the exception: its row gives 30 in both columns, yet a
  // constructed object holds 0. A new object and one reset with kEnglish therefore differ, 0
  // against 30, and 0 can be read as a code page that has not been set yet. FINGERPRINTGUID
  // differs as well, because its default is a function call that makes a new GUID each time it is
  // evaluated, so two objects constructed one after the other do not share a fingerprint.
  ZaDbHeaderVariables();

  /// Every variable of the table at its default: imperial for kEnglish,
  /// metric for any other value (MEASUREMENT then reads kMetric).
  void setHeaderDefaults(ZaDb::MeasurementValue measurement);

// Makes one getter and one setter from the type and the name of a row; the other named columns go
// unused, and the dots take up the rest, whose number varies because ValidateRange has two
// arguments and ValidateNone has none. LTSCALE gives getLTSCALE, setLTSCALE and m_LTSCALE. Pasting
// a prefix also makes 3DDWFPREC usable, which could not be an identifier by itself. The getter
// returns a copy, so changing the result leaves the drawing alone. The setter stores whatever it
// is given: setLUPREC(99) succeeds here although the rule of that row is 0 to 8.
#define ZA_DB_HDR_ACCESSORS(T, N, imp, met, kind, F, ...) \
  T get##N() const { return m_##N; }        \
  void set##N(const T& value) { m_##N = value; }
  // Each row yields a pair of public members, including the rows marked RO or Plain: the access
  // column limits only the route by name, so TDUCREATE has a setter here although it has none by
  // name. A new row needs no edit at this place, and a name used twice does not compile, because
  // its members would be declared twice. The columns are matched by position, so inserting one
  // among the first six shifts the meaning in this macro and in the field macro below, and both
  // parameter lists must change with the table. Compiler messages about any accessor point to this
  // one line.
  ZA_DB_HEADER_VARS(ZA_DB_HDR_ACCESSORS)
#undef ZA_DB_HDR_ACCESSORS

  /// The number of variables of the table.
  static int headerVariableCount();
  /// The name of variable `index` (0 .. count-1) in declared order; null outside.
  static const char* headerVariableName(int index);

 private:
  // Gives the filer of the DWG header section direct use of the private fields. It can bind a
  // reference to a field and read into it or write from it, which the accessors do not allow
  // because the getters return copies. The price is that the field names and types are part of
  // what that class may rely on: changing the m_ prefix or the type column of a row can affect it
  // as well as the accessors. The declaration also introduces the class name, so no include is
  // needed here. Friendship is not inherited, so a class derived from the filer gets no access of
  // its own.
  friend class ZaDbHeaderSectionFiler;
  // Grants the same direct access to a second type, separately, because friendship does not pass
  // from one friend to another. Whatever is stored through it goes straight into the field, as
  // with the plain setters above: the rule column is not applied, no undo record is written under
  // the undo kind of the row, and nobody is notified. Code that uses this access must therefore
  // keep the values within the ranges of the table itself and must not count on undo to bring back
  // what it replaced.
  friend struct ZaDbHeaderAudit;
// Declares the field with the imperial column as its initialiser; the metric column is ignored
// here and takes effect only through setHeaderDefaults. TEXTSIZE thus starts at 0.2 and becomes
// 2.5 for a metric drawing, and CENTERLTYPEFILE goes from acad.lin to acadiso.lin. The equals sign
// demands a default that converts implicitly to the type of the row. That is why MEASUREMENT is
// given as ZaDb::kEnglish and not as 0, since an integer does not convert to an enumeration by
// itself, while a plain 1 is fine for a 16-bit integer.
#define ZA_DB_HDR_FIELD(T, N, imp, met, kind, F, ...) T m_##N = imp;
  // The fields are laid out and initialised in the order of the rows, so moving a row changes the
  // object's layout, and everything that includes this header must be rebuilt. It also shifts the
  // index under which headerVariableName finds the variables, so an index should not be stored as
  // a lasting key. The order in DXF and DWG files is not affected. The members are held by value,
  // which is why the headers for colours, dates, ids, points and texts are included above and not
  // merely declared. Variables marked No in both forms, such as HPLAYER, take space here too,
  // although neither header section files them.
  ZA_DB_HEADER_VARS(ZA_DB_HDR_FIELD)
#undef ZA_DB_HDR_FIELD
};
