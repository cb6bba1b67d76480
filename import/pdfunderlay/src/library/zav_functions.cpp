// Optional content, measures, links and 3D streams over MuPDF's object
// model. Object lookups of MuPDF can jump on broken files (a reference
// that cannot be resolved); each function does its walk inside one fz_try
// and answers as for a missing object when it fails.
#include "pdfunderlay/library/zav_functions.h"

#include <algorithm>
#include <cstring>

#include "ZaPdfLibraryInternal.h"

namespace {

// Reads and edits what lies beside the page drawing: layers, measures, web links, 3D streams and
// the XFA mark. The exported functions at the end check their arguments, enter MuPDF's error scope
// and hand over to the helpers, which may therefore let errors jump. Layer work begins with
// FPDF_LoadLayers, which gives out the groups, ON and OFF arrays; FPDF_EnableLayer and
// FPDF_IsLayerEnabled take these back as arguments. Objects given out are borrowed from the
// document and are valid only while it is open.
std::wstring widen(const char* utf8) {
  std::wstring out;
  if (!utf8) return out;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    int rune = 0;
    // fz_chartorune returns how many bytes it used, at least one even for a malformed sequence, so
    // the loop moves on until the closing zero.
    s += fz_chartorune(&rune, reinterpret_cast<const char*>(s));
    out.push_back(wchar_t(rune));
  }
  return out;
}

// A group without a name gives an empty string, so it matches a search for an empty name.
std::wstring nameOf(fz_context* ctx, pdf_obj* group) {
  return widen(pdf_dict_get_text_string(ctx, group, PDF_NAME(Name)));
}

// Two entries name the same object when both are references to one object
// number, or when they resolve to one object.
bool sameObject(fz_context* ctx, pdf_obj* a, pdf_obj* b) {
  // Comparing numbers settles the usual case without loading either object. Only when one side is
  // written directly are both resolved and compared by address.
  if (pdf_is_indirect(ctx, a) && pdf_is_indirect(ctx, b)) return pdf_to_num(ctx, a) == pdf_to_num(ctx, b);
  return pdf_resolve_indirect(ctx, a) == pdf_resolve_indirect(ctx, b);
}

// A missing array has length 0 in MuPDF, so nothing is listed in it.
bool listed(fz_context* ctx, pdf_obj* array, pdf_obj* entry) {
  int n = pdf_array_len(ctx, array);
  for (int i = 0; i < n; ++i)
    if (sameObject(ctx, pdf_array_get(ctx, array, i), entry)) return true;
  return false;
}

// A groups-array entry that is a reference to a dictionary with this name
// and, unless objNum is -1, this object number.
bool matches(fz_context* ctx, pdf_obj* entry, int objNum, const std::wstring& name) {
  // The dictionary test looks through the reference. A group written directly in the array has no
  // object number to identify it and never matches.
  if (!pdf_is_indirect(ctx, entry) || !pdf_is_dict(ctx, entry)) return false;
  if (objNum != -1 && pdf_to_num(ctx, entry) != objNum) return false;
  return nameOf(ctx, entry) == name;
}

// Gives the first match or -1. With objNum -1 the name alone decides, so of two groups with the
// same name the earlier one is found.
int findMatch(fz_context* ctx, pdf_obj* array, int objNum, const std::wstring& name) {
  int n = pdf_array_len(ctx, array);
  for (int i = 0; i < n; ++i)
    if (matches(ctx, pdf_array_get(ctx, array, i), objNum, name)) return i;
  return -1;
}

// Fills `target` with every group not listed in `other`, in groups order.
void fillFromBase(fz_context* ctx, pdf_obj* groups, pdf_obj* target, pdf_obj* other) {
  while (pdf_array_len(ctx, target) > 0) pdf_array_delete(ctx, target, 0);
  int n = pdf_array_len(ctx, groups);
  for (int i = 0; i < n; ++i) {
    pdf_obj* entry = pdf_array_get(ctx, groups, i);
    // Pushes the array entry itself, which stays a reference, so matches() still accepts it later.
    // For groups 10, 11 and 12 with 11 in `other`, the target becomes 10, 12.
    if (!listed(ctx, other, entry)) pdf_array_push(ctx, target, entry);
  }
}

