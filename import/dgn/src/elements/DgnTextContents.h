// The contents string of the multiline text a DGN text node becomes, and
// the run of one text within it.
#pragma once

#include "DgnTextStyles.h"
#include "runtime/text/ZaString.h"

namespace KV_DGN_IMPORT {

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
