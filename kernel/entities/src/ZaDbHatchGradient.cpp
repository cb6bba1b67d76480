// The hatch's gradient properties.
#include "ZaDbHatch.h"
#include "ZaDbHatchImpl.h"

namespace ZaDbHatchGradientDetail {
// Reads and writes the gradient settings kept in the hatch's impl. The getters answer for any
// hatch, while the setters go through gradientOnly, which throws eNotApplicable before anything is
// stored if the hatch is not a gradient. After storing a value, a setter clears the stroke cache.
ZaDbHatchImpl* gradientOnly(const ZaDbHatch* hatch, ZaDbHatchImpl* h) {
  if (!h->m_gradient) throw ZaError(eNotApplicable);
  (void)hatch;
  return h;
}
}  // namespace ZaDbHatchGradientDetail

using ZaDbHatchGradientDetail::gradientOnly;

ZaDbHatch::GradientPatternType ZaDbHatch::gradientType() const {
  assertReadEnabled();
  return kPreDefinedGradient;
}
ZaString ZaDbHatch::gradientName() const {
  assertReadEnabled();
  return hatchImpl()->m_gradientName;
}
// The type argument is ignored, in line with gradientType, which reports a predefined gradient in
// every case. The name is not checked here; one that the drawing code does not recognise leads to
// a plain fill.
void ZaDbHatch::setGradient(GradientPatternType, const ZaString& name) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_gradientName = name;
  hatchImpl()->clearStrokeCache();
}
// The gradient shares m_patternAngle with the pattern, and drawGradientShell passes that field on
// as the gradient's angle.
double ZaDbHatch::gradientAngle() const {
  assertReadEnabled();
  return hatchImpl()->m_patternAngle;
}
void ZaDbHatch::setGradientAngle(double angle) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_patternAngle = angle;
  hatchImpl()->clearStrokeCache();
}
double ZaDbHatch::gradientShift() const {
  assertReadEnabled();
  return hatchImpl()->m_gradientShift;
}
void ZaDbHatch::setGradientShift(double shift) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_gradientShift = shift;
  hatchImpl()->clearStrokeCache();
}
bool ZaDbHatch::getGradientOneColorMode() const {
  assertReadEnabled();
  return hatchImpl()->m_gradientOneColor;
}
void ZaDbHatch::setGradientOneColorMode(bool oneColor) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_gradientOneColor = oneColor;
  hatchImpl()->clearStrokeCache();
}
double ZaDbHatch::getShadeTintValue() const {
  assertReadEnabled();
  return hatchImpl()->m_shadeTint;
}
void ZaDbHatch::setShadeTintValue(double value) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_shadeTint = value;
  hatchImpl()->clearStrokeCache();
}
void ZaDbHatch::getGradientColors(ZaArray<ZaCmColor>& colors, ZaArray<double>& values) const {
  assertReadEnabled();
  colors = hatchImpl()->m_gradientColors;
  values = hatchImpl()->m_gradientValues;
}
void ZaDbHatch::setGradientColors(const ZaArray<ZaCmColor>& colors, const ZaArray<double>& values) {
  assertWriteEnabled();
  ZaDbHatchImpl* h = gradientOnly(this, hatchImpl());
  // Exactly two colours are accepted, at the exact positions 0.0 and 1.0. The test comes before
  // both assignments, so a rejected call leaves the old pair intact.
  if (colors.length() != 2 || values.length() != 2 || values[0] != 0.0 || values[1] != 1.0)
    throw ZaError(eInvalidInput);
  h->m_gradientColors = colors;
  h->m_gradientValues = values;
  h->clearStrokeCache();
}
