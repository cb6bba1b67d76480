// Whole sets of dimension variables moved between the database and a
// dimension style, and child dimension styles ("Standard$0" for linear
// dimensions). These work on the dimension-variable set itself, so that the
// dimension style record's operations (getDimstyleData, setDimstyleData,
// getDimstyleChildData) stand on them.
#pragma once

class ZaDbDatabase;
class ZaDbObjectId;
class ZaDimensionInfo;
class ZaRxClass;

/// Copies the database's current set into `target` (no checks).
void zaDbGetDimVars(const ZaDbDatabase* db, ZaDimensionInfo& target);
/// Makes `source` the database's current set, variable by variable in list
/// order through the database's setters (checks, undo, notices; equal
/// values are left alone). A refused value stops the walk.
void zaDbSetDimVars(ZaDbDatabase* db, const ZaDimensionInfo& source);
/// The values a new dimension takes when a child style applies: for each
/// variable the database's value where it differs from the parent's (an
/// override), else the child's.
void zaDbMergeChildDimVars(const ZaDimensionInfo& current, const ZaDimensionInfo& parent,
                           const ZaDimensionInfo& child, ZaDimensionInfo& result);
/// The child suffix of a dimension class ("$0" .. "$7"; null for a class
/// without child styles, derived classes included).
const wchar_t* zaDbDimStyleChildSuffix(const ZaRxClass* dimensionClass);
/// The live child style of `parentId` for the class, or the null id.
ZaDbObjectId zaDbDimStyleChildId(const ZaRxClass* dimensionClass, const ZaDbObjectId& parentId);
/// The style named by the part of `childId`'s name before its first "$",
/// or the null id (no "$", or "$" first).
ZaDbObjectId zaDbDimStyleParentId(const ZaDbObjectId& childId);
