// Reading linetype definition files into a drawing and writing them from it.
#include "database/symtab/ZaDbLinetypeFile.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cwctype>

#include "database/root/ZaWildcard.h"
#include "database/symtab/ZaDbLinetypeFileText.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaDToStr.h"
#include "runtime/text/ZaStrToD.h"

namespace zadb_linfile {
// Loads linetype definitions from a text stream into a drawing's linetype table and writes the
// table out in the same form. Loading decodes the bytes, splits them into lines and alternates
// between two states: looking for a name line that matches the pattern, then parsing the next
// non-empty line as its definition. The builder holds the name and comments between the two, so
// the name line must be taken first. Parsing cuts the definition at commas into dash lengths and
// bracketed elements, an element belonging to the dash before it. Saving builds the same two lines
// from a record.
constexpr int kMaxComments = 47;
constexpr int kStartDashes = 12;
// Stands in for a comma inside quoted text while the line is cut at commas; unprotected() turns it
// back.
constexpr wchar_t kProtectedComma = 0x0001;
constexpr double kPi = 3.14159265358979323846;

[[noreturn]] void undefined() { throw ZaError(eUndefinedLineType); }

double number(const ZaString& text, int from = 0) {
  // A start at or beyond the end gives 0, so an empty dash field counts as a zero length.
  return from < text.getLength() ? zaStrToD(text.c_str() + from) : 0.0;
}

bool endsWith(const ZaString& text, wchar_t c) { return text.getLength() > 0 && text.getAt(text.getLength() - 1) == c; }

// Commas inside the quoted texts of a line beginning with "A" are kept from
// splitting. A quote that never closes ends the search.
bool protectQuotedCommas(ZaString& line) {
  if (line.isEmpty() || line.getAt(0) != L'A') return false;
  std::wstring text(line.c_str(), std::size_t(line.getLength()));
  bool protectedAny = false;
  // In A,.5,["a,b",STD] the comma between a and b is replaced, while the one behind the closing
  // quote still splits. The cutter then yields A, .5, ["a,b" and STD] as its fields.
  for (std::size_t at = text.find(L"[\""); at != std::wstring::npos; at = text.find(L"[\"", at)) {
    const std::size_t close = text.find(L'"', at + 2);
    if (close == std::wstring::npos) break;
    for (std::size_t i = at; i < close; ++i)
      if (text[i] == L',') text[i] = kProtectedComma, protectedAny = true;
    at = close + 1;
  }
  line = ZaString(text.c_str(), int(text.size()));
  return protectedAny;
}

ZaString unprotected(ZaString text) {
  text.replace(kProtectedComma, L',');
  return text;
}

// The file's lines: a line ends at CR or LF, and one more CR or LF right
// behind belongs to the same end.
std::vector<ZaString> linesOf(const std::wstring& text) {
  std::vector<ZaString> lines;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != L'\r' && text[i] != L'\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.c_str() + start, int(i - start));
    ++i;
    if (i < text.size() && (text[i] == L'\r' || text[i] == L'\n')) ++i;
    start = i;
  }
  // Text behind the last line end is a line too, but a file that finishes with a line end gets no
  // extra empty line.
  if (start < text.size()) lines.emplace_back(text.c_str() + start, int(text.size() - start));
  return lines;
}

std::vector<std::uint8_t> bytesOf(ZaStreamBuf* stream) {
  // Reads from the stream's current position, not from its start. The limit keeps the size within
  // int, to which the line lengths are cast later.
  const std::uint64_t length = stream->length() - stream->tell();
  if (length > 0x7FFFFFFFu) throw ZaError(eOutOfMemory);
  std::vector<std::uint8_t> bytes(std::size_t(length), 0);
  if (length) stream->getBytes(bytes.data(), std::uint32_t(length));
  return bytes;
}

// Grows or cuts the record's dash array in place. Kept entries stay as they are, and entries
// gained are set to a default dash.
void resizeDashes(ZaDbLinetypeTableRecord* record, int count) {
  record->assertWriteEnabled();
  ZaGiLinetypeDashArray& dashes = static_cast<ZaDbLinetypeTableRecordImpl*>(ZaDbSystemInternals::getImpl(record))->m_dashes;
  const std::uint32_t was = dashes.size();
  dashes.resize(std::uint32_t(count));
  for (std::uint32_t i = was; i < dashes.size(); ++i) dashes[i] = ZaGiLinetypeDash();
}

// The first live style whose file is `fileName`, in any case.
ZaDbObjectId styleOfFile(ZaDbSymbolTable* styles, const ZaString& fileName) {
  for (auto it = styles->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (style && style->fileName().iCompare(fileName) == 0) return it->getRecordId();
  }
  return ZaDbObjectId();
}

