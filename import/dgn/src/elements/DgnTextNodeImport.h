// The import of DGN text nodes: as one multiline text (the default), or as
// their elements one by one (the set-of-entities form, also the fallback
// when a node holds anything but texts or has no height).
#pragma once

#include <cstdint>

#include "dgnimport/elements/DgnImportPE.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaString.h"

namespace KV_DGN_IMPORT {

/// Imports every element of the node through its own import extension.
template <class Node>
class ZaDgnComplexElementImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override;
};

/// Imports the node as a multiline text; the importer's
/// "ExplodeTextNodes" property asks for the set-of-entities form instead.
template <class Node>
class ZaDgnTextNodeImportPE : public ZaDgnComplexElementImportPE<Node> {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override;
};

/// A text as a multiline text of one run (the importer's
/// "ImportDgTextsAsDbMTexts"); a text without height is left out.
template <class Text>
DgnImportRoute convertTextToMText(const Text* element, ZaDbBlockTableRecord* block);
/// The multiline text attachment (1 to 9) of a DGN justification.
int convertTextNodeJustification(std::uint16_t justification);
/// The insertion point: the origin, moved along the base line by the line
/// length for the margin justifications.
template <class Node>
ZaGePoint3d getMTextPosition(const Node* node);
/// The text plane's normal of a node or text (the Z axis in 2D).
template <class Node>
ZaGeVector3d getMTextNormal(const Node* node);
/// The rotation in the plane of the normal.
template <class Node>
double getMTextRotAngle(const Node* node);
/// The extra height of the first line: the largest relative height code
/// of the first paragraph less one, times the text height.
double getMTextOffsetForExactlyLineSpacing(const ZaString& contents, double textHeight);

}  // namespace KV_DGN_IMPORT
