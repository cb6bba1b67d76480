// The stubs through which MuPDF reaches its script engine and image
// decoders, opened on first use.
#include <gtest/gtest.h>

#include <mujs.h>
#include <openjpeg-2.5/openjpeg.h>

namespace zatest_ZaMupdfLazyLibrariesTest {

// Catches a stub that loses an argument register on its first call: the
// integer, pointer and floating-point arguments and results reach the
// library and come back as a direct call gives them.
TEST(MupdfLazyLibraries, FirstCallsPassArgumentsAndResults) {
  js_State* J = js_newstate(nullptr, nullptr, 0);
  ASSERT_NE(J, nullptr);
  js_pushnumber(J, 2.5);
  js_pushstring(J, "x");
  EXPECT_EQ(js_gettop(J), 2);
  EXPECT_EQ(js_tonumber(J, -2), 2.5);
  EXPECT_STREQ(js_tostring(J, -1), "x");
  js_pop(J, 2);
  EXPECT_EQ(js_dostring(J, "var y = 6 * 7;"), 0);
  js_getglobal(J, "y");
  EXPECT_EQ(js_tointeger(J, -1), 42);
  js_freestate(J);
  opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
  ASSERT_NE(codec, nullptr);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  EXPECT_TRUE(opj_setup_decoder(codec, &parameters));
  opj_destroy_codec(codec);
}

}  // namespace zatest_ZaMupdfLazyLibrariesTest
