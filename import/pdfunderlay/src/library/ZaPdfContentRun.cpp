// The import's run of a page's content: MuPDF's run processor with its
// marked-content, form and shading operators wrapped, so that the import
// decides optional content per object instead of leaving hidden content out.
#include "ZaPdfContentRun.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One marked-content section; `counts` when it names an optional-content
// group (or membership) through the resources' property lists.
struct Mark {
  bool counts = false;
  bool hidden = false;
  std::string name;
};

// One content stream being run (the page's, or a form's): its own marks
// and whether it is a transparency group.
struct Frame {
  std::vector<Mark> marks;
  bool group = false;
};

using MarkOp = void (*)(fz_context*, pdf_processor*, const char*);
using MarkDictOp = void (*)(fz_context*, pdf_processor*, const char*, pdf_obj*, pdf_obj*);
using EndOp = void (*)(fz_context*, pdf_processor*);
using FormOp = void (*)(fz_context*, pdf_processor*, const char*, pdf_obj*, pdf_obj*);
using ShadeOp = void (*)(fz_context*, pdf_processor*, const char*, fz_shade*);

struct RunState {
  pdf_document* doc = nullptr;
  ZaPdfDeviceSink* sink = nullptr;
  std::vector<Frame> frames;
  bool shadingObject = false;
  MarkOp bmc = nullptr;
  MarkDictOp bdc = nullptr;
  EndOp emc = nullptr;
  FormOp doForm = nullptr;
  ShadeOp sh = nullptr;
};

thread_local RunState* tRun = nullptr;

bool isTransparencyGroup(fz_context* ctx, pdf_obj* owner) {
  pdf_obj* group = pdf_dict_get(ctx, owner, PDF_NAME(Group));
  return pdf_name_eq(ctx, pdf_dict_get(ctx, group, PDF_NAME(S)), PDF_NAME(Transparency));
}

// The innermost counting mark names the layer; any hidden one hides.
void publish(RunState& s) {
  s.sink->layerName.clear();
  s.sink->visible = true;
  if (s.frames.empty()) return;
  for (const Mark& m : s.frames.back().marks) {
    if (!m.counts) continue;
    try {
      s.sink->layerName = m.name;
    } catch (...) {
    }
    if (m.hidden) s.sink->visible = false;
  }
}

void pushMark(RunState& s, Mark mark) {
  try {
    if (s.frames.empty()) return;
    s.frames.back().marks.push_back(std::move(mark));
    publish(s);
  } catch (...) {
  }
}

Mark markOf(fz_context* ctx, RunState& s, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
  bool counts = false, hidden = false;
  const char* name = nullptr;
  if (!zaPdfTry(ctx, [&] {
        if (!tag || std::string_view(tag) != "OC" || !pdf_is_name(ctx, raw) || !pdf_is_dict(ctx, cooked)) return;
        counts = true;
        hidden = pdf_is_ocg_hidden(ctx, s.doc, nullptr, "View", cooked) != 0;
        name = pdf_dict_get_text_string(ctx, cooked, PDF_NAME(Name));
      }))
    counts = false;
  Mark mark;
  mark.counts = counts;
  mark.hidden = hidden;
  if (counts && name) mark.name = name;
  return mark;
}

void onBMC(fz_context* ctx, pdf_processor* proc, const char* tag) {
  pushMark(*tRun, Mark());
  if (tRun->bmc) tRun->bmc(ctx, proc, tag);
}

void onBDC(fz_context* ctx, pdf_processor* proc, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
  try {
    pushMark(*tRun, markOf(ctx, *tRun, tag, raw, cooked));
  } catch (...) {
  }
  if (tRun->bdc) tRun->bdc(ctx, proc, tag, raw, cooked);
}

void onEMC(fz_context* ctx, pdf_processor* proc) {
  RunState& s = *tRun;
  if (!s.frames.empty() && !s.frames.back().marks.empty()) {
    s.frames.back().marks.pop_back();
    publish(s);
  }
  if (s.emc) s.emc(ctx, proc);
}

bool beginForm(fz_context* ctx, RunState& s, pdf_obj* form) {
  bool group = false;
  if (!zaPdfTry(ctx, [&] { group = isTransparencyGroup(ctx, form); })) group = false;
  try {
    s.frames.push_back(Frame());
  } catch (...) {
    return false;
  }
  s.frames.back().group = group;
  publish(s);
  return true;
}

