# The Windows program's build puts every program into <build>/bin, beside the
# DLLs and plugins they load, so that Wine runs them from there as they are:
# the toolchain's Qt (with the offscreen platform for the tests), mingw-w64's
# runtime and the WebView2 loader.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

if(NOT EXISTS "${KORVEX_WINDOWS_TOOLCHAIN}/lib/cmake/Qt6/Qt6Config.cmake")
  message(FATAL_ERROR "No Qt for Windows in KORVEX_WINDOWS_TOOLCHAIN (\"${KORVEX_WINDOWS_TOOLCHAIN}\"): "
                      "export KORVEX_WINDOWS_TOOLCHAIN=$(scripts/windows-toolchain.sh) and configure again")
endif()

# CMake keeps the Qt and the WebView2 SDK it found in its cache: a build
# folder configured against one toolchain and then another would mix both.
if(DEFINED CACHE{KORVEX_CONFIGURED_TOOLCHAIN} AND NOT KORVEX_CONFIGURED_TOOLCHAIN STREQUAL KORVEX_WINDOWS_TOOLCHAIN)
  message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured against ${KORVEX_CONFIGURED_TOOLCHAIN}, not "
                      "${KORVEX_WINDOWS_TOOLCHAIN}: configure it afresh (cmake --preset windows --fresh)")
endif()
set(KORVEX_CONFIGURED_TOOLCHAIN "${KORVEX_WINDOWS_TOOLCHAIN}" CACHE INTERNAL "The toolchain this build folder uses")

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE korvex_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE korvex_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
# The DLLs and plugins a program of this build loads, but the WebView2
# loader, copied into `destination`.
function(korvex_copy_program_runtime destination)
  set(toolchain_bin ${KORVEX_WINDOWS_TOOLCHAIN}/bin)
  set(toolchain_plugins ${KORVEX_WINDOWS_TOOLCHAIN}/plugins)
  file(COPY ${korvex_libstdcxx} ${korvex_libgcc} /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
            ${toolchain_bin}/Qt6Core.dll ${toolchain_bin}/Qt6Gui.dll ${toolchain_bin}/Qt6Widgets.dll
            ${toolchain_bin}/Qt6Network.dll ${toolchain_bin}/Qt6Test.dll
       DESTINATION ${destination})
  file(COPY ${toolchain_plugins}/platforms/qwindows.dll ${toolchain_plugins}/platforms/qoffscreen.dll
       DESTINATION ${destination}/platforms)
  file(COPY ${toolchain_plugins}/styles DESTINATION ${destination})
endfunction()
korvex_copy_program_runtime(${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
# The program's folder has the real loader (the tests that run against the
# WebView2 stand-in have a folder of their own: cmake/KorvexTesting.cmake).
file(COPY ${KORVEX_WINDOWS_TOOLCHAIN}/webview2/bin/WebView2Loader.dll DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
