# One-line helpers to add a test; every test links the library it exercises.
#
#   korvex_add_gtest(NAME SOURCES a.cpp b.cpp LIBS korvex_text)
#   korvex_add_qtest(NAME SOURCES a.cpp LIBS korvex_gui)   # Qt Test, offscreen
#   korvex_add_qtest(NAME WINDOWS NATIVE_WINDOWS SOURCES a.cpp LIBS korvex_gui)
#                    # on Qt's windows platform: real windows with window handles
#   korvex_add_qtest(NAME WINDOWS WEBVIEW2_STANDIN SOURCES a.cpp LIBS korvex_gui)
#                    # the Windows program's page against the tests' WebView2 stand-in
#                    # (on the windows platform too: the stand-in takes only a
#                    # real window as the page's parent)
#
# Window tests run on the offscreen platform with the browser engine's sandbox
# and GPU off (we run as root on machines without a GPU).
#
# The Windows program's build (preset windows) makes only the tests marked
# WINDOWS: the plain rules are tested on Linux and by the plain cross build
# already. Its tests are run under Wine by scripts/run-wine-tests.sh, from the
# list <build>/wine-window-tests.txt on the offscreen platform, and those
# marked NATIVE_WINDOWS or WEBVIEW2_STANDIN from the list
# <build>/wine-native-window-tests.txt on Qt's windows platform on the X
# display. They run beside the DLLs in <build>/bin; those marked
# WEBVIEW2_STANDIN run from <build>/standin-bin instead, beside the tests' own
# WebView2Loader.dll (tests/support/webview2_standin) and copies of the same
# DLLs, so that the program's folder keeps the real loader.
#
# Linux programs that reach Windows programs under Wine are run by
# scripts/run-wine-tests.sh too, not by ctest, from the list
# <build>/wine-linux-tests.txt:
#
#   korvex_add_wine_test(NAME SOURCES a.cpp LIBS ...)      # GoogleTest
#   korvex_add_wine_test(NAME QT SOURCES a.cpp LIBS ...)   # Qt Test
set(KORVEX_STANDIN_BIN_DIR ${CMAKE_BINARY_DIR}/standin-bin)
set(KORVEX_QT_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "QTWEBENGINE_DISABLE_SANDBOX=1"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --disable-background-networking --disable-component-update"
    "KORVEX_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

set(KORVEX_WINDOWS_PROGRAM_BUILD OFF)
if(WIN32 AND KORVEX_BUILD_GUI)
  set(KORVEX_WINDOWS_PROGRAM_BUILD ON)
endif()

function(korvex_add_gtest name)
  cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;LIBS" ${ARGN})
  if(KORVEX_WINDOWS_PROGRAM_BUILD AND NOT ARG_WINDOWS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # tests/ for the helpers every test may use (ScopedVariable.h).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(KORVEX_WINDOWS_PROGRAM_BUILD)
    set_property(GLOBAL APPEND PROPERTY KORVEX_WINDOWS_PROGRAM_TESTS $<TARGET_FILE:${name}>)
  elseif(WIN32)
    # Cross-built tests are run under Wine by the test script, not by ctest here.
    target_link_options(${name} PRIVATE -static)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KORVEX_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

function(korvex_add_qtest name)
  # Window tests exist only where the windows are built.
  if(NOT KORVEX_BUILD_GUI)
    return()
  endif()
  cmake_parse_arguments(ARG "WINDOWS;NATIVE_WINDOWS;WEBVIEW2_STANDIN" "" "SOURCES;LIBS" ${ARGN})
  if(KORVEX_WINDOWS_PROGRAM_BUILD AND NOT ARG_WINDOWS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  if(ARG_WEBVIEW2_STANDIN)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVEX_STANDIN_BIN_DIR})
    add_dependencies(${name} korvex_webview2_standin)
  endif()
  if(KORVEX_WINDOWS_PROGRAM_BUILD AND (ARG_NATIVE_WINDOWS OR ARG_WEBVIEW2_STANDIN))
    set_property(GLOBAL APPEND PROPERTY KORVEX_WINDOWS_NATIVE_TESTS $<TARGET_FILE:${name}>)
  elseif(KORVEX_WINDOWS_PROGRAM_BUILD)
    set_property(GLOBAL APPEND PROPERTY KORVEX_WINDOWS_PROGRAM_TESTS $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KORVEX_QT_TEST_ENV}" TIMEOUT 300)
  endif()
endfunction()

function(korvex_add_wine_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVEX_WINE_LINUX_TESTS $<TARGET_FILE:${name}>)
endfunction()
