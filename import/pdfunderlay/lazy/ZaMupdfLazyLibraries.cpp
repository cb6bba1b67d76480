// The shared libraries MuPDF calls into (the script engine mujs, the HTML
// parser gumbo, the JPEG 2000 and JBIG2 decoders), opened on first use:
// only PDF underlays and pictures need them, yet linked as they are the
// loader maps and binds all four at every start of the converter.
//
// Each entry point MuPDF names is defined here as a stub that jumps through
// a slot of its own. A slot starts at the stub's resolver: it saves the
// argument registers, opens the library, looks the name up, fills the slot
// and jumps on with the registers as they came, so the call reaches the
// library as if MuPDF had made it directly (variadic calls too, %al kept).
// Later calls cost one indirect jump.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

// The entry points, by library (0 mujs, 1 gumbo, 2 openjp2, 3 jbig2dec).
#define ZA_MUPDF_LAZY_ENTRIES(X)                                                                                  \
  X(0, js_construct) X(0, js_copy) X(0, js_defaccessor) X(0, js_defglobal) X(0, js_defproperty) X(0, js_dostring) \
  X(0, js_endtry) X(0, js_freestate) X(0, js_getcontext) X(0, js_getglobal) X(0, js_getindex)                    \
  X(0, js_getlength) X(0, js_getproperty) X(0, js_getregistry) X(0, js_gettop) X(0, js_hasproperty)              \
  X(0, js_isarray) X(0, js_iscoercible) X(0, js_isdefined) X(0, js_isobject) X(0, js_newcfunction)               \
  X(0, js_newerror) X(0, js_newobject) X(0, js_newstate) X(0, js_newuserdata) X(0, js_pcall)                     \
  X(0, js_ploadstring) X(0, js_pop) X(0, js_pushboolean) X(0, js_pushglobal) X(0, js_pushnull)                   \
  X(0, js_pushnumber) X(0, js_pushstring) X(0, js_pushundefined) X(0, js_replace) X(0, js_savetry)               \
  X(0, js_setcontext) X(0, js_setproperty) X(0, js_setregistry) X(0, js_throw) X(0, js_toboolean)                \
  X(0, js_tointeger) X(0, js_tonumber) X(0, js_tostring) X(0, js_touserdata) X(0, js_tryboolean)                 \
  X(0, js_tryinteger) X(0, js_trynumber) X(0, js_tryrepr) X(0, js_trystring)                                     \
  X(1, gumbo_destroy_output) X(1, gumbo_normalized_tagname) X(1, gumbo_parse_with_options)                       \
  X(2, opj_create_decompress) X(2, opj_decode) X(2, opj_destroy_codec) X(2, opj_image_destroy)                   \
  X(2, opj_read_header) X(2, opj_set_default_decoder_parameters) X(2, opj_set_error_handler)                     \
  X(2, opj_set_info_handler) X(2, opj_set_warning_handler) X(2, opj_setup_decoder)                               \
  X(2, opj_stream_default_create) X(2, opj_stream_destroy) X(2, opj_stream_set_read_function)                    \
  X(2, opj_stream_set_seek_function) X(2, opj_stream_set_skip_function) X(2, opj_stream_set_user_data)           \
  X(2, opj_stream_set_user_data_length)                                                                          \
  X(3, jbig2_complete_page) X(3, jbig2_ctx_free) X(3, jbig2_ctx_new_imp) X(3, jbig2_data_in)                     \
  X(3, jbig2_global_ctx_free) X(3, jbig2_make_global_ctx) X(3, jbig2_page_out) X(3, jbig2_release_page)