// Called when at least one of the arrays is missing; it creates what is missing inside the
// document's own configuration, so the open document changes in memory.
void completeConfig(fz_context* ctx, pdf_obj* config, pdf_obj* groups, pdf_obj*& on, pdf_obj*& off) {
  if (!on) on = pdf_dict_put_array(ctx, config, PDF_NAME(ON), 0);
  if (!off) off = pdf_dict_put_array(ctx, config, PDF_NAME(OFF), 0);
  pdf_obj* base = pdf_dict_get(ctx, config, PDF_NAME(BaseState));
  const char* state = pdf_to_name(ctx, base);
  // With no BaseState, or with "ON", the ON array is rebuilt as all groups not listed in OFF; with
  // "OFF" the roles swap. Another state leaves the arrays as they are. Example: groups 10, 11, 12
  // with OFF holding 11 and no ON array give ON = 10, 12. The array being rebuilt loses its former
  // entries.
  if (!base || !*state || !std::strcmp(state, "ON"))
    fillFromBase(ctx, groups, on, off);
  else if (!std::strcmp(state, "OFF"))
    fillFromBase(ctx, groups, off, on);
}

// MuPDF's renderer keeps its own on/off state per group, read once when the
// document opened; it follows the "OFF" array from here on. MuPDF numbers
// its layers in the order of the groups array.
void syncRenderState(fz_context* ctx, pdf_document* doc, pdf_obj* groups, pdf_obj* off) {
  int n = pdf_count_layers(ctx, doc);
  // The loop pairs layer i with group i, so when the counts differ the pairing cannot be relied on
  // and the renderer keeps its state.
  if (n != pdf_array_len(ctx, groups)) return;
  // Only the OFF array decides: a group listed in neither array is drawn.
  for (int i = 0; i < n; ++i) pdf_enable_layer(ctx, doc, i, !listed(ctx, off, pdf_array_get(ctx, groups, i)));
}

// False means only that the file has no usable catalog. A document without layers returns true and
// leaves the outputs null, and one with groups but no default configuration fills in just the
// groups, so callers have to check each pointer.
bool loadLayers(fz_context* ctx, pdf_document* doc, FPDF_OBJECT* groupsOut, FPDF_OBJECT* onOut, FPDF_OBJECT* offOut) {
  pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
  if (!pdf_is_dict(ctx, catalog)) return false;
  pdf_obj* props = pdf_dict_get(ctx, catalog, PDF_NAME(OCProperties));
  if (!pdf_is_dict(ctx, props)) return true;
  pdf_obj* groups = pdf_dict_get(ctx, props, PDF_NAME(OCGs));
  if (!pdf_is_array(ctx, groups)) return true;
  *groupsOut = groups;
  pdf_obj* config = pdf_dict_get(ctx, props, PDF_NAME(D));
  if (!pdf_is_dict(ctx, config)) return true;
  pdf_obj* on = pdf_dict_get(ctx, config, PDF_NAME(ON));
  pdf_obj* off = pdf_dict_get(ctx, config, PDF_NAME(OFF));
  // An entry of the wrong type is treated as missing, so that completeConfig replaces it with a
  // real array.
  if (!pdf_is_array(ctx, on)) on = nullptr;
  if (!pdf_is_array(ctx, off)) off = nullptr;
  if (!on || !off) completeConfig(ctx, config, groups, on, off);
  *onOut = on;
  *offOut = off;
  // Loading already brings the renderer into line with the OFF array, before any layer is
  // switched.
  syncRenderState(ctx, doc, groups, off);
  return true;
}

