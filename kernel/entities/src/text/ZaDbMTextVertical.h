// Vertical MText: lines of characters running down the page, placed side
// by side from the location to the right.
#pragma once

#include <list>
#include <vector>

class ZaDbDatabase;
class ZaGePoint3d;
struct TextProps;
struct ZaMTextComplexWord;
struct ZaMTextFragmentData;
struct ZaMTextLine;
struct ZaMTextRendererData;
struct ZaDbMTextLayoutResult;
struct ZaTextIndent;

/// Breaks the words of one vertical paragraph (their runs measured, in
/// `runs`) into `lines`, wrapped at the reference width, which measures the
/// length down the column; no wrapping when the text height is ten times
/// that width or more. The last line gets the last-line flag.
void breakToLinesV(std::vector<ZaMTextLine>& lines, std::vector<ZaMTextComplexWord>& words,
                   const ZaMTextRendererData& data, std::list<TextProps>& runs, ZaDbDatabase* db);

/// Places the vertical `line` from the pen `pen` (its top), each word moved
/// left by its lead and following the last one down; `middle` and `bottom`
/// lift the line by half or all of its length. The pen moves on to the
/// right by the line pitch.
void getFragmentsV(ZaMTextLine& line, ZaGePoint3d& pen, bool middle, bool bottom,
                   std::vector<ZaMTextFragmentData>& out);
/// Places the lines of a vertical paragraph one after the other.
void getFragmentsV(std::vector<ZaMTextLine>& lines, ZaGePoint3d& pen, bool middle, bool bottom,
                   std::vector<ZaMTextFragmentData>& out);

/// Lays the parsed `runs` out as vertical lines into `out`, in the text's
/// frame with the location at the origin; the runs are measured through
/// the drawing context of `db` (which may be null).
void zaDbMTextLayoutVertical(const ZaMTextRendererData& data, std::list<TextProps>& runs,
                             const std::vector<ZaTextIndent>& indents, ZaDbDatabase* db, ZaDbMTextLayoutResult& out);
