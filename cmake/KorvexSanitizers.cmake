# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer over
# every target, and the libFuzzer harnesses of tests/fuzz. Both need clang
# (libFuzzer comes with it); the CMake preset "asan" turns them on.
#
#   KORVEX_SANITIZE        -fsanitize=address,undefined, any report ends the program
#   KORVEX_BUILD_FUZZERS   the harnesses; the code under test also gets libFuzzer's
#                          coverage instrumentation (-fsanitize=fuzzer-no-link)
option(KORVEX_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KORVEX_BUILD_FUZZERS "Build the libFuzzer harnesses of tests/fuzz (clang only)" OFF)

if(KORVEX_SANITIZE)
  if(MSVC OR WIN32)
    message(FATAL_ERROR "KORVEX_SANITIZE is for the Linux build with clang or GCC")
  endif()
  # No recovery: the first report of either sanitizer fails the test.
  set(KORVEX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                             -fno-omit-frame-pointer)
  add_compile_options(${KORVEX_SANITIZER_FLAGS})
  add_link_options(${KORVEX_SANITIZER_FLAGS})
endif()

if(KORVEX_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KORVEX_BUILD_FUZZERS needs clang (libFuzzer); configure with the preset \"asan\"")
  endif()
  if(NOT KORVEX_SANITIZE)
    message(FATAL_ERROR "KORVEX_BUILD_FUZZERS goes with KORVEX_SANITIZE: a fuzzer without the sanitizers finds crashes only")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
