// The system-variable tables that add to the declaration table of the
// dimension variables (ZaDimensionInfo.h): the check each typed setter
// makes and the result-buffer form of the variables reached by name, and
// the settings of the host services. The header variables carry theirs in
// their own declaration table (ZaDbHeaderVariables.h).
#pragma once

// X(name, rule, rule arguments...): the check of each dimension variable's
// setter.
#define ZA_DB_SYSVAR_DIM_RULES(X) \
  X(dimadec, ValidateRange, 0, 8) \
  X(dimalt, ValidateNone) \
  X(dimaltd, ValidateRange, 0, 8) \
  X(dimaltf, ValidateRange, 2.2250738585072014e-308, 1.7976931348623157e+308) \
  X(dimaltrnd, ValidateRange, 0, 1.7976931348623157e+308) \
  X(dimalttd, ValidateRange, 0, 8) \
  X(dimalttz, ValidateRange, 0, 15) \
  X(dimaltu, ValidateRange, 1, 8) \
  X(dimaltz, ValidateRange, 0, 15) \
  X(dimapost, ValidateNone) \
  X(dimasz, ValidateRange, 0, 1.7976931348623157e+308) \
  X(dimatfit, ValidateRange, 0, 3) \
  X(dimaunit, ValidateRange, 0, 4) \
  X(dimazin, ValidateRange, 0, 3) \
  X(dimblk, ValidateDimBlock) \
  X(dimblk1, ValidateDimBlock) \
  X(dimblk2, ValidateDimBlock) \
  X(dimcen, ValidateNone) \
  X(dimclrd, ValidateColor) \
  X(dimclre, ValidateColor) \
  X(dimclrt, ValidateColor) \
  X(dimdec, ValidateRange, 0, 8) \
  X(dimdle, ValidateRange, 0, 1.7976931348623157e+308) \
  X(dimdli, ValidatePositive) \
  X(dimdsep, ValidateDecSep) \
  X(dimexe, ValidatePositive) \
  X(dimexo, ValidatePositive) \
  X(dimfrac, ValidateRange, 0, 2) \
  X(dimgap, ValidateNone) \
  X(dimjust, ValidateRange, 0, 4) \
  X(dimldrblk, ValidateDimBlock) \
  X(dimlfac, ValidateNone) \
  X(dimlim, ValidateNone) \
  X(dimlunit, ValidateRange, 1, 6) \
  X(dimlwd, ValidateLineWeight, false) \
  X(dimlwe, ValidateLineWeight, false) \
  X(dimpost, ValidateNone) \
  X(dimrnd, ValidatePositive) \
  X(dimsah, ValidateNone) \
  X(dimscale, ValidatePositive) \
  X(dimsd1, ValidateNone) \
  X(dimsd2, ValidateNone) \
  X(dimse1, ValidateNone) \
  X(dimse2, ValidateNone) \
  X(dimsoxd, ValidateNone) \
  X(dimtad, ValidateRange, 0, 4) \
  X(dimtdec, ValidateRange, 0, 8) \
  X(dimtfac, ValidatePositiveNonZero) \
  X(dimtih, ValidateNone) \
  X(dimtix, ValidateNone) \
  X(dimtm, ValidateNone) \
  X(dimtmove, ValidateRange, 0, 2) \
  X(dimtofl, ValidateNone) \
  X(dimtoh, ValidateNone) \
  X(dimtol, ValidateNone) \
  X(dimtolj, ValidateRange, 0, 2) \
  X(dimtp, ValidateNone) \
  X(dimtsz, ValidatePositive) \
  X(dimtvp, ValidateNone) \
  X(dimtxsty, ValidateTextStyle, true) \
  X(dimtxt, ValidatePositiveNonZero) \
  X(dimtzin, ValidateRange, 0, 15) \
  X(dimupt, ValidateNone) \
  X(dimzin, ValidateRange, 0, 15) \
  X(dimfxl, ValidateNone) \
  X(dimfxlon, ValidateBOOL) \
  X(dimjogang, ValidateDouble, 0.08726646259971647, 1.5707963267948966) \
  X(dimtfill, ValidateRange, 0, 2) \
  X(dimtfillclr, ValidateNone) \
  X(dimarcsym, ValidateRange, 0, 2) \
  X(dimltype, ValidateLinetype, true) \
  X(dimltex1, ValidateLinetype, true) \
  X(dimltex2, ValidateLinetype, true) \
  X(dimtxtdirection, ValidateBOOL) \
  X(dimmzf, ValidateNone) \
  X(dimmzs, ValidateNone) \
  X(dimaltmzf, ValidateNone) \
  X(dimaltmzs, ValidateNone)