// The "Name" texts of the groups a page's own Properties resource lists, in
// key order.
void layersFromResources(fz_context* ctx, pdf_obj* properties, FPDF_PageLayerInfo& info) {
  std::vector<std::pair<std::string, pdf_obj*>> entries;
  int n = pdf_dict_len(ctx, properties);
  for (int i = 0; i < n; ++i)
    entries.emplace_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, properties, i)), pdf_dict_get_val(ctx, properties, i));
  // Sorted by resource key, so the result does not depend on how the dictionary stores its
  // entries.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, value] : entries) {
    if (!pdf_is_indirect(ctx, value) || !pdf_is_dict(ctx, value)) continue;
    // Only plain groups count; a membership dictionary, which combines several groups, has another
    // Type and is skipped.
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, value, PDF_NAME(Type)), PDF_NAME(OCG))) continue;
    info.names.push_back(nameOf(ctx, value));
    // Each name is pushed together with its object number, so the two lists run in parallel on
    // this path.
    info.objNums.push_back(pdf_to_num(ctx, value));
  }
}

// Keeps the order of first appearance, as a layer is often opened many times on one page.
void addUnique(std::vector<std::wstring>& names, const std::wstring& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Marked content "/OC /name BDC" of the page's content streams, the name
// looked up in the Properties resource.
void layersFromContent(fz_context* ctx, pdf_document* doc, pdf_obj* pageObj, pdf_obj* properties,
                       FPDF_PageLayerInfo& info) {
  pdf_obj* contents = pdf_dict_get(ctx, pageObj, PDF_NAME(Contents));
  fz_stream* stm = nullptr;
  pdf_lexbuf buf;
  pdf_lexbuf_init(ctx, &buf, PDF_LEXBUF_SMALL);
  std::string last, beforeLast;
  // Has an error scope of its own inside the caller's, so a damaged content stream ends the scan
  // but keeps the names found so far, and the stream and the lexer buffer are still released
  // below.
  zaPdfTry(ctx, [&] {
    stm = pdf_open_contents_stream(ctx, doc, contents);
    for (pdf_token tok = pdf_lex(ctx, stm, &buf); tok != PDF_TOK_EOF; tok = pdf_lex(ctx, stm, &buf)) {
      // Looks back two tokens. For "/OC /MC0 BDC", beforeLast is "/OC" and last is "/MC0" when BDC
      // arrives, and the group is looked up as "MC0", without its slash.
      if (tok == PDF_TOK_KEYWORD && !std::strcmp(buf.scratch, "BDC") && beforeLast == "/OC" && last.size() > 1) {
        pdf_obj* group = pdf_dict_gets(ctx, properties, last.c_str() + 1);
        if (pdf_is_dict(ctx, group) && pdf_dict_get(ctx, group, PDF_NAME(Name)))
          addUnique(info.names, nameOf(ctx, group));
      }
      beforeLast = last;
      // Anything but a name clears the memory, so the two names have to stand directly before BDC.
      // An inline dictionary in place of the second name does not match.
      last = tok == PDF_TOK_NAME ? "/" + std::string(buf.scratch) : std::string();
    }
  });
  fz_drop_stream(ctx, stm);
  pdf_lexbuf_fin(ctx, &buf);
}

// Properties are the first choice; the content streams are read only when they gave no names,
// since lexing a whole page costs far more than a dictionary lookup.
bool pageLayers(fz_context* ctx, pdf_document* doc, int index, FPDF_PageLayerInfo& info) {
  pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, index);
  if (!pageObj) return false;
  pdf_obj* properties = pdf_dict_getl(ctx, pageObj, PDF_NAME(Resources), PDF_NAME(Properties), nullptr);
  if (pdf_dict_len(ctx, properties) > 0) layersFromResources(ctx, properties, info);
  if (info.names.empty()) layersFromContent(ctx, doc, pageObj, properties, info);
  return true;
}

