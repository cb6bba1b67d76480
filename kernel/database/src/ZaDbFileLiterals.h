// Texts that drawing files store, in the form real files carry them. Every
// such literal of the object model is kept in this one table.
#pragma once

namespace ZaDbFileLiterals {
/// Run-time class name of the database object base.
inline constexpr const wchar_t* kObjectClassName = L"AcDbObject";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Prefix of names that audits generate (message 549's default text).
inline constexpr const wchar_t* kAuditGeneratedPrefix = L"$KV_AUDIT_GENERATED";
}  // namespace ZaDbFileLiterals

namespace ZaDbFileLiterals {
/// Dictionary: run-time class name (also its DXF subclass marker) and DXF name.
inline constexpr const wchar_t* kDictionaryClassName = L"AcDbDictionary";
inline constexpr const wchar_t* kDictionaryDxfName = L"DICTIONARY";
/// Entries that DXF files always carry as hard owners (case-sensitive).
inline constexpr const wchar_t* kDictHardOwnedEntries[] = {L"ACAD_SORTENTS", L"SPATIAL", L"ACAD_FILTER"};
/// Xrecord: run-time class name (also its DXF subclass marker) and DXF name.
inline constexpr const wchar_t* kXrecordClassName = L"AcDbXrecord";
inline constexpr const wchar_t* kXrecordDxfName = L"XRECORD";
/// Application name of classes listed in the classes section.
inline constexpr const wchar_t* kObjectDbxClasses = L"ObjectDBX Classes";
}  // namespace ZaDbFileLiterals
