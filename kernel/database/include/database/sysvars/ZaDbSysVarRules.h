// The system-variable tables that add to the declaration tables of the
// header and dimension variables (ZaDbHeaderVariables.h, ZaDimensionInfo.h):
// the check each typed setter makes, and the variables reached by name with
// the result-buffer form their value takes.
#pragma once

// X(NAME, rule, rule arguments...): the ZaSysVarValidator rule of the
// setter of each header variable that has an undo kind, in declared order.
#define ZA_DB_SYSVAR_HEADER_RULES(X) \
  X(ANGBASE, ValidateNone) \
  X(ANGDIR, ValidateBOOL) \
  X(INSBASE, ValidateNone) \
  X(EXTMIN, ValidateNone) \
  X(EXTMAX, ValidateNone) \
  X(LIMMIN, ValidateNone) \
  X(LIMMAX, ValidateNone) \
  X(ORTHOMODE, ValidateBOOL) \
  X(REGENMODE, ValidateBOOL) \
  X(FILLMODE, ValidateBOOL) \
  X(QTEXTMODE, ValidateBOOL) \
  X(MIRRTEXT, ValidateBOOL) \
  X(LTSCALE, ValidatePositiveNonZero) \
  X(ATTMODE, ValidateRange, 0, 2) \
  X(TRACEWID, ValidateEqGr, 0) \
  X(CLAYER, ValidateLayer, false) \
  X(CELTYPE, ValidateLinetype, false) \
  X(CECOLOR, ValidateCmColor) \
  X(CELTSCALE, ValidateGr, 0) \
  X(CHAMFERA, ValidateEqGr, 0) \
  X(CHAMFERB, ValidateEqGr, 0) \
  X(CHAMFERC, ValidateEqGr, 0) \
  X(CHAMFERD, ValidateNone) \
  X(DISPSILH, ValidateBOOL) \
  X(DIMSTYLE, ValidateDimStyle) \
  X(DIMASO, ValidateBOOL) \
  X(DIMSHO, ValidateNone) \
  X(LUNITS, ValidateRange, 1, 5) \
  X(LUPREC, ValidateRange, 0, 8) \
  X(SKETCHINC, ValidateNone) \
  X(FILLETRAD, ValidateEqGr, 0) \
  X(AUNITS, ValidateRange, 0, 4) \
  X(AUPREC, ValidateRange, 0, 8) \
  X(MENUNAME, ValidateNone) \
  X(ELEVATION, ValidateNone) \
  X(PELEVATION, ValidateNone) \
  X(THICKNESS, ValidateNone) \
  X(LIMCHECK, ValidateBOOL) \
  X(SKPOLY, ValidateBOOL) \
  X(USRTIMER, ValidateBOOL) \
  X(PDMODE, ValidatePDMODE) \
  X(PDSIZE, ValidateNone) \
  X(PLINEWID, ValidateNone) \
  X(SPLFRAME, ValidateBOOL) \
  X(SPLINETYPE, ValidateRange, 5, 6) \
  X(SPLINESEGS, ValidateNonZero) \
  X(SURFTAB1, ValidateNone) \
  X(SURFTAB2, ValidateNone) \
  X(SURFTYPE, ValidateRange, 5, 8) \
  X(SURFU, ValidateRange, 0, 200) \
  X(SURFV, ValidateRange, 0, 200) \
  X(USERI1, ValidateNone) \
  X(USERI2, ValidateNone) \
  X(USERI3, ValidateNone) \
  X(USERI4, ValidateNone) \
  X(USERI5, ValidateNone) \
  X(USERR1, ValidateNone) \
  X(USERR2, ValidateNone) \
  X(USERR3, ValidateNone) \
  X(USERR4, ValidateNone) \
  X(PDFUNDERLAYSHADEDMODE, ValidateBOOL) \
  X(USERR5, ValidateNone) \
  X(WORLDVIEW, ValidateBOOL) \
  X(SHADEDGE, ValidateRange, 0, 3) \
  X(SHADEDIF, ValidateRange, 0, 100) \
  X(MAXACTVP, ValidateRange, 2, 64) \
  X(PINSBASE, ValidateNone) \
  X(PLIMCHECK, ValidateBOOL) \
  X(PEXTMIN, ValidateNone) \
  X(PEXTMAX, ValidateNone) \
  X(PLIMMIN, ValidateNone) \
  X(PLIMMAX, ValidateNone) \
  X(UCSNAME, ValidateUcsRec) \
  X(PUCSNAME, ValidateUcsRec) \
  X(UNITMODE, ValidateRange, 0, 1) \
  X(VISRETAIN, ValidateBOOL) \
  X(PLINEGEN, ValidateBOOL) \
  X(PSLTSCALE, ValidateBOOL) \
  X(TREEDEPTH, ValidateNone) \
  X(CMLSTYLE, ValidateMLStyle) \
  X(CMLJUST, ValidateRange, 0, 2) \
  X(CMLSCALE, ValidateNone) \
  X(PROXYGRAPHICS, ValidateRange, 0, 1) \
  X(MEASUREMENT, ValidateRange, 0, 1) \
  X(CELWEIGHT, ValidateLineWeight, false) \
  X(ENDCAPS, ValidateRange, 0, 3) \
  X(JOINSTYLE, ValidateRange, 0, 3) \
  X(LWDISPLAY, ValidateBOOL) \
  X(INSUNITS, ValidateRange, 0, 24) \
  X(TSTACKALIGN, ValidateRange, 0, 2) \
  X(TSTACKSIZE, ValidateRange, 25, 125) \
  X(HYPERLINKBASE, ValidateNone) \
  X(STYLESHEET, ValidateNone) \
  X(XEDIT, ValidateBOOL) \
  X(CEPSNTYPE, ValidateNone) \
  X(CEPSNID, ValidatePSName) \
  X(FINGERPRINTGUID, ValidateNone) \
  X(VERSIONGUID, ValidateNone) \
  X(EXTNAMES, ValidateBOOL) \
  X(PSVPSCALE, ValidateEqGr, 0) \
  X(OLESTARTUP, ValidateBOOL) \
  X(PELLIPSE, ValidateBOOL) \
  X(ISOLINES, ValidateRange, 0, 2047) \
  X(TEXTQLTY, ValidateRange, 0, 100) \
  X(FACETRES, ValidateRange, 0.01, 10) \
  X(PUCSBASE, ValidateUcsRec) \
  X(PUCSORTHOVIEW, ValidateRange, 0, 6) \
  X(PUCSORGTOP, ValidateNone) \
  X(PUCSORGBOTTOM, ValidateNone) \
  X(PUCSORGLEFT, ValidateNone) \
  X(PUCSORGRIGHT, ValidateNone) \
  X(PUCSORGFRONT, ValidateNone) \
  X(PUCSORGBACK, ValidateNone) \
  X(UCSBASE, ValidateUcsRec) \
  X(UCSORTHOVIEW, ValidateRange, 0, 6) \
  X(UCSORGTOP, ValidateNone) \
  X(UCSORGBOTTOM, ValidateNone) \
  X(UCSORGLEFT, ValidateNone) \
  X(UCSORGRIGHT, ValidateNone) \
  X(UCSORGFRONT, ValidateNone) \
  X(UCSORGBACK, ValidateNone) \
  X(CTABLESTYLE, ValidateTableStyle) \
  X(ANNOALLVISIBLE, ValidateBOOL) \
  X(ANNOTATIVEDWG, ValidateANNOTATIVEDWG) \
  X(MSLTSCALE, ValidateBOOL) \
  X(LAYEREVAL, ValidateRange, 0, 2) \
  X(LAYERNOTIFY, ValidateRange, -63, 63) \
  X(LIGHTINGUNITS, ValidateRange, 0, 2) \
  X(LIGHTSINBLOCKS, ValidateRange, 0, 1) \
  X(DBCSTATE, ValidateRange, 0, 1) \
  X(INTERSECTIONCOLOR, ValidateRange, 0, 257) \
  X(INTERSECTIONDISPLAY, ValidateBOOL) \
  X(HALOGAP, ValidateNone) \
  X(OBSCUREDCOLOR, ValidateRange, 0, 257) \
  X(OBSCUREDLTYPE, ValidateRange, 0, 11) \
  X(INDEXCTL, ValidateRange, 0, 3) \
  X(PROJECTNAME, ValidateNone) \
  X(SORTENTS, ValidateRange, 0, 127) \
  X(DIMASSOC, ValidateRange, 0, 2) \
  X(HIDETEXT, ValidateBOOL) \
  X(DRAWORDERCTL, ValidateRange, 0, 3) \
  X(HPINHERIT, ValidateBOOL) \
  X(HPORIGIN, ValidateNone) \
  X(FIELDEVAL, ValidateRange, 0, 31) \
  X(MSOLESCALE, ValidateEqGr, 0) \
  X(UPDATETHUMBNAIL, ValidateRange, 0, 31) \
  X(SOLIDHIST, ValidateRange, 0, 1) \
  X(SHOWHIST, ValidateRange, 0, 2) \
  X(PSOLWIDTH, ValidateRange, 2.2250738585072014e-308, 1.7976931348623157e+308) \
  X(LOFTPARAM, ValidateRange, 0, 15) \
  X(LOFTNORMALS, ValidateRange, 0, 6) \
  X(LOFTANG1, ValidateRange, 0, 6.283185307179586) \
  X(LOFTANG2, ValidateRange, 0, 6.283185307179586) \
  X(LOFTMAG1, ValidateRange, 0, 1e+100) \
  X(LOFTMAG2, ValidateRange, 0, 1e+100) \
  X(LATITUDE, ValidateDouble, -90, 90) \
  X(LONGITUDE, ValidateDouble, -180, 180) \
  X(NORTHDIRECTION, ValidateNone) \
  X(TIMEZONE, ValidateRange, -12000, 13000) \
  X(LIGHTGLYPHDISPLAY, ValidateRange, 0, 1) \
  X(TILEMODELIGHTSYNCH, ValidateRange, 0, 1) \
  X(INTERFERECOLOR, ValidateNone) \
  X(INTERFEREOBJVS, ValidateVisualStyle) \
  X(INTERFEREVPVS, ValidateVisualStyle) \
  X(DRAGVS, ValidateVisualStyle) \
  X(CSHADOW, ValidateRange, 0, 3) \
  X(SHADOWPLANELOCATION, ValidateNone) \
  X(CAMERADISPLAY, ValidateBOOL) \
  X(LENSLENGTH, ValidatePositiveNonZero) \
  X(CAMERAHEIGHT, ValidateNone) \
  X(STEPSPERSEC, ValidateRange, 1, 30) \
  X(STEPSIZE, ValidateRange, 1e-06, 1000000) \
  X(3DDWFPREC, ValidateRange, 1, 6) \
  X(PSOLHEIGHT, ValidateNone) \
  X(CMATERIAL, ValidateMaterial) \
  X(DWFFRAME, ValidateRange, 0, 2) \
  X(DGNFRAME, ValidateRange, 0, 2) \
  X(REALWORLDSCALE, ValidateBOOL) \
  X(DXEVAL, ValidateRange, 0, 511) \
  X(GEOLATLONGFORMAT, ValidateRange, 0, 1) \
  X(GEOMARKERVISIBILITY, ValidateRange, 0, 1) \
  X(PREVIEWTYPE, ValidateRange, 0, 1) \
  X(EXPORTMODELSPACE, ValidateRange, 0, 2) \
  X(EXPORTPAPERSPACE, ValidateRange, 0, 1) \
  X(EXPORTPAGESETUP, ValidateRange, 0, 1) \
  X(FRAME, ValidateRange, 0, 3) \
  X(PDFFRAME, ValidateRange, 0, 2) \
  X(XCLIPFRAME, ValidateRange, 0, 2) \
  X(MESHTYPE, ValidateRange, 0, 1) \
  X(SKYSTATUS, ValidateRange, 0, 2) \
  X(HPLAYER, ValidateNone) \
  X(MIRRHATCH, ValidateRange, 0, 1) \
  X(HPTRANSPARENCY, ValidateNone) \
  X(HPCOLOR, ValidateNone) \
  X(HPBACKGROUNDCOLOR, ValidateNone) \
  X(CETRANSPARENCY, ValidateTransparency) \
  X(CVIEWDETAILSTYLE, ValidateViewDetailStyle) \
  X(CVIEWSECTIONSTYLE, ValidateViewSectionStyle) \
  X(WIPEOUTFRAME, ValidateRange, 0, 2) \
  X(POINTCLOUDCLIPFRAME, ValidateRange, 0, 2) \
  X(MLEADERSCALE, ValidateMLeaderScale) \
  X(DYNCONSTRAINTDISPLAY, ValidateBOOL) \
  X(VIEWUPDATEAUTO, ValidateRange, 0, 1) \
  X(VSACURVATUREHIGH, ValidateNone) \
  X(VSACURVATURELOW, ValidateNone) \
  X(VSACURVATURETYPE, ValidateRange, 0, 3) \
  X(VSADRAFTANGLEHIGH, ValidateDouble, -90, 90) \
  X(VSADRAFTANGLELOW, ValidateDouble, -90, 90) \
  X(VSAZEBRACOLOR1, ValidateNone) \
  X(VSAZEBRACOLOR2, ValidateNone) \
  X(VSAZEBRADIRECTION, ValidateRange, 0, 90) \
  X(VSAZEBRASIZE, ValidateRange, -32768, 32767) \
  X(VSAZEBRATYPE, ValidateRange, 0, 1) \
  X(GEOMARKPOSITIONSIZE, ValidateEqGr, 0) \
  X(POINTCLOUDPOINTSIZE, ValidateRange, 1, 10) \
  X(DIMLAYER, ValidateNone) \
  X(SECTIONOFFSETINC, ValidateNone) \
  X(SECTIONTHICKNESSINC, ValidateNone) \
  X(XREFOVERRIDE, ValidateRange, 0, 1) \
  X(CENTERCROSSGAP, ValidateNone) \
  X(CENTERCROSSSIZE, ValidateNone) \
  X(CENTEREXE, ValidateNone) \
  X(CENTERLAYER, ValidateNone) \
  X(CENTERLTSCALE, ValidatePositiveNonZero) \
  X(CENTERLTYPE, ValidateNone) \
  X(CENTERLTYPEFILE, ValidateNone) \
  X(CENTERMARKEXE, ValidateBOOL) \
  X(MATERIALFBX, ValidateBOOL)

