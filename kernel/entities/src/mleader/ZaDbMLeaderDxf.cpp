// The multileader's DXF records: the entity groups and the context record
// with its nested LEADER and LEADER_LINE sections, and the record of a
// per-scale object, which carries the context record without markers.
#include <cstdint>
#include <limits>

#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMLeaderDxfDetail {
namespace L = ZaDbFileLiterals;
// Strictly above AC1021. This one test gates the groups that earlier versions do not carry, both
// when writing and when the version group is expected, so the two sides must keep using it
// together.
bool atLeast1024(const ZaDbDxfFiler* f) { return f->dwgVersion() > ZaDb::kDHL_1021; }

// Unpacks a 32-bit DXF colour value through the style's own setter. Callers that read a signed
// group cast it to unsigned first, which keeps every bit: -1073741824 becomes 0xC0000000 again,
// undoing the cast made by the writer.
ZaCmColor colorOf(std::uint32_t packed) {
  ZaCmColor c;
  ZaDbMLeaderStyleImpl::setColorFromDxf(packed, c);
  return c;
}
ZaGePoint3d point(ZaDbDxfFiler* f) {
  ZaGePoint3d p;
  f->rdPoint3d(p);
  return p;
}
ZaGeVector3d vector(ZaDbDxfFiler* f) {
  ZaGeVector3d v;
  f->rdVector3d(v);
  return v;
}
bool closes(ZaDbDxfFiler* f) { return f->rdString() == ZaString(L::kMLeaderSectionEnd); }

// Stores one text group in its field; a code that is not listed leaves the text as it was. The
// codes overlap with those of the body, leader and line sections, so this may only be called while
// the text content is being read.
void readTextGroup(ZaDbDxfFiler* f, MLContent_Text& t, int code) {
  switch (code) {
    case 11: t.m_normal = vector(f); break;
    case 12: t.m_location = point(f); break;
    case 13: t.m_direction = vector(f); break;
    case 42: t.m_rotation = f->rdDouble(); break;
    case 43: t.m_width = f->rdDouble(); break;
    case 44: t.m_height = f->rdDouble(); break;
    case 45: t.m_lineSpacingFactor = f->rdDouble(); break;
    case 90: t.m_color = colorOf(std::uint32_t(f->rdInt32())); break;
    case 91: t.m_backgroundColor = colorOf(std::uint32_t(f->rdInt32())); break;
    // The transparency travels as one packed number; serializeIn here is the counterpart of
    // serializeOut in writeText.
    case 92: t.m_backgroundTransparency.serializeIn(f->rdUInt32()); break;
    case 141: {
      const double s = f->rdDouble();
      // A factor beyond the range of a float is replaced by zero: 1e300 becomes 0.0, while 1.5 is
      // kept as read.
      t.m_backgroundScaleFactor = s > double(std::numeric_limits<float>::max()) ? 0.0 : s;
      break;
    }
    case 142: t.m_columnWidth = f->rdDouble(); break;
    case 143: t.m_columnGutter = f->rdDouble(); break;
    // Column sizes come as repeated groups with no count before them, so the order in the file
    // becomes the column order.
    case 144: t.m_columnSizes.append(f->rdDouble()); break;
    // The short groups are read unsigned and then cast, so that a stored 65535 ends up as -1.
    case 170: t.m_lineSpacingStyle = std::int16_t(f->rdUInt16()); break;
    case 171: t.m_alignment = std::int16_t(f->rdUInt16()); break;
    case 172: t.m_flowDirection = std::int16_t(f->rdUInt16()); break;
    case 173: t.m_columnType = std::int16_t(f->rdUInt16()); break;
    case 291: t.m_useBackgroundColor = f->rdBool(); break;
    case 292: t.m_backgroundFill = f->rdBool(); break;
    case 293: t.m_columnAutoHeight = f->rdBool(); break;
    case 294: t.m_columnFlowReversed = f->rdBool(); break;
    case 295: t.m_wordBreak = f->rdBool(); break;
    case 304: t.m_text = f->rdString(); break;
    case 340: t.m_textStyleId = f->rdObjectId(); break;
    default: break;
  }
}

// The text content has no end marker of its own. It runs until group 296, the flag for block
// content, which therefore has to follow the text in the record; whatever comes before it is taken
// as a text group.
void readText(ZaDbDxfFiler* f, MLContent_Text& t) {
  for (int code; (code = zaDbContextDataNextGroup(f)) != -1;) {
    if (code == 296) {
      // Group 296 belongs to the body, which needs its value to decide whether a block follows, so
      // it is put back and not consumed here.
      f->pushBackItem();
      return;
    }
    readTextGroup(f, t, code);
  }
}

