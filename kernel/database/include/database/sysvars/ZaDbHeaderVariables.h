// The header variables of a drawing: one declaration table that gives the
// fields in declared order, their imperial and metric defaults and their
// plain accessors. The DWG header filing reads and writes them through the
// accessors this table makes.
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

#define ZA_DB_P3(x, y, z) ZaGePoint3d(x, y, z)
#define ZA_DB_P2(x, y) ZaGePoint2d(x, y)
#define ZA_DB_NOID ZaDbObjectId()
#define ZA_DB_ORIGIN ZaGePoint3d(0, 0, 0)

// X(type, NAME, imperial default, metric default, undo kind, undo field),
// in declared order. The undo kind is the kind of the database undo record
// that keeps the variable's previous value (0: none), the field says how
// the value is filed in it: B bool, I8 and I16 integers, D double, P2 and
// P3 points, S text, ID hard pointer, C colour, T transparency, N none.
#define ZA_DB_HEADER_VARS(X)                                                                                   \
  X(double, ANGBASE, 0.0, 0.0, 16, D)                                                                          \
  X(bool, ANGDIR, false, false, 17, B)                                                                         \
  X(ZaGePoint3d, INSBASE, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 18, P3)                                                  \
  X(ZaGePoint3d, EXTMIN, ZA_DB_P3(1e20, 1e20, 1e20), ZA_DB_P3(1e20, 1e20, 1e20), 19, P3)                       \
  X(ZaGePoint3d, EXTMAX, ZA_DB_P3(-1e20, -1e20, -1e20), ZA_DB_P3(-1e20, -1e20, -1e20), 20, P3)                 \
  X(ZaGePoint2d, LIMMIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0), 21, P2)                                               \
  X(ZaGePoint2d, LIMMAX, ZA_DB_P2(12, 9), ZA_DB_P2(420, 297), 22, P2)                                          \
  X(bool, ORTHOMODE, false, false, 23, B)                                                                      \
  X(bool, REGENMODE, true, true, 24, B)                                                                        \
  X(bool, FILLMODE, true, true, 25, B)                                                                         \
  X(bool, QTEXTMODE, false, false, 26, B)                                                                      \
  X(bool, MIRRTEXT, false, false, 27, B)                                                                       \
  X(double, LTSCALE, 1.0, 1.0, 28, D)                                                                          \
  X(std::int16_t, ATTMODE, 1, 1, 29, I16)                                                                      \
  X(double, TEXTSIZE, 0.2, 2.5, 10, D)                                                                         \
  X(double, TRACEWID, 0.05, 1.0, 30, D)                                                                        \
  X(ZaDbObjectId, TEXTSTYLE, ZA_DB_NOID, ZA_DB_NOID, 9, ID)                                                    \
  X(ZaDbObjectId, CLAYER, ZA_DB_NOID, ZA_DB_NOID, 31, ID)                                                      \
  X(ZaDbObjectId, CELTYPE, ZA_DB_NOID, ZA_DB_NOID, 32, ID)                                                     \
  X(ZaCmColor, CECOLOR, zaDbHeaderColor(ZaCmEntityColor::kByLayer), zaDbHeaderColor(ZaCmEntityColor::kByLayer), 33, C) \
  X(double, CELTSCALE, 1.0, 1.0, 34, D)                                                                        \
  X(double, CHAMFERA, 0.0, 0.0, 35, D)                                                                         \
  X(double, CHAMFERB, 0.0, 0.0, 36, D)                                                                         \
  X(double, CHAMFERC, 0.0, 0.0, 37, D)                                                                         \
  X(double, CHAMFERD, 0.0, 0.0, 38, D)                                                                         \
  X(bool, DISPSILH, false, false, 39, B)                                                                       \
  X(ZaDbObjectId, DIMSTYLE, ZA_DB_NOID, ZA_DB_NOID, 40, ID)                                                    \
  X(bool, DIMASO, true, true, 41, B)                                                                           \
  X(bool, DIMSHO, true, true, 42, B)                                                                           \
  X(std::int16_t, LUNITS, 2, 2, 43, I16)                                                                       \
  X(std::int16_t, LUPREC, 4, 4, 44, I16)                                                                       \
  X(double, SKETCHINC, 0.1, 1.0, 45, D)                                                                        \
  X(double, FILLETRAD, 0.0, 0.0, 46, D)                                                                        \
  X(std::int16_t, AUNITS, 0, 0, 47, I16)                                                                       \
  X(std::int16_t, AUPREC, 0, 0, 48, I16)                                                                       \
  X(ZaString, MENUNAME, ZaString(L"."), ZaString(L"."), 49, S)                                                 \
  X(double, ELEVATION, 0.0, 0.0, 50, D)                                                                        \
  X(double, PELEVATION, 0.0, 0.0, 51, D)                                                                       \
  X(double, THICKNESS, 0.0, 0.0, 52, D)                                                                        \
  X(bool, LIMCHECK, false, false, 53, B)                                                                       \
  X(bool, SKPOLY, false, false, 54, B)                                                                         \
  X(ZaDbDate, TDUCREATE, ZaDbDate(), ZaDbDate(), 0, N)                                                         \
  X(ZaDbDate, TDUUPDATE, ZaDbDate(), ZaDbDate(), 0, N)                                                         \
  X(ZaDbDate, TDINDWG, ZaDbDate(), ZaDbDate(), 0, N)                                                           \
  X(ZaDbDate, TDUSRTIMER, ZaDbDate(), ZaDbDate(), 0, N)                                                        \
  X(bool, USRTIMER, true, true, 55, B)                                                                         \
  X(std::int16_t, PDMODE, 0, 0, 56, I16)                                                                       \
  X(double, PDSIZE, 0.0, 0.0, 57, D)                                                                           \
  X(double, PLINEWID, 0.0, 0.0, 58, D)                                                                         \
  X(bool, SPLFRAME, false, false, 59, B)                                                                       \
  X(std::int16_t, SPLINETYPE, 6, 6, 60, I16)                                                                   \
  X(std::int16_t, SPLINESEGS, 8, 8, 61, I16)                                                                   \
  X(std::int16_t, SURFTAB1, 6, 6, 62, I16)                                                                     \
  X(std::int16_t, SURFTAB2, 6, 6, 63, I16)                                                                     \
  X(std::int16_t, SURFTYPE, 6, 6, 64, I16)                                                                     \
  X(std::int16_t, SURFU, 6, 6, 65, I16)                                                                        \
  X(std::int16_t, SURFV, 6, 6, 66, I16)                                                                        \
  X(std::int16_t, USERI1, 0, 0, 67, I16)                                                                       \
  X(std::int16_t, USERI2, 0, 0, 68, I16)                                                                       \
  X(std::int16_t, USERI3, 0, 0, 69, I16)                                                                       \
  X(std::int16_t, USERI4, 0, 0, 70, I16)                                                                       \
  X(std::int16_t, USERI5, 0, 0, 71, I16)                                                                       \
  X(double, USERR1, 0.0, 0.0, 72, D)                                                                           \
  X(double, USERR2, 0.0, 0.0, 73, D)                                                                           \
  X(double, USERR3, 0.0, 0.0, 74, D)                                                                           \
  X(double, USERR4, 0.0, 0.0, 75, D)                                                                           \
  X(bool, PDFUNDERLAYSHADEDMODE, false, false, 76, B)                                                          \
  X(double, USERR5, 0.0, 0.0, 77, D)                                                                           \
  X(bool, WORLDVIEW, true, true, 78, B)                                                                        \
  X(std::int16_t, SHADEDGE, 3, 3, 79, I16)                                                                     \
  X(std::int16_t, SHADEDIF, 70, 70, 80, I16)                                                                   \
  X(bool, TILEMODE, true, true, 0, N)                                                                          \
  X(std::int16_t, MAXACTVP, 64, 64, 81, I16)                                                                   \
  X(ZaGePoint3d, PINSBASE, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 82, P3)                                                 \
  X(bool, PLIMCHECK, false, false, 83, B)                                                                      \
  X(ZaGePoint3d, PEXTMIN, ZA_DB_P3(1e20, 1e20, 1e20), ZA_DB_P3(1e20, 1e20, 1e20), 84, P3)                      \
  X(ZaGePoint3d, PEXTMAX, ZA_DB_P3(-1e20, -1e20, -1e20), ZA_DB_P3(-1e20, -1e20, -1e20), 85, P3)                \
  X(ZaGePoint2d, PLIMMIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0), 86, P2)                                              \
  X(ZaGePoint2d, PLIMMAX, ZA_DB_P2(12, 9), ZA_DB_P2(420, 297), 87, P2)                                         \
  X(ZaDbObjectId, UCSNAME, ZA_DB_NOID, ZA_DB_NOID, 88, ID)                                                     \
  X(ZaDbObjectId, PUCSNAME, ZA_DB_NOID, ZA_DB_NOID, 89, ID)                                                    \
  X(std::int16_t, UNITMODE, 0, 0, 90, I16)                                                                     \
  X(bool, VISRETAIN, true, true, 91, B)                                                                        \
  X(bool, PLINEGEN, false, false, 92, B)                                                                       \
  X(bool, PSLTSCALE, true, true, 93, B)                                                                        \
  X(std::int16_t, TREEDEPTH, 3020, 3020, 94, I16)                                                              \
  X(ZaDbObjectId, CMLSTYLE, ZA_DB_NOID, ZA_DB_NOID, 95, ID)                                                    \
  X(std::int16_t, CMLJUST, 0, 0, 96, I16)                                                                      \
  X(double, CMLSCALE, 1.0, 20.0, 97, D)                                                                        \
  X(std::int16_t, PROXYGRAPHICS, 1, 1, 98, I16)                                                                \
  X(ZaDb::MeasurementValue, MEASUREMENT, ZaDb::kEnglish, ZaDb::kMetric, 99, I8)                                \
  X(ZaDb::LineWeight, CELWEIGHT, ZaDb::kLnWtByLayer, ZaDb::kLnWtByLayer, 100, I16)                             \
  X(ZaDb::EndCaps, ENDCAPS, ZaDb::kEndCapNone, ZaDb::kEndCapNone, 101, I8)                                     \
  X(ZaDb::JoinStyle, JOINSTYLE, ZaDb::kJnStylNone, ZaDb::kJnStylNone, 102, I8)                                 \
  X(bool, LWDISPLAY, false, false, 103, B)                                                                     \
  X(ZaDb::UnitsValue, INSUNITS, ZaDb::kUnitsInches, ZaDb::kUnitsMillimeters, 104, I8)                          \
  X(std::uint16_t, TSTACKALIGN, 1, 1, 105, I16)                                                                \
  X(std::uint16_t, TSTACKSIZE, 70, 70, 106, I16)                                                               \
  X(ZaString, HYPERLINKBASE, ZaString(), ZaString(), 107, S)                                                   \
  X(ZaString, STYLESHEET, ZaString(), ZaString(), 108, S)                                                      \
  X(bool, XEDIT, true, true, 109, B)                                                                           \
  X(std::int32_t, CEPSNTYPE, 0, 0, 110, I8)                                                                    \
  X(ZaDbObjectId, CEPSNID, ZA_DB_NOID, ZA_DB_NOID, 111, ID)                                                    \
  X(bool, PSTYLEMODE, true, true, 0, N)                                                                        \
  X(ZaString, FINGERPRINTGUID, zaDbNewFingerprintGuid(), zaDbNewFingerprintGuid(), 112, S)                     \
  X(ZaString, VERSIONGUID, ZaString(L"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"), \
    ZaString(L"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"), 113, S) \
  X(bool, EXTNAMES, true, true, 114, B)                                                                        \
  X(double, PSVPSCALE, 0.0, 0.0, 115, D)                                                                       \
  X(bool, OLESTARTUP, false, false, 116, B)                                                                    \
  X(bool, PELLIPSE, false, false, 117, B)                                                                      \
  X(std::uint16_t, ISOLINES, 4, 4, 118, I16)                                                                   \
  X(std::uint16_t, TEXTQLTY, 50, 50, 119, I16)                                                                 \
  X(double, FACETRES, 0.5, 0.5, 120, D)                                                                        \
  X(ZaGePoint3d, UCSORG, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 0, N)                                                     \
  X(ZaGeVector3d, UCSXDIR, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 0, 0), 0, N)                                 \
  X(ZaGeVector3d, UCSYDIR, ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 1, 0), 0, N)                                 \
  X(ZaDbObjectId, PUCSBASE, ZA_DB_NOID, ZA_DB_NOID, 121, ID)                                                   \
  X(ZaGePoint3d, PUCSORG, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 0, N)                                                    \
  X(ZaGeVector3d, PUCSXDIR, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 0, 0), 0, N)                                \
  X(ZaGeVector3d, PUCSYDIR, ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 1, 0), 0, N)                                \
  X(std::int16_t, PUCSORTHOVIEW, 0, 0, 122, I16)                                                               \
  X(ZaGePoint3d, PUCSORGTOP, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 123, P3)                                              \
  X(ZaGePoint3d, PUCSORGBOTTOM, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 124, P3)                                           \
  X(ZaGePoint3d, PUCSORGLEFT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 125, P3)                                             \
  X(ZaGePoint3d, PUCSORGRIGHT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 126, P3)                                            \
  X(ZaGePoint3d, PUCSORGFRONT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 127, P3)                                            \
  X(ZaGePoint3d, PUCSORGBACK, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 128, P3)                                             \
  X(ZaDbObjectId, UCSBASE, ZA_DB_NOID, ZA_DB_NOID, 129, ID)                                                    \
  X(std::int16_t, UCSORTHOVIEW, 0, 0, 130, I16)                                                                \
  X(ZaGePoint3d, UCSORGTOP, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 131, P3)                                               \
  X(ZaGePoint3d, UCSORGBOTTOM, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 132, P3)                                            \
  X(ZaGePoint3d, UCSORGLEFT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 133, P3)                                              \
  X(ZaGePoint3d, UCSORGRIGHT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 134, P3)                                             \
  X(ZaGePoint3d, UCSORGFRONT, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 135, P3)                                             \
  X(ZaGePoint3d, UCSORGBACK, ZA_DB_ORIGIN, ZA_DB_ORIGIN, 136, P3)                                              \
  X(std::int32_t, DWGCODEPAGE, 30, 30, 0, N)                                                                   \
  X(ZaDbObjectId, CTABLESTYLE, ZA_DB_NOID, ZA_DB_NOID, 137, ID)                                                \
  X(ZaDbObjectId, CMLEADERSTYLE, ZA_DB_NOID, ZA_DB_NOID, 138, ID)                                              \
  X(bool, ANNOALLVISIBLE, true, true, 140, B)                                                                  \
  X(std::int8_t, ANNOTATIVEDWG, 0, 0, 141, I8)                                                                 \
  X(bool, MSLTSCALE, true, true, 142, B)                                                                       \
  X(std::int16_t, LAYEREVAL, 1, 1, 143, I16)                                                                   \
  X(std::int16_t, LAYERNOTIFY, 15, 15, 144, I16)                                                               \
  X(std::int16_t, LIGHTINGUNITS, 2, 2, 145, I16)                                                               \
  X(std::int16_t, LIGHTSINBLOCKS, 1, 1, 146, I16)                                                              \
  X(std::int16_t, DBCSTATE, 0, 0, 147, I16)                                                                    \
  X(std::int16_t, INTERSECTIONCOLOR, 257, 257, 148, I16)                                                       \
  X(bool, INTERSECTIONDISPLAY, false, false, 149, B)                                                           \
  X(std::int16_t, HALOGAP, 0, 0, 150, I16)                                                                     \
  X(std::int16_t, OBSCUREDCOLOR, 257, 257, 151, I16)                                                           \
  X(std::int16_t, OBSCUREDLTYPE, 0, 0, 152, I16)                                                               \
  X(std::int16_t, INDEXCTL, 0, 0, 153, I16)                                                                    \
  X(ZaString, PROJECTNAME, ZaString(), ZaString(), 154, S)                                                     \
  X(std::int16_t, SORTENTS, 127, 127, 155, I16)                                                                \
  X(std::int16_t, DIMASSOC, 2, 2, 156, I16)                                                                    \
  X(bool, HIDETEXT, true, true, 157, B)                                                                        \
  X(std::int8_t, DRAWORDERCTL, 3, 3, 158, I8)                                                                  \
  X(bool, HPINHERIT, false, false, 159, B)                                                                     \
  X(ZaGePoint2d, HPORIGIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0), 160, P2)                                            \
  X(std::int16_t, FIELDEVAL, 31, 31, 161, I16)                                                                 \
  X(double, MSOLESCALE, 1.0, 1.0, 162, D)                                                                      \
  X(std::int16_t, UPDATETHUMBNAIL, 15, 15, 163, I16)                                                           \
  X(std::int8_t, SOLIDHIST, 0, 0, 164, I8)                                                                     \
  X(std::int8_t, SHOWHIST, 1, 1, 165, I8)                                                                      \
  X(double, PSOLWIDTH, 0.25, 5.0, 166, D)                                                                      \
  X(std::int32_t, LOFTPARAM, 7, 7, 167, I8)                                                                    \
  X(std::int32_t, LOFTNORMALS, ZaDb::kLoftSmooth, ZaDb::kLoftSmooth, 168, I16)                                                                 \
  X(double, LOFTANG1, 1.5707963267948966, 1.5707963267948966, 169, D)                                          \
  X(double, LOFTANG2, 1.5707963267948966, 1.5707963267948966, 170, D)                                          \
  X(double, LOFTMAG1, 0.0, 0.0, 171, D)                                                                        \
  X(double, LOFTMAG2, 0.0, 0.0, 172, D)                                                                        \
  X(double, LATITUDE, 37.795, 37.795, 173, D)                                                                  \
  X(double, LONGITUDE, -122.394, -122.394, 174, D)                                                             \
  X(double, NORTHDIRECTION, 0.0, 0.0, 175, D)                                                                  \
  X(std::int32_t, TIMEZONE, -8000, -8000, 176, I16)                                                            \
  X(std::int8_t, LIGHTGLYPHDISPLAY, 1, 1, 177, I8)                                                             \
  X(std::int8_t, TILEMODELIGHTSYNCH, 1, 1, 178, I8)                                                            \
  X(ZaCmColor, INTERFERECOLOR, zaDbHeaderColor(ZaCmEntityColor::kByLayer), zaDbHeaderColor(ZaCmEntityColor::kByLayer), 179, C) \
  X(ZaDbObjectId, INTERFEREOBJVS, ZA_DB_NOID, ZA_DB_NOID, 180, ID)                                             \
  X(ZaDbObjectId, INTERFEREVPVS, ZA_DB_NOID, ZA_DB_NOID, 181, ID)                                              \
  X(ZaDbObjectId, DRAGVS, ZA_DB_NOID, ZA_DB_NOID, 182, ID)                                                     \
  X(std::int32_t, CSHADOW, 0, 0, 183, I8)                                                                      \
  X(double, SHADOWPLANELOCATION, 0.0, 0.0, 184, D)                                                             \
  X(bool, CAMERADISPLAY, false, false, 185, B)                                                                 \
  X(double, LENSLENGTH, 50.0, 50.0, 186, D)                                                                    \
  X(double, CAMERAHEIGHT, 0.0, 0.0, 187, D)                                                                    \
  X(double, STEPSPERSEC, 2.0, 2.0, 188, D)                                                                     \
  X(double, STEPSIZE, 6.0, 6.0, 189, D)                                                                        \
  X(double, 3DDWFPREC, 2.0, 2.0, 190, D)                                                                       \
  X(double, PSOLHEIGHT, 4.0, 80.0, 191, D)                                                                     \
  X(ZaDbObjectId, CMATERIAL, ZA_DB_NOID, ZA_DB_NOID, 192, ID)                                                  \
  X(std::int8_t, DWFFRAME, 2, 2, 193, I8)                                                                      \
  X(std::int8_t, DGNFRAME, 2, 2, 194, I8)                                                                      \
  X(bool, REALWORLDSCALE, true, true, 195, B)                                                                  \
  X(std::int16_t, DXEVAL, 12, 12, 196, I16)                                                                    \
  X(std::int16_t, GEOLATLONGFORMAT, 1, 1, 197, I16)                                                            \
  X(std::int16_t, GEOMARKERVISIBILITY, 1, 1, 198, I16)                                                         \
  X(std::int16_t, PREVIEWTYPE, 0, 0, 199, I16)                                                                 \
  X(std::int16_t, EXPORTMODELSPACE, 0, 0, 200, I16)                                                            \
  X(std::int16_t, EXPORTPAPERSPACE, 0, 0, 201, I16)                                                            \
  X(std::int16_t, EXPORTPAGESETUP, 0, 0, 202, I16)                                                             \
  X(std::int16_t, FRAME, 3, 3, 203, I16)                                                                       \
  X(std::int16_t, PDFFRAME, 1, 1, 204, I16)                                                                    \
  X(std::int16_t, XCLIPFRAME, 2, 2, 205, I16)                                                                  \
  X(std::int16_t, MESHTYPE, 1, 1, 206, I16)                                                                    \
  X(std::int16_t, SKYSTATUS, 0, 0, 207, I16)                                                                   \
  X(ZaString, HPLAYER, ZaString(L"."), ZaString(L"."), 208, S)                                                 \
  X(std::int16_t, MIRRHATCH, 0, 0, 209, I16)                                                                   \
  X(ZaCmTransparency, HPTRANSPARENCY, ZaCmTransparency(ZaCmTransparency::kErrorValue), \
    ZaCmTransparency(ZaCmTransparency::kErrorValue), 210, T) \
  X(ZaCmColor, HPCOLOR, zaDbHeaderColor(ZaCmEntityColor::kNone), zaDbHeaderColor(ZaCmEntityColor::kNone), 211, C) \
  X(ZaCmColor, HPBACKGROUNDCOLOR, zaDbHeaderColor(ZaCmEntityColor::kNone), zaDbHeaderColor(ZaCmEntityColor::kNone), 212, C) \
  X(std::int64_t, REQUIREDVERSIONS, 0, 0, 0, N)                                                                \
  X(ZaCmTransparency, CETRANSPARENCY, ZaCmTransparency(), ZaCmTransparency(), 213, T)                          \
  X(ZaDbObjectId, CVIEWDETAILSTYLE, ZA_DB_NOID, ZA_DB_NOID, 214, ID)                                           \
  X(ZaDbObjectId, CVIEWSECTIONSTYLE, ZA_DB_NOID, ZA_DB_NOID, 215, ID)                                          \
  X(std::int16_t, WIPEOUTFRAME, 1, 1, 216, I16)                                                                \
  X(std::int16_t, POINTCLOUDCLIPFRAME, 2, 2, 217, I16)                                                         \
  X(double, MLEADERSCALE, 1.0, 1.0, 218, D)                                                                    \
  X(bool, DYNCONSTRAINTDISPLAY, false, false, 219, B)                                                          \
  X(std::int16_t, VIEWUPDATEAUTO, 1, 1, 220, I16)                                                              \
  X(double, VSACURVATUREHIGH, 1.0, 1.0, 221, D)                                                                \
  X(double, VSACURVATURELOW, -1.0, -1.0, 222, D)                                                               \
  X(std::int16_t, VSACURVATURETYPE, 0, 0, 223, I16)                                                            \
  X(double, VSADRAFTANGLEHIGH, 3.0, 3.0, 224, D)                                                               \
  X(double, VSADRAFTANGLELOW, -3.0, -3.0, 225, D)                                                              \
  X(ZaString, VSAZEBRACOLOR1, ZaString(L"RGB:255,255,255"), ZaString(L"RGB:255,255,255"), 226, S)              \
  X(ZaString, VSAZEBRACOLOR2, ZaString(L"RGB:0,0,0"), ZaString(L"RGB:0,0,0"), 227, S)                          \
  X(std::int16_t, VSAZEBRADIRECTION, 90, 90, 228, I16)                                                         \
  X(std::int16_t, VSAZEBRASIZE, 45, 45, 229, I16)                                                              \
  X(std::int16_t, VSAZEBRATYPE, 1, 1, 230, I16)                                                                \
  X(double, GEOMARKPOSITIONSIZE, 1.0, 1.0, 231, D)                                                             \
  X(std::int16_t, POINTCLOUDPOINTSIZE, 2, 2, 232, I16)                                                         \
  X(ZaString, DIMLAYER, ZaString(L"."), ZaString(L"."), 233, S)                                                \
  X(double, SECTIONOFFSETINC, 6.0, 6.0, 234, D)                                                                \
  X(double, SECTIONTHICKNESSINC, 1.0, 1.0, 235, D)                                                             \
  X(std::int16_t, XREFOVERRIDE, 0, 0, 236, I16)                                                                \
  X(ZaString, CENTERCROSSGAP, ZaString(L"0.05x"), ZaString(L"0.05x"), 237, S)                                  \
  X(ZaString, CENTERCROSSSIZE, ZaString(L"0.1x"), ZaString(L"0.1x"), 238, S)                                   \
  X(double, CENTEREXE, 0.12, 3.5, 239, D)                                                                      \
  X(ZaString, CENTERLAYER, ZaString(L"."), ZaString(L"."), 240, S)                                             \
  X(double, CENTERLTSCALE, 1.0, 1.0, 241, D)                                                                   \
  X(ZaString, CENTERLTYPE, ZaString(L"CENTER2"), ZaString(L"CENTER2"), 242, S)                                 \
  X(ZaString, CENTERLTYPEFILE, ZaString(L"acad.lin"), ZaString(L"acadiso.lin"), 243, S)                        \
  X(bool, CENTERMARKEXE, true, true, 244, B)                                                                   \
  X(ZaString, TRACECURRENT, ZaString(), ZaString(), 0, N)                                                      \
  X(std::uint8_t, TRACEMODE, 0, 0, 0, N)                                                                       \
  X(std::uint8_t, TRACEDISPLAYMODE, 0, 0, 0, N)                                                                \
  X(bool, MATERIALFBX, true, true, 245, B)