// Adds a style without setting a name. Its file name is what identifies it, for styleOfFile on
// loading and for styleField on saving.
ZaDbObjectId addShapeFile(ZaDbSymbolTable* styles, const ZaString& fileName) {
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::createObject();
  style->setFileName(fileName);
  style->setIsShapeFile(true);
  style->setTextSize(0.0);
  return styles->add(style.get());
}
}  // namespace zadb_linfile

bool CStringCutter::GetNext(ZaString& field) {
  // The result tells whether this was the last field, not whether a field was found. "A,1" gives A
  // with false and then 1 with true; a trailing comma gives one more field, which is empty.
  const int comma = m_text.find(L',', m_pos);
  if (comma < 0) {
    field = m_text.mid(m_pos);
    m_pos = m_text.getLength();
    return true;
  }
  field = m_text.mid(m_pos, comma - m_pos);
  m_pos = comma + 1;
  return false;
}

bool CStringCutter::GetDescription(ZaString& rest) {
  // Takes the rest whole, commas included, so that a description may contain them.
  rest = m_text.mid(m_pos);
  m_pos = m_text.getLength();
  return true;
}

// Drops leading white space and everything from ";;" on. True means that nothing is left of the
// line.
bool CLineTypeBuilder::PrepareString(ZaString& line) {
  int skip = 0;
  while (skip < line.getLength() && std::iswspace(wint_t(line.getAt(skip)))) ++skip;
  line = line.mid(skip);
  const int comment = line.find(L";;");
  if (comment >= 0) line = line.left(comment);
  return line.isEmpty();
}

bool CLineTypeBuilder::TryMeAsNameDescription(const ZaString& line) {
  if (line.isEmpty() || line.getAt(0) != L'*') return false;
  CStringCutter cutter(line.mid(1));
  ZaString rest;
  // True means that no comma follows the name. The comments are then cleared, or those of the
  // linetype read before would be carried over.
  if (cutter.GetNext(m_name)) {
    m_comments = ZaString();
    return true;
  }
  cutter.GetDescription(rest);
  m_comments = rest.left(zadb_linfile::kMaxComments);
  return true;
}

bool CLineTypeBuilder::isEqName(const ZaString& pattern) const {
  // The pattern may hold wildcards, so one load can bring in several linetypes.
  return zautWcMatchNoCase(m_name.c_str(), pattern.c_str());
}

namespace zadb_linfile {
// One modifier ("key=value") of an element; false when malformed.
bool readModifier(const ZaString& field, CLineTypeBuilder::ElementState& e) {
  // The shortest modifier is a key, an equals sign and one character, so "s=" alone is malformed.
  if (field.getLength() < 3 || field.getAt(1) != L'=') return false;
  const double value = number(field, 2);
  switch (std::towupper(wint_t(field.getAt(0)))) {
    // Angles are degrees in the file and radians in the record: "r=90" is stored as about 1.5708.
    // The key also sets the orientation, and when both A and R occur the later one wins.
    case L'A': e.rotation = kPi * value / 180.0, e.absolute = true; return true;
    case L'R': e.rotation = kPi * value / 180.0, e.absolute = false; return true;
    case L'U': e.rotation = kPi * value / 180.0, e.upright = true; return true;
    case L'S': e.scale = value; return true;
    case L'X': e.offset.x = value; return true;
    case L'Y': e.offset.y = value; return true;
    default: return false;
  }
}

// The field after the text or shape name: the style or the shape file,
// with a closing "]" taken off.
bool nextNamed(CStringCutter& cutter, bool& last, ZaString& name, bool& closed) {
  // With no field left the element has no style or file name, which makes it malformed.
  if (last) return false;
  last = cutter.GetNext(name);
  closed = endsWith(name, L']');
  if (closed) name = name.left(name.getLength() - 1);
  return true;
}
}  // namespace zadb_linfile