/// The block group ends after its 22 groups, or early at the first group
/// that follows it in the record (the plane origin), which is put back.
void readBlock(ZaDbDxfFiler* f, MLContent_Block& b) {
  // The 22 groups are six single ones (14, 15, 16, 46, 93, 341) and the sixteen matrix elements
  // under code 47. `taken` counts all of them, `element` only the matrix ones.
  int taken = 0, element = 0;
  // The count is tested before the next group is fetched, so after the 22nd group the one that
  // follows is still there for the body to read.
  for (int code; taken < 22 && (code = zaDbContextDataNextGroup(f)) != -1;) {
    switch (code) {
      case 14: b.m_normal = vector(f); break;
      case 15: b.m_location = point(f); break;
      case 16: f->rdScale3d(b.m_scale3d); break;
      case 46: b.m_rotation = f->rdDouble(); break;
      case 47: {
        const double v = f->rdDouble();
        // Elements arrive row by row: number 6, counted from zero, goes to row 1, column 2. From
        // the seventeenth on they are still counted but not stored, which keeps the index inside
        // the 4 by 4 matrix.
        if (element < 16) b.m_transform[unsigned(element / 4)][element % 4] = v;
        ++element;
        break;
      }
      case 93: b.m_color = colorOf(std::uint32_t(f->rdInt32())); break;
      case 341: b.m_blockId = f->rdObjectId(); break;
      case 110: f->pushBackItem(); return;
      // Skips the increment below, so a group that is not part of the block does not use up one of
      // the 22.
      default: continue;
    }
    ++taken;
  }
}

// The position within the nested record. It is needed because codes are reused: group 10 is the
// content base point in the body, the last leader point in a leader and a vertex in a line. After
// a line closes, its leader is still open; after a leader closes, another may begin or the record
// may end.
enum class State { kBody, kLeader, kLine, kAfterLine, kAfterLeader };

// Reads the context record as a state machine. For each group, transition() first checks for a
// section marker, and only a group that is not one goes to interpret(), which picks the handler
// for the current state. The sections being filled are not stored here but looked up as the last
// elements of the context's arrays.
struct ContextReader {
  ZaDbMLeaderAnnotContextImpl& c;
  ZaDbDxfFiler* f;
  State state = State::kBody;

  // Leaders are appended when their section begins, so the last one is the one being read. Null
  // when no leader has begun.
  ML_LeaderRoot* root() { return c.m_leaderRoots.isEmpty() ? nullptr : &c.m_leaderRoots.last(); }
  // The last line of the last leader, or null when there is no leader or it has no line yet. It is
  // looked up again for each group, so no pointer is held across an append.
  ML_Leader* line() {
    ML_LeaderRoot* r = root();
    return r && !r->m_leaderLines.isEmpty() ? &r->m_leaderLines.last() : nullptr;
  }

  /// Moves between the sections; true when the group was a marker, and
  /// `done` at the record's closing brace.
  bool transition(int code, bool& done) {
    // In the body, 304 is not treated as a marker, since that code also carries the content text.
    // The other four codes are markers in every state, and their string is consumed here.
    if (code == 302 || (code == 304 && state != State::kBody) || code == 303 || code == 305 || code == 301) {
      const ZaString text = f->rdString();
      const bool end = text == ZaString(L::kMLeaderSectionEnd);
      // A leader may begin in any state, which is how a second one follows the first without a
      // separate list marker.
      if (code == 302 && text == ZaString(L::kMLeaderLeaderBegin)) return beginLeader();
      if (code == 304 && text == ZaString(L::kMLeaderLineBegin)) return beginLine();
      // An end marker counts only in the state it fits. A leader with two lines passes through
      // kLeader, kLine, kAfterLine, kLine, kAfterLine and kAfterLeader. A record without leaders
      // goes from kBody straight to the closing brace.
      if (code == 305 && end && state == State::kLine) state = State::kAfterLine;
      // A leader without lines closes from the leader state itself.
      else if (code == 303 && end && (state == State::kAfterLine || state == State::kLeader)) state = State::kAfterLeader;
      else if (code == 301 && end && (state == State::kAfterLeader || state == State::kBody)) done = true;
      // True also for a marker whose text or state did not match: its string has already been
      // read, so interpret() must not try to read a value for it. State and `done` then stay as
      // they were.
      return true;
    }
    return false;
  }
  bool beginLeader() {
    c.m_leaderRoots.append(ML_LeaderRoot());
    state = State::kLeader;
    return true;
  }
  // Starts a line under the current leader and gives it that leader's index. The index is copied
  // at this moment, so the leader's group 90 has to come before its first line, as writeRoot
  // arranges.
  bool beginLine() {
    ML_LeaderRoot* r = root();
    if (!r) return true;
    ML_Leader l;
    l.m_leaderIndex = r->m_leaderIndex;
    r->m_leaderLines.append(l);
    state = State::kLine;
    return true;
  }