// A form is drawn whatever its own optional content says; its objects take
// their layer from their own marks. The form's frame is dropped when the
// call returns, also frames that an error inside left behind. (MuPDF's
// error stack is too shallow for a guard of our own at every one of 64
// nested forms; the interpreter catches errors within each content stream,
// so the call returns.)
void onDoForm(fz_context* ctx, pdf_processor* proc, const char* name, pdf_obj* form, pdf_obj* resources) {
  RunState& s = *tRun;
  const std::size_t entry = s.frames.size();
  if (!s.doForm || entry > std::size_t(kZaPdfMaxFormNesting) || !beginForm(ctx, s, form)) return;
  s.doForm(ctx, proc, name, form, resources);
  s.frames.resize(entry);
  publish(s);
}

void onSh(fz_context* ctx, pdf_processor* proc, const char* name, fz_shade* shade) {
  RunState& s = *tRun;
  if (!s.sh) return;
  s.shadingObject = true;
  fz_try(ctx) { s.sh(ctx, proc, name, shade); }
  fz_always(ctx) { s.shadingObject = false; }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

void wrap(RunState& s, pdf_processor* proc) {
  s.bmc = proc->op_BMC, proc->op_BMC = onBMC;
  s.bdc = proc->op_BDC, proc->op_BDC = onBDC;
  s.emc = proc->op_EMC, proc->op_EMC = onEMC;
  s.doForm = proc->op_Do_form, proc->op_Do_form = onDoForm;
  s.sh = proc->op_sh, proc->op_sh = onSh;
}

// The page's contents as MuPDF runs them, with a processor that hides no
// optional content.
void runPage(fz_context* ctx, pdf_page* page, fz_device* dev, RunState& s) {
  fz_default_colorspaces* defaults = nullptr;
  fz_colorspace* groupSpace = nullptr;
  pdf_processor* proc = nullptr;
  fz_var(defaults);
  fz_var(groupSpace);
  fz_var(proc);
  fz_try(ctx) {
    defaults = pdf_load_default_colorspaces(ctx, page->doc, page);
    if (defaults) fz_set_default_colorspaces(ctx, dev, defaults);
    fz_rect mediabox;
    fz_matrix ctm;
    pdf_page_transform(ctx, page, &mediabox, &ctm);
    mediabox = fz_transform_rect(mediabox, ctm);
    if (page->transparency) {
      pdf_obj* cs = pdf_dict_get(ctx, pdf_page_group(ctx, page), PDF_NAME(CS));
      if (cs) {
        fz_try(ctx) { groupSpace = pdf_load_colorspace(ctx, cs); }
        fz_catch(ctx) { groupSpace = nullptr; }
      } else {
        groupSpace = fz_keep_colorspace(ctx, fz_default_output_intent(ctx, defaults));
      }
      fz_begin_group(ctx, dev, mediabox, groupSpace, 1, 0, 0, 1);
    }
    proc = pdf_new_run_processor(ctx, dev, ctm, nullptr, nullptr, defaults, nullptr);
    proc->usage = nullptr;
    wrap(s, proc);
    pdf_process_contents(ctx, proc, page->doc, pdf_page_resources(ctx, page), pdf_page_contents(ctx, page), nullptr);
    pdf_close_processor(ctx, proc);
    if (page->transparency) fz_end_group(ctx, dev);
  }
  fz_always(ctx) {
    pdf_drop_processor(ctx, proc);
    fz_drop_colorspace(ctx, groupSpace);
    fz_drop_default_colorspaces(ctx, defaults);
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

void zaPdfRunContents(fz_context* ctx, pdf_page* page, fz_device* dev, ZaPdfDeviceSink& sink) {
  RunState* s = new (std::nothrow) RunState();
  if (!s) fz_throw(ctx, FZ_ERROR_MEMORY, "no memory for the content run");
  bool group = false;
  if (!zaPdfTry(ctx, [&] { group = isTransparencyGroup(ctx, page->obj); })) group = false;
  try {
    s->frames.push_back(Frame());
  } catch (...) {
    delete s;
    fz_throw(ctx, FZ_ERROR_MEMORY, "no memory for the content run");
  }
  s->frames.back().group = group;
  s->doc = page->doc;
  s->sink = &sink;
  RunState* outer = tRun;
  tRun = s;
  publish(*s);
  fz_try(ctx) { runPage(ctx, page, dev, *s); }
  fz_always(ctx) {
    tRun = outer;
    delete s;
    sink.layerName.clear();
    sink.visible = true;
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

float zaPdfShadingAlpha(float alpha) {
  const RunState* s = tRun;
  if (!s || !s->shadingObject || s->frames.empty() || !s->frames.back().group) return alpha;
  return 0.6f;
}

bool zaPdfDrawingShadingObject() { return tRun && tRun->shadingObject; }