// Reads one bracketed element. `field` is its first part, and the others are taken from the same
// cutter. `last` is shared with the caller's loop, which must learn from it whether the element
// used up the line.
bool CLineTypeBuilder::readElement(CStringCutter& cutter, ZaString field, bool& last, bool isProtected,
                                   ElementState& e, ZaDbSymbolTable* styles) const {
  using namespace zadb_linfile;
  e.pending = true;
  field = field.mid(1);
  bool closed = false;
  ZaString named;
  if (!field.isEmpty() && field.getAt(0) == L'"') {
    // The quotes are cut off by position. For ["GAS",STANDARD,s=.1] the field here is "GAS" with
    // its quotes, the text becomes GAS, and STANDARD is looked up as a style name.
    e.text = field.getLength() >= 2 ? field.mid(1, field.getLength() - 2) : ZaString();
    if (isProtected) e.text = unprotected(e.text);
    if (!nextNamed(cutter, last, named, closed)) return false;
    e.style = styles->getAt(named, false);
  } else {
    e.text = field;
    if (!nextNamed(cutter, last, named, closed)) return false;
    e.shapeFile = named;
    // A shape names a file instead of a style. The id may stay null here, and applyElement then
    // adds a style for the file.
    e.style = styleOfFile(styles, named);
    e.isShape = true;
  }
  if (closed) return !last;
  for (bool close = false; !close;) {
    // Modifiers run until one ends with "]". A line that ends before that is malformed.
    if (last) return false;
    ZaString modifier;
    last = cutter.GetNext(modifier);
    close = endsWith(modifier, L']');
    if (close) modifier = modifier.left(modifier.getLength() - 1);
    if (!readModifier(modifier, e)) return false;
  }
  return true;
}

bool CLineTypeBuilder::applyElement(ZaDbLinetypeTableRecord* record, int index, ElementState& e,
                                    ZaDbSymbolTable* styles) const {
  if (e.style.isNull()) {
    // An unknown text style is an error. An unknown shape file gets a new style first, because the
    // shape's number is looked up through the style.
    if (!e.isShape) return false;
    e.style = zadb_linfile::addShapeFile(styles, e.shapeFile);
    if (e.style.isNull()) return false;
  }
  if (e.isShape) {
    const std::uint16_t shape = ZaDbTextStyleTableRecordImpl::shapeIndexByName(e.style, e.text);
    // Number 0 is taken as no such shape in the file.
    if (shape == 0) return false;
    record->setShapeNumberAt(index, shape);
  } else {
    record->setTextAt(index, e.text);
  }
  record->setShapeStyleAt(index, e.style);
  record->setShapeOffsetAt(index, e.offset);
  record->setShapeIsUcsOrientedAt(index, e.absolute);
  record->setShapeIsUprightAt(index, e.upright);
  record->setShapeRotationAt(index, e.rotation);
  record->setShapeScaleAt(index, e.scale);
  return true;
}

void CLineTypeBuilder::addRecord(ZaDbLinetypeTableRecord* record, ZaDbSymbolTable* linetypes,
                                 ZaDb::DuplicateLinetypeLoading mode) {
  try {
    linetypes->add(record);
  } catch (const ZaError_DuplicateRecordName& clash) {
    // The existing record stays as it is, and the caller still counts the linetype as loaded.
    if (mode == ZaDb::kDuplicateLinetypeIgnore) return;
    if (mode != ZaDb::kDuplicateLinetypeReplace) throw;
    // The new definition is copied into the existing record instead of taking its place in the
    // table, so the object id stays and references to it remain valid.
    clash.existingRecordId().safeOpenObject(ZaDb::kForWrite)->copyFrom(record);
  }
}

// The dash list grows by doubling and is trimmed at the end, so that long
// definitions take linear time.
bool CLineTypeBuilder::TryMeAsInfoAndAdd2Table(const ZaString& definition, ZaSmartPtr<ZaDbSymbolTable>& linetypes,
                                               ZaSmartPtr<ZaDbSymbolTable>& styles,
                                               ZaDb::DuplicateLinetypeLoading mode) {
  using namespace zadb_linfile;
  ZaString line = definition;
  // Quoted commas have to be hidden before the line is cut, or a text holding one would fall apart
  // into two fields.
  const bool isProtected = protectQuotedCommas(line);
  CStringCutter cutter(line);
  ZaString field;
  // A first field that is also the last means a line without any dashes.
  if (cutter.GetNext(field)) return false;
  const bool scaled = field.iCompare(L"S") == 0;
  if (!scaled && field.iCompare(L"A") != 0) return false;
  ZaSmartPtr<ZaDbLinetypeTableRecord> record = ZaDbLinetypeTableRecord::createObject();
  if (!record) throw ZaError(eNullObjectPointer);
  record->setIsScaledToFit(scaled);
  record->setName(m_name);
  record->setComments(m_comments);
  // Index of the current dash. It starts at -1 so that an element standing before the first dash
  // can be refused.
  int index = -1;
  double pattern = 0.0;
  record->setNumDashes(kStartDashes);
  for (bool last = false; !last;) {
    last = cutter.GetNext(field);
    ElementState element;
    if (!field.isEmpty() && field.getAt(0) == L'[') {
      if (index < 0 || !readElement(cutter, field, last, isProtected, element, styles.get())) return false;
      if (!applyElement(record.get(), index, element, styles.get())) return false;
      continue;
    }
    // Asks for twice the count needed: the 13th dash, with index 12, finds 12 slots and raises
    // them to 26.
    if (++index >= record->numDashes()) resizeDashes(record.get(), 2 * (index + 1));
    const double length = number(field);
    record->setDashLengthAt(index, length);
    // Negative lengths take up room in the pattern as well, so absolute values are summed: .5 and
    // -.25 give 0.75.
    pattern += std::fabs(length);
  }
  // Cuts the spare slots, which would otherwise stay in the record as extra dashes.
  resizeDashes(record.get(), index + 1);
  record->setPatternLength(pattern);
  addRecord(record.get(), linetypes.get(), mode);
  return true;
}