  // Handles the groups outside any leader section. The two content flags hand control to readText
  // or readBlock, which consume the content's groups themselves and return with the next body
  // group still unread.
  void body(int code) {
    switch (code) {
      case 40: c.m_scale = f->rdDouble(); break;
      case 10: c.m_contentBasePoint = point(f); break;
      case 41: c.m_textHeight = f->rdDouble(); break;
      case 140: c.m_arrowSize = f->rdDouble(); break;
      case 145: c.m_landingGap = f->rdDouble(); break;
      case 174: c.m_textLeftAttachmentType = std::int16_t(f->rdUInt16()); break;
      case 175: c.m_textRightAttachmentType = std::int16_t(f->rdUInt16()); break;
      case 176: c.m_textAlignmentType = std::int16_t(f->rdUInt16()); break;
      case 177: c.m_blockConnectionType = std::int16_t(f->rdUInt16()); break;
      case 110: c.m_planeOrigin = point(f); break;
      case 111: c.m_planeXAxis = vector(f); break;
      case 112: c.m_planeYAxis = vector(f); break;
      case 297: c.m_planeFlag = f->rdBool(); break;
      // The writer puts 272 and 273 after the leaders. With no leaders the state is still kBody at
      // that point, so they are accepted here as well as in kAfterLeader.
      case 272: c.m_textBottomAttachmentType = f->rdInt16(); break;
      case 273: c.m_textTopAttachmentType = f->rdInt16(); break;
      case 290:
        // A false flag creates no content. With a true one, the static_cast relies on newContent
        // returning the class that matches the constant passed to it, so the two must be changed
        // together.
        if (f->rdBool()) readText(f, *static_cast<MLContent_Text*>(c.newContent(ZaDbMLeaderStyle::kMTextContent)));
        break;
      case 296:
        if (f->rdBool()) readBlock(f, *static_cast<MLContent_Block*>(c.newContent(ZaDbMLeaderStyle::kBlockContent)));
        break;
      default: break;
    }
  }

  void leader(int code) {
    ML_LeaderRoot* r = root();
    if (!r) return;
    switch (code) {
      case 290: r->m_hasLastLeaderPoint = f->rdBool(); break;
      case 291: r->m_hasDoglegDirection = f->rdBool(); break;
      case 10: r->m_lastLeaderPoint = point(f); break;
      case 11: r->m_doglegDirection = vector(f); break;
      // Start and end points go to separate arrays and belong together by position: the first 12
      // pairs with the first 13.
      case 12: r->m_breakStartPoints.append(point(f)); break;
      case 13: r->m_breakEndPoints.append(point(f)); break;
      case 90: r->m_leaderIndex = std::int32_t(f->rdUInt32()); break;
      case 40: r->m_landingDistance = f->rdDouble(); break;
      default: break;
    }
  }

  // Adds a point to the latest break of the current line, as a start for code 11 and as an end for
  // code 12.
  void breakPoint(int code) {
    ML_Leader* l = line();
    if (!l || l->m_breaks.isEmpty()) return;  // a break point before its break is dropped
    ZaDbMLeaderBreaks::BreakInfo& b = l->m_breaks.last();
    (code == 11 ? b.m_startPoints : b.m_endPoints).append(point(f));
  }

  void leaderLine(int code) {
    ML_Leader* l = line();
    if (!l) return;
    switch (code) {
      case 10: l->m_points.append(point(f)); break;
      // Each 90 opens a new break, and the 11 and 12 groups after it belong to that break. The
      // sequence 90 = 2, 11, 12, 11, 12 gives one break on segment 2 with two start and end pairs.
      case 90: {
        ZaDbMLeaderBreaks::BreakInfo b;
        b.m_segmentIndex = f->rdInt32();
        l->m_breaks.append(b);
        break;
      }
      case 11:
      case 12: breakPoint(code); break;
      case 91: l->m_leaderLineIndex = std::int32_t(f->rdUInt32()); break;
      case 92: l->m_lineColor = colorOf(std::uint32_t(f->rdInt32())); break;
      case 93: l->m_overrideFlags = std::uint32_t(f->rdInt32()); break;
      case 170: l->m_leaderType = f->rdInt16(); break;
      case 171: l->m_lineWeight = f->rdInt16(); break;
      case 340: l->m_lineTypeId = f->rdObjectId(); break;
      case 341: l->m_arrowSymbolId = f->rdObjectId(); break;
      case 40: l->m_arrowSize = f->rdDouble(); break;
      default: break;
    }
  }

