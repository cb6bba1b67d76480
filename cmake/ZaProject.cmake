# Shared settings of every library of the project: warnings, sanitizers, ccache
# and the helpers that declare a library with its tests and fuzz targets.

find_program(ZA_CCACHE ccache)
if(ZA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${ZA_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${ZA_CCACHE}")
endif()

add_library(za_options INTERFACE)
target_compile_options(za_options INTERFACE -Wall -Wextra -Werror)
# Real fuzzers need clang; every library is then built with coverage
# instrumentation so the fuzzer sees the paths its inputs reach, and with the
# sanitizers, which also supply the coverage hooks of the replay runners.
set(ZA_FUZZ_ACTIVE OFF)
if(ZA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(ZA_FUZZ_ACTIVE ON)
  target_compile_options(za_options INTERFACE -fsanitize=fuzzer-no-link)
elseif(ZA_FUZZ)
  message(WARNING "ZA_FUZZ needs clang; only the seed replay runners are built")
endif()
if(ZA_SANITIZE OR ZA_FUZZ_ACTIVE)
  target_compile_options(za_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(za_options INTERFACE -fsanitize=address,undefined)
endif()

# za_add_library(<name> [DEPS <libs...>])
# Builds every src/*.cpp of the current folder into one static library whose
# public headers live in include/.
function(za_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
                                     PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC za_options ${ARG_DEPS})
endfunction()

# za_add_tests(<library>)
# One GoogleTest binary per library from tests/*.cpp, registered with CTest.
function(za_add_tests lib)
  if(NOT ZA_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT tsrcs)
    return()
  endif()
  add_executable(${lib}_tests ${tsrcs})
  target_link_libraries(${lib}_tests PRIVATE ${lib} GTest::gtest GTest::gtest_main pthread)
  # Helpers every test suite may use: thrown-error codes, a runtime brought
  # up for one test, recording system services.
  target_include_directories(${lib}_tests PRIVATE "${CMAKE_SOURCE_DIR}/kernel/runtime/testsupport")
  target_compile_definitions(${lib}_tests PRIVATE ZA_CORPUS_DIR="${ZA_CORPUS_DIR}")
  gtest_discover_tests(${lib}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${lib})
endfunction()

# za_add_fuzzer(<library> <name> <source>)
# A fuzz target defines LLVMFuzzerTestOneInput. Always builds the replay
# runner <library>_fuzz_<name>_replay, which feeds every file of
# fuzz/seeds/<name> to the target, and registers it with CTest as
# <library>_fuzz_<name>. With ZA_FUZZ on and clang, also builds the real
# libFuzzer binary <library>_fuzz_<name>.
function(za_add_fuzzer lib name source)
  set(src "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
  set(replay ${lib}_fuzz_${name}_replay)
  add_executable(${replay} "${src}" "${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp")
  target_link_libraries(${replay} PRIVATE ${lib})
  target_include_directories(${replay} PRIVATE "${CMAKE_SOURCE_DIR}/kernel/runtime/testsupport")
  if(ZA_BUILD_TESTS)
    add_test(NAME ${lib}_fuzz_${name} COMMAND ${replay} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${name}")
    set_tests_properties(${lib}_fuzz_${name} PROPERTIES LABELS ${lib})
  endif()
  if(ZA_FUZZ_ACTIVE)
    add_executable(${lib}_fuzz_${name} "${src}")
    target_link_libraries(${lib}_fuzz_${name} PRIVATE ${lib})
    target_include_directories(${lib}_fuzz_${name} PRIVATE "${CMAKE_SOURCE_DIR}/kernel/runtime/testsupport")
    target_compile_options(${lib}_fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${lib}_fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endif()
endfunction()
