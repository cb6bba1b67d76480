// The receiver of the dashes a pattern evaluation produces.
#pragma once

class ZaGePoint2d;
class ZaGeVector2d;

/// Fed one dash at a time; the setters tell it about the evaluation.
class ZaGeHatchDashTaker {
 public:
  /// Takes one dash; false stops the whole evaluation.
  virtual bool dash(const ZaGePoint2d& start, const ZaGePoint2d& end) = 0;
  /// The shift the evaluation took off the coordinates to keep them small.
  virtual void setShift(const ZaGeVector2d&) {}
  /// Set once a pattern line with dash values is evaluated.
  virtual void setDashPeriod(bool) {}
  virtual bool hasCache() const { return false; }
  virtual void setDeviation(double) {}
  /// The shortest drawn dash of the pattern.
  virtual void setSmallerDashPeriod(double) {}

 protected:
  ~ZaGeHatchDashTaker() = default;
};
