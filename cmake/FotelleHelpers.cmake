# Shared build settings for every Fotelle target.

add_library(fotelle_warnings INTERFACE)
target_compile_options(fotelle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wimplicit-fallthrough
  # Beyond the usual set, those the code is clean of, so it stays clean; GCC and
  # clang both know them.
  -Wformat=2 -Wsuggest-override -Wextra-semi -Wold-style-cast -Wcast-qual -Wredundant-decls
  -Wundef -Wzero-as-null-pointer-constant -Wmissing-declarations -Wmismatched-tags
  -Wdeprecated-copy-dtor)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC's own: clang, which builds the fuzz targets, rejects them as unknown.
  target_compile_options(fotelle_warnings INTERFACE
    -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
endif()
# Left off, with the places each flagged when the set was chosen (GCC 12):
# -Wconversion 54 and -Wsign-conversion 45 (narrowing in pixel and geometry
# code, each a cast to write); -Wdouble-promotion 111 (float geometry mixed
# with Qt's qreal); -Wfloat-equal 43 (exact comparisons meant as such);
# -Wcast-align=strict 16 (QImage rows cast to 32-bit pixels, which Qt aligns);
# -Wuseless-cast 13 (casts to library typedefs such as zlib's uLong, the same
# type only on this platform); -Wnull-dereference 7 (4 in Qt's own inline code,
# and what it finds depends on the optimiser); -Wsign-promo 4 (uint8_t passed
# to QString::number and arg, where int is right); -Wredundant-tags 1 (`struct
# FTW` of the C API). -Wmisleading-indentation is part of -Wall.
if(FOTELLE_WERROR)
  target_compile_options(fotelle_warnings INTERFACE -Werror)
endif()

if(FOTELLE_FUZZ)
  # Everything of ours is instrumented for coverage; the fuzz programs add the
  # libFuzzer driver at link time.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(FOTELLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(FOTELLE_TSAN)
  # The pixel kernels then keep one copy: the loader would run the resolvers of
  # multi-versioned functions before the ThreadSanitizer runtime is up.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(NOT (FOTELLE_SANITIZE OR FOTELLE_TSAN OR FOTELLE_FUZZ))
  # Debian's hardening: fortified string and memory functions where the build
  # optimises (they need it), full RELRO with immediate binding everywhere.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# fotelle_module(NAME SOURCES... [LINKS libs...] [PRIVATE_LINKS libs...])
# One static library per module; includes are written from src/. LINKS are the
# libraries the module's headers include, which its users compile against too;
# PRIVATE_LINKS the ones only its sources use (a static library still passes
# them on to the link).
function(fotelle_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(fotelle_${name} STATIC ${ARG_SOURCES})
  target_include_directories(fotelle_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(fotelle_${name} PUBLIC ${ARG_LINKS}
                                        PRIVATE ${ARG_PRIVATE_LINKS} fotelle_warnings)
  add_library(fotelle::${name} ALIAS fotelle_${name})
endfunction()

# Every test has a time limit, so a stuck test fails under its own name
# instead of holding up the run: FOTELLE_TEST_TIMEOUT seconds for each test
# case, five times that in instrumented builds, which run several times slower.
set(FOTELLE_TEST_TIMEOUT 60 CACHE STRING "Seconds a test case may take before it fails")
function(fotelle_test_timeout out seconds)
  if(FOTELLE_SANITIZE OR FOTELLE_TSAN OR FOTELLE_FUZZ)
    math(EXPR seconds "${seconds} * 5")
  endif()
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# fotelle_test(NAME LABEL [GUI_APP | WIDGET_APP] [X11] SOURCES... [LINKS libs...]
#              [TIMEOUT seconds BECAUSE reason])
# A GoogleTest program registered with CTest as one test under its module's
# label: its test cases run in one process, which spares a process start
# and a Qt start-up per case. Each case still has its own time limit (the
# program's main watches it and names a case that overruns); CTest's limit on
# the whole program is the backstop. Every test runs with the offscreen Qt
# platform so nothing needs a display; GUI_APP gives the tests a
# QGuiApplication (for fonts and text), WIDGET_APP a QApplication (for
# widgets). X11 runs the program on a virtual X server instead (xvfb-run),
# for faults only a real window system's clipboard or input shows. A program
# whose cases need longer than the default limit names its own, and why.
function(fotelle_test name label)
  cmake_parse_arguments(ARG "GUI_APP;WIDGET_APP;X11" "TIMEOUT;BECAUSE" "SOURCES;LINKS" ${ARGN})
  if(ARG_TIMEOUT AND NOT ARG_BECAUSE)
    message(FATAL_ERROR "fotelle_test(${name}): a TIMEOUT of its own needs BECAUSE and a reason")
  endif()
  if(ARG_WIDGET_APP)
    set(main ${PROJECT_SOURCE_DIR}/tests/support/widget_test_main.cpp)
  elseif(ARG_GUI_APP)
    set(main ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
  else()
    set(main ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${main})
  if(ARG_WIDGET_APP)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  # Test programs stay out of the program folder bin/.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest ${ARG_LINKS} fotelle_test_support
                                        fotelle_warnings)
  if(ARG_TIMEOUT)
    fotelle_test_timeout(limit ${ARG_TIMEOUT})
  else()
    fotelle_test_timeout(limit ${FOTELLE_TEST_TIMEOUT})
  endif()
  math(EXPR whole "${limit} * 10")
  # Without xvfb-run (a build for running only), and in sanitizer builds
  # (whose leak checker would count the X libraries' own), the cases run
  # offscreen.
  if(ARG_X11)
    find_program(XVFB_RUN xvfb-run)
  endif()
  if(ARG_X11 AND XVFB_RUN AND NOT (FOTELLE_SANITIZE OR FOTELLE_TSAN OR FOTELLE_FUZZ))
    add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                                  $<TARGET_FILE:${name}> --gtest_brief=1)
    set(platform xcb)
    # One virtual X server at a time (see install_tree in tests/CMakeLists.txt).
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK virtual_x_server)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set(platform offscreen)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${whole}
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};FOTELLE_TEST_TIME_LIMIT=${limit}")
endfunction()
