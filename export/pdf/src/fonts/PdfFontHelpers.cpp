/*
 * Turns a text style into a PDF font object and registers it in the document's and the page's font
 * resources. Both entry points take the same path: they get the font data, derive a base name,
 * reuse a document font of that name and kind, or else build the dictionaries, embed the program
 * if permitted and register the result. Registration comes last, so a failed build leaves no entry
 * for the font. An empty returned name means that no font was made.
 */
#include "pdf/fonts/PdfFontHelpers.h"

#include <algorithm>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontSubDictionary.h"
#include "pdf/document/PdfPages.h"
#include "runtime/rx/ZaError.h"
#include "pdf/truetype/TTFontTruncation.h"

namespace KV_PDF::KV_PDF_HELPER_FUNCS {

namespace {
PDFSmartPtr<PDFNumber> number(PDFDocument& doc, double value) { return PDFNumber::createObject(doc, value, false); }

PDFSmartPtr<PDFName> name(PDFDocument& doc, const ZaAnsiString& text) {
  return PDFName::createObject(doc, text.c_str(), false);
}

// Ascent and Descent are the top and bottom of the bounding box, not separate metrics. Stretch and
// weight are written only when the font data supplies them.
void fillDescriptor(PDFDocument& doc, PDFTTFontData& data, PDFFontDescriptor& descriptor) {
  auto box = PDFRectangle::createObject(doc, false);
  box->set(data.bbox[0], data.bbox[1], data.bbox[2], data.bbox[3]);
  int flagsWord = 0;
  data.FontDescriptorFlags(flagsWord);
  auto flags = PDFFontDescriptorFlags::createObject(doc, false);
  flags->setValue(flagsWord);
  ZaAnsiString stretch = data.getFontStretch();
  if (!stretch.isEmpty()) descriptor.AddItem("FontStretch", name(doc, stretch));
  TFFWidthClass weight;
  if (data.getWidthClass(weight)) descriptor.AddInt32("FontWeight", std::int32_t(weight.value));
  descriptor.AddItem("Flags", flags);
  descriptor.AddItem("FontBBox", box);
  // Starting at 0 gives the entries a defined value if a getter leaves its argument alone.
  double angle = 0, capHeight = 0, xHeight = 0;
  data.getItalicAngle(angle);
  data.getCapHeight(capHeight);
  data.getXHeight(xHeight);
  descriptor.AddItem("ItalicAngle", number(doc, angle));
  descriptor.AddItem("Ascent", number(doc, data.bbox[3]));
  descriptor.AddItem("Descent", number(doc, data.bbox[1]));
  descriptor.AddItem("CapHeight", number(doc, capHeight));
  descriptor.AddItem("XHeight", number(doc, xHeight));
  descriptor.AddItem("StemV", number(doc, data.stemV));
}

/// The tables a TrueType program in a PDF file can use, as written in the file.
constexpr const char* kFaceTables[] = {"OS/2", "PCLT", "cmap", "cvt ", "fpgm", "gasp", "glyf", "hdmx", "head",
                                       "hhea", "hmtx", "kern", "loca", "maxp", "name", "post", "prep", "vhea",
                                       "vmtx"};

/// The tables of the source's face rebuilt as one standalone font; false
/// when the face lacks a glyph table or the font cannot be built.
bool standaloneFace(const PDFFontDataSource& font, std::vector<std::uint8_t>& bytes) {
  std::vector<TTRawTable> tables;
  for (const char* name : kFaceTables) {
    // Two byte orders are needed: getFontData wants the first letter lowest, the rebuilt font
    // wants it highest. For "glyf" that makes tag 0x66796C67 and fileTag 0x676C7966.
    std::uint32_t tag = 0, fileTag = 0;  // first letter lowest, and as written in the file
    for (int i = 0; i < 4; ++i) {
      tag |= std::uint32_t(std::uint8_t(name[i])) << (8 * i);
      fileTag = fileTag << 8 | std::uint8_t(name[i]);
    }
    std::uint32_t size = font.getFontData(tag, 0, nullptr, 0);
    // The call without a buffer asks for the size; absent and empty tables are skipped, so the
    // later check decides whether enough was found.
    if (size == 0xFFFFFFFFu || size == 0) continue;
    std::vector<std::uint8_t> table(size);
    font.getFontData(tag, 0, table.data(), size);
    tables.emplace_back(fileTag, std::move(table));
  }
  auto has = [&](std::uint32_t t) {
    return std::any_of(tables.begin(), tables.end(), [t](const TTRawTable& e) { return e.first == t; });
  };
  // These are the file-order tags of "glyf", "loca" and "head", without which no glyph outlines
  // can be found.
  if (!has(0x676C7966u) || !has(0x6C6F6361u) || !has(0x68656164u)) return false;
  return buildTTFontFromTables(tables, bytes) == 0;
}

/// Removes an empty document font dictionary from the page tree's "Resources".
void removeEmptyFonts(PDFDocument& doc, const PDFFontSubDictionary& fonts) {
  // Undoes what documentFontDictionary made when no font followed. It relies on that call for
  // "Pages" and "Resources", which are not tested here.
  if (!fonts.isEmpty()) return;
  auto pages = PDFSmartPtr<PDFDictionary>(doc.Root()->Find("Pages"));
  auto resources = PDFSmartPtr<PDFDictionary>(pages->Find("Resources"));
  resources->RemoveItem("Font");
}

/// Whether the program is embedded; the editable flag as the permissions say.
bool embeds(const PDFTTFontData& data, bool embed, bool subset, bool& editable) {
  // A request for a subset is enough to embed. When neither is asked for, `editable` keeps the
  // caller's value.
  if (!embed && !subset) return false;
  return data.fontCanBeEmbedded(editable);
}

/// Embeds the style's font file and sets the pseudo styles on the font.
void embedProgram(PDFDocument& doc, const ZaGiTextStyle& style, PDFStyleFontProvider& fonts, PDFTTFontData& data,
                  PDFDictionary& descriptor, PDFFont& font) {
  auto program = PDFFontFileStream::createObject(doc, true);
  if (fillFontFileStream(program, data.font, fonts.fontFilePath(style))) {
    descriptor.AddItem("FontFile2", program);
  } else {
    // The stream was created in the document before its data was known, so a failed fill has to
    // take it out again.
    doc.RemoveObject(program);
  }
  // Bold is imitated only when the style asks for it and the font data is not bold itself. Fonts
  // that are not embedded do not get here and keep the false set by InitObject.
  font.setPseudoBold(style.ttfdescriptor().isBold() && !data.isBold());
  font.setPseudoItalic(fonts.synthesizesItalic(style));
}
}  // namespace

/// The "Font" dictionary of the page tree's "Resources", made on first use.
PDFSmartPtr<PDFFontSubDictionary> documentFontDictionary(PDFDocument& doc) {
  PDFSmartPtr<PDFCatalogDictionary> catalog = doc.Root();
  PDFSmartPtr<PDFObject> pages = catalog ? catalog->Find("Pages") : PDFSmartPtr<PDFObject>();
  // The font dictionary hangs on the page tree, so a document without a catalog or "Pages" cannot
  // take fonts and the call throws.
  if (pages.isNull()) throw PdfException(6);
  auto& tree = static_cast<PDFDictionary&>(*pages);
  PDFSmartPtr<PDFObject> resources = tree.Find("Resources");
  if (resources.isNull()) {
    resources = PDFDictionary::createObject(doc, false);
    // The lookup just failed, so adding without a search cannot create a second entry; the same
    // holds for "Font" below.
    tree.AddItemNoSearch("Resources", resources);
  }
  auto& dict = static_cast<PDFDictionary&>(*resources);
  PDFSmartPtr<PDFObject> fonts = dict.Find("Font");
  if (fonts.isNull()) {
    fonts = PDFFontSubDictionary::createObject(doc, false);
    dict.AddItemNoSearch("Font", fonts);
  }
  return PDFSmartPtr<PDFFontSubDictionary>(fonts);
}

/// Adds the font to the page's "Font" resources under the name when missing.
ZaAnsiString addFontToPage(const PDFSmartPtr<PDFResourceDictionary>& page, const ZaAnsiString& key,
                           const PDFSmartPtr<PDFObject>& font) {
  // Without a page the name is still returned, and the font is then known to the document alone.
  // An entry already under the key is kept.
  if (page) {
    auto fonts = page->getSub<PDFFontSubDictionary>("Font");
    if (!fonts->HasItem(key.c_str())) fonts->AddItem(key.c_str(), font);
  }
  return key;
}

// Either pointer may be null and its part is then skipped; composite fonts pass no font, as their
// widths go into "W". A failed width query returns 3 before anything has been added.
int FillFontDescriptor(PDFDocument& document, PDFTTFontData& fontData, const PDFSmartPtr<PDFTrueTypeFont>& font,
                       const PDFSmartPtr<PDFFontDescriptor>& descriptor) {
  if (font) {
    ZaInt32Array widths;
    if (!fontData.getWidthsByCharSet(widths, 0, 255)) return 3;
    auto array = PDFFontWidthsArray::createObject(document, false);
    array->FillWidthsArray(widths.getPtr(), widths.length());
    font->AddInt32("FirstChar", 0);
    font->AddInt32("LastChar", 255);
    font->AddItem("Widths", array);
  }
  if (descriptor) fillDescriptor(document, fontData, *descriptor);
  return eOk;
}

ZaAnsiString generatePDFTTFName(const PDFTTFontData& fontData, const ZaTtfDescriptor& ttfDescriptor) {
  ZaAnsiString result;
  if (!fontData.getFontName(result)) result = ttfDescriptor.typeface();
  if (result.isEmpty()) return result;
  // Spaces go before fixPDFName runs, which would turn them into underscores. "Foo Sans" in bold
  // italic becomes "FooSans,BoldItalic". This name is also what later calls search for to reuse
  // the font.
  result.remove(' ');
  if (ttfDescriptor.isBold()) result += ttfDescriptor.isItalic() ? ",BoldItalic" : ",Bold";
  else if (ttfDescriptor.isItalic()) result += ",Italic";
  fixPDFName(result);
  return result;
}

bool fillFontFileStream(const PDFSmartPtr<PDFFontFileStream>& stream, const PDFFontDataSource* font,
                        const ZaString& fileName) {
  if (font == nullptr || stream.isNull()) return false;
  // The tag is built with its first letter lowest, as getFontData expects. Any answer but
  // 0xFFFFFFFF means that the data is a font collection.
  const std::uint32_t ttcf = 't' | 't' << 8 | 'c' << 16 | std::uint32_t('f') << 24;
  std::vector<std::uint8_t> bytes;
  if (font->getFontData(ttcf, 0, nullptr, 0) != 0xFFFFFFFFu) {
    // A collection is never embedded whole: the face in use becomes one font.
    if (!standaloneFace(*font, bytes)) return false;
  } else {
    // Table 0 at offset 0 stands for the whole font file.
    std::uint32_t size = font->getFontData(0, 0, nullptr, 0);
    if (size == 0xFFFFFFFFu || size == 0) return false;
    bytes.resize(size);
    font->getFontData(0, 0, bytes.data(), size);
  }
  // The stream is written only after the bytes are complete, so a false result leaves it
  // untouched.
  stream->putData(bytes.data(), std::uint32_t(bytes.size()));
  stream->setFontFileName(fileName);
  return true;
}

// Replaces blanks and PDF delimiters, which would end or break a name: "A(B)" becomes "A_B_". The
// comma of the style suffix is not in the list and survives.
void fixPDFName(ZaAnsiString& text) {
  for (char c : {'\t', '\n', ' ', '%', '(', ')', '/', '<', '>', '[', ']', '{', '}'}) text.replace(c, '_');
}

namespace {
/// Makes the objects of a composite font; the font's resource name is `key`.
PDFSmartPtr<PDFType0Font> makeType0(PDFDocument& doc, const ZaGiTextStyle& style, PDFTTFontData& data,
                                    const ZaAnsiString& fontName, const ZaInt16Array& widths,
                                    const ZaUInt16Array& map, PDFSmartPtr<PDFFontDescriptor4CIDFont>& descriptor) {
  // "Identity-H" makes the two-byte codes in the text the CIDs themselves. Widths, glyph map and
  // ToUnicode are therefore all indexed by the same number.
  auto info = PDFCIDSystemInfo::createObject(doc, true);
  info->AddItem("Registry", PDFLiteralString::createObject(doc, "Adobe", false));
  info->AddItem("Ordering", PDFLiteralString::createObject(doc, "Identity", false));
  info->AddInt32("Supplement", 0);
  auto font = PDFType0Font::createObject(doc, true);
  font->AddItem("BaseFont", name(doc, fontName));
  font->AddItem("Encoding", PDFName::createObject(doc, "Identity-H", false));
  // The identity map is true only if the codes are Unicode values, so fonts with another table get
  // none and are marked below.
  if (!doc.pdfA && data.isUnicodeTable()) {
    auto toUnicode = PDFToUnicodeCMap::createObject(doc, true);
    // The identity map is some 5 kB of repeated ranges: it compresses well.
    if (doc.flateEncode) toUnicode->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
    toUnicode->fillIdentity();
    font->AddItem("ToUnicode", toUnicode);
  }
  font->setNonUnicodeTable(!data.isUnicodeTable());
  auto cid = PDFCIDFont2::createObject(doc, true);
  cid->AddItem("BaseFont", name(doc, fontName));
  cid->AddItem("CIDSystemInfo", info);
  auto w = PDFCIDFontWidthsArray::createObject(doc, true);
  // Leaves "W" in the flat form from CID 0, which PDFCIDFontWidthsArray needs for a later
  // truncation.
  w->FillWidthsArray(widths);
  cid->AddItem("W", w);
  descriptor = PDFFontDescriptor4CIDFont::createObject(doc, true);
  // The null font skips "FirstChar", "LastChar" and "Widths", which belong to simple fonts.
  FillFontDescriptor(doc, data, PDFSmartPtr<PDFTrueTypeFont>(), descriptor);
  descriptor->AddItem("FontName", name(doc, fontName));
  ZaAnsiString family;
  family = style.ttfdescriptor().typeface();
  if (!family.isEmpty()) descriptor->AddItem("FontFamily", PDFLiteralString::createObject(doc, family.c_str(), false));
  cid->AddItem("FontDescriptor", descriptor);
  auto gidMap = PDFCID2GIDStream::createObject(doc, true);
  gidMap->fill(map);
  cid->AddItem("CIDToGIDMap", gidMap);
  auto descendants = PDFArray::createObject(doc, true);
  descendants->push_back(cid);
  font->AddItem("DescendantFonts", descendants);
  return font;
}
}  // namespace

ZaAnsiString addType0Font(PDFDocument& document, const ZaGiTextStyle& textStyle, bool embed, bool subset,
                          PDFSmartPtr<PDFFont>& font, PDFSmartPtr<PDFResourceDictionary>& pageResources,
                          bool& editableEmbedding, PDFStyleFontProvider* fonts) {
  const PDFFontDataSource* source = fonts ? fonts->fontData(textStyle) : nullptr;
  if (textStyle.isShxFont() || source == nullptr) return ZaAnsiString();
  PDFTTFontData data;
  // This much is enough to derive the name; the fuller set call follows only if the font is new.
  data.init(source, &textStyle);
  PDFSmartPtr<PDFFontSubDictionary> documentFontDict = documentFontDictionary(document);
  const ZaAnsiString baseName = generatePDFTTFName(data, textStyle.ttfdescriptor());
  PDFSmartPtr<PDFName> key;
  // Matches base name and subtype, so a TrueType font of the same name is not taken for a
  // composite one. On a hit, `key` receives the existing resource name and `editableEmbedding`
  // stays unchanged.
  font = PDFSmartPtr<PDFFont>(documentFontDict->hasFont(baseName.c_str(), &key, ZaAnsiString("Type0")));
  if (font) return addFontToPage(pageResources, key->str(), font);
  if (data.set(source, &textStyle) != eOk) return ZaAnsiString();
  const bool embedded = embeds(data, embed, subset, editableEmbedding);
  ZaInt16Array widths;
  ZaUInt16Array map;
  // Both tables are fetched before makeType0 runs, so a failure here has no half-made font objects
  // to remove.
  if (!data.getCID2W(0xFFFF, widths) || !data.getCID2GIDMap(0xFFFF, map, true)) return ZaAnsiString();
  const ZaAnsiString resourceName = documentFontDict->getUniqueName("Type0TTF")->str();
  PDFSmartPtr<PDFFontDescriptor4CIDFont> descriptor;
  auto made = makeType0(document, textStyle, data, baseName, widths, map, descriptor);
  // `fonts` cannot be null here, because `source` was obtained through it.
  if (embedded) embedProgram(document, textStyle, *fonts, data, *descriptor, *made);
  font = made;
  documentFontDict->AddItem(resourceName.c_str(), font);
  return addFontToPage(pageResources, resourceName, font);
}

ZaAnsiString addTrueTypeFont(PDFDocument& document, const ZaGiTextStyle& textStyle, bool embed, bool subset,
                             PDFSmartPtr<PDFFont>& font, PDFSmartPtr<PDFResourceDictionary>& pageResources,
                             bool& editableEmbedding, PDFStyleFontProvider* fonts) {
  const PDFFontDataSource* source = fonts ? fonts->fontData(textStyle) : nullptr;
  if (source == nullptr) return ZaAnsiString();
  PDFTTFontData data;
  data.init(source, &textStyle);
  PDFSmartPtr<PDFFontSubDictionary> documentFontDict = documentFontDictionary(document);
  const ZaAnsiString baseName = generatePDFTTFName(data, textStyle.ttfdescriptor());
  PDFSmartPtr<PDFName> key;
  font = PDFSmartPtr<PDFFont>(documentFontDict->hasFont(baseName.c_str(), &key, ZaAnsiString("TrueType")));
  if (font) return addFontToPage(pageResources, key->str(), font);
  if (data.set(source, &textStyle) != eOk) return ZaAnsiString();
  const bool embedded = embeds(data, embed, subset, editableEmbedding);
  const ZaAnsiString resourceName = documentFontDict->getUniqueName("TrueType")->str();
  // Simple TrueType fonts embed the whole program: their name has no subset tag.
  const ZaAnsiString& fontName = baseName;
  auto made = PDFTrueTypeFont::createObject(document, true);
  made->AddItem("Name", name(document, resourceName));
  made->AddItem("BaseFont", name(document, fontName));
  auto descriptor = PDFFontDescriptor::createObject(document, true);
  // Unlike the failures above, this one throws. The two objects already exist in the document and
  // must be removed first, together with the font dictionary if it is still empty.
  if (FillFontDescriptor(document, data, made, descriptor) != eOk) {
    document.RemoveObject(made);
    document.RemoveObject(descriptor);
    removeEmptyFonts(document, *documentFontDict);
    throw PdfException(9);
  }
  descriptor->AddItem("FontName", name(document, fontName));
  // The first pass sets the nonsymbolic bit, the second clears the symbolic one, so the two never
  // end up set together. FillFontDescriptor must have run, as it adds the "Flags" entry.
  for (bool on : {true, false}) {
    PDFSmartPtr<PDFObject> flags = descriptor->Find("Flags");
    if (flags.isNull()) throw PdfException(6);
    static_cast<PDFFontDescriptorFlags&>(*flags).setBit(on ? kNonsymbolic : kSymbolic, on);
  }
  if (embedded) embedProgram(document, textStyle, *fonts, data, *descriptor, *made);
  made->AddItem("FontDescriptor", descriptor);
  font = made;
  // From here on a later call with the same style can find and reuse the font.
  documentFontDict->AddItem(resourceName.c_str(), font);
  return addFontToPage(pageResources, resourceName, font);
}

}  // namespace KV_PDF::KV_PDF_HELPER_FUNCS