// X(name, result-buffer form): the dimension variables reached by name.
#define ZA_DB_SYSVAR_DIM_BYNAME(X) \
  X(dimadec, Int16) \
  X(dimalt, Bool) \
  X(dimaltd, Int16) \
  X(dimaltf, Double) \
  X(dimaltrnd, Double) \
  X(dimalttd, Int16) \
  X(dimalttz, Int8) \
  X(dimaltu, Int16) \
  X(dimaltz, Int8) \
  X(dimapost, String) \
  X(dimasz, Double) \
  X(dimatfit, Int16) \
  X(dimaunit, Int16) \
  X(dimazin, Int16) \
  X(dimblk, Record) \
  X(dimblk1, Record) \
  X(dimblk2, Record) \
  X(dimcen, Double) \
  X(dimclrd, Color) \
  X(dimclre, Color) \
  X(dimclrt, Color) \
  X(dimdec, Int16) \
  X(dimdle, Double) \
  X(dimdli, Double) \
  X(dimdsep, Int16) \
  X(dimexe, Double) \
  X(dimexo, Double) \
  X(dimfrac, Int16) \
  X(dimgap, Double) \
  X(dimjust, Int16) \
  X(dimldrblk, Record) \
  X(dimlfac, Double) \
  X(dimlim, Bool) \
  X(dimlunit, Int16) \
  X(dimlwd, Int16) \
  X(dimlwe, Int16) \
  X(dimpost, String) \
  X(dimrnd, Double) \
  X(dimsah, Bool) \
  X(dimscale, Double) \
  X(dimsd1, Bool) \
  X(dimsd2, Bool) \
  X(dimse1, Bool) \
  X(dimse2, Bool) \
  X(dimsoxd, Bool) \
  X(dimtad, Int16) \
  X(dimtdec, Int16) \
  X(dimtfac, Double) \
  X(dimtih, Bool) \
  X(dimtix, Bool) \
  X(dimtm, Double) \
  X(dimtmove, Int16) \
  X(dimtofl, Bool) \
  X(dimtoh, Bool) \
  X(dimtol, Bool) \
  X(dimtolj, Int8) \
  X(dimtp, Double) \
  X(dimtsz, Double) \
  X(dimtvp, Double) \
  X(dimtxsty, Record) \
  X(dimtxt, Double) \
  X(dimtzin, Int8) \
  X(dimupt, Bool) \
  X(dimzin, Int8) \
  X(dimfxl, Double) \
  X(dimfxlon, Bool) \
  X(dimjogang, Orient) \
  X(dimtfill, Int16) \
  X(dimtfillclr, Color) \
  X(dimarcsym, Int16) \
  X(dimltype, Record) \
  X(dimltex1, Record) \
  X(dimltex2, Record) \
  X(dimtxtdirection, Bool) \
  X(dimmzf, Double) \
  X(dimmzs, String) \
  X(dimaltmzf, Double) \
  X(dimaltmzs, String)

