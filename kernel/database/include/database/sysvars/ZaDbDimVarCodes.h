// The dimension variables by DXF group code: the code under which a
// dimension style files each variable and the kind of its value, which
// decides the extended-data item of a per-object override.
#pragma once

// X(name, Setter suffix, DXF group code, kind), in the order of
// ZA_DB_DIMENSION_VARS. Kinds: Short, UShort, UChar, Bool, LineWeight
// (1070 items), Color (1070, the colour index), Double (1040), String
// (1000), Id (1005, the handle), Arrow (an Id whose block may also be
// given by name under code 5, 6 or 7).
#define ZA_DB_DIMVAR_CODES(X) \
  X(dimadec, Dimadec, 179, Short) \
  X(dimalt, Dimalt, 170, Bool) \
  X(dimaltd, Dimaltd, 171, UShort) \
  X(dimaltf, Dimaltf, 143, Double) \
  X(dimaltrnd, Dimaltrnd, 148, Double) \
  X(dimalttd, Dimalttd, 274, Short) \
  X(dimalttz, Dimalttz, 286, UChar) \
  X(dimaltu, Dimaltu, 273, Short) \
  X(dimaltz, Dimaltz, 285, UChar) \
  X(dimapost, Dimapost, 4, String) \
  X(dimasz, Dimasz, 41, Double) \
  X(dimatfit, Dimatfit, 289, Short) \
  X(dimaunit, Dimaunit, 275, Short) \
  X(dimazin, Dimazin, 79, Short) \
  X(dimblk, Dimblk, 342, Arrow) \
  X(dimblk1, Dimblk1, 343, Arrow) \
  X(dimblk2, Dimblk2, 344, Arrow) \
  X(dimcen, Dimcen, 141, Double) \
  X(dimclrd, Dimclrd, 176, Color) \
  X(dimclre, Dimclre, 177, Color) \
  X(dimclrt, Dimclrt, 178, Color) \
  X(dimdec, Dimdec, 271, Short) \
  X(dimdle, Dimdle, 46, Double) \
  X(dimdli, Dimdli, 43, Double) \
  X(dimdsep, Dimdsep, 278, Short) \
  X(dimexe, Dimexe, 44, Double) \
  X(dimexo, Dimexo, 42, Double) \
  X(dimfrac, Dimfrac, 276, Short) \
  X(dimgap, Dimgap, 147, Double) \
  X(dimjust, Dimjust, 280, UShort) \
  X(dimldrblk, Dimldrblk, 341, Id) \
  X(dimlfac, Dimlfac, 144, Double) \
  X(dimlim, Dimlim, 72, Bool) \
  X(dimlunit, Dimlunit, 277, Short) \
  X(dimlwd, Dimlwd, 371, LineWeight) \
  X(dimlwe, Dimlwe, 372, LineWeight) \
  X(dimpost, Dimpost, 3, String) \
  X(dimrnd, Dimrnd, 45, Double) \
  X(dimsah, Dimsah, 173, Bool) \
  X(dimscale, Dimscale, 40, Double) \
  X(dimsd1, Dimsd1, 281, Bool) \
  X(dimsd2, Dimsd2, 282, Bool) \
  X(dimse1, Dimse1, 75, Bool) \
  X(dimse2, Dimse2, 76, Bool) \
  X(dimsoxd, Dimsoxd, 175, Bool) \
  X(dimtad, Dimtad, 77, Short) \
  X(dimtdec, Dimtdec, 272, Short) \
  X(dimtfac, Dimtfac, 146, Double) \
  X(dimtih, Dimtih, 73, Bool) \
  X(dimtix, Dimtix, 174, Bool) \
  X(dimtm, Dimtm, 48, Double) \
  X(dimtmove, Dimtmove, 279, Short) \
  X(dimtofl, Dimtofl, 172, Bool) \
  X(dimtoh, Dimtoh, 74, Bool) \
  X(dimtol, Dimtol, 71, Bool) \
  X(dimtolj, Dimtolj, 283, UChar) \
  X(dimtp, Dimtp, 47, Double) \
  X(dimtsz, Dimtsz, 142, Double) \
  X(dimtvp, Dimtvp, 145, Double) \
  X(dimtxsty, Dimtxsty, 340, Id) \
  X(dimtxt, Dimtxt, 140, Double) \
  X(dimtzin, Dimtzin, 284, UChar) \
  X(dimupt, Dimupt, 288, Bool) \
  X(dimzin, Dimzin, 78, UChar) \
  X(dimfxl, Dimfxl, 49, Double) \
  X(dimfxlon, Dimfxlon, 290, Bool) \
  X(dimjogang, Dimjogang, 50, Double) \
  X(dimtfill, Dimtfill, 69, Short) \
  X(dimtfillclr, Dimtfillclr, 70, Color) \
  X(dimarcsym, Dimarcsym, 90, Short) \
  X(dimltype, Dimltype, 345, Id) \
  X(dimltex1, Dimltex1, 346, Id) \
  X(dimltex2, Dimltex2, 347, Id) \
  X(dimtxtdirection, Dimtxtdirection, 294, Bool) \
  X(dimmzf, Dimmzf, 297, Double) \
  X(dimmzs, Dimmzs, 298, String) \
  X(dimaltmzf, Dimaltmzf, 295, Double) \
  X(dimaltmzs, Dimaltmzs, 296, String)