void measures(fz_context* ctx, pdf_obj* pageObj, std::vector<FPDF_PageMeasureDictInfo>& out) {
  pdf_obj* viewports = pdf_dict_gets(ctx, pageObj, "VP");
  int n = pdf_array_len(ctx, viewports);
  for (int i = 0; i < n; ++i) {
    pdf_obj* entry = pdf_array_get(ctx, viewports, i);
    // Only viewports written directly in the page's VP array are read; references are passed over.
    if (pdf_is_indirect(ctx, entry) || !pdf_is_dict(ctx, entry)) continue;
    pdf_obj* measure = pdf_dict_gets(ctx, entry, "Measure");
    if (!measure) continue;
    pdf_obj* x = pdf_dict_gets(ctx, measure, "X");
    // The X entry has to hold exactly one number format dictionary, whose C value becomes the
    // scale. With several, no single factor would describe the axis.
    if (!pdf_is_array(ctx, x) || pdf_array_len(ctx, x) != 1 || !pdf_is_dict(ctx, pdf_array_get(ctx, x, 0))) continue;
    FPDF_PageMeasureDictInfo record;
    record.scale = pdf_dict_get_real(ctx, pdf_array_get(ctx, x, 0), PDF_NAME(C));
    pdf_obj* box = pdf_dict_get(ctx, entry, PDF_NAME(BBox));
    // A viewport without a proper BBox is still reported, with the record's initial box values.
    if (pdf_is_array(ctx, box) && pdf_array_len(ctx, box) == 4)
      for (int k = 0; k < 4; ++k) record.bbox[k] = pdf_array_get_real(ctx, box, k);
    out.push_back(record);
  }
}

// A relative URI is resolved against the catalog's base URI, when given.
std::string resolveUri(fz_context* ctx, pdf_document* doc, const char* uri) {
  std::string text = uri ? uri : "";
  // A colon anywhere marks the URI as absolute, so "mailto:x" stays as it is.
  if (text.empty() || text.find(':') != std::string::npos) return text;
  pdf_obj* base =
      pdf_dict_gets(ctx, pdf_dict_getl(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root), PDF_NAME(URI), nullptr), "Base");
  // The base is simply put in front, with no path handling: "docs/" and "a.html" give
  // "docs/a.html", and "../a.html" gives "docs/../a.html".
  return pdf_is_string(ctx, base) ? std::string(pdf_to_str_buf(ctx, base), pdf_to_str_len(ctx, base)) + text : text;
}

void links(fz_context* ctx, pdf_document* doc, pdf_obj* pageObj, std::vector<LinkInfo>& out) {
  pdf_obj* annots = pdf_dict_get(ctx, pageObj, PDF_NAME(Annots));
  int n = pdf_array_len(ctx, annots);
  for (int i = 0; i < n; ++i) {
    pdf_obj* annot = pdf_array_get(ctx, annots, i);
    if (!pdf_is_dict(ctx, annot) || !pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link)))
      continue;
    pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
    // Only links that open a URI are reported; jumps inside the document have another action type
    // or none.
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(URI))) continue;
    LinkInfo link;
    link.uri = resolveUri(ctx, doc, pdf_dict_get_string(ctx, action, PDF_NAME(URI), nullptr));
    if (link.uri.empty()) continue;
    // The rectangle stays in the PDF's own page space, with y growing upwards and the page's
    // rotation not applied, so it does not line up directly with rendered pixels.
    fz_rect r = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    link.rect[0] = r.x0, link.rect[1] = r.y0, link.rect[2] = r.x1, link.rect[3] = r.y1;
    out.push_back(link);
  }
}