  // Sends a group to the handler for the current section. Once a line or leader has closed, only
  // the few trailing groups of the enclosing section are accepted, and the rest are ignored.
  void interpret(int code) {
    switch (state) {
      case State::kBody: body(code); break;
      case State::kLeader: leader(code); break;
      case State::kLine: leaderLine(code); break;
      case State::kAfterLine:
        // The attachment direction is written after the leader's last line, so it arrives when
        // that line is closed but the leader is not.
        if (code == 271 && root()) root()->m_attachmentDirection = f->rdInt16();
        break;
      case State::kAfterLeader:
        if (code == 273) c.m_textTopAttachmentType = f->rdInt16();
        if (code == 272) c.m_textBottomAttachmentType = f->rdInt16();
        break;
    }
  }

  // Reads until the closing brace or the end of the groups. The record of a per-scale object has
  // no brace and ends the second way. `done` is tested before the next fetch, so the first group
  // after the brace is left for the entity reader.
  void run() {
    bool done = false;
    for (int code; !done && (code = zaDbContextDataNextGroup(f)) != -1;)
      if (!transition(code, done)) interpret(code);
  }
};
}  // namespace ZaDbMLeaderDxfDetail

// Replaces the whole context: content and leaders are dropped before anything is read, so they are
// gone even when the read then fails. Within an entity, the opening group is checked first; in an
// object record the fields start at once.
ZaResult ZaDbMLeaderAnnotContextImpl::dxfInFields(ZaDbDxfFiler* f, bool inObjectRecord) {
  clearContent();
  m_leaderRoots.setLogicalLength(0);
  if (!inObjectRecord) {
    const int code = zaDbContextDataNextGroup(f);
    if (code == -1) return eOk;
    // The opening string is consumed without comparing its text. A record that starts directly
    // with the scale, group 40, is accepted too, and that group is put back for the body to read.
    if (code == 300) f->rdString();
    else if (code == 40) f->pushBackItem();
    else return eInvalidInput;
  }
  ZaDbMLeaderDxfDetail::ContextReader{*this, f}.run();
  // Done after the loop, when the plane's origin, axes and flag have all been taken in, whatever
  // order they came in.
  updatePlane();
  return eOk;
}

