// The dimension variables by DXF group code: the code under which a
// dimension style files each variable and the kind of its value, which
// decides the extended-data item of a per-object override, and the forms
// the DWG header section files them in.
#pragma once

// X(name, Setter suffix, DXF group code, kind, DWG header form up to R14,
// DWG header form after R14, versions above which the later form is
// filed), in the order of ZA_DB_DIMENSION_VARS. Kinds: Short, UShort,
// UChar, Bool, LineWeight (1070 items), Color (1070, the colour index),
// Double (1040), String (1000), Id (1005, the handle), Arrow (an Id whose
// block may also be given by name under code 5, 6 or 7). The DWG forms
// are those of the header variables (ZaDbHeaderVariables.h); R13 and R14
// files lay the variables out in an order and forms of their own, where
// Hook marks the variables filed through a combined value (DIMFIT,
// DIMUNIT) or by block name.
#define ZA_DB_DIMVAR_CODES(X) \
  X(dimadec, Dimadec, 179, Short, No, Short, ZaDb::kDHL_1014) \
  X(dimalt, Dimalt, 170, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimaltd, Dimaltd, 171, UShort, Byte, Short, ZaDb::kDHL_1014) \
  X(dimaltf, Dimaltf, 143, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimaltrnd, Dimaltrnd, 148, Double, No, Real, ZaDb::kDHL_1014) \
  X(dimalttd, Dimalttd, 274, Short, Short, Short, ZaDb::kDHL_1014) \
  X(dimalttz, Dimalttz, 286, UChar, Byte, Short, ZaDb::kDHL_1014) \
  X(dimaltu, Dimaltu, 273, Short, Short, Short, ZaDb::kDHL_1014) \
  X(dimaltz, Dimaltz, 285, UChar, Byte, Short, ZaDb::kDHL_1014) \
  X(dimapost, Dimapost, 4, String, Text, Text, ZaDb::kDHL_1014) \
  X(dimasz, Dimasz, 41, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimatfit, Dimatfit, 289, Short, Hook, Short, ZaDb::kDHL_1014) \
  X(dimaunit, Dimaunit, 275, Short, Short, Short, ZaDb::kDHL_1014) \
  X(dimazin, Dimazin, 79, Short, No, Short, ZaDb::kDHL_1014) \
  X(dimblk, Dimblk, 342, Arrow, Hook, Pointer, ZaDb::kDHL_1014) \
  X(dimblk1, Dimblk1, 343, Arrow, Hook, Pointer, ZaDb::kDHL_1014) \
  X(dimblk2, Dimblk2, 344, Arrow, Hook, Pointer, ZaDb::kDHL_1014) \
  X(dimcen, Dimcen, 141, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimclrd, Dimclrd, 176, Color, Color, Color, ZaDb::kDHL_1014) \
  X(dimclre, Dimclre, 177, Color, Color, Color, ZaDb::kDHL_1014) \
  X(dimclrt, Dimclrt, 178, Color, Color, Color, ZaDb::kDHL_1014) \
  X(dimdec, Dimdec, 271, Short, Short, Short, ZaDb::kDHL_1014) \
  X(dimdle, Dimdle, 46, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimdli, Dimdli, 43, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimdsep, Dimdsep, 278, Short, No, Short, ZaDb::kDHL_1014) \
  X(dimexe, Dimexe, 44, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimexo, Dimexo, 42, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimfrac, Dimfrac, 276, Short, Hook, Short, ZaDb::kDHL_1014) \
  X(dimgap, Dimgap, 147, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimjust, Dimjust, 280, UShort, Byte, Short, ZaDb::kDHL_1014) \
  X(dimldrblk, Dimldrblk, 341, Id, No, Pointer, ZaDb::kDHL_1014) \
  X(dimlfac, Dimlfac, 144, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimlim, Dimlim, 72, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimlunit, Dimlunit, 277, Short, Hook, Short, ZaDb::kDHL_1014) \
  X(dimlwd, Dimlwd, 371, LineWeight, No, Short, ZaDb::kDHL_1014) \
  X(dimlwe, Dimlwe, 372, LineWeight, No, Short, ZaDb::kDHL_1014) \
  X(dimpost, Dimpost, 3, String, Text, Text, ZaDb::kDHL_1014) \
  X(dimrnd, Dimrnd, 45, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimsah, Dimsah, 173, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimscale, Dimscale, 40, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimsd1, Dimsd1, 281, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimsd2, Dimsd2, 282, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimse1, Dimse1, 75, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimse2, Dimse2, 76, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimsoxd, Dimsoxd, 175, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimtad, Dimtad, 77, Short, Byte, Short, ZaDb::kDHL_1014) \
  X(dimtdec, Dimtdec, 272, Short, Short, Short, ZaDb::kDHL_1014) \
  X(dimtfac, Dimtfac, 146, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimtih, Dimtih, 73, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimtix, Dimtix, 174, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimtm, Dimtm, 48, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimtmove, Dimtmove, 279, Short, Hook, Short, ZaDb::kDHL_1014) \
  X(dimtofl, Dimtofl, 172, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimtoh, Dimtoh, 74, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimtol, Dimtol, 71, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimtolj, Dimtolj, 283, UChar, Byte, Short, ZaDb::kDHL_1014) \
  X(dimtp, Dimtp, 47, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimtsz, Dimtsz, 142, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimtvp, Dimtvp, 145, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimtxsty, Dimtxsty, 340, Id, Pointer, Pointer, ZaDb::kDHL_1014) \
  X(dimtxt, Dimtxt, 140, Double, Real, Real, ZaDb::kDHL_1014) \
  X(dimtzin, Dimtzin, 284, UChar, Byte, Short, ZaDb::kDHL_1014) \
  X(dimupt, Dimupt, 288, Bool, Bit, Bit, ZaDb::kDHL_1014) \
  X(dimzin, Dimzin, 78, UChar, Byte, Short, ZaDb::kDHL_1014) \
  X(dimfxl, Dimfxl, 49, Double, No, Real, ZaDb::kDHL_1800) \
  X(dimfxlon, Dimfxlon, 290, Bool, No, Bit, ZaDb::kDHL_1800) \
  X(dimjogang, Dimjogang, 50, Double, No, Real, ZaDb::kDHL_1800) \
  X(dimtfill, Dimtfill, 69, Short, No, Short, ZaDb::kDHL_1800) \
  X(dimtfillclr, Dimtfillclr, 70, Color, No, Color, ZaDb::kDHL_1800) \
  X(dimarcsym, Dimarcsym, 90, Short, No, Short, ZaDb::kDHL_1800) \
  X(dimltype, Dimltype, 345, Id, No, Pointer, ZaDb::kDHL_1800) \
  X(dimltex1, Dimltex1, 346, Id, No, Pointer, ZaDb::kDHL_1800) \
  X(dimltex2, Dimltex2, 347, Id, No, Pointer, ZaDb::kDHL_1800) \
  X(dimtxtdirection, Dimtxtdirection, 294, Bool, No, Bit, ZaDb::kDHL_1021) \
  X(dimmzf, Dimmzf, 297, Double, No, Real, ZaDb::kDHL_1021) \
  X(dimmzs, Dimmzs, 298, String, No, Text, ZaDb::kDHL_1021) \
  X(dimaltmzf, Dimaltmzf, 295, Double, No, Real, ZaDb::kDHL_1021) \
  X(dimaltmzs, Dimaltmzs, 296, String, No, Text, ZaDb::kDHL_1021)