// X(Name, result-buffer form, rule, rule arguments...): the settings of the
// host services reached by name (keys in upper case), in registration order.
#define ZA_DB_SYSVAR_HOST_RULES(X) \
  X(PLOTTRANSPARENCYOVERRIDE, Int16, ValidateRange, 0, 2) \
  X(ATTREQ, TBool, ValidateBOOL) \
  X(ATTDIA, TBool, ValidateBOOL) \
  X(BLIPMODE, TBool, ValidateBOOL) \
  X(DELOBJ, TBool, ValidateBOOL) \
  X(FILEDIA, TBool, ValidateBOOL) \
  X(COORDS, Int16, ValidateRange, 0, 3) \
  X(DRAGMODE, Int16, ValidateRange, 0, 2) \
  X(OSMODE, Int16, ValidateRange, 0, 32767) \
  X(PICKFIRST, TBool, ValidateBOOL) \
  X(PICKBOX, Int16, ValidateRange, 0, 50) \
  X(APERTURE, Int16, ValidateRange, 1, 50) \
  X(PICKADD, Int16, ValidateRange, 0, 2) \
  X(PICKSTYLE, Int16, ValidateRange, 0, 3) \
  X(LWDISPSCALE, Double, ValidateRange, 0.1, 1.0) \
  X(LWDEFAULT, Int16, ValidateLineWeight, true) \
  X(FONTALT, String, ValidateNone) \
  X(PLINETYPE, Int16, ValidateRange, 0, 2) \
  X(PLINEREVERSEWIDTHS, Bool, ValidateBOOL) \
  X(PROXYSHOW, Int16, ValidateRange, 0, 2) \
  X(TEXTFILL, TBool, ValidateBOOL) \
  X(GRIPHOVER, Int16, ValidateRange, 1, 255) \
  X(GRIPOBJLIMIT, Int16, ValidateRange, 0, 32767) \
  X(GRIPTIPS, Int16, ValidateRange, 0, 1) \
  X(HPASSOC, Int16, ValidateRange, 0, 1) \
  X(LOCALROOTPREFIX, String, ValidateNone) \
  X(LOGFILEMODE, Int16, ValidateRange, 0, 1) \
  X(MAXHATCHDENSITY, Int32, ValidateNone) \
  X(SILHGENMODE, Int16, ValidateRange, 0, 1) \
  X(SMOOTHMESHCONVERT, Int16, ValidateRange, 0, 3) \
  X(SILHWIDTH, Int16, ValidateRange, -4, 211) \
  X(FIELDDISPLAY, Int16, ValidateRange, 0, 1) \
  X(UCSVIEW, Int16, ValidateRange, 0, 1) \
  X(GRIPBLOCK, Int16, ValidateRange, 0, 1) \
  X(GRIPCOLOR, Int16, ValidateRange, 1, 255) \
  X(GRIPCONTOUR, Int16, ValidateRange, 1, 255) \
  X(GRIPDYNCOLOR, Int16, ValidateRange, 1, 255) \
  X(GRIPHOT, Int16, ValidateRange, 1, 255) \
  X(GRIPS, Int16, ValidateRange, 0, 1) \
  X(GRIPSIZE, Int16, ValidateRange, 1, 255) \
  X(SAVEFIDELITY, Int16, ValidateRange, 0, 1) \
  X(DWFOSNAP, TBool, ValidateBOOL) \
  X(DGNOSNAP, TBool, ValidateBOOL) \
  X(OLEQUALITY, Int8, ValidateRange, 0, 3) \
  X(OLEHIDE, Int8, ValidateRange, 0, 3) \
  X(ISAVEPERCENT, Int16, ValidateRange, 0, 100) \
  X(DEMANDLOAD, Int16, ValidateRange, 0, 3) \
  X(LAYLOCKFADECTL, Int16, ValidateRange, -90, 90) \
  X(THUMBSIZE, Int16, ValidateRange, 0, 8) \
  X(PUBLISHHATCH, Int16, ValidateRange, 0, 1) \
  X(OPENPARTIAL, Int16, ValidateRange, 0, 1) \
  X(DGNIMPORTMAX, Double, ValidateNone) \
  X(PLINECONVERTMODE, Int16, ValidateRange, 0, 1) \
  X(PDFOSNAP, TBool, ValidateBOOL) \
  X(XFADECTL, Int16, ValidateRange, 0, 90) \
  X(XDWGFADECTL, Int16, ValidateRange, -90, 90) \
  X(PARAMETERCOPYMODE, Int16, ValidateRange, 0, 4) \
  X(OBJECTISOLATIONMODE, Int16, ValidateRange, 0, 1) \
  X(ARRAYTYPE, Int16, ValidateRange, 0, 2) \
  X(POINTCLOUDAUTOUPDATE, Int16, ValidateRange, 0, 1) \
  X(POINTCLOUDDENSITY, Int16, ValidateRange, 1, 100) \
  X(POINTCLOUDLOCK, Int16, ValidateRange, 0, 1) \
  X(POINTCLOUDRTDENSITY, Int16, ValidateRange, 1, 100) \
  X(ARRAYASSOCIATIVITY, Int16, ValidateRange, 0, 1) \
  X(POINTCLOUDBOUNDARY, Int16, ValidateRange, 0, 1) \
  X(POINTCLOUDPOINTMAX, Int32, ValidateNone) \
  X(TEXTALIGNMODE, Int16, ValidateRange, 0, 11) \
  X(LINESMOOTHING, Int16, ValidateRange, 0, 1) \
  X(HPLINETYPE, Int16, ValidateRange, 0, 1) \
  X(HPGAPTOL, Double, ValidateRange, 0.0, 5000.0) \
  X(POINTCLOUDPOINTMAXLEGACY, Int32, ValidateRange, 1500000, 10000000) \
  X(POINTCLOUDLOD, Int16, ValidateRange, 1, 10) \
  X(REVCLOUDCREATEMODE, Int16, ValidateRange, 0, 2) \
  X(REVCLOUDGRIPS, Int16, ValidateRange, 0, 1) \
  X(LTGAPSELECTION, TBool, ValidateBOOL) \
  X(SELECTIONEFFECTCOLOR, Int16, ValidateRange, 0, 255) \
  X(SELECTIONEFFECT, Int16, ValidateRange, 0, 1) \
  X(IMAGEHLT, Int16, ValidateRange, 0, 3) \
  X(HPMAXCONTOURPOINTS, Int32, ValidateNone) \
  X(HPCUTPOINTSLIMIT, Int32, ValidateNone) \
  X(HPSMOOTHEVALUATE, Int16, ValidateRange, 0, 32767) \
  X(HPNEWDRAW, Bool, ValidateBOOL) \
  X(SAVEROUNDTRIP, Bool, ValidateBOOL) \
  X(R12SaveDeviation, Double, ValidateNone) \
  X(R12SaveAccuracy, Int16, ValidateNone) \
  X(AcisSaveAsMode, Int16, ValidateRange, 0, 1) \
  X(AcisProxyMode, Int8, ValidateRange, 0, 1) \
  X(PLINECACHE, TBool, ValidateBOOL) \
  X(DxfTextAdjustAlignment, Bool, ValidateBOOL) \
  X(RecomputeDimBlocksRequired, Bool, ValidateBOOL) \
  X(AllowSavingEmptyAcisObjects, Bool, ValidateBOOL) \
  X(RestoreHatchFromBlkRef, Bool, ValidateBOOL) \
  X(MtMode, Int16, ValidateNone) \
  X(NegativeHandlesReserved, Bool, ValidateBOOL) \
  X(VerticalApplicationsMode, Int32, ValidateNone) \
  X(EnableAcisAudit, Bool, ValidateBOOL) \
  X(HonourLockedLayer, Bool, ValidateBOOL) \
  X(TableIndicator, Bool, ValidateBOOL) \
  X(TableLinkIndicator, Bool, ValidateBOOL) \
  X(TableSelectIndicator, Bool, ValidateBOOL) \
  X(TableIndicatorColor, Int32, ValidateNone) \
  X(FieldIndicatorColor, Int32, ValidateNone) \
  X(PDFIMPORTIMAGEPATH, String, ValidateNone) \
  X(PartialViewingMode, Bool, ValidateBOOL) \
  X(LineType3dPline, Bool, ValidateBOOL) \
  X(XREFREGAPPCTL, Int16, ValidateRange, 0, 1) \
  X(TRACEPAPERCTL, Int8, ValidateRange, 0, 50) \
  X(TRACEFADECTL, Int8, ValidateRange, 0, 90) \
  X(TRACEOSNAP, Int8, ValidateRange, 0, 1) \
  X(VISRETAINMODE, Int16, ValidateRange, -2047, 2047) \
  X(HPDRAWMODE, Int8, ValidateRange, 0, 1)