// The same for the setters written out by hand: the current text style
// takes over the style's last height, the text height is compared with a
// tolerance and kept as the style's last height, the multileader style is
// announced even when it does not change.
#define ZA_DB_SYSVAR_SPECIAL_RULES(X) \
  X(TEXTSIZE, ValidateGr, 0)          \
  X(TEXTSTYLE, ValidateTextStyle, false) \
  X(CMLEADERSTYLE, ValidateMLeaderStyle)

// X(name, rule, rule arguments...): the same for the dimension variables.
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

// X(NAME, result-buffer form, RW or RO): the header variables reached by
// name, in the order of registration; RO marks a read-only variable.
#define ZA_DB_SYSVAR_HEADER_BYNAME(X) \
  X(ANGBASE, Orient, RW) \
  X(ANGDIR, TBool, RW) \
  X(ORTHOMODE, TBool, RW) \
  X(REGENMODE, TBool, RW) \
  X(FILLMODE, TBool, RW) \
  X(QTEXTMODE, TBool, RW) \
  X(MIRRTEXT, TBool, RW) \
  X(LTSCALE, Double, RW) \
  X(ATTMODE, Int16, RW) \
  X(TEXTSIZE, Double, RW) \
  X(TRACEWID, Double, RW) \
  X(TEXTSTYLE, Record, RW) \
  X(CLAYER, Record, RW) \
  X(CELTYPE, Record, RW) \
  X(CECOLOR, Color, RW) \
  X(CELTSCALE, Double, RW) \
  X(CHAMFERA, Double, RW) \
  X(CHAMFERB, Double, RW) \
  X(CHAMFERC, Double, RW) \
  X(CHAMFERD, Orient, RW) \
  X(DISPSILH, TBool, RW) \
  X(DIMSTYLE, Record, RW) \
  X(DIMASO, TBool, RW) \
  X(DIMSHO, Bool, RW) \
  X(LUNITS, Int16, RW) \
  X(LUPREC, Int16, RW) \
  X(SKETCHINC, Double, RW) \
  X(FILLETRAD, Double, RW) \
  X(AUNITS, Int16, RW) \
  X(AUPREC, Int16, RW) \
  X(THICKNESS, Double, RW) \
  X(SKPOLY, TBool, RW) \
  X(TDUCREATE, Date, RO) \
  X(TDUUPDATE, Date, RO) \
  X(TDINDWG, Date, RO) \
  X(TDUSRTIMER, Date, RO) \
  X(PDMODE, Int16, RW) \
  X(PDSIZE, Double, RW) \
  X(PLINEWID, Double, RW) \
  X(SPLFRAME, TBool, RW) \
  X(SPLINETYPE, Int16, RW) \
  X(SPLINESEGS, Int16, RW) \
  X(SURFTAB1, Int16, RW) \
  X(SURFTAB2, Int16, RW) \
  X(SURFTYPE, Int16, RW) \
  X(SURFU, Int16, RW) \
  X(SURFV, Int16, RW) \
  X(USERI1, Int16, RW) \
  X(USERI2, Int16, RW) \
  X(USERI3, Int16, RW) \
  X(USERI4, Int16, RW) \
  X(USERI5, Int16, RW) \
  X(USERR1, Double, RW) \
  X(USERR2, Double, RW) \
  X(USERR3, Double, RW) \
  X(USERR4, Double, RW) \
  X(PDFUNDERLAYSHADEDMODE, TBool, RW) \
  X(USERR5, Double, RW) \
  X(WORLDVIEW, TBool, RW) \
  X(SHADEDGE, Int16, RW) \
  X(SHADEDIF, Int16, RW) \
  X(TILEMODE, TBool, RW) \
  X(MAXACTVP, Int16, RW) \
  X(UNITMODE, Int16, RW) \
  X(VISRETAIN, TBool, RW) \
  X(PLINEGEN, TBool, RW) \
  X(PSLTSCALE, TBool, RW) \
  X(TREEDEPTH, Int16, RW) \
  X(CMLSTYLE, Record, RW) \
  X(CMLJUST, Int16, RW) \
  X(CMLSCALE, Double, RW) \
  X(PROXYGRAPHICS, Int16, RW) \
  X(MEASUREMENT, Int16, RW) \
  X(CELWEIGHT, Int16, RW) \
  X(LWDISPLAY, Bool, RW) \
  X(INSUNITS, Int16, RW) \
  X(TSTACKALIGN, Int16, RW) \
  X(TSTACKSIZE, Int16, RW) \
  X(HYPERLINKBASE, String, RW) \
  X(XEDIT, TBool, RW) \
  X(PSTYLEMODE, TBool, RO) \
  X(EXTNAMES, TBool, RW) \
  X(PSVPSCALE, Double, RW) \
  X(OLESTARTUP, TBool, RW) \
  X(PELLIPSE, TBool, RW) \
  X(ISOLINES, Int16, RW) \
  X(TEXTQLTY, Int16, RW) \
  X(FACETRES, Double, RW) \
  X(PUCSBASE, Record, RW) \
  X(UCSBASE, Record, RW) \
  X(DWGCODEPAGE, CodePage, RO) \
  X(CTABLESTYLE, Record, RW) \
  X(CMLEADERSTYLE, Record, RW) \
  X(ANNOALLVISIBLE, TBool, RW) \
  X(ANNOTATIVEDWG, Int8, RW) \
  X(MSLTSCALE, TBool, RW) \
  X(LAYEREVAL, Int16, RW) \
  X(LAYERNOTIFY, Int16, RW) \
  X(LIGHTINGUNITS, Int16, RW) \
  X(LIGHTSINBLOCKS, Int16, RW) \
  X(DBCSTATE, Int16, RW) \
  X(INTERSECTIONCOLOR, Int16, RW) \
  X(INTERSECTIONDISPLAY, Bool, RW) \
  X(HALOGAP, Int16, RW) \
  X(OBSCUREDCOLOR, Int16, RW) \
  X(OBSCUREDLTYPE, Int16, RW) \
  X(INDEXCTL, Int16, RW) \
  X(PROJECTNAME, String, RW) \
  X(SORTENTS, Int16, RW) \
  X(DIMASSOC, Int16, RW) \
  X(HIDETEXT, Bool, RW) \
  X(DRAWORDERCTL, Int8, RW) \
  X(HPINHERIT, TBool, RW) \
  X(HPORIGIN, Point2d, RW) \
  X(FIELDEVAL, Int16, RW) \
  X(MSOLESCALE, Double, RW) \
  X(UPDATETHUMBNAIL, Int16, RW) \
  X(SOLIDHIST, Int8, RW) \
  X(SHOWHIST, Int8, RW) \
  X(PSOLWIDTH, Double, RW) \
  X(LOFTPARAM, Int16, RW) \
  X(LOFTNORMALS, Int16, RW) \
  X(LOFTANG1, Orient, RW) \
  X(LOFTANG2, Orient, RW) \
  X(LOFTMAG1, Double, RW) \
  X(LOFTMAG2, Double, RW) \
  X(LATITUDE, Double, RW) \
  X(LONGITUDE, Double, RW) \
  X(NORTHDIRECTION, Orient, RW) \
  X(TIMEZONE, Int16, RW) \
  X(LIGHTGLYPHDISPLAY, Int8, RW) \
  X(TILEMODELIGHTSYNCH, Int8, RW) \
  X(INTERFERECOLOR, Color, RW) \
  X(INTERFEREOBJVS, Record, RW) \
  X(INTERFEREVPVS, Record, RW) \
  X(DRAGVS, Record, RW) \
  X(CSHADOW, Int16, RW) \
  X(SHADOWPLANELOCATION, Double, RW) \
  X(CAMERADISPLAY, TBool, RW) \
  X(LENSLENGTH, Double, RW) \
  X(CAMERAHEIGHT, Double, RW) \
  X(STEPSPERSEC, Double, RW) \
  X(STEPSIZE, Double, RW) \
  X(3DDWFPREC, Double, RW) \
  X(PSOLHEIGHT, Double, RW) \
  X(CMATERIAL, Record, RW) \
  X(REALWORLDSCALE, Bool, RW) \
  X(DXEVAL, Int16, RW) \
  X(GEOLATLONGFORMAT, Int16, RW) \
  X(GEOMARKERVISIBILITY, Int16, RW) \
  X(PREVIEWTYPE, Int16, RW) \
  X(EXPORTMODELSPACE, Int16, RW) \
  X(EXPORTPAPERSPACE, Int16, RW) \
  X(EXPORTPAGESETUP, Int16, RW) \
  X(MESHTYPE, Int16, RW) \
  X(SKYSTATUS, Int16, RW) \
  X(HPLAYER, String, RW) \
  X(MIRRHATCH, Int16, RW) \
  X(HPTRANSPARENCY, Transparency, RW) \
  X(HPCOLOR, Color, RW) \
  X(HPBACKGROUNDCOLOR, Color, RW) \
  X(REQUIREDVERSIONS, Int64, RO) \
  X(CETRANSPARENCY, Transparency, RW) \
  X(CVIEWDETAILSTYLE, Record, RW) \
  X(CVIEWSECTIONSTYLE, Record, RW) \
  X(WIPEOUTFRAME, Int16, RW) \
  X(POINTCLOUDCLIPFRAME, Int16, RW) \
  X(MLEADERSCALE, Double, RW) \
  X(DYNCONSTRAINTDISPLAY, TBool, RW) \
  X(VIEWUPDATEAUTO, Int16, RW) \
  X(VSACURVATUREHIGH, Double, RW) \
  X(VSACURVATURELOW, Double, RW) \
  X(VSACURVATURETYPE, Int16, RW) \
  X(VSADRAFTANGLEHIGH, Double, RW) \
  X(VSADRAFTANGLELOW, Double, RW) \
  X(VSAZEBRACOLOR1, String, RW) \
  X(VSAZEBRACOLOR2, String, RW) \
  X(VSAZEBRADIRECTION, Int16, RW) \
  X(VSAZEBRASIZE, Int16, RW) \
  X(VSAZEBRATYPE, Int16, RW) \
  X(GEOMARKPOSITIONSIZE, Double, RW) \
  X(POINTCLOUDPOINTSIZE, Int16, RW) \
  X(DIMLAYER, String, RW) \
  X(SECTIONOFFSETINC, Double, RW) \
  X(SECTIONTHICKNESSINC, Double, RW) \
  X(XREFOVERRIDE, Int16, RW) \
  X(CENTERCROSSGAP, String, RW) \
  X(CENTERCROSSSIZE, String, RW) \
  X(CENTEREXE, Double, RW) \
  X(CENTERLAYER, String, RW) \
  X(CENTERLTSCALE, Double, RW) \
  X(CENTERLTYPE, String, RW) \
  X(CENTERLTYPEFILE, String, RW) \
  X(CENTERMARKEXE, TBool, RW) \
  X(TRACECURRENT, String, RO) \
  X(TRACEMODE, Int8, RO) \
  X(TRACEDISPLAYMODE, Int8, RO) \
  X(MATERIALFBX, TBool, RW)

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