namespace zamupdf_lazy {
const char* const kSonames[] = {ZA_MUJS_SONAME, ZA_GUMBO_SONAME, ZA_OPENJP2_SONAME, ZA_JBIG2DEC_SONAME};
const char* const kPaths[] = {ZA_MUJS_PATH, ZA_GUMBO_PATH, ZA_OPENJP2_PATH, ZA_JBIG2DEC_PATH};

// The library's handle, opened once; a library that does not open ends the
// process with a message, as a missing one ended it at its start before.
void* library(int which) {
  static std::once_flag opened[4];
  static void* handles[4] = {};
  std::call_once(opened[which], [which] {
    handles[which] = ::dlopen(kSonames[which], RTLD_NOW | RTLD_LOCAL);
    if (!handles[which]) handles[which] = ::dlopen(kPaths[which], RTLD_NOW | RTLD_LOCAL);
  });
  if (!handles[which]) {
    std::fprintf(stderr, "cannot open %s: %s\n", kSonames[which], ::dlerror());
    std::abort();
  }
  return handles[which];
}
}  // namespace zamupdf_lazy

/// Called by a stub's resolver: fills `slot` with the address of `name` in
/// library `which`.
extern "C" void zaMupdfLazyResolve(void** slot, const char* name, int which) {
  void* entry = ::dlsym(zamupdf_lazy::library(which), name);
  if (!entry) {
    std::fprintf(stderr, "%s lacks %s\n", zamupdf_lazy::kSonames[which], name);
    std::abort();
  }
  __atomic_store_n(slot, entry, __ATOMIC_RELEASE);
}

// The common part of the resolvers: %r11 holds the slot, %r10 the name and
// the word the resolver pushed the library number; every register that may
// carry an argument (%rax counts a variadic call's vector registers) is
// saved around the call. The stub was entered with the stack 8 bytes off
// 16-byte alignment: the pushed word, nine registers and 136 bytes put it
// on the alignment the call needs.
asm(R"(
  .pushsection .text
  .p2align 4
  .type za_mupdf_lazy_common, @function
za_mupdf_lazy_common:
  pushq %rdi
  pushq %rsi
  pushq %rdx
  pushq %rcx
  pushq %r8
  pushq %r9
  pushq %rax
  pushq %r10
  pushq %r11
  subq $136, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  movq %r11, %rdi
  movq %r10, %rsi
  movl 208(%rsp), %edx
  call zaMupdfLazyResolve
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  addq $136, %rsp
  popq %r11
  popq %r10
  popq %rax
  popq %r9
  popq %r8
  popq %rcx
  popq %rdx
  popq %rsi
  popq %rdi
  addq $8, %rsp
  jmp *(%r11)
  .size za_mupdf_lazy_common, .-za_mupdf_lazy_common
  .popsection
)");

// One stub, its resolver, slot and name.
#define ZA_MUPDF_LAZY_STUB(which, name)                                   \
  asm(".pushsection .text\n"                                             \
      ".globl " #name "\n"                                               \
      ".type " #name ", @function\n"                                     \
      ".p2align 4\n" #name ":\n"                                         \
      "  jmp *za_mupdf_slot_" #name "(%rip)\n"                           \
      ".size " #name ", .-" #name "\n"                                   \
      "za_mupdf_resolve_" #name ":\n"                                    \
      "  pushq $" #which "\n"                                            \
      "  leaq za_mupdf_slot_" #name "(%rip), %r11\n"                     \
      "  leaq za_mupdf_name_" #name "(%rip), %r10\n"                     \
      "  jmp za_mupdf_lazy_common\n"                                     \
      ".popsection\n"                                                    \
      ".pushsection .data\n"                                             \
      ".p2align 3\n"                                                     \
      "za_mupdf_slot_" #name ": .quad za_mupdf_resolve_" #name "\n"      \
      ".popsection\n"                                                    \
      ".pushsection .rodata\n"                                           \
      "za_mupdf_name_" #name ": .asciz \"" #name "\"\n"                  \
      ".popsection\n");
ZA_MUPDF_LAZY_ENTRIES(ZA_MUPDF_LAZY_STUB)
#undef ZA_MUPDF_LAZY_STUB