namespace ZaDbMLeaderDxfDetail {
// Writes the groups that readTextGroup takes. The order among them does not matter to the reader,
// but no other group may be written between them and the 296 that ends the text.
void writeText(ZaDbDxfFiler* f, const MLContent_Text& t) {
  f->wrString(304, t.m_text);
  f->wrVector3d(11, t.m_normal);
  f->wrObjectId(340, t.m_textStyleId);
  f->wrPoint3d(12, t.m_location);
  f->wrVector3d(13, t.m_direction);
  f->wrDouble(42, t.m_rotation);
  f->wrDouble(43, t.m_width);
  f->wrDouble(44, t.m_height);
  f->wrDouble(45, t.m_lineSpacingFactor);
  f->wrInt16(170, t.m_lineSpacingStyle);
  f->wrInt32(90, std::int32_t(t.m_color.color()));
  f->wrInt16(171, t.m_alignment);
  f->wrInt16(172, t.m_flowDirection);
  f->wrInt32(91, std::int32_t(t.m_backgroundColor.color()));
  f->wrDouble(141, t.m_backgroundScaleFactor);
  f->wrInt32(92, std::int32_t(t.m_backgroundTransparency.serializeOut()));
  f->wrBool(291, t.m_useBackgroundColor);
  f->wrBool(292, t.m_backgroundFill);
  f->wrInt16(173, t.m_columnType);
  f->wrBool(293, t.m_columnAutoHeight);
  f->wrDouble(142, t.m_columnWidth);
  f->wrDouble(143, t.m_columnGutter);
  f->wrBool(294, t.m_columnFlowReversed);
  // One group per column and no count; the reader appends each as it comes.
  for (double s : t.m_columnSizes) f->wrDouble(144, s);
  f->wrBool(295, t.m_wordBreak);
}

// Writes exactly the 22 groups that readBlock counts: six single ones, then the sixteen matrix
// elements. A group added here needs the count and a case there changed as well.
void writeBlock(ZaDbDxfFiler* f, const MLContent_Block& b) {
  f->wrObjectId(341, b.m_blockId);
  f->wrVector3d(14, b.m_normal);
  f->wrPoint3d(15, b.m_location);
  f->wrScale3d(16, b.m_scale3d);
  f->wrDouble(46, b.m_rotation);
  f->wrInt32(93, std::int32_t(b.m_color.color()));
  // Row by row, which is the order in which the reader turns its running index back into row and
  // column.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) f->wrDouble(47, b.m_transform[unsigned(r)][c]);
}

// Writes one LEADER_LINE section. Each break's segment index precedes its points, because the
// reader attaches points to the break opened last.
void writeLine(ZaDbDxfFiler* f, const ML_Leader& l) {
  f->wrString(304, L::kMLeaderLineBegin);
  for (const ZaGePoint3d& p : l.m_points) f->wrPoint3d(10, p);
  for (const ZaDbMLeaderBreaks::BreakInfo& b : l.m_breaks) {
    f->wrInt32(90, b.m_segmentIndex);
    // Start and end points alternate, led by the start points. With three starts and two ends the
    // codes are 11, 12, 11, 12, 11.
    for (unsigned k = 0; k < b.m_startPoints.length(); ++k) {
      f->wrPoint3d(11, b.m_startPoints[k]);
      if (k < b.m_endPoints.length()) f->wrPoint3d(12, b.m_endPoints[k]);
    }
  }
  f->wrInt32(91, l.m_leaderLineIndex);
  if (atLeast1024(f)) {
    f->wrInt16Opt(170, l.m_leaderType, 1);
    // The line's own properties go out only for versions above AC1021; for earlier ones the
    // section holds just points, breaks and the line index.
    f->wrInt32Opt(92, std::int32_t(l.m_lineColor.color()), std::int32_t(0xC0000000u));
    f->wrObjectIdOpt(340, l.m_lineTypeId);
    f->wrInt16Opt(171, std::int16_t(l.m_lineWeight), -2);
    f->wrDoubleOpt(40, l.m_arrowSize, 0.0);
    f->wrObjectIdOpt(341, l.m_arrowSymbolId);
    f->wrInt32Opt(93, std::int32_t(l.m_overrideFlags), 0);
  }
  f->wrString(305, L::kMLeaderSectionEnd);
}

// Writes one LEADER section with its lines nested inside. The order matters around the lines: the
// leader index goes before them, because the reader copies it into each line, and the attachment
// direction after them, where the reader looks for it.
void writeRoot(ZaDbDxfFiler* f, const ML_LeaderRoot& r) {
  f->wrString(302, L::kMLeaderLeaderBegin);
  f->wrBool(290, r.m_hasLastLeaderPoint);
  f->wrBool(291, r.m_hasDoglegDirection);
  f->wrPoint3d(10, r.m_lastLeaderPoint);
  f->wrVector3d(11, r.m_doglegDirection);
  for (unsigned k = 0; k < r.m_breakStartPoints.length(); ++k) {
    f->wrPoint3d(12, r.m_breakStartPoints[k]);
    if (k < r.m_breakEndPoints.length()) f->wrPoint3d(13, r.m_breakEndPoints[k]);
  }
  f->wrInt32(90, r.m_leaderIndex);
  f->wrDouble(40, r.m_landingDistance);
  for (const ML_Leader& l : r.m_leaderLines) writeLine(f, l);
  if (atLeast1024(f)) f->wrInt16(271, r.m_attachmentDirection);
  f->wrString(303, L::kMLeaderSectionEnd);
}
}  // namespace ZaDbMLeaderDxfDetail

// Writes the record in the order the state machine expects: body values, content, plane, leaders,
// then the two trailing attachment types. In an object record the opening and closing strings are
// left out.
void ZaDbMLeaderAnnotContextImpl::dxfOutFields(ZaDbDxfFiler* f, bool inObjectRecord) const {
  using namespace ZaDbMLeaderDxfDetail;
  if (!inObjectRecord) f->wrString(300, L::kMLeaderContextBegin);
  f->wrDouble(40, m_scale);
  f->wrPoint3d(10, m_contentBasePoint);
  f->wrDouble(41, m_textHeight);
  f->wrDouble(140, m_arrowSize);
  f->wrDouble(145, m_landingGap);
  f->wrInt16(174, m_textLeftAttachmentType);
  f->wrInt16(175, m_textRightAttachmentType);
  f->wrInt16(176, m_textAlignmentType);
  f->wrInt16(177, m_blockConnectionType);
  // The flag is derived from the cast and not from m_hasMText alone, so content of another type is
  // announced as absent and no text groups follow.
  const auto* text = m_hasMText ? dynamic_cast<const MLContent_Text*>(m_content.get()) : nullptr;
  f->wrBool(290, text != nullptr);
  if (text) writeText(f, *text);
  const auto* block = m_hasBlock ? dynamic_cast<const MLContent_Block*>(m_content.get()) : nullptr;
  // Written even when false, since group 296 is also what ends the text content for the reader.
  f->wrBool(296, block != nullptr);
  if (block) writeBlock(f, *block);
  // Must directly follow the block content, because group 110 is what makes readBlock stop early.
  f->wrPoint3d(110, m_planeOrigin);
  f->wrVector3d(111, m_planeXAxis);
  f->wrVector3d(112, m_planeYAxis);
  f->wrBool(297, m_planeFlag);
  for (const ML_LeaderRoot& r : m_leaderRoots) writeRoot(f, r);
  if (atLeast1024(f)) {
    f->wrInt16(272, m_textBottomAttachmentType);
    f->wrInt16(273, m_textTopAttachmentType);
  }
  if (!inObjectRecord) f->wrString(301, L::kMLeaderSectionEnd);
}