namespace zadb_linfile {
// The definition line from `at` on: lines ending with a comma take the next
// one (prepared the same way) while there is one.
ZaString definitionLine(const ZaString& line, const std::vector<ZaString>& lines, std::size_t& at) {
  if (!endsWith(line, L',')) return line;
  std::wstring joined(line.c_str(), std::size_t(line.getLength()));
  // `at` is the caller's loop index, so the lines joined here are not read a second time. A line
  // that is empty once prepared leaves the comma at the end, and the joining simply goes on to the
  // next.
  while (!joined.empty() && joined.back() == L',' && at + 1 < lines.size()) {
    ZaString next = lines[++at];
    CLineTypeBuilder::PrepareString(next);
    joined.append(next.c_str(), std::size_t(next.getLength()));
  }
  return ZaString(joined.c_str(), int(joined.size()));
}

ZaSmartPtr<ZaDbSymbolTable> openTable(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(id.safeOpenObject(mode).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table;
}
}  // namespace zadb_linfile

void zadbLoadLineTypes(ZaDbDatabase* db, ZaStreamBuf* stream, const ZaString& pattern,
                       ZaDb::DuplicateLinetypeLoading mode, ZaDb::TextFileEncoding encoding) {
  using namespace zadb_linfile;
  const std::vector<std::uint8_t> bytes = bytesOf(stream);
  const std::vector<ZaString> lines = linesOf(zadbDecodeText(bytes, zadbReadFormat(encoding, bytes)));
  ZaSmartPtr<ZaDbSymbolTable> linetypes = openTable(db->getLinetypeTableId(), ZaDb::kForWrite);
  // The styles need write access too, since a shape file not yet known is added to them during
  // parsing.
  ZaSmartPtr<ZaDbSymbolTable> styles = openTable(db->getTextStyleTableId(), ZaDb::kForWrite);
  CLineTypeBuilder builder;
  bool loaded = false, expecting = false;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    ZaString line = lines[at];
    if (CLineTypeBuilder::PrepareString(line)) continue;
    if (!expecting) {
      // Only a matching name line changes the state. Definitions of other linetypes fail the test
      // for "*" and are passed over unparsed.
      expecting = builder.TryMeAsNameDescription(line) && builder.isEqName(pattern);
      continue;
    }
    // After a matching name, the next non-empty line has to be a valid definition; anything else
    // ends the load with an exception.
    if (!builder.TryMeAsInfoAndAdd2Table(definitionLine(line, lines, at), linetypes, styles, mode)) undefined();
    loaded = true;
    expecting = false;
  }
  // A pattern that matches nothing is an error as well, not an empty success.
  if (!loaded) undefined();
}

void ZaDbDatabase::loadLineTypeFile(const ZaString& pattern, const ZaString& path, ZaDb::DuplicateLinetypeLoading mode,
                                    ZaDb::TextFileEncoding encoding) {
  ZaRxSystemServices* system = zarxSystemServices();
  if (!system) throw ZaError(eNoInterface);
  ZaSmartPtr<ZaStreamBuf> stream = system->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  if (!stream) throw ZaError(eFileAccessErr);
  zadbLoadLineTypes(this, stream.get(), pattern, mode, encoding);
}

ZaString _formatDouble(double value, bool dropPoint) {
  ZaString text = zaDToStr(value, 'f', 6, 0);
  // Zeros are trimmed at both ends: 0.500000 becomes .5, and 12.000000 becomes "12.", where the
  // point keeps the trim from eating zeros of the whole part, as in 100.000000.
  text.trimLeft(L'0');
  text.trimRight(L'0');
  // The left trim stops at a minus sign, so the zero behind it goes here: -0.25 becomes -.25.
  if (text.left(3) == L"-0.") text = L"-." + text.mid(3);
  // A lone point is what remains of zero. It is removed whatever `dropPoint` says, and the empty
  // text then turns into "0".
  if ((dropPoint || text.getLength() == 1) && zadb_linfile::endsWith(text, L'.')) text = text.left(text.getLength() - 1);
  return text.isEmpty() ? ZaString(L"0") : text;
}

