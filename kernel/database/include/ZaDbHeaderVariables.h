// The header variables of a drawing: one declaration table that gives the
// fields in declared order, their imperial and metric defaults and their
// plain accessors. The DWG header filing reads and writes them through the
// accessors this table makes.
#pragma once

#include <cstdint>

#include "ZaCmColor.h"
#include "ZaCmTransparency.h"
#include "ZaDbDate.h"
#include "ZaDbHeaderTypes.h"
#include "ZaDbObjectId.h"
#include "ZaGePoint2d.h"
#include "ZaGePoint3d.h"
#include "ZaGeVector3d.h"
#include "ZaString.h"

/// A colour of the given method, for the colour defaults of the table.
inline ZaCmColor zaDbHeaderColor(ZaCmEntityColor::ColorMethod method) { return ZaCmColor(method); }
/// A new GUID in lower-case brace form, the default of FINGERPRINTGUID.
ZaString zaDbNewFingerprintGuid();

// The shorthands here stay defined because the table that uses them expands only where an X macro
// is applied to it, in this header or in a source file that includes it; undefining them after the
// table would break each such expansion. The parentheses of the call shield its commas, so a whole
// point counts as one macro argument. The extents rows use this form for an inverted box: with
// EXTMIN at 1e20 and EXTMAX at -1e20, minimum exceeds maximum, so the box holds nothing. Taking
// min and max with a first x of 3 gives min(1e20, 3) = 3 and max(-1e20, 3) = 3.
#define ZA_DB_P3(x, y, z) ZaGePoint3d(x, y, z)
// The two-dimensional form serves the limits rows and HPORIGIN. It is where the two default
// columns visibly part: LIMMAX and PLIMMAX are (12, 9) in the imperial column and (420, 297) in
// the metric one, while the matching minimum corners are (0, 0) in both. Whoever changes a limit
// has to decide about both columns, since nothing derives one from the other.
#define ZA_DB_P2(x, y) ZaGePoint2d(x, y)
// Each object-id row of the table uses this default in both columns, because the ids of layers,
// styles and linetypes belong to a particular database and cannot be written down as constants.
// After construction CLAYER, TEXTSTYLE, CELTYPE and the like therefore hold a default-constructed
// id, and code that needs a real record must first store one through the setter. Putting these
// rows back to their defaults also drops the ids stored in them.
#define ZA_DB_NOID ZaDbObjectId()
// Apart from the four extents rows, every 3D point in the table starts here, in both columns. For
// the UCS rows this works together with the direction defaults: UCSORG at (0, 0, 0), UCSXDIR at
// (1, 0, 0) and UCSYDIR at (0, 1, 0) describe a coordinate system that coincides with the world
// axes, and the PUCS rows do the same. Changing the value behind this name would move all of those
// origins at once.
#define ZA_DB_ORIGIN ZaGePoint3d(0, 0, 0)

