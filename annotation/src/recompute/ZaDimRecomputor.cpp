// The recomputor base: the dimension's parameters and the style getters.
#include "annotation/recompute/ZaDimRecomputor.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_dim_recomputor {
// Copies a dimension's properties, and those of its context data when given, into the recomputor's
// members, and writes the text position back afterwards. getDimParams has to run first, because
// setDimParams and getUCS rely on the normal, text position and horizontal rotation it stores.
// While held here, the text position is in the dimension's plane, not in world coordinates. The
// style getters are generated by a macro and read the style record passed to each call, so they
// need none of that state.
constexpr double kTwoPi = 6.283185307179586;

const ZaDimensionInfo& vars(ZaDbDimStyleTableRecord* style) { return style->dimStyleImpl()->m_vars; }

/// The nine lengths that follow DIMSCALE.
template <class T>
T scaled(const char* name, const T& value, double) {
  (void)name;
  return value;
}
// This specialization has to stand before the getter macro is expanded, since that expansion
// instantiates scaled for each variable type. Types other than double take the generic version and
// come back unscaled.
template <>
double scaled<double>(const char* name, const double& value, double scale) {
  static const char* const kScaled[] = {"dimasz", "dimcen", "dimdle", "dimexe", "dimexo",
                                        "dimgap", "dimtsz", "dimtxt", "dimfxl"};
  // The match is on the accessor's spelling: dimtxt 2.5 with dimscale 4 gives 10, while a double
  // that is not in the list is returned as stored.
  for (const char* s : kScaled)
    if (std::strcmp(s, name) == 0) return value * scale;
  return value;
}

/// DIMLFAC's sign rule: in model space a negative factor means 1, in a
/// paper layout (or anywhere else) its absolute value applies.
double linearFactor(const ZaDbDimension* dim, double lfac) {
  ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(dim->ownerId().openObject(ZaDb::kForRead).get());
  // A factor of -2 gives 1 in model space and 2 elsewhere; an owner that cannot be opened as a
  // block record also takes the absolute value.
  if (owner && owner->isLayout() && dim->database() && dim->ownerId() == dim->database()->getModelSpaceId())
    return lfac < 0.0 ? 1.0 : lfac;
  return std::fabs(lfac);
}

// Only angles of a full turn or more are wrapped, so 7.0 becomes about 0.717 while -1.0 stays
// -1.0. Anything within 1e-5 of zero after that snaps to exactly 0.
double normalRotation(double r) {
  if (r >= kTwoPi) r = std::fmod(r, kTwoPi);
  return std::fabs(r) <= 1e-5 ? 0.0 : r;
}
}  // namespace za_dim_recomputor

// The accessor is used twice, as the call and, through #acc, as the name looked up in kScaled, so
// renaming one without the other would silently drop the scaling. The style must not be null.
#define ZA_DIM_RECOMPUTOR_GETTER(T, acc, Name, imp, met, kind, F)                  \
  T ZaDimRecomputor::get##Name(ZaDbDimStyleTableRecord* style) const {             \
    const ZaDimensionInfo& v = za_dim_recomputor::vars(style);                     \
    return za_dim_recomputor::scaled<T>(#acc, v.acc(), v.dimscale());              \
  }
ZA_DB_DIMENSION_VARS(ZA_DIM_RECOMPUTOR_GETTER)
#undef ZA_DIM_RECOMPUTOR_GETTER

void ZaDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  namespace d = za_dim_recomputor;
  m_linetypeId = dim->linetypeId();
  m_linetypeScale = dim->linetypeScale();
  m_lineWeight = dim->lineWeight();
  m_transparency = dim->transparency();
  m_database = dim->database();
  m_dimlfac = d::linearFactor(dim, dim->dimVar(144).d);
  m_dimtaln = dim->getDIMTALN();
  m_normal = dim->normal();
  // The two sources have opposite senses: both calls report a default position, so each is negated
  // to mean one placed by the user.
  m_userDefTextPos = data ? !data->defTextLocation() : !dim->isUsingDefaultTextPosition();
  m_dimensionText = dim->dimensionText();
  if (data) {
    const ZaGePoint2d p = data->textLocation();
    // Context data holds a 2D point already in the dimension's plane, so it only needs the
    // elevation as its z. The dimension's own point is in world coordinates and is transformed
    // below, which needs m_normal set first.
    m_textPosition = ZaGePoint3d(p.x, p.y, dim->elevation());
    m_hasContextData = true;
  } else {
    m_textPosition = ZaGeMatrix3d::worldToPlane(m_normal) * dim->textPosition();
  }
  m_horizontalRotation = dim->horizontalRotation();
  m_textRotation = d::normalRotation(data ? data->textRotation() : dim->textRotation());
  m_textLineSpacingStyle = int(dim->textLineSpacingStyle());
  m_textLineSpacingFactor = dim->textLineSpacingFactor();
  m_textAttachment = dim->textAttachment();
  m_bgrndTxtFlags = dim->getBgrndTxtColor(m_bgrndTxtColor);
  m_extLineFixLenEnable = dim->getExtLineFixLenEnable();
  double scale = 0.0;
  // A missing, unreadable or near-zero context scale falls back to the dimension's own variable,
  // which also keeps the division away from zero. With a scale of 0.5, a fixed length of 5 becomes
  // 10.
  const bool hasScale = data && data->getScale(scale) == eOk && std::fabs(scale) > 1e-10;
  m_extLineFixLen = hasScale ? dim->getExtLineFixLen() / scale : dim->getExtLineFixLen() * dim->dimVar(40).d;
  // A null linetype id falls back to the dimension's own linetype, so m_linetypeId has to be
  // filled before these calls.
  const auto orOwn = [&](const ZaDbObjectId& id) { return id.isNull() ? m_linetypeId : id; };
  m_dimLinetype = orOwn(dim->getDimLinetype());
  m_dimExt1Linetype = orOwn(dim->getDimExt1Linetype());
  m_dimExt2Linetype = orOwn(dim->getDimExt2Linetype());
  m_arrowFirstIsFlipped = data ? data->getArrowFirstIsFlipped() : dim->arrowFirstIsFlipped();
  m_arrowSecondIsFlipped = data ? data->getArrowSecondIsFlipped() : dim->arrowSecondIsFlipped();
  m_inspection = dim->inspection();
  m_inspectionFrame = dim->inspectionFrame();
  m_inspectionLabel = dim->inspectionLabel();
  m_inspectionRate = dim->inspectionRate();
  dim->textDefinedSize(m_textDefinedWidth, m_textDefinedHeight);
}

// Reverses the conversion in getDimParams, so m_normal must still be that of the same dimension.
// Context data takes only x and y.
void ZaDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  if (!dim) return;
  if (data) data->setTextLocation(ZaGePoint2d(m_textPosition.x, m_textPosition.y));
  else dim->setTextPosition(ZaGeMatrix3d::planeToWorld(m_normal) * m_textPosition);
}

void ZaDimRecomputor::formatMeasurement(ZaString& text, ZaDbDimStyleTableRecord* style) {
  formatDimStrWithAltUnits(text, style);
}

// The axes are world X and Y turned back by the horizontal rotation: at a quarter turn, X becomes
// (0, -1, 0) and Y becomes (1, 0, 0).
void ZaDimRecomputor::getUCS(ZaGeVector3d& xAxis, ZaGeVector3d& yAxis) const {
  xAxis = ZaGeVector3d::kXAxis;
  yAxis = ZaGeVector3d::kYAxis;
  xAxis.rotateBy(-m_horizontalRotation, ZaGeVector3d::kZAxis);
  yAxis.rotateBy(-m_horizontalRotation, ZaGeVector3d::kZAxis);
}

// Solves for the point on the line p, d that also lies on q, e in the XY plane; z follows p and d
// alone. The directions must not be parallel in XY, where c is zero. For p (0,0), d (1,0), q
// (3,5), e (0,1), r is -3 and c is -1, giving (3,0).
void ZaDimRecomputor::intersectLines(ZaGePoint3d& out, const ZaGePoint3d& p, const ZaGeVector3d& d,
                                     const ZaGePoint3d& q, const ZaGeVector3d& e) {
  const double r = (q.y - p.y) * e.x - (q.x - p.x) * e.y;
  const double c = e.x * d.y - e.y * d.x;
  out = p + d * (r / c);
}
