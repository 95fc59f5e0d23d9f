# The WebView2 SDK of the Windows program: WebView2.h and the loader DLL that
# the program loads at run time from its own folder. scripts/windows-toolchain.sh
# restores it into <toolchain>/webview2.
set(KORVEX_WEBVIEW2_DIR "${KORVEX_WINDOWS_TOOLCHAIN}/webview2" CACHE PATH "The WebView2 SDK (include/, bin/)")
find_path(KORVEX_WEBVIEW2_INCLUDE_DIR WebView2.h PATHS ${KORVEX_WEBVIEW2_DIR}/include NO_DEFAULT_PATH REQUIRED)
find_file(KORVEX_WEBVIEW2_LOADER WebView2Loader.dll PATHS ${KORVEX_WEBVIEW2_DIR}/bin NO_DEFAULT_PATH REQUIRED)

# WebView2.h includes "EventToken.h", which mingw-w64 spells eventtoken.h.
set(korvex_webview2_shim ${CMAKE_BINARY_DIR}/webview2-shim)
file(CONFIGURE OUTPUT ${korvex_webview2_shim}/EventToken.h CONTENT "#include <eventtoken.h>\n")

add_library(korvex_webview2_sdk INTERFACE)
target_include_directories(korvex_webview2_sdk SYSTEM INTERFACE ${KORVEX_WEBVIEW2_INCLUDE_DIR} ${korvex_webview2_shim})
target_link_libraries(korvex_webview2_sdk INTERFACE ole32)