namespace ZaDbMLeaderDxfDetail {
// Writes the repeated entries of the entity. Arrow heads go only to versions up to AC1021, labels
// to every version. Neither list has a count: 94 opens an arrow head entry and 330 opens a label.
void writeLists(ZaDbDxfFiler* f, const ZaDbMLeaderImpl* m) {
  if (!atLeast1024(f))
    for (const ML_ArrowHeadPool& a : m->m_arrowHeads) {
      f->wrInt32(94, a.m_isDefault ? 1 : 0);
      f->wrObjectId(345, a.m_arrowHeadId);
    }
  for (const ML_Label& l : m->m_labels) {
    // The definition id has to come first, because it makes the reader start a new label and then
    // collect the next three groups for it.
    f->wrObjectId(330, l.m_attDefId);
    f->wrInt16(177, l.m_index);
    f->wrDouble(44, l.m_width);
    f->wrString(302, l.m_text);
  }
}

// Writes the entity's own groups, which follow the context record. They reuse its codes with other
// meanings: 290 is the landing flag here but the text flag there. A reader can tell them apart
// only because the context's closing string comes before them.
void writeEntity(ZaDbDxfFiler* f, const ZaDbMLeaderImpl* m) {
  f->wrObjectId(340, m->m_styleId);
  f->wrInt32(90, std::int32_t(m->m_overrideFlags));
  f->wrInt16(170, m->m_leaderLineType);
  f->wrInt32(91, std::int32_t(m->m_leaderLineColor.color()));
  f->wrObjectId(341, m->m_leaderLineTypeId);
  f->wrInt16(171, std::int16_t(m->m_leaderLineWeight));
  f->wrBool(290, m->m_enableLanding);
  f->wrBool(291, m->m_enableDogleg);
  f->wrDouble(41, m->m_doglegLength);
  f->wrObjectIdOpt(342, m->m_arrowSymbolId);
  f->wrDoubleOpt(42, m->m_arrowSize, 0.0);
  f->wrUInt16(172, std::uint16_t(m->m_contentType));
  f->wrObjectId(343, m->m_textStyleId);
  // The attachment types are taken from the default context, even when the caller had another
  // context written in the record before this.
  f->wrInt16(173, m->m_defaultContext.m_textLeftAttachmentType);
  // The right attachment type goes out as a 32-bit group 95, unlike its left counterpart;
  // readShorts narrows it back to 16 bits.
  f->wrInt32(95, m->m_defaultContext.m_textRightAttachmentType);
  f->wrInt16(174, m->m_textAngleType);
  f->wrInt16(175, m->m_textAlignmentType);
  f->wrInt32(92, std::int32_t(m->m_textColor.color()));
  f->wrBool(292, m->m_enableFrameText);
  f->wrObjectIdOpt(344, m->m_blockContentId);
  f->wrInt32(93, std::int32_t(m->m_blockColor.color()));
  f->wrScale3d(10, m->m_blockScale);
  f->wrDouble(43, m->m_blockRotation);
  f->wrInt16(176, m->m_blockConnectionType);
  f->wrBool(293, m->m_enableAnnotationScale);
  writeLists(f, m);
  f->wrBool(294, m->m_textDirectionNegative);
  f->wrInt16(178, m->m_textAlignIPE);
  f->wrInt16(179, m->m_textAttachmentPoint);
  f->wrDouble(45, m->m_scale);
  if (atLeast1024(f)) {
    f->wrInt16(271, m->m_textAttachmentDirection);
    f->wrInt16(272, m->m_defaultContext.m_textBottomAttachmentType);
    f->wrInt16(273, m->m_defaultContext.m_textTopAttachmentType);
  }
  if (f->dwgVersion() >= ZaDb::kDHL_2700a) f->wrBool(295, m->m_extendLeaderToText);
}
}  // namespace ZaDbMLeaderDxfDetail

// Writes version, context record and entity groups in the order dxfInFields reads them. A null
// context means the default one.
void ZaDbMLeaderImpl::dxfOutFields(ZaDbDxfFiler* f, const ZaDbMLeaderAnnotContextImpl* context) const {
  if (ZaDbMLeaderDxfDetail::atLeast1024(f)) f->wrInt16(270, m_version);
  (context ? context : &m_defaultContext)->dxfOutFields(f, false);
  ZaDbMLeaderDxfDetail::writeEntity(f, this);
}

