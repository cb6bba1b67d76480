// Every text that DXF files of this library's records carry, in one table,
// spelled as real files spell them.
#pragma once

namespace ZaDxfFileLiterals {

inline constexpr const char* kSection = "SECTION";
inline constexpr const char* kEndSection = "ENDSEC";
inline constexpr const char* kEndOfFile = "EOF";
inline constexpr const char* kHeader = "HEADER";
inline constexpr const char* kClasses = "CLASSES";
inline constexpr const char* kTables = "TABLES";
inline constexpr const char* kBlocks = "BLOCKS";
inline constexpr const char* kEntities = "ENTITIES";
inline constexpr const char* kObjects = "OBJECTS";
inline constexpr const char* kBlockBegin = "BLOCK";
inline constexpr const char* kBlockEnd = "ENDBLK";
inline constexpr const char* kDimStyle = "DIMSTYLE";
inline constexpr const char* kVersionVar = "$ACADVER";
inline constexpr const char* kHandleSeedVar = "$HANDSEED";
inline constexpr const char* kCodePageVar = "$DWGCODEPAGE";
inline constexpr const char* kReactorsGroup = "{ACAD_REACTORS";
inline constexpr const char* kXDictionaryGroup = "{ACAD_XDICTIONARY";
inline constexpr const char* kModelSpace = "*Model_Space";
inline constexpr const char* kPaperSpace = "*Paper_Space";
inline constexpr const char* kBinarySentinel = "AutoCAD Binary DXF";
/// The sentinel with the four bytes after it (CR, LF, SUB and the zero
/// that ends the text).
inline constexpr const char* kBinarySentinelFull = "AutoCAD Binary DXF\r\n\x1a";
inline constexpr const wchar_t* kEmbeddedObject = L"Embedded Object";

}  // namespace ZaDxfFileLiterals