// `out` must already have one list per page, since its size sets how many pages are visited. The
// counter runs across all pages, so generated names do not repeat: "3D_0" on one page, "3D_1" on a
// later one.
void streams3d(fz_context* ctx, pdf_document* doc, std::vector<std::vector<Stream3DInfo>>& out) {
  int counter = 0;
  for (std::size_t p = 0; p < out.size(); ++p) {
    pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, int(p)), PDF_NAME(Annots));
    int n = pdf_array_len(ctx, annots);
    for (int i = 0; i < n; ++i) {
      pdf_obj* annot = pdf_array_get(ctx, annots, i);
      if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(3D))) continue;
      pdf_obj* data = pdf_dict_gets(ctx, annot, "3DD");
      // The 3DD entry is either the stream itself or a dictionary that points to it through a 3DD
      // of its own. MuPDF also reports a stream as a dictionary, so the stream test has to come
      // first.
      if (!pdf_is_stream(ctx, data) && pdf_is_dict(ctx, data)) data = pdf_dict_gets(ctx, data, "3DD");
      if (!pdf_is_stream(ctx, data)) continue;
      pdf_obj* subtype = pdf_dict_get(ctx, data, PDF_NAME(Subtype));
      bool prc = !std::strcmp(pdf_to_name(ctx, subtype), "PRC");
      // strcmp gives nonzero for a difference, so this skips data that is neither PRC nor U3D.
      if (!prc && std::strcmp(pdf_to_name(ctx, subtype), "U3D")) continue;
      Stream3DInfo info;
      info.name = pdf_to_text_string(ctx, pdf_dict_gets(ctx, annot, "NM"));
      if (info.name.empty()) info.name = "3D_" + std::to_string(counter++);
      info.isPrc = prc;
      // Borrowed, not copied: the bytes are fetched later through FPDF_Handle_3D_Streams while the
      // document is still open.
      info.stream = data;
      out[p].push_back(info);
    }
  }
}

}  // namespace

bool FPDF_LoadLayers(FPDF_DOCUMENT document, FPDF_OBJECT* groups, FPDF_OBJECT* on, FPDF_OBJECT* off) {
  // The outputs have to come in as null, so that a null afterwards reliably means "not found";
  // pointers left from an earlier load are refused.
  if (!groups || !on || !off || *groups || *on || *off) return false;
  if (!document || !document->doc) return false;
  bool ok = false;
  fz_context* ctx = document->ctx;
  return zaPdfTry(ctx, [&] { ok = loadLayers(ctx, document->doc, groups, on, off); }) && ok;
}

// Moves a group between the two arrays and then updates the renderer. The change is made to the
// open document in memory, so later renders follow it.
bool FPDF_EnableLayer(FPDF_DOCUMENT document, FPDF_OBJECT groups, int objNum, FPDF_OBJECT on, FPDF_OBJECT off,
                      const std::wstring& name, bool enable) {
  if (!document) return false;
  fz_context* ctx = document->ctx;
  pdf_obj* target = enable ? on : off;
  pdf_obj* source = enable ? off : on;
  bool ok = true;
  bool done = zaPdfTry(ctx, [&] {
    // Three outcomes: -2 when there are no groups or an array is missing, which returns false; -1
    // when no group matches, which changes nothing and still returns true; otherwise the group's
    // index.
    int found = pdf_array_len(ctx, groups) > 0 && target && source ? findMatch(ctx, groups, objNum, name) : -2;
    if (found == -2) ok = false;
    if (found < 0) return;
    int inSource = findMatch(ctx, source, objNum, name);
    // Leaves the source before joining the target, so the group is not on both lists. Disabling 11
    // with ON = 10, 11 and an empty OFF gives ON = 10 and OFF = 11.
    if (inSource >= 0) pdf_array_delete(ctx, source, inSource);
    // Checked first so that enabling an enabled layer adds no duplicate. The entry comes from the
    // groups array and so remains a reference.
    if (findMatch(ctx, target, objNum, name) < 0) pdf_array_push(ctx, target, pdf_array_get(ctx, groups, found));
    syncRenderState(ctx, document->doc, groups, off);
  });
  return done && ok;
}

// A layer counts as enabled unless OFF names it; a missing document or array and a read error also
// give true.
bool FPDF_IsLayerEnabled(FPDF_DOCUMENT document, int objNum, FPDF_OBJECT off, const std::wstring& name) {
  if (!document || !off) return true;
  fz_context* ctx = document->ctx;
  bool enabled = true;
  bool ok = zaPdfTry(ctx, [&] {
    int n = pdf_array_len(ctx, off);
    for (int i = 0; i < n && enabled; ++i) {
      pdf_obj* entry = pdf_array_get(ctx, off, i);
      // The search ends at the first entry that is not a reference to a dictionary; entries after
      // it are not looked at.
      if (!pdf_is_indirect(ctx, entry) || !pdf_is_dict(ctx, entry)) break;
      if (matches(ctx, entry, objNum, name)) enabled = false;
    }
  });
  return !ok || enabled;
}

