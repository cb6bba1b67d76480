// The protocol extension through which dynamic-block parameters reach the
// associative variables and geometric constraints of the objects they refer
// to; this base answers every request with eNotImplementedYet and leaves
// its outputs alone, and the constraints module attaches a working one.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "database/object/ZaResBuf.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbObject;
class ZaGeCircArc3d;

class ZaDuDavedoziverInterfacePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDuDavedoziverInterfacePE);
  virtual ZaResult getAssocVariable(const ZaDbObject* object, ZaDbObjectId& variableId);
  virtual ZaResult isAssocVariableDependent(const ZaDbObject* object, bool& dependent);
  virtual ZaResult evaluateNetwork(const ZaDbObjectId& networkId);
  virtual ZaResult getConstrainedArc(const ZaDbObject* object, const ZaDbObjectId& id, ZaGeCircArc3d& arc);
  virtual ZaResult getAngularConstraintSegmentType(const ZaDbObject* object, bool& first, bool& second);
  virtual ZaResult getAngularConstraintRefEnt(const ZaDbObject* object, const ZaDbObjectId& id, ZaDbObjectId& ref);
  virtual ZaResult getDistanceConstraint(const ZaDbObject* object, const ZaDbObjectId& id, ZaGePoint3d& a,
                                         ZaGePoint3d& b);
  virtual ZaResult getAssocVariableName(const ZaDbObject* object, ZaString& name);
  virtual ZaResult getAssocVariableValue(const ZaDbObject* object, const ZaDbObjectId& id, ZaSmartPtr<ZaResBuf>& value);
  virtual ZaResult setAssocVariableValue(const ZaDbObject* object, const ZaDbObjectId& id, const ZaResBuf* value);
};
