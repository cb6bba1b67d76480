# Shared settings of every library of the project: warnings, sanitizers, the
# compiler cache, precompiled headers, unity builds and the helpers that
# declare a library with its tests and fuzz targets.

# The compiler cache keys each compilation by paths relative to the source
# folder, so a fresh clone of the same commit on this machine (a CI run after
# a developer's build) reuses the objects built before. The precompiled
# headers need the sloppiness below: their files are newer than the build's
# start and their macros are not seen by the cache.
find_program(ZA_CCACHE ccache)
if(ZA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(za_launcher env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${ZA_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${za_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${za_launcher})
endif()

# Unity (jumbo) builds: each library compiles its sources in batches, so the
# headers they share are parsed once per batch. File-local helpers therefore
# carry names of their own file.
option(ZA_UNITY "Compile sources in unity batches" ON)
set(ZA_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per unity batch")
set(CMAKE_UNITY_BUILD ${ZA_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZA_UNITY_BATCH_SIZE})
# Test files batch too: each wraps its fixtures, helpers and tests in a
# namespace named after the file (zatest_<file>), never an anonymous one.
set(ZA_TEST_UNITY_BATCH_SIZE 24 CACHE STRING "Test sources per unity batch")

add_library(za_options INTERFACE)
target_compile_options(za_options INTERFACE -Wall -Wextra -Werror)
# __FILE__ names sources relative to the source folder: a unity batch
# includes its sources by absolute path, and GoogleTest records __FILE__ for
# every test, so without this no test batch of one clone would be reused by
# the compiler cache in another.
target_compile_options(za_options INTERFACE "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
# Real fuzzers need clang; every library is then built with coverage
# instrumentation so the fuzzer sees the paths its inputs reach, and with the
# sanitizers, which also supply the coverage hooks of the replay runners.
set(ZA_FUZZ_ACTIVE OFF)
if(ZA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(ZA_FUZZ_ACTIVE ON)
  # Test code needs no coverage of its own: the fuzzer never runs it, and
  # the instrumentation would only slow its compilation and its runs.
  target_compile_options(za_options INTERFACE
                         $<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZA_TEST_CODE>>>:-fsanitize=fuzzer-no-link>)
elseif(ZA_FUZZ)
  message(WARNING "ZA_FUZZ needs clang; only the seed replay runners are built")
endif()
if(ZA_SANITIZE OR ZA_FUZZ_ACTIVE)
  target_compile_options(za_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(za_options INTERFACE -fsanitize=address,undefined)
  # Two checks of clang's that gcc's sanitizer builds never made (loads of
  # enum values outside the enumerators' range, float-to-integer overflow)
  # can be suppressed by name at run time: the unit tests pass such values on
  # purpose (cmake/ubsan-tests.supp). UBSAN_OPTIONS=halt_on_error=1 keeps
  # them fatal, as scripts/fuzz.sh sets it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(za_options INTERFACE -fsanitize-recover=enum,float-cast-overflow)
  endif()
endif()

option(ZA_PCH "Precompile the headers shared by the libraries and by the tests" ON)

# Headers nearly every source parses: the standard containers and the
# runtime's core. Libraries and test binaries reuse one precompiled copy each
# (za_lib_pch, za_test_pch); the stub sources are empty.
set(ZA_STD_PCH_HEADERS <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <string>
    <utility> <vector>)
set(ZA_RUNTIME_PCH_HEADERS <runtime/rx/RxObject.h> <runtime/rx/ZaError.h> <runtime/text/ZaString.h>)

function(za_pch_stub target)
  set(stub "${CMAKE_BINARY_DIR}/pch/${target}.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "// Holds the precompiled headers of ${target}.\n")
  endif()
  add_library(${target} OBJECT "${stub}")
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()

# Test code is compiled without optimisation: optimising it costs more than
# it saves at run time, and the libraries it checks keep their own flags.
set(ZA_TEST_COMPILE_OPTIONS -O0)

if(ZA_PCH)
  za_pch_stub(za_lib_pch)
  target_link_libraries(za_lib_pch PRIVATE za_options)
  target_include_directories(za_lib_pch PRIVATE "${CMAKE_SOURCE_DIR}/kernel/runtime/include")
  target_precompile_headers(za_lib_pch PRIVATE ${ZA_STD_PCH_HEADERS} ${ZA_RUNTIME_PCH_HEADERS})
  if(ZA_BUILD_TESTS)
    za_pch_stub(za_test_pch)
    target_link_libraries(za_test_pch PRIVATE za_options GTest::gtest)
    target_compile_options(za_test_pch PRIVATE ${ZA_TEST_COMPILE_OPTIONS})
    set_target_properties(za_test_pch PROPERTIES ZA_TEST_CODE ON)
    target_include_directories(za_test_pch PRIVATE "${CMAKE_SOURCE_DIR}/kernel/runtime/include"
                                                   "${CMAKE_SOURCE_DIR}/kernel")
    target_precompile_headers(za_test_pch PRIVATE <gtest/gtest.h> ${ZA_STD_PCH_HEADERS}
                              ${ZA_RUNTIME_PCH_HEADERS} <runtime/testsupport/RxTestRuntime.h>
                              <runtime/testsupport/ZaTestSupport.h>)
  endif()
endif()

# za_add_library(<name> [READS_INPUT] [DEPS <libs...>])
# Builds every src/*.cpp of the current folder into one static library whose
# public headers live in include/. READS_INPUT marks a library that reads
# outside input (as does each fuzz target it declares): the sanitizer stage
# of scripts/test.sh covers exactly these libraries.
# A shared library the code opens at run time on first use, not at start:
# finds its header and file and gives the target the file's SONAME and path
# as <PREFIX>_SONAME and <PREFIX>_PATH (string definitions) and its header
# folder. The target opens it through runtime/base/ZaSharedLibrary.h
# instead of linking it. With SOURCES, only those sources of the target get
# the definitions (the header must then be on the compiler's own path), so
# the compile lines of a large library's other sources stay as they were.
function(za_open_on_first_use target prefix header name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  find_path(${prefix}_INCLUDE ${header} REQUIRED)
  find_library(${prefix}_LIB ${name} REQUIRED)
  get_filename_component(real "${${prefix}_LIB}" REALPATH)
  set(soname "${real}")
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${real}" OUTPUT_VARIABLE dynamic ERROR_QUIET)
  if(dynamic MATCHES "SONAME +([^ \n]+)")
    set(soname "${CMAKE_MATCH_1}")
  endif()
  if(ARG_SOURCES)
    set_property(SOURCE ${ARG_SOURCES} TARGET_DIRECTORY ${target} APPEND PROPERTY
                 COMPILE_DEFINITIONS ${prefix}_SONAME="${soname}" ${prefix}_PATH="${real}")
    return()
  endif()
  target_include_directories(${target} SYSTEM PRIVATE "${${prefix}_INCLUDE}")
  target_compile_definitions(${target} PRIVATE ${prefix}_SONAME="${soname}" ${prefix}_PATH="${real}")
endfunction()

function(za_add_library name)
  cmake_parse_arguments(ARG "READS_INPUT" "" "DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZA_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY ZA_DEPS_${name} ${ARG_DEPS})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
                                     PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC za_options ${ARG_DEPS})
  if(ZA_PCH)
    target_precompile_headers(${name} REUSE_FROM za_lib_pch)
  endif()
  if(ARG_READS_INPUT)
    za_mark_input_reader(${name})
  endif()
endfunction()

# The libraries that read outside input, with the programs whose CTest tests
# carry their label; za_finish_input_readers turns them into one target.
function(za_mark_input_reader lib)
  get_property(readers GLOBAL PROPERTY ZA_INPUT_READERS)
  if(NOT lib IN_LIST readers)
    set_property(GLOBAL APPEND PROPERTY ZA_INPUT_READERS ${lib})
  endif()
endfunction()

# za_add_check_program(<library> <target>): a program run by a CTest test
# labelled <library>, built with the library's tests.
function(za_add_check_program lib target)
  get_property(labels GLOBAL PROPERTY ZA_CHECK_LABELS)
  if(NOT lib IN_LIST labels)
    set_property(GLOBAL APPEND PROPERTY ZA_CHECK_LABELS ${lib})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZA_CHECK_PROGRAMS_${lib} ${target})
endfunction()

# Called once at the end of the top-level CMakeLists.txt: the target
# za_input_reader_checks builds the tests and check programs of every input
# reader, and <build>/input-readers.txt names them, one CTest label a line;
# za_checks_<label> builds those of one label.
function(za_finish_input_readers)
  get_property(labels GLOBAL PROPERTY ZA_CHECK_LABELS)
  foreach(label IN LISTS labels)
    get_property(programs GLOBAL PROPERTY ZA_CHECK_PROGRAMS_${label})
    add_custom_target(za_checks_${label})
    add_dependencies(za_checks_${label} ${programs})
  endforeach()
  get_property(readers GLOBAL PROPERTY ZA_INPUT_READERS)
  set(deps "")
  foreach(lib IN LISTS readers)
    if(TARGET ${lib}_tests)
      list(APPEND deps ${lib}_tests)
    endif()
    get_property(programs GLOBAL PROPERTY ZA_CHECK_PROGRAMS_${lib})
    list(APPEND deps ${lib} ${programs})
  endforeach()
  add_custom_target(za_input_reader_checks)
  if(deps)
    add_dependencies(za_input_reader_checks ${deps})
  endif()
  list(JOIN readers "\n" text)
  file(WRITE "${CMAKE_BINARY_DIR}/input-readers.txt" "${text}\n")
endfunction()

# za_define_where_used(<target> <macro> <value> <sources...>)
# Defines <macro> as the string <value> only in those of <sources> that name
# it (all of them when a header beside them, or at the root of their tests/
# folder, does). Values such as absolute
# paths would otherwise differ between two clones and keep the compiler
# cache from reusing any object of the target.
function(za_define_where_used target macro value)
  set(users "")
  set(dirs "")
  foreach(src IN LISTS ARGN)
    get_filename_component(dir "${src}" DIRECTORY)
    list(APPEND dirs "${dir}")
    string(REGEX REPLACE "/tests/.*" "/tests" root "${dir}")
    list(APPEND dirs "${root}")
    file(READ "${src}" text)
    string(FIND "${text}" "${macro}" at)
    if(NOT at EQUAL -1)
      list(APPEND users "${src}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB headers "${dir}/*.h")
    foreach(h IN LISTS headers)
      file(READ "${h}" text)
      string(FIND "${text}" "${macro}" at)
      if(NOT at EQUAL -1)
        set(users ${ARGN})
      endif()
    endforeach()
  endforeach()
  foreach(src IN LISTS users)
    set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} APPEND PROPERTY
                 COMPILE_DEFINITIONS "${macro}=\"${value}\"")
  endforeach()
endfunction()

# Each test binary runs as ZA_TEST_SHARDS CTest tests, one process a shard
# (GoogleTest's own sharding: test number i runs in shard i modulo the
# count), so a large binary spreads over the cores while a process still
# runs many tests one after another. GTEST_SHUFFLE=1 and GTEST_RANDOM_SEED in
# the environment of ctest shuffle each shard, as scripts/test.sh does.
set(ZA_TEST_SHARDS 16 CACHE STRING "CTest tests (processes) each test binary is split into")

# za_add_gtest_shards(<target> <label> [NAME <name>] [ENVIRONMENT <var=value>...])
# Registers the GoogleTest binary <target> as the CTest tests
# <name>_<i>of<n> (name defaults to the target) labelled <label>, and builds
# it with the label's tests and check programs.
function(za_add_gtest_shards target label)
  cmake_parse_arguments(ARG "" "NAME" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  set_target_properties(${target} PROPERTIES ZA_TEST_CODE ON)
  set(n ${ZA_TEST_SHARDS})
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    math(EXPR shown "${i} + 1")
    set(test ${ARG_NAME}_${shown}of${n})
    add_test(NAME ${test} COMMAND ${target})
    set_tests_properties(${test} PROPERTIES LABELS ${label}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${n};GTEST_SHARD_INDEX=${i};${ARG_ENVIRONMENT}")
  endforeach()
  za_add_check_program(${label} ${target})
endfunction()

# za_dep_closure(<out> <libs...>): the project libraries <libs> name and
# every one they depend on, read from the DEPS each was declared with.
function(za_dep_closure out)
  get_property(libraries GLOBAL PROPERTY ZA_LIBRARIES)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    if(lib IN_LIST seen OR NOT lib IN_LIST libraries)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_property(deps GLOBAL PROPERTY ZA_DEPS_${lib})
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Marks a target as test code: compiled without optimisation and, in the
# fuzz build, without coverage instrumentation.
function(za_mark_test_code target)
  set_target_properties(${target} PROPERTIES ZA_TEST_CODE ON)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${target} PRIVATE ${ZA_TEST_COMPILE_OPTIONS})
  endif()
endfunction()

# za_add_test_support(<library>)
# The helpers of testsupport/ that the tests and fuzz targets of other
# libraries share, as the target <library>_testsupport: a static library
# when it has sources, else headers only. Its include root is kernel/, so
# a helper is spelled with its library ("database/testsupport/X.h"). It
# brings the library and the test supports of the libraries below it.
function(za_add_test_support lib)
  set(target ${lib}_testsupport)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/testsupport/*.cpp")
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ZA_TEST_UNITY_BATCH_SIZE})
    if(ZA_PCH AND TARGET za_test_pch)
      target_precompile_headers(${target} REUSE_FROM za_test_pch)
    endif()
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  za_mark_test_code(${target})
  target_include_directories(${target} ${scope} "${CMAKE_SOURCE_DIR}/kernel")
  target_link_libraries(${target} ${scope} ${lib})
  if(TARGET GTest::gtest)
    target_link_libraries(${target} ${scope} GTest::gtest)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZA_TEST_SUPPORT_USERS "${target}|${lib}")
endfunction()

# Test code (test binaries, fuzz targets, test supports) links the test
# supports of every library it may reach; za_finish_test_supports resolves
# them once every library is declared, since a test dependency may come
# later in the build than the tests naming it.
function(za_use_test_supports target)
  list(JOIN ARGN "," libs)
  set_property(GLOBAL APPEND PROPERTY ZA_TEST_SUPPORT_USERS "${target}|${libs}")
endfunction()

function(za_finish_test_supports)
  get_property(users GLOBAL PROPERTY ZA_TEST_SUPPORT_USERS)
  foreach(entry IN LISTS users)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 libs)
    string(REPLACE "," ";" libs "${libs}")
    za_dep_closure(reach ${libs})
    get_target_property(type ${target} TYPE)
    set(scope PRIVATE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(scope INTERFACE)
    elseif(type STREQUAL "STATIC_LIBRARY")
      set(scope PUBLIC)
    endif()
    foreach(lib IN LISTS reach)
      if(TARGET ${lib}_testsupport AND NOT target STREQUAL "${lib}_testsupport")
        target_link_libraries(${target} ${scope} ${lib}_testsupport)
      endif()
    endforeach()
  endforeach()
endfunction()

# za_add_tests(<library> [TEST_DEPS <libs...>])
# One GoogleTest binary per library from tests/*.cpp, registered with CTest
# under the library's label. TEST_DEPS names the libraries the tests use
# beyond the library's own dependencies (none of them may depend on the
# library); the library's fuzz targets, declared after it, link them too.
# scripts/check-layering.py reads them.
function(za_add_tests lib)
  cmake_parse_arguments(ARG "" "" "TEST_DEPS" ${ARGN})
  set_property(GLOBAL PROPERTY ZA_TEST_DEPS_${lib} ${ARG_TEST_DEPS})
  if(NOT ZA_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT tsrcs)
    return()
  endif()
  add_executable(${lib}_tests ${tsrcs})
  set_target_properties(${lib}_tests PROPERTIES UNITY_BUILD_BATCH_SIZE ${ZA_TEST_UNITY_BATCH_SIZE})
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${ARG_TEST_DEPS} GTest::gtest GTest::gtest_main pthread)
  target_compile_options(${lib}_tests PRIVATE ${ZA_TEST_COMPILE_OPTIONS})
  # Helpers every test suite may use (thrown-error codes, a runtime brought
  # up for one test, recording system services) come with the test
  # supports of the library and of those below it.
  za_use_test_supports(${lib}_tests ${lib} ${ARG_TEST_DEPS})
  # Test files of every family see the library's own private headers and
  # the helpers at the root of tests/.
  target_include_directories(${lib}_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src"
                                                  "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  za_define_where_used(${lib}_tests ZA_CORPUS_DIR "${ZA_CORPUS_DIR}" ${tsrcs})
  if(ZA_PCH)
    target_precompile_headers(${lib}_tests REUSE_FROM za_test_pch)
  endif()
  za_add_gtest_shards(${lib}_tests ${lib})
endfunction()

# za_add_fuzzer(<library> <name> <source>)
# A fuzz target defines LLVMFuzzerTestOneInput. The targets of one library
# share one program, <library>_fuzzers (cmake/fuzz_dispatch.cpp), each
# source compiled with its entry renamed; a link named after the target runs
# it (in the fuzzers/ folder beside the program). Without ZA_FUZZ the program replays inputs and the link is
# <library>_fuzz_<name>_replay, which feeds every file of fuzz/seeds/<name>
# to the target; it is registered with CTest as <library>_fuzz_<name>. With
# ZA_FUZZ on and clang, the program is the real libFuzzer binary and the link
# <library>_fuzz_<name>; the same CTest test runs each seed file through it
# once (libFuzzer runs files given by name and exits). The build target of
# the link carries the link's name. Properties meant for one target's source
# go on <library>_fuzzers.
# za_fuzz_runner(<out> <library> <name>) sets <out> to the path of the link
# that runs inputs of that fuzz target by name.
function(za_fuzz_link_name out lib name)
  if(ZA_FUZZ_ACTIVE)
    set(${out} ${lib}_fuzz_${name} PARENT_SCOPE)
  else()
    set(${out} ${lib}_fuzz_${name}_replay PARENT_SCOPE)
  endif()
endfunction()

function(za_fuzz_runner out lib name)
  za_fuzz_link_name(link ${lib} ${name})
  get_property(dir GLOBAL PROPERTY ZA_FUZZERS_DIR_${lib})
  set(${out} "${dir}/fuzzers/${link}" PARENT_SCOPE)
endfunction()

# The program of a library's fuzz targets, made at its first target.
function(za_fuzz_program lib)
  set(program ${lib}_fuzzers)
  if(TARGET ${program})
    return()
  endif()
  add_executable(${program} "${CMAKE_SOURCE_DIR}/cmake/fuzz_dispatch.cpp")
  target_include_directories(${program} PRIVATE "${CMAKE_SOURCE_DIR}/cmake")
  if(ZA_FUZZ_ACTIVE)
    target_compile_definitions(${program} PRIVATE ZA_FUZZ_LIBFUZZER)
    target_compile_options(${program} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${program} PRIVATE -fsanitize=fuzzer,address,undefined)
  endif()
  set_target_properties(${program} PROPERTIES UNITY_BUILD OFF)
  get_property(test_deps GLOBAL PROPERTY ZA_TEST_DEPS_${lib})
  target_link_libraries(${program} PRIVATE ${lib} ${test_deps})
  za_use_test_supports(${program} ${lib} ${test_deps})
  za_add_check_program(${lib} ${program})
  set_property(GLOBAL PROPERTY ZA_FUZZERS_DIR_${lib} "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

function(za_add_fuzzer lib name source)
  set(src "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
  set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${name}")
  za_mark_input_reader(${lib})
  za_fuzz_program(${lib})
  set(program ${lib}_fuzzers)
  set(entry zaFuzz_${name})
  set_source_files_properties("${src}" PROPERTIES COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=${entry}")
  set(enter "${CMAKE_CURRENT_BINARY_DIR}/fuzz_enter/${name}.cpp")
  za_fuzz_link_name(link ${lib} ${name})
  file(CONFIGURE OUTPUT "${enter}" CONTENT [[#include "fuzz_dispatch.h"
extern "C" int @entry@(const std::uint8_t* data, std::size_t size);
namespace {
const bool entered = zaRegisterFuzzTarget("@lib@_fuzz_@name@", @entry@);
}
]] @ONLY)
  target_sources(${program} PRIVATE "${src}" "${enter}")
  if(ZA_FUZZ_ACTIVE)
    file(GLOB seed_files CONFIGURE_DEPENDS "${seeds}/*")
    if(NOT seed_files)
      message(FATAL_ERROR "za_add_fuzzer: no seeds in ${seeds}")
    endif()
    list(SORT seed_files)
    set(runner_args ${seed_files})
  else()
    set(runner_args "${seeds}")
  endif()
  set(links "${CMAKE_CURRENT_BINARY_DIR}/fuzzers")
  set(path "${links}/${link}")
  file(MAKE_DIRECTORY "${links}")
  add_custom_command(OUTPUT "${path}"
                     COMMAND "${CMAKE_COMMAND}" -E create_symlink ../${program} ${link}
                     WORKING_DIRECTORY "${links}" DEPENDS ${program} VERBATIM)
  add_custom_target(${link} ALL DEPENDS "${path}")
  za_add_check_program(${lib} ${link})
  if(ZA_BUILD_TESTS)
    add_test(NAME ${lib}_fuzz_${name} COMMAND "${path}" ${runner_args})
    set_tests_properties(${lib}_fuzz_${name} PROPERTIES LABELS ${lib})
  endif()
endfunction()