// The page is looked up by `index`; `page` only has to be non-null. Old results are cleared before
// the lookup, so a failure does not leave another page's layers behind.
bool FPDF_GetPageLayers(FPDF_DOCUMENT document, FPDF_PAGE page, int index, FPDF_PageLayerInfo& info) {
  if (!document || !page) return false;
  info.names.clear();
  info.objNums.clear();
  if (!document->doc) return false;
  bool ok = false;
  fz_context* ctx = document->ctx;
  return zaPdfTry(ctx, [&] { ok = pageLayers(ctx, document->doc, index, info); }) && ok;
}

// An index out of range or a page without viewports gives an empty list.
void FPDF_GetMeasureDictInfo(FPDF_DOCUMENT document, int index, std::vector<FPDF_PageMeasureDictInfo>& out) {
  out.clear();
  if (!document || !document->doc) return;
  fz_context* ctx = document->ctx;
  zaPdfTry(ctx, [&] {
    if (index >= 0 && index < pdf_count_pages(ctx, document->doc))
      measures(ctx, pdf_lookup_page_obj(ctx, document->doc, index), out);
  });
}

// Appends to `out` without clearing it, unlike FPDF_GetMeasureDictInfo, so a caller can gather
// several pages in one list.
void getLinkInfoFromPDFPage(FPDF_PAGE page, std::vector<LinkInfo>& out) {
  if (!page) return;
  fz_context* ctx = page->owner->ctx;
  zaPdfTry(ctx, [&] { links(ctx, page->owner->doc, page->page->obj, out); });
}

void FPDF_Fill_3D_StreamsInfo(FPDF_DOCUMENT document, std::vector<std::vector<Stream3DInfo>>& out) {
  if (!document || !document->doc) return;
  // One list per page, indexed by page number and empty where a page has no 3D data. The list is
  // sized outside the error scope, and an error later keeps what was already found.
  out.assign(std::size_t(FPDF_GetPageCount(document)), {});
  fz_context* ctx = document->ctx;
  zaPdfTry(ctx, [&] { streams3d(ctx, document->doc, out); });
}

// Decodes the whole stream into memory and calls back once, outside MuPDF's error scope. The bytes
// belong to the buffer dropped right afterwards, so the callback has to copy what it wants to
// keep. Nothing is called when loading fails.
void FPDF_Handle_3D_Streams(FPDF_DOCUMENT document, FPDF_OBJECT stream,
                            void (*callback)(const unsigned char* bytes, unsigned length)) {
  if (!document || !stream || !callback) return;
  fz_context* ctx = document->ctx;
  fz_buffer* buffer = nullptr;
  if (!zaPdfTry(ctx, [&] { buffer = pdf_load_stream(ctx, stream); }) || !buffer) return;
  unsigned char* bytes = nullptr;
  std::size_t length = fz_buffer_storage(ctx, buffer, &bytes);
  callback(bytes, unsigned(length));
  fz_drop_buffer(ctx, buffer);
}

bool FPDF_DocumentHasXFA(FPDF_DOCUMENT document) {
  if (!document || !document->doc) return false;
  fz_context* ctx = document->ctx;
  bool has = false;
  bool ok = zaPdfTry(ctx, [&] {
    pdf_obj* xfa =
        pdf_dict_getl(ctx, pdf_trailer(ctx, document->doc), PDF_NAME(Root), PDF_NAME(AcroForm), PDF_NAME(XFA), nullptr);
    // XFA is either one stream or an array of named parts; an empty array counts as having none.
    has = pdf_is_array(ctx, xfa) ? pdf_array_len(ctx, xfa) > 0 : pdf_is_stream(ctx, xfa);
  });
  return ok && has;
}

void FPDF_AddFontPath(const char* /*path*/) {}