namespace zadb_linfile {
// The style field: the record's name, or its file for an unnamed shape
// file; empty for a style that no longer opens.
ZaString styleField(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  if (!style) return ZaString();
  return style->getName().isEmpty() ? style->fileName() : style->getName();
}

ZaString modifiers(const ZaDbLinetypeTableRecord& r, int i) {
  ZaString out;
  const double degrees = r.shapeRotationAt(i) / kPi * 180.0;
  const bool upright = r.shapeIsUprightAt(i), absolute = r.shapeIsUcsOrientedAt(i);
  // Upright is tested first, so it decides the key when both flags are set. A flag is written even
  // at a zero angle, as in "a=0", because the key alone carries it.
  if (r.shapeRotationAt(i) != 0.0 || upright || absolute)
    out += ZaString(upright ? L",u=" : absolute ? L",a=" : L",r=") + _formatDouble(degrees, true);
  const ZaGeVector2d offset = r.shapeOffsetAt(i);
  if (!offset.isZeroLength()) {
    if (offset.x != 0.0) out += L",x=" + _formatDouble(offset.x, false);
    if (offset.y != 0.0) out += L",y=" + _formatDouble(offset.y, false);
  }
  // A scale of zero is left out, as zero offsets are above.
  if (r.shapeScaleAt(i) != 0.0) out += L",s=" + _formatDouble(r.shapeScaleAt(i), false);
  return out;
}

ZaString elementOf(const ZaDbLinetypeTableRecord& r, int i) {
  const ZaDbObjectId style = r.shapeStyleAt(i);
  const ZaString text = r.textAt(i);
  // An empty text marks a shape. Its number is turned back into a name, because loading looks
  // shapes up by name.
  const ZaString element = text.isEmpty() ? ZaDbTextStyleTableRecordImpl::shapeNameByIndex(style, r.shapeNumberAt(i))
                                          : L"\"" + text + L"\"";
  return L",[" + element + L"," + styleField(style) + modifiers(r, i) + L"]";
}

ZaString definitionOf(const ZaDbLinetypeTableRecord& r) {
  // A linetype N with comments C and dashes .5 and -.25 comes out as the line *N,C followed by the
  // line A,.5,-.25.
  ZaString out = L"*" + r.getName() + L"," + r.comments() + L"\r\n" + (r.isScaledToFit() ? L"S" : L"A");
  for (int i = 0; i < r.numDashes(); ++i) {
    out += L"," + _formatDouble(r.dashLengthAt(i), false);
    if (!r.shapeStyleAt(i).isNull()) out += elementOf(r, i);
  }
  return out + L"\r\n";
}

void put(ZaStreamBuf& stream, const std::vector<std::uint8_t>& bytes) {
  // The ANSI format has an empty byte-order mark, in which case nothing is written.
  if (!bytes.empty()) stream.putBytes(bytes.data(), std::uint32_t(bytes.size()));
}
}  // namespace zadb_linfile

void zaDbSaveLineTypeFile(ZaDbDatabase& db, ZaStreamBuf& stream, ZaDb::TextFileEncoding encoding) {
  using namespace zadb_linfile;
  ZaSmartPtr<ZaDbSymbolTable> table = openTable(db.getLinetypeTableId(), ZaDb::kForRead);
  // These three linetypes are recognised by id, not by name, and are never written.
  const ZaDbObjectId skipped[] = {db.getLinetypeByBlockId(), db.getLinetypeByLayerId(), db.getLinetypeContinuousId()};
  // Resolved once, so that the mark and the text of the records share one format.
  const ZaDb::TextFileEncoding format = zadbWriteFormat(encoding);
  put(stream, zadbByteOrderMark(format));
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    const ZaDbObjectId id = it->getRecordId();
    if (std::find(std::begin(skipped), std::end(skipped), id) != std::end(skipped)) continue;
    ZaSmartPtr<ZaDbLinetypeTableRecord> record = ZaDbLinetypeTableRecord::cast(id.safeOpenObject().get());
    if (!record) continue;
    std::vector<std::uint8_t> bytes;
    zadbEncodeText(definitionOf(*record), format, bytes);
    put(stream, bytes);
  }
}
