// The value kind of every group code: text, integers of each width, reals,
// points, binary chunks, handles and object references.
#pragma once

/// Maps a group code to the kind of value it carries. The lookup is three
/// constant byte tables (codes -6..479, 999..1071 and 5000..5020); every
/// other code carries no value of a known kind. For example code 10 is a
/// point, 70 a 16-bit integer and 1071 a 32-bit integer.
class ZaDxfCode {
 public:
  enum Type {
    kKindNone = 0,
    kKindName = 1,
    kKindString = 2,
    kKindBool = 3,
    kKindInt8 = 4,
    kKindInt16 = 5,
    kKindInt32 = 6,
    kKindReal = 7,
    kKindAngle = 8,
    kKindPoint = 9,
    kKindBinaryChunk = 10,
    kKindLayerName = 11,
    kKindHandle = 12,
    kKindObjectId = 13,
    kKindSoftPointerId = 14,
    kKindHardPointerId = 15,
    kKindSoftOwnershipId = 16,
    kKindHardOwnershipId = 17,
    kKindInt64 = 18,
  };

  /// The kind of `code`; kKindNone for any code outside the tables. Pure,
  /// never fails, safe from any thread.
  static Type _getType(int code);

  /// True for the object reference kinds 13 to 17.
  static bool isObjectIdKind(Type kind) { return kind >= kKindObjectId && kind <= kKindHardOwnershipId; }
  /// True for the text kinds: name, string, layer name and handle.
  static bool isTextKind(Type kind) {
    return kind == kKindName || kind == kKindString || kind == kKindLayerName || kind == kKindHandle;
  }
};