namespace ZaDbMLeaderDxfDetail {
/// The groups of one label after its 330: up to three of 177, 302 and 44
/// in any order.
void readLabel(ZaDbDxfFiler* f, ML_Label& l) {
  // Only the three known codes count; others are passed over. For 177, 44, 302 the loop ends after
  // the 302 and leaves the next group for the caller, so a label should always carry all three.
  for (int taken = 0, code; taken < 3 && (code = zaDbContextDataNextGroup(f)) != -1;) {
    if (code == 177) l.m_index = f->rdInt16();
    else if (code == 302) l.m_text = f->rdString();
    else if (code == 44) l.m_width = f->rdDouble();
    else continue;
    ++taken;
  }
}

// Handles ids and the two repeated lists. As in the three readers below, true means the code was
// recognised and must not be offered to another reader.
bool readIds(ZaDbDxfFiler* f, ZaDbMLeaderImpl* m, int code) {
  switch (code) {
    case 340: m->m_styleId = f->rdObjectId(); return true;
    case 341: m->m_leaderLineTypeId = f->rdObjectId(); return true;
    case 342: m->m_arrowSymbolId = f->rdObjectId(); return true;
    case 343: m->m_textStyleId = f->rdObjectId(); return true;
    case 344: m->m_blockContentId = f->rdObjectId(); return true;
    // Opens an arrow head entry with its default flag; the id follows in group 345 and is stored
    // in the entry opened last.
    case 94: {
      ML_ArrowHeadPool a;
      a.m_isDefault = f->rdInt32() != 0;
      m->m_arrowHeads.append(a);
      return true;
    }
    case 345:
      // An arrow head before its entry is dropped.
      if (!m->m_arrowHeads.isEmpty()) m->m_arrowHeads.last().m_arrowHeadId = f->rdObjectId();
      return true;
    case 330: {
      ML_Label l;
      l.m_attDefId = f->rdObjectId();
      readLabel(f, l);
      m->m_labels.append(l);
      return true;
    }
    default: return false;
  }
}

bool readFlags(ZaDbDxfFiler* f, ZaDbMLeaderImpl* m, int code) {
  switch (code) {
    case 290: m->m_enableLanding = f->rdBool(); return true;
    case 291: m->m_enableDogleg = f->rdBool(); return true;
    case 292: m->m_enableFrameText = f->rdBool(); return true;
    case 293: m->m_enableAnnotationScale = f->rdBool(); return true;
    case 294: m->m_textDirectionNegative = f->rdBool(); return true;
    case 295: m->m_extendLeaderToText = f->rdBool(); return true;
    case 271: m->m_textAttachmentDirection = f->rdInt16(); return true;
    // These land in the default context, as 273, 173 and 95 do. They are read after the context
    // record, so when that record filled the default context, the entity's values replace the ones
    // from it.
    case 272: m->m_defaultContext.m_textBottomAttachmentType = f->rdInt16(); return true;
    case 273: m->m_defaultContext.m_textTopAttachmentType = f->rdInt16(); return true;
    default: return false;
  }
}

// Most cases only select the field, and the shared read at the end fills it. Codes 171 and 95
// return early because they are read in a different way.
bool readShorts(ZaDbDxfFiler* f, ZaDbMLeaderImpl* m, int code) {
  std::int16_t* field = nullptr;
  switch (code) {
    case 170: field = &m->m_leaderLineType; break;
    case 172: field = &m->m_contentType; break;
    case 173: field = &m->m_defaultContext.m_textLeftAttachmentType; break;
    case 174: field = &m->m_textAngleType; break;
    case 175: field = &m->m_textAlignmentType; break;
    case 176: field = &m->m_blockConnectionType; break;
    case 178: field = &m->m_textAlignIPE; break;
    case 179: field = &m->m_textAttachmentPoint; break;
    case 171: m->m_leaderLineWeight = f->rdInt16(); return true;
    case 95: m->m_defaultContext.m_textRightAttachmentType = std::int16_t(f->rdUInt32()); return true;
    default: return false;
  }
  *field = std::int16_t(f->rdUInt16());
  return true;
}

// Last in the chain, so a code it does not know is ignored: the caller does not look at its
// result.
bool readValues(ZaDbDxfFiler* f, ZaDbMLeaderImpl* m, int code) {
  switch (code) {
    case 10: f->rdScale3d(m->m_blockScale); return true;
    case 41: m->m_doglegLength = f->rdDouble(); return true;
    case 42: m->m_arrowSize = f->rdDouble(); return true;
    case 43: m->m_blockRotation = f->rdDouble(); return true;
    case 45: m->m_scale = f->rdDouble(); return true;
    case 90: m->m_overrideFlags = f->rdUInt32(); return true;
    case 91: m->m_leaderLineColor = colorOf(f->rdUInt32()); return true;
    case 92: m->m_textColor = colorOf(f->rdUInt32()); return true;
    case 93: m->m_blockColor = colorOf(f->rdUInt32()); return true;
    default: return false;
  }
}

/// The class version group: required from AC1024 on, taken when present
/// in an AC1021 file of a late maintenance release.
ZaResult readVersion(ZaDbDxfFiler* f) {
  bool expected = atLeast1024(f);
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  // Maintenance release 25 qualifies, 24 does not.
  const bool late1021 = f->dwgVersion(&maint) == ZaDb::kDHL_1021 && int(maint) > 24;
  // Only peeks: the end checks come first so that there is an item to look at, and the item is put
  // back whether or not it is 270, since the regular read below or the context reader needs it.
  if (!expected && late1021 && !f->atEOF() && !f->atEndOfObject()) {
    expected = f->nextItem() == 270;
    f->pushBackItem();
  }
  if (!expected) return eOk;
  // Once the version is expected, any other group, or the end of the data, makes the read fail.
  if (zaDbContextDataNextGroup(f) != 270) return eInvalidInput;
  // Another class version stops the read here, before any context or entity group has been taken.
  return f->rdInt16() == ZaDbMLeaderImpl::m_version ? eOk : eMakeMeProxy;
}
}  // namespace ZaDbMLeaderDxfDetail

