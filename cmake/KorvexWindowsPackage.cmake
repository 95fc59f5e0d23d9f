# The Windows program's folder, its setup program and its portable zip.
#
#   cmake --build --preset windows --target korvex_windows_package
#
# installs the program into <build>/package/Korvex (korvex.exe, the DLLs it
# imports, the Qt plugins it loads, the WebView2 loader) and makes from that
# folder Korvex-<version>-setup.exe (NSIS: a per-user install into
# %LOCALAPPDATA%\Programs\Korvex without administrator rights, a Start-menu
# entry, an uninstaller among the installed apps, /S for a silent run) and
# Korvex-<version>-windows.zip (the same files, for a folder of one's own).

# The program's folder: flat, as Windows programs are.
install(TARGETS korvex RUNTIME DESTINATION .)
# Loaded at run time, so no import table names them: the window system's
# plugin, the native look, and the WebView2 loader.
set(korvex_plugins ${KORVEX_WINDOWS_TOOLCHAIN}/plugins)
install(FILES ${korvex_plugins}/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${korvex_plugins}/styles/qwindowsvistastyle.dll DESTINATION styles)
# Only the DLLs that these import, found in the toolchain's Qt and in
# mingw-w64's runtime; Windows' own DLLs are the system's.
# (korvex_libstdcxx: found by KorvexWindowsRuntime.cmake.)
get_filename_component(korvex_gcc_dll_dir ${korvex_libstdcxx} DIRECTORY)
find_program(KORVEX_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(KORVEX_MINGW_STRIP x86_64-w64-mingw32-strip REQUIRED)
install(CODE "
  set(KORVEX_DLL_OBJDUMP \"${KORVEX_MINGW_OBJDUMP}\")
  set(KORVEX_DLL_STRIP \"${KORVEX_MINGW_STRIP}\")
  set(KORVEX_DLL_SEARCH \"${KORVEX_WINDOWS_TOOLCHAIN}/bin;${korvex_gcc_dll_dir};/usr/x86_64-w64-mingw32/lib\")
  set(KORVEX_DLL_MODULES \"korvex.exe;platforms/qwindows.dll;styles/qwindowsvistastyle.dll\")
  set(KORVEX_DLL_DESTINATION .)
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/dist/windows/InstallImportedDlls.cmake)
install(FILES ${KORVEX_WEBVIEW2_LOADER} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(DIRECTORY ${KORVEX_WINDOWS_TOOLCHAIN}/licenses/ DESTINATION licenses OPTIONAL)
# SQLite, linked into korvex.exe (public domain), with Debian's copyright file.
install(DIRECTORY ${KORVEX_WINDOWS_SQLITE}/licenses/ DESTINATION licenses OPTIONAL)
# The compiler's runtime DLLs (libstdc++, libgcc, winpthread) travel with
# their terms, as Debian's packages of them give them.
install(FILES /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright DESTINATION licenses/gcc-runtime)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licenses/mingw-w64)

find_program(KORVEX_MAKENSIS makensis REQUIRED)
set(KORVEX_ICON ${PROJECT_SOURCE_DIR}/dist/icons/korvex.ico)
set(korvex_stage ${CMAKE_BINARY_DIR}/package/Korvex)
set(korvex_setup ${CMAKE_BINARY_DIR}/package/Korvex-${PROJECT_VERSION}-setup.exe)
set(korvex_zip ${CMAKE_BINARY_DIR}/package/Korvex-${PROJECT_VERSION}-windows.zip)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/korvex.nsi.in ${CMAKE_BINARY_DIR}/package/korvex.nsi @ONLY)
add_custom_target(korvex_windows_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${korvex_stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${korvex_stage} --strip
  # The uninstaller removes exactly the files the setup program put there.
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${korvex_stage} -DOUTPUT=${CMAKE_BINARY_DIR}/package/installed-files.nsh
          -P ${PROJECT_SOURCE_DIR}/dist/windows/InstalledFiles.cmake
  COMMAND ${KORVEX_MAKENSIS} -V2 ${CMAKE_BINARY_DIR}/package/korvex.nsi
  COMMAND ${CMAKE_COMMAND} -E rm -f ${korvex_zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package ${CMAKE_COMMAND} -E tar cf ${korvex_zip} --format=zip Korvex
  DEPENDS korvex
  BYPRODUCTS ${korvex_setup} ${korvex_zip}
  COMMENT "Korvex for Windows: ${korvex_setup} and ${korvex_zip}"
  VERBATIM)
