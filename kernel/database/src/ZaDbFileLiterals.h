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