// Reads version, context record and entity groups, in that order. A failure in the first two is
// returned at once and leaves the entity's lists untouched.
ZaResult ZaDbMLeaderImpl::dxfInFields(ZaDbDxfFiler* f, ZaDbMLeaderAnnotContextImpl* context) {
  using namespace ZaDbMLeaderDxfDetail;
  ZaResult result = readVersion(f);
  if (result != eOk) return result;
  result = (context ? context : &m_defaultContext)->dxfInFields(f, false);
  if (result != eOk) return result;
  // The readers append to these lists, so without this a second read into the same object would
  // add to the old entries.
  m_arrowHeads.setLogicalLength(0);
  m_labels.setLogicalLength(0);
  for (int code; (code = zaDbContextDataNextGroup(f)) != -1;) {
    // Each code is claimed by at most one of the four readers, so their order does not affect the
    // result. The first to recognise a code consumes its value and ends the chain.
    if (!readIds(f, this, code) && !readFlags(f, this, code) && !readShorts(f, this, code)) readValues(f, this, code);
  }
  return eOk;
}

// Writes the base entity, the subclass marker and the multileader's data. Normally the default
// context goes out; only a bag filer on an annotative multileader can get the context of the
// current scale.
ZaResult ZaDbMLeader::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kMLeaderClassName);
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  const ZaDbMLeaderAnnotContextImpl* context = nullptr;
  if (filer->filerType() == ZaDb::kBagFiler && impl->m_enableAnnotationScale) {
    ZaSmartPtr<ZaDbObjectContextData> data = impl->getCurrentContextData(this);
    // When the current data is itself the default, context stays null and the implementation
    // writes its default context.
    if (data && !data->isDefaultContextData()) context = impl->getContextData(this, data.get());
  }
  impl->dxfOutFields(filer, context);
  return eOk;
}

// Reads the base entity first, then this class's data. A record without the subclass data is not
// an error and leaves the multileader's own fields unchanged.
ZaResult ZaDbMLeader::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kMLeaderClassName)) return eOk;
  if (colorIndex() == 257) setColorIndex(256);
  ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaDbMLeaderAnnotContextImpl* context = nullptr;
  // The context is chosen before the record is read, so it depends on the annotation flag the
  // object already has, not on the group 293 still to come.
  if (filer->filerType() == ZaDb::kBagFiler && impl->m_enableAnnotationScale) {
    ZaSmartPtr<ZaDbObjectContextData> data = impl->getCurrentContextData(this);
    if (data) context = impl->getContextData(this, data.get());
  }
  return impl->dxfInFields(filer, context);
}

// Writes the base class's scale data and then the context record without its opening and closing
// strings.
ZaResult ZaDbMLeaderObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  if (result != eOk) return result;
  getImpl(this)->dxfOutFields(filer, true);
  return eOk;
}

// With no closing string in this form, the context reader goes on to the end of the object's
// groups, so nothing can be read after it.
ZaResult ZaDbMLeaderObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  return getImpl(this)->dxfInFields(filer, true);
}
