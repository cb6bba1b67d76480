// Arrowhead blocks of dimensions and leaders, and the conversions of the
// obsolete combined dimension settings DIMFIT and DIMUNIT.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;

/// Arrowheads are blocks named after the arrowhead with a leading "_"
/// ("Closed" is the block "_Closed").
class ZaDmUtil {
 public:
  /// The null id for "" and "." (the default arrowhead); else the block of
  /// that name, or of "_" and the name. Throws ZaError(eNoDatabase)
  /// without database.
  static ZaDbObjectId findArrowId(const ZaString& name, const ZaDbDatabase* db);
  /// findArrowId; a missing built-in arrowhead is made by the creator the
  /// entities module installs (without it the null id comes back).
  static ZaDbObjectId getArrowId(const ZaString& name, ZaDbDatabase* db);
  /// The maker of built-in arrowhead blocks (null: none).
  using ArrowHeadCreator = ZaDbObjectId (*)(ZaDbDatabase* db, const ZaString& name);
  static void setArrowHeadCreator(ArrowHeadCreator creator);
  /// The block's name without its leading "_"; empty for a null id.
  static ZaString arrowName(const ZaDbObjectId& id);
  static bool isBuiltInArrow(const ZaString& name);
  /// Also behind an external reference's "|" or a bound name's "$".
  static bool isZeroLengthArrow(const ZaString& name);
  /// The table conversions; arguments out of range give the fixed answer.
  static int dimfit(int atfit, int tmove);
  static int dimatfit(int fit);
  static int dimtmove(int fit);
  static int dimunit(int lunit, int frac);
  static int dimlunit(int unit);
  static int dimfrac(int unit);
};
