// The contents string of the multiline text a DGN text node becomes, and
// the run of one text within it.
#pragma once

#include "DgnTextStyles.h"
#include "runtime/text/ZaString.h"

#include <cstdint>
#include <vector>

class ZaDgElement;
struct ZaDgTextEditField;

namespace KV_DGN_IMPORT {

/// The text with the spaces inside the data field made "_".
ZaString convertEmptyDataFieldsTo_(const ZaString& text, const ZaDgTextEditField& field);
/// The characters with their data fields: spaces made "_" when the import
/// keeps empty fields as they are, else each field between `on` and `off`
/// when the import underlines data fields and the text is not underlined.
template <class Text>
ZaString withDataFields(const Text* text, const ZaString& chars, bool underlined, const wchar_t* on,
                        const wchar_t* off);
/// A tab for a tab symbol, "\P" for a paragraph or line break symbol.
ZaString createSpecialSymbolString(const std::vector<std::uint32_t>& symbols);
/// The start symbols of a text node, or the symbols after a text; empty
/// for other elements and null.
ZaString addTextNodeSpecialSymbols(const ZaDgElement* element);

/// The node's whole contents: tab stops, leading symbols, each text's run
/// and the symbols after it; `state` is the format in force and is updated.
template <class Node>
ZaString getMTextContents(const Node* node, ZaDgTextNodeImportData& state);
/// "\pt " and the node's tab positions in ascending order, or empty.
template <class Node>
ZaString addTabSpaces(const Node* node);
/// One text's format codes where it differs from `state`, its characters
/// and line breaks.
template <class Text>
ZaString addTextItem(const Text* text, ZaDgTextNodeImportData& state);

}  // namespace KV_DGN_IMPORT