// X(type, NAME, imperial default, metric default), in declared order.
#define ZA_DB_HEADER_VARS(X)                                                                       \
  X(double, ANGBASE, 0.0, 0.0)                                                                     \
  X(bool, ANGDIR, false, false)                                                                    \
  X(ZaGePoint3d, INSBASE, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                              \
  X(ZaGePoint3d, EXTMIN, ZA_DB_P3(1e20, 1e20, 1e20), ZA_DB_P3(1e20, 1e20, 1e20))                   \
  X(ZaGePoint3d, EXTMAX, ZA_DB_P3(-1e20, -1e20, -1e20), ZA_DB_P3(-1e20, -1e20, -1e20))             \
  X(ZaGePoint2d, LIMMIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0))                                           \
  X(ZaGePoint2d, LIMMAX, ZA_DB_P2(12, 9), ZA_DB_P2(420, 297))                                      \
  X(bool, ORTHOMODE, false, false)                                                                 \
  X(bool, REGENMODE, true, true)                                                                   \
  X(bool, FILLMODE, true, true)                                                                    \
  X(bool, QTEXTMODE, false, false)                                                                 \
  X(bool, MIRRTEXT, false, false)                                                                  \
  X(double, LTSCALE, 1.0, 1.0)                                                                     \
  X(std::int16_t, ATTMODE, 1, 1)                                                                   \
  X(double, TEXTSIZE, 0.2, 2.5)                                                                    \
  X(double, TRACEWID, 0.05, 1.0)                                                                   \
  X(ZaDbObjectId, TEXTSTYLE, ZA_DB_NOID, ZA_DB_NOID)                                               \
  X(ZaDbObjectId, CLAYER, ZA_DB_NOID, ZA_DB_NOID)                                                  \
  X(ZaDbObjectId, CELTYPE, ZA_DB_NOID, ZA_DB_NOID)                                                 \
  X(ZaCmColor, CECOLOR, zaDbHeaderColor(ZaCmEntityColor::kByLayer), zaDbHeaderColor(ZaCmEntityColor::kByLayer)) \
  X(double, CELTSCALE, 1.0, 1.0)                                                                   \
  X(double, CHAMFERA, 0.0, 0.0)                                                                    \
  X(double, CHAMFERB, 0.0, 0.0)                                                                    \
  X(double, CHAMFERC, 0.0, 0.0)                                                                    \
  X(double, CHAMFERD, 0.0, 0.0)                                                                    \
  X(bool, DISPSILH, false, false)                                                                  \
  X(ZaDbObjectId, DIMSTYLE, ZA_DB_NOID, ZA_DB_NOID)                                                \
  X(bool, DIMASO, true, true)                                                                      \
  X(bool, DIMSHO, true, true)                                                                      \
  X(std::int16_t, LUNITS, 2, 2)                                                                    \
  X(std::int16_t, LUPREC, 4, 4)                                                                    \
  X(double, SKETCHINC, 0.1, 1.0)                                                                   \
  X(double, FILLETRAD, 0.0, 0.0)                                                                   \
  X(std::int16_t, AUNITS, 0, 0)                                                                    \
  X(std::int16_t, AUPREC, 0, 0)                                                                    \
  X(ZaString, MENUNAME, ZaString(L"."), ZaString(L"."))                                            \
  X(double, ELEVATION, 0.0, 0.0)                                                                   \
  X(double, PELEVATION, 0.0, 0.0)                                                                  \
  X(double, THICKNESS, 0.0, 0.0)                                                                   \
  X(bool, LIMCHECK, false, false)                                                                  \
  X(bool, SKPOLY, false, false)                                                                    \
  X(ZaDbDate, TDUCREATE, ZaDbDate(), ZaDbDate())                                                   \
  X(ZaDbDate, TDUUPDATE, ZaDbDate(), ZaDbDate())                                                   \
  X(ZaDbDate, TDINDWG, ZaDbDate(), ZaDbDate())                                                     \
  X(ZaDbDate, TDUSRTIMER, ZaDbDate(), ZaDbDate())                                                  \
  X(bool, USRTIMER, true, true)                                                                    \
  X(std::int16_t, PDMODE, 0, 0)                                                                    \
  X(double, PDSIZE, 0.0, 0.0)                                                                      \
  X(double, PLINEWID, 0.0, 0.0)                                                                    \
  X(bool, SPLFRAME, false, false)                                                                  \
  X(std::int16_t, SPLINETYPE, 6, 6)                                                                \
  X(std::int16_t, SPLINESEGS, 8, 8)                                                                \
  X(std::int16_t, SURFTAB1, 6, 6)                                                                  \
  X(std::int16_t, SURFTAB2, 6, 6)                                                                  \
  X(std::int16_t, SURFTYPE, 6, 6)                                                                  \
  X(std::int16_t, SURFU, 6, 6)                                                                     \
  X(std::int16_t, SURFV, 6, 6)                                                                     \
  X(std::int16_t, USERI1, 0, 0)                                                                    \
  X(std::int16_t, USERI2, 0, 0)                                                                    \
  X(std::int16_t, USERI3, 0, 0)                                                                    \
  X(std::int16_t, USERI4, 0, 0)                                                                    \
  X(std::int16_t, USERI5, 0, 0)                                                                    \
  X(double, USERR1, 0.0, 0.0)                                                                      \
  X(double, USERR2, 0.0, 0.0)                                                                      \
  X(double, USERR3, 0.0, 0.0)                                                                      \
  X(double, USERR4, 0.0, 0.0)                                                                      \
  X(bool, PDFUNDERLAYSHADEDMODE, false, false)                                                     \
  X(double, USERR5, 0.0, 0.0)                                                                      \
  X(bool, WORLDVIEW, true, true)                                                                   \
  X(std::int16_t, SHADEDGE, 3, 3)                                                                  \
  X(std::int16_t, SHADEDIF, 70, 70)                                                                \
  X(bool, TILEMODE, true, true)                                                                    \
  X(std::int16_t, MAXACTVP, 64, 64)                                                                \
  X(ZaGePoint3d, PINSBASE, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                             \
  X(bool, PLIMCHECK, false, false)                                                                 \
  X(ZaGePoint3d, PEXTMIN, ZA_DB_P3(1e20, 1e20, 1e20), ZA_DB_P3(1e20, 1e20, 1e20))                  \
  X(ZaGePoint3d, PEXTMAX, ZA_DB_P3(-1e20, -1e20, -1e20), ZA_DB_P3(-1e20, -1e20, -1e20))            \
  X(ZaGePoint2d, PLIMMIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0))                                          \
  X(ZaGePoint2d, PLIMMAX, ZA_DB_P2(12, 9), ZA_DB_P2(420, 297))                                     \
  X(ZaDbObjectId, UCSNAME, ZA_DB_NOID, ZA_DB_NOID)                                                 \
  X(ZaDbObjectId, PUCSNAME, ZA_DB_NOID, ZA_DB_NOID)                                                \
  X(std::int16_t, UNITMODE, 0, 0)                                                                  \
  X(bool, VISRETAIN, true, true)                                                                   \
  X(bool, PLINEGEN, false, false)                                                                  \
  X(bool, PSLTSCALE, true, true)                                                                   \
  X(std::int16_t, TREEDEPTH, 3020, 3020)                                                           \
  X(ZaDbObjectId, CMLSTYLE, ZA_DB_NOID, ZA_DB_NOID)                                                \
  X(std::int16_t, CMLJUST, 0, 0)                                                                   \
  X(double, CMLSCALE, 1.0, 20.0)                                                                   \
  X(std::int16_t, PROXYGRAPHICS, 1, 1)                                                             \
  X(ZaDb::MeasurementValue, MEASUREMENT, ZaDb::kEnglish, ZaDb::kMetric)                            \
  X(ZaDb::LineWeight, CELWEIGHT, ZaDb::kLnWtByLayer, ZaDb::kLnWtByLayer)                           \
  X(ZaDb::EndCaps, ENDCAPS, ZaDb::kEndCapNone, ZaDb::kEndCapNone)                                  \
  X(ZaDb::JoinStyle, JOINSTYLE, ZaDb::kJnStylNone, ZaDb::kJnStylNone)                              \
  X(bool, LWDISPLAY, false, false)                                                                 \
  X(ZaDb::UnitsValue, INSUNITS, ZaDb::kUnitsInches, ZaDb::kUnitsMillimeters)                       \
  X(std::uint16_t, TSTACKALIGN, 1, 1)                                                              \
  X(std::uint16_t, TSTACKSIZE, 70, 70)                                                             \
  X(ZaString, HYPERLINKBASE, ZaString(), ZaString())                                               \
  X(ZaString, STYLESHEET, ZaString(), ZaString())                                                  \
  X(bool, XEDIT, true, true)                                                                       \
  X(std::int32_t, CEPSNTYPE, 0, 0)                                                                 \
  X(ZaDbObjectId, CEPSNID, ZA_DB_NOID, ZA_DB_NOID)                                                 \
  X(bool, PSTYLEMODE, true, true)                                                                  \
  X(ZaString, FINGERPRINTGUID, zaDbNewFingerprintGuid(), zaDbNewFingerprintGuid())                 \
  X(ZaString, VERSIONGUID, ZaString(L"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"),                    \
    ZaString(L"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"))                                           \
  X(bool, EXTNAMES, true, true)                                                                    \
  X(double, PSVPSCALE, 0.0, 0.0)                                                                   \
  X(bool, OLESTARTUP, false, false)                                                                \
  X(bool, PELLIPSE, false, false)                                                                  \
  X(std::uint16_t, ISOLINES, 4, 4)                                                                 \
  X(std::uint16_t, TEXTQLTY, 50, 50)                                                               \
  X(double, FACETRES, 0.5, 0.5)                                                                    \
  X(ZaGePoint3d, UCSORG, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                               \
  X(ZaGeVector3d, UCSXDIR, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 0, 0))                           \
  X(ZaGeVector3d, UCSYDIR, ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 1, 0))                           \
  X(ZaDbObjectId, PUCSBASE, ZA_DB_NOID, ZA_DB_NOID)                                                \
  X(ZaGePoint3d, PUCSORG, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                              \
  X(ZaGeVector3d, PUCSXDIR, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 0, 0))                          \
  X(ZaGeVector3d, PUCSYDIR, ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 1, 0))                          \
  X(std::int16_t, PUCSORTHOVIEW, 0, 0)                                                             \
  X(ZaGePoint3d, PUCSORGTOP, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                           \
  X(ZaGePoint3d, PUCSORGBOTTOM, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                        \
  X(ZaGePoint3d, PUCSORGLEFT, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                          \
  X(ZaGePoint3d, PUCSORGRIGHT, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                         \
  X(ZaGePoint3d, PUCSORGFRONT, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                         \
  X(ZaGePoint3d, PUCSORGBACK, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                          \
  X(ZaDbObjectId, UCSBASE, ZA_DB_NOID, ZA_DB_NOID)                                                 \
  X(std::int16_t, UCSORTHOVIEW, 0, 0)                                                              \
  X(ZaGePoint3d, UCSORGTOP, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                            \
  X(ZaGePoint3d, UCSORGBOTTOM, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                         \
  X(ZaGePoint3d, UCSORGLEFT, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                           \
  X(ZaGePoint3d, UCSORGRIGHT, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                          \
  X(ZaGePoint3d, UCSORGFRONT, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                          \
  X(ZaGePoint3d, UCSORGBACK, ZA_DB_ORIGIN, ZA_DB_ORIGIN)                                           \
  X(std::int32_t, DWGCODEPAGE, 30, 30)                                                             \
  X(ZaDbObjectId, CTABLESTYLE, ZA_DB_NOID, ZA_DB_NOID)                                             \
  X(ZaDbObjectId, CMLEADERSTYLE, ZA_DB_NOID, ZA_DB_NOID)                                           \
  X(bool, ANNOALLVISIBLE, true, true)                                                              \
  X(std::int8_t, ANNOTATIVEDWG, 0, 0)                                                              \
  X(bool, MSLTSCALE, true, true)                                                                   \
  X(std::int16_t, LAYEREVAL, 1, 1)                                                                 \
  X(std::int16_t, LAYERNOTIFY, 15, 15)                                                             \
  X(std::int16_t, LIGHTINGUNITS, 2, 2)                                                             \
  X(std::int16_t, LIGHTSINBLOCKS, 1, 1)                                                            \
  X(std::int16_t, DBCSTATE, 0, 0)                                                                  \
  X(std::int16_t, INTERSECTIONCOLOR, 257, 257)                                                     \
  X(bool, INTERSECTIONDISPLAY, false, false)                                                       \
  X(std::int16_t, HALOGAP, 0, 0)                                                                   \
  X(std::int16_t, OBSCUREDCOLOR, 257, 257)                                                         \
  X(std::int16_t, OBSCUREDLTYPE, 0, 0)                                                             \
  X(std::int16_t, INDEXCTL, 0, 0)                                                                  \
  X(ZaString, PROJECTNAME, ZaString(), ZaString())                                                 \
  X(std::int16_t, SORTENTS, 127, 127)                                                              \
  X(std::int16_t, DIMASSOC, 2, 2)                                                                  \
  X(bool, HIDETEXT, true, true)                                                                    \
  X(std::int8_t, DRAWORDERCTL, 3, 3)                                                               \
  X(bool, HPINHERIT, false, false)                                                                 \
  X(ZaGePoint2d, HPORIGIN, ZA_DB_P2(0, 0), ZA_DB_P2(0, 0))                                         \
  X(std::int16_t, FIELDEVAL, 31, 31)                                                               \
  X(double, MSOLESCALE, 1.0, 1.0)                                                                  \
  X(std::int16_t, UPDATETHUMBNAIL, 15, 15)                                                         \
  X(std::int8_t, SOLIDHIST, 0, 0)                                                                  \
  X(std::int8_t, SHOWHIST, 1, 1)                                                                   \
  X(double, PSOLWIDTH, 0.25, 5.0)                                                                  \
  X(std::int32_t, LOFTPARAM, 7, 7)                                                                 \
  X(std::int32_t, LOFTNORMALS, 1, 1)                                                               \
  X(double, LOFTANG1, 1.5707963267948966, 1.5707963267948966)                                      \
  X(double, LOFTANG2, 1.5707963267948966, 1.5707963267948966)                                      \
  X(double, LOFTMAG1, 0.0, 0.0)                                                                    \
  X(double, LOFTMAG2, 0.0, 0.0)                                                                    \
  X(double, LATITUDE, 37.795, 37.795)                                                              \
  X(double, LONGITUDE, -122.394, -122.394)                                                         \
  X(double, NORTHDIRECTION, 0.0, 0.0)                                                              \
  X(std::int32_t, TIMEZONE, -8000, -8000)                                                          \
  X(std::int8_t, LIGHTGLYPHDISPLAY, 1, 1)                                                          \
  X(std::int8_t, TILEMODELIGHTSYNCH, 1, 1)                                                         \
  X(ZaCmColor, INTERFERECOLOR, zaDbHeaderColor(ZaCmEntityColor::kByLayer), zaDbHeaderColor(ZaCmEntityColor::kByLayer)) \
  X(ZaDbObjectId, INTERFEREOBJVS, ZA_DB_NOID, ZA_DB_NOID)                                          \
  X(ZaDbObjectId, INTERFEREVPVS, ZA_DB_NOID, ZA_DB_NOID)                                           \
  X(ZaDbObjectId, DRAGVS, ZA_DB_NOID, ZA_DB_NOID)                                                  \
  X(std::int32_t, CSHADOW, 0, 0)                                                                   \
  X(double, SHADOWPLANELOCATION, 0.0, 0.0)                                                         \
  X(bool, CAMERADISPLAY, false, false)                                                             \
  X(double, LENSLENGTH, 50.0, 50.0)                                                                \
  X(double, CAMERAHEIGHT, 0.0, 0.0)                                                                \
  X(double, STEPSPERSEC, 2.0, 2.0)                                                                 \
  X(double, STEPSIZE, 6.0, 6.0)                                                                    \
  X(double, 3DDWFPREC, 2.0, 2.0)                                                                   \
  X(double, PSOLHEIGHT, 4.0, 80.0)                                                                 \
  X(ZaDbObjectId, CMATERIAL, ZA_DB_NOID, ZA_DB_NOID)                                               \
  X(std::int8_t, DWFFRAME, 2, 2)                                                                   \
  X(std::int8_t, DGNFRAME, 2, 2)                                                                   \
  X(bool, REALWORLDSCALE, true, true)                                                              \
  X(std::int16_t, DXEVAL, 12, 12)                                                                  \
  X(std::int16_t, GEOLATLONGFORMAT, 1, 1)                                                          \
  X(std::int16_t, GEOMARKERVISIBILITY, 1, 1)                                                       \
  X(std::int16_t, PREVIEWTYPE, 0, 0)                                                               \
  X(std::int16_t, EXPORTMODELSPACE, 0, 0)                                                          \
  X(std::int16_t, EXPORTPAPERSPACE, 0, 0)                                                          \
  X(std::int16_t, EXPORTPAGESETUP, 0, 0)                                                           \
  X(std::int16_t, FRAME, 3, 3)                                                                     \
  X(std::int16_t, PDFFRAME, 1, 1)                                                                  \
  X(std::int16_t, XCLIPFRAME, 2, 2)                                                                \
  X(std::int16_t, MESHTYPE, 1, 1)                                                                  \
  X(std::int16_t, SKYSTATUS, 0, 0)                                                                 \
  X(ZaString, HPLAYER, ZaString(L"."), ZaString(L"."))                                             \
  X(std::int16_t, MIRRHATCH, 0, 0)                                                                 \
  X(ZaCmTransparency, HPTRANSPARENCY, ZaCmTransparency(ZaCmTransparency::kErrorValue),             \
    ZaCmTransparency(ZaCmTransparency::kErrorValue))                                               \
  X(ZaCmColor, HPCOLOR, zaDbHeaderColor(ZaCmEntityColor::kNone), zaDbHeaderColor(ZaCmEntityColor::kNone)) \
  X(ZaCmColor, HPBACKGROUNDCOLOR, zaDbHeaderColor(ZaCmEntityColor::kNone), zaDbHeaderColor(ZaCmEntityColor::kNone)) \
  X(std::int64_t, REQUIREDVERSIONS, 0, 0)                                                          \
  X(ZaCmTransparency, CETRANSPARENCY, ZaCmTransparency(), ZaCmTransparency())                      \
  X(ZaDbObjectId, CVIEWDETAILSTYLE, ZA_DB_NOID, ZA_DB_NOID)                                        \
  X(ZaDbObjectId, CVIEWSECTIONSTYLE, ZA_DB_NOID, ZA_DB_NOID)                                       \
  X(std::int16_t, WIPEOUTFRAME, 1, 1)                                                              \
  X(std::int16_t, POINTCLOUDCLIPFRAME, 2, 2)                                                       \
  X(double, MLEADERSCALE, 1.0, 1.0)                                                                \
  X(bool, DYNCONSTRAINTDISPLAY, false, false)                                                      \
  X(std::int16_t, VIEWUPDATEAUTO, 1, 1)                                                            \
  X(double, VSACURVATUREHIGH, 1.0, 1.0)                                                            \
  X(double, VSACURVATURELOW, -1.0, -1.0)                                                           \
  X(std::int16_t, VSACURVATURETYPE, 0, 0)                                                          \
  X(double, VSADRAFTANGLEHIGH, 3.0, 3.0)                                                           \
  X(double, VSADRAFTANGLELOW, -3.0, -3.0)                                                          \
  X(ZaString, VSAZEBRACOLOR1, ZaString(L"RGB:255,255,255"), ZaString(L"RGB:255,255,255"))          \
  X(ZaString, VSAZEBRACOLOR2, ZaString(L"RGB:0,0,0"), ZaString(L"RGB:0,0,0"))                      \
  X(std::int16_t, VSAZEBRADIRECTION, 90, 90)                                                       \
  X(std::int16_t, VSAZEBRASIZE, 45, 45)                                                            \
  X(std::int16_t, VSAZEBRATYPE, 1, 1)                                                              \
  X(double, GEOMARKPOSITIONSIZE, 1.0, 1.0)                                                         \
  X(std::int16_t, POINTCLOUDPOINTSIZE, 2, 2)                                                       \
  X(ZaString, DIMLAYER, ZaString(L"."), ZaString(L"."))                                            \
  X(double, SECTIONOFFSETINC, 6.0, 6.0)                                                            \
  X(double, SECTIONTHICKNESSINC, 1.0, 1.0)                                                         \
  X(std::int16_t, XREFOVERRIDE, 0, 0)                                                              \
  X(ZaString, CENTERCROSSGAP, ZaString(L"0.05x"), ZaString(L"0.05x"))                              \
  X(ZaString, CENTERCROSSSIZE, ZaString(L"0.1x"), ZaString(L"0.1x"))                               \
  X(double, CENTEREXE, 0.12, 3.5)                                                                  \
  X(ZaString, CENTERLAYER, ZaString(L"."), ZaString(L"."))                                         \
  X(double, CENTERLTSCALE, 1.0, 1.0)                                                               \
  X(ZaString, CENTERLTYPE, ZaString(L"CENTER2"), ZaString(L"CENTER2"))                             \
  X(ZaString, CENTERLTYPEFILE, ZaString(L"zevu.lin"), ZaString(L"acadiso.lin"))                    \
  X(bool, CENTERMARKEXE, true, true)                                                               \
  X(ZaString, TRACECURRENT, ZaString(), ZaString())                                                \
  X(std::uint8_t, TRACEMODE, 0, 0)                                                                 \
  X(std::uint8_t, TRACEDISPLAYMODE, 0, 0)                                                          \
  X(bool, MATERIALFBX, true, true)

/// The header-variable fields of the database record, with plain accessors
/// that neither check, record undo nor notify. Constructed at the imperial
/// defaults, except DWGCODEPAGE (0, "undefined").
class ZaDbHeaderVariables {
 public:
  // The member initialisers made from the table at the end of the class supply the starting
  // values, so a constructor body has to deal only with exceptions. DWGCODEPAGE is one: its row
  // says 30 in both columns, yet a constructed record is meant to read 0, so the row alone does
  // not tell the starting value. The initialiser of FINGERPRINTGUID calls the GUID function for
  // each record constructed. Copying a record does not run the initialisers, so a copy carries the
  // same fingerprint as its source.
  ZaDbHeaderVariables();

  /// Every variable of the table at its default: imperial for kEnglish,
  /// metric for any other value (MEASUREMENT then reads kMetric).
  void setHeaderDefaults(ZaDb::MeasurementValue measurement);

// Turns one row into a getter and a setter and ignores both defaults. The name is only ever pasted
// behind a prefix, which matters twice: 3DDWFPREC is no valid identifier by itself, but
// get3DDWFPREC and m_3DDWFPREC are, and an operand of ## is not macro-expanded, so a macro that
// happens to share a variable's name does no harm here. The getter returns a copy, so changing the
// result leaves the record alone until it is passed to the setter. A type with a bare comma, such
// as a two-argument template, would split into two macro arguments.
#define ZA_DB_HDR_ACCESSORS(T, N, imp, met) \
  T get##N() const { return m_##N; }        \
  void set##N(const T& value) { m_##N = value; }
  // For the first row this yields getANGBASE() and setANGBASE(const double&), all public. A text
  // search for such a name finds no declaration, so search for the bare variable name in the
  // table. Renaming a row renames both accessors and breaks their callers. Each setter touches its
  // own field alone: setMEASUREMENT(ZaDb::kMetric) leaves TEXTSIZE at 0.2, and only
  // setHeaderDefaults is there to switch the whole set. Arguments convert to the row's type before
  // the setter runs, so 300 passed to the 8-bit setDRAWORDERCTL arrives as 44 (300 - 256).
  ZA_DB_HEADER_VARS(ZA_DB_HDR_ACCESSORS)
#undef ZA_DB_HDR_ACCESSORS

  /// The number of variables of the table.
  static int headerVariableCount();
  /// The name of variable `index` (0 .. count-1) in declared order; null outside.
  static const char* headerVariableName(int index);

 private:
  // Friendship gives this class the fields themselves, so it can bind references to them or assign
  // in place, which the getters cannot offer since they return copies. It also means that the m_
  // prefix and the field types are not a purely private matter: a change to either can reach that
  // class. The friendship is not inherited, so classes derived from it have no such access.
  friend class ZaDbHeaderSectionFiler;
// Only the imperial column is used, which is why a new record starts with LIMMAX at (12, 9) and
// TEXTSIZE at 0.2 rather than at the metric (420, 297) and 2.5. The "=" form needs a default that
// converts implicitly to the field type, and unlike braces it does not reject narrowing: 70000 in
// a std::int16_t row could compile and be stored as 4464 (70000 - 65536). The semicolon comes from
// this macro, so the rows must carry none.
#define ZA_DB_HDR_FIELD(T, N, imp, met) T m_##N = imp;
  // The fields are laid out and initialised in table order, and each has an initialiser, so no
  // number or flag starts out indeterminate. Inserting or moving a row shifts the fields after it,
  // so all code compiled against this header must be rebuilt together. It also shifts the
  // positions that headerVariableName counts in declared order: ANGBASE is 0, ANGDIR 1 and INSBASE
  // 2, and a row put in front of ANGDIR would make INSBASE 3. Identify variables by name, not by
  // index, in anything that outlives one build.
  ZA_DB_HEADER_VARS(ZA_DB_HDR_FIELD)
#undef ZA_DB_HDR_FIELD
};