/// The header-variable fields of the database record, with plain accessors
/// that neither check, record undo nor notify. Constructed at the imperial
/// defaults, except DWGCODEPAGE (0, "undefined").
class ZaDbHeaderVariables {
 public:
  ZaDbHeaderVariables();

  /// Every variable of the table at its default: imperial for kEnglish,
  /// metric for any other value (MEASUREMENT then reads kMetric).
  void setHeaderDefaults(ZaDb::MeasurementValue measurement);

#define ZA_DB_HDR_ACCESSORS(T, N, imp, met, kind, F) \
  T get##N() const { return m_##N; }        \
  void set##N(const T& value) { m_##N = value; }
  ZA_DB_HEADER_VARS(ZA_DB_HDR_ACCESSORS)
#undef ZA_DB_HDR_ACCESSORS

  /// The number of variables of the table.
  static int headerVariableCount();
  /// The name of variable `index` (0 .. count-1) in declared order; null outside.
  static const char* headerVariableName(int index);

 private:
  friend class ZaDbHeaderSectionFiler;
  friend struct ZaDbHeaderAudit;
#define ZA_DB_HDR_FIELD(T, N, imp, met, kind, F) T m_##N = imp;
  ZA_DB_HEADER_VARS(ZA_DB_HDR_FIELD)
#undef ZA_DB_HDR_FIELD
};
