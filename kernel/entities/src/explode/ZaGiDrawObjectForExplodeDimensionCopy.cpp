// Dimensions copied by the geometry explode: their scale variables follow
// the transform, and their text height moves from the text style into
// DIMTXT.
#include <cmath>

#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"

namespace za_gi_explode_dimension_copy_detail {
// The group codes of the dimension style variables DIMSCALE, DIMTXT, DIMLFAC and DIMTXSTY, by
// which single variables are read and overridden.
constexpr int kDimScale = 40, kDimTxt = 140, kDimLfac = 144, kDimTxSty = 340;
constexpr double kTiny = 1e-10;

double dimDouble(const ZaDbDimension* dim, int code) { return dim->dimVar(code).d; }

// Writes an override on this one dimension, so other dimensions sharing its style keep their
// values.
void setDimDouble(ZaDbDimension* dim, int code, double value) {
  ZaDbDimVarValue v;
  v.d = value;
  dim->setDimVarOverride(code, v);
}

/// The scale of `m` for the dimension: the matrix's, or for an uneven
/// transform the ratio of the measurements when both are known.
double scaleOf(const ZaDbDimension* source, const ZaDbDimension* copy, const ZaGeMatrix3d& m) {
  double s = m.scale();
  if (m.isUniScaledOrtho()) return s;
  const double m0 = source->getMeasurement(), m1 = copy->getMeasurement();
  // The copy is already transformed, so its measurement over the source's gives the true stretch
  // along the dimension: 10 becoming 25 gives 2.5. A source measurement near zero cannot be
  // divided by, and the matrix scale stands.
  if (std::fabs(m0) > kTiny && m1 >= 0.0) s = m1 / m0;
  return s;
}

void scaleVariables(ZaDbDimension* copy, double s) {
  double w = 0.0, h = 0.0;
  copy->textDefinedSize(w, h);
  copy->setTextDefinedSize(w * s, h * s);
  setDimDouble(copy, kDimScale, dimDouble(copy, kDimScale) * s);
  // DIMLFAC multiplies the measured length before it is shown, so dividing it by the scale keeps
  // the displayed number. At scale 2 a length of 10 measures 20, and a factor of 1 becomes 0.5,
  // which still shows 10.
  setDimDouble(copy, kDimLfac, dimDouble(copy, kDimLfac) / s);
}

bool same(const ZaGiTextStyle& a, const ZaGiTextStyle& b) {
  // Names are not compared, so styles that differ only by name count as the same. Fonts have to be
  // loaded on both sides before the call.
  return a.getFont() == b.getFont() && a.getBigFont() == b.getBigFont() && a.isVertical() == b.isVertical() &&
         a.isBackward() == b.isBackward() && a.isUpsideDown() == b.isUpsideDown() &&
         std::fabs(a.textSize() - b.textSize()) <= kTiny;
}
}  // namespace za_gi_explode_dimension_copy_detail

void ZaGiDrawObjectForExplodeGeometry::adjustDimensionCopy(const ZaDbEntity* source, ZaDbEntity* copy,
                                                           const ZaGeMatrix3d& m) const {
  namespace d = za_gi_explode_dimension_copy_detail;
  const ZaDbDimension* from = dynamic_cast<const ZaDbDimension*>(source);
  ZaDbDimension* dim = dynamic_cast<ZaDbDimension*>(copy);
  if (!from || !dim) return;
  const double s = d::scaleOf(from, dim, m);
  // A scale of about 1 needs no change, and one that is near zero or not finite would ruin the
  // variables, DIMLFAC being divided by it.
  const bool scaled = std::fabs(s - 1.0) > d::kTiny && std::isfinite(s) && std::fabs(s) > d::kTiny;
  if (scaled) d::scaleVariables(dim, s);
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId styleId = dim->dimVar(d::kDimTxSty).id;
  if (styleId.isNull() || styleId.openObject(obj, ZaDb::kForRead) != eOk) return;
  const ZaDbTextStyleTableRecord* rec = dynamic_cast<const ZaDbTextStyleTableRecord*>(obj.get());
  // A text style with zero height leaves the size to DIMTXT already, so only a fixed height has to
  // be moved.
  if (!rec || std::fabs(rec->textSize()) <= d::kTiny) return;
  const double dimScale = d::dimDouble(dim, d::kDimScale);
  double t = rec->textSize();
  if (dimScale != 0.0) t /= dimScale;
  // `dimScale` was read after scaleVariables and already contains `s`, so this product cancels it.
  // With height 5, DIMSCALE 2 and s = 3, DIMSCALE is now 6, t = 5 / 6 * 3 = 2.5, and the text
  // shows at 2.5 * 6 = 15, three times its old height.
  if (scaled) t *= s;
  d::setDimDouble(dim, d::kDimTxt, t);
  ZaGiTextStyle style = rec->textStyle();
  // The dimension needs a style alike in all but its height, because a fixed style height would
  // override the DIMTXT just written.
  style.setTextSize(0.0);
  const ZaDbObjectId plain = getStyleForDbDimension(style);
  ZaSmartPtr<ZaDbObject> plainObj;
  // The record may be newly created or match only within the tolerance, so its height is set to
  // exactly zero.
  if (!plain.isNull() && plain.openObject(plainObj, ZaDb::kForWrite) == eOk)
    if (ZaDbTextStyleTableRecord* p = dynamic_cast<ZaDbTextStyleTableRecord*>(plainObj.get())) p->setTextSize(0.0);
  ZaDbDimVarValue v;
  v.id = plain;
  dim->setDimVarOverride(d::kDimTxSty, v);
}

ZaDbObjectId ZaGiDrawObjectForExplodeGeometry::getStyleForDbDimension(const ZaGiTextStyle& style) const {
  ZaDbDatabase* db = database();
  ZaSmartPtr<ZaDbObject> obj;
  if (!db || db->getTextStyleTableId().openObject(obj, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  const ZaDbSymbolTable* table = dynamic_cast<const ZaDbSymbolTable*>(obj.get());
  if (!table) return ZaDbObjectId();
  style.loadStyleRec(db);
  // Takes the first record that matches by content. Each candidate's fonts are loaded before
  // comparing, as were those of `style`; when none matches, a new record is created.
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbObject> rec;
    if (it->getRecordId().openObject(rec, ZaDb::kForRead) != eOk) continue;
    const ZaDbTextStyleTableRecord* r = dynamic_cast<const ZaDbTextStyleTableRecord*>(rec.get());
    if (!r) continue;
    const ZaGiTextStyle own = r->textStyle();
    own.loadStyleRec(db);
    if (za_gi_explode_dimension_copy_detail::same(own, style)) return it->getRecordId();
  }
  return createStyleForDbText(style);
}
