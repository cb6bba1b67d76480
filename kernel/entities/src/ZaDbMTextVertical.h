// Vertical MText: lines of characters running down the page, placed side
// by side from the location to the right.
#pragma once

#include <list>

class ZaDbDatabase;
struct TextProps;
struct ZaMTextRendererData;
struct ZaDbMTextLayoutResult;

/// Lays the parsed `runs` out as vertical lines (wrapped at the reference
/// width, which measures the line length) into `out`, in the text's frame
/// with the location at the origin; the words are measured through the
/// drawing context of `db` (which may be null).
void zaDbMTextLayoutVertical(const ZaMTextRendererData& data, const std::list<TextProps>& runs, ZaDbDatabase* db,
                             ZaDbMTextLayoutResult& out);
