# Shared build settings for every Fotelle target.

add_library(fotelle_warnings INTERFACE)
target_compile_options(fotelle_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wimplicit-fallthrough)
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

# fotelle_module(NAME SOURCES... [LINKS libs...])
# One static library per module; includes are written from src/.
function(fotelle_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(fotelle_${name} STATIC ${ARG_SOURCES})
  target_include_directories(fotelle_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(fotelle_${name} PUBLIC ${ARG_LINKS} PRIVATE fotelle_warnings)
  add_library(fotelle::${name} ALIAS fotelle_${name})
endfunction()

# fotelle_test(NAME LABEL [GUI_APP | WIDGET_APP] SOURCES... [LINKS libs...])
# A GoogleTest executable registered with CTest under its module's label. Every
# test runs with the offscreen Qt platform so nothing needs a display; GUI_APP
# gives the tests a QGuiApplication (for fonts and text), WIDGET_APP a
# QApplication (for widgets).
function(fotelle_test name label)
  cmake_parse_arguments(ARG "GUI_APP;WIDGET_APP" "" "SOURCES;LINKS" ${ARGN})
  if(ARG_WIDGET_APP)
    add_executable(${name} ${ARG_SOURCES}
                           ${PROJECT_SOURCE_DIR}/tests/support/widget_test_main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest Qt6::Widgets)
  elseif(ARG_GUI_APP)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest)
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # Test programs stay out of the program folder bin/.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} fotelle_test_support fotelle_warnings)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
