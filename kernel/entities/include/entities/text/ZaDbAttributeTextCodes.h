// Text code conversions of attributes: MText contents to single-line text
// with %% decoration codes and back, the removal of \px paragraph codes,
// the MText attachment of a single-line justification and the width
// factor written as a leading \W code.
#pragma once

#include <string>

#include "runtime/text/ZaString.h"

namespace ZaDbAttributeTextCodes {
/// Single-line text of MText contents: underline and overline as %%U and
/// %%O, stacks as \P-separated parts, property codes dropped, percent signs
/// doubled as "%%%" outside field placeholders; \P kept with
/// `keepParagraphs` (copied as plain characters in `fieldMode`).
ZaString convertToText(const ZaString& contents, bool keepParagraphs, bool fieldMode);
/// MText contents of single-line text: %%U and %%O as \L and \O groups,
/// "%%%" as one percent sign. Groups open at the end stay open.
ZaString convertToMText(const ZaString& text, bool fieldMode);
/// Appends the underline code "%%U" (the overline code "%%O").
void appendU(std::wstring& buffer);
void appendO(std::wstring& buffer);
/// True for A, C, F, H, Q, T, W in either case.
bool isMTextSwitch(wchar_t c);
/// The contents without their "\px...;" codes; empty when there is none.
ZaString textCorrectPosition(const ZaString& contents);
/// The MText attachment (1 to 9) of a horizontal and a vertical mode.
int calculateMTextAttachment(int horizontalMode, int verticalMode);
/// Removes a leading \W code and, for a factor other than 1, writes the
/// factor in front as "\W<factor>;". True when `text` changed.
bool applyWidthFactor(ZaString& text, double widthFactor);
}  // namespace ZaDbAttributeTextCodes
