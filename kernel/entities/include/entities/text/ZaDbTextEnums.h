// The text modes and line spacing styles that single-line text and MText
// share.
#pragma once

namespace ZaDb {
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
/// At least: lines grow with their tallest text; exactly: a fixed pitch.
enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };
}  // namespace ZaDb
