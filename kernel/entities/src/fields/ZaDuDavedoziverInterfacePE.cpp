// The constraints interface's default answers: no information.
#include "entities/fields/ZaDuDavedoziverInterfacePE.h"

#include "runtime/rx/RxClass.h"
#include "runtime/rx/ZaError.h"

// Answers the questions and requests of the constraints interface with one fixed result,
// eNotImplementedYet. No argument is read and no output is written, so a caller must test the
// result before using an output, which still holds whatever it held before the call. Requests that
// would change something, such as evaluating a network or setting a value, leave everything as it
// was.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDuDavedoziverInterfacePE, ZaRxObject)

ZaResult ZaDuDavedoziverInterfacePE::getAssocVariable(const ZaDbObject*, ZaDbObjectId&) { return eNotImplementedYet; }
ZaResult ZaDuDavedoziverInterfacePE::isAssocVariableDependent(const ZaDbObject*, bool&) { return eNotImplementedYet; }
ZaResult ZaDuDavedoziverInterfacePE::evaluateNetwork(const ZaDbObjectId&) { return eNotImplementedYet; }
ZaResult ZaDuDavedoziverInterfacePE::getConstrainedArc(const ZaDbObject*, const ZaDbObjectId&, ZaGeCircArc3d&) {
  return eNotImplementedYet;
}
ZaResult ZaDuDavedoziverInterfacePE::getAngularConstraintSegmentType(const ZaDbObject*, bool&, bool&) {
  return eNotImplementedYet;
}
ZaResult ZaDuDavedoziverInterfacePE::getAngularConstraintRefEnt(const ZaDbObject*, const ZaDbObjectId&, ZaDbObjectId&) {
  return eNotImplementedYet;
}
ZaResult ZaDuDavedoziverInterfacePE::getDistanceConstraint(const ZaDbObject*, const ZaDbObjectId&, ZaGePoint3d&,
                                                            ZaGePoint3d&) {
  return eNotImplementedYet;
}
ZaResult ZaDuDavedoziverInterfacePE::getAssocVariableName(const ZaDbObject*, ZaString&) { return eNotImplementedYet; }
ZaResult ZaDuDavedoziverInterfacePE::getAssocVariableValue(const ZaDbObject*, const ZaDbObjectId&,
                                                            ZaSmartPtr<ZaResBuf>&) {
  return eNotImplementedYet;
}
// The value is not looked at, so even a null buffer gets the same answer, and nothing is stored.
ZaResult ZaDuDavedoziverInterfacePE::setAssocVariableValue(const ZaDbObject*, const ZaDbObjectId&, const ZaResBuf*) {
  return eNotImplementedYet;
}
