# SQLite for the Windows builds: the release Debian ships, built from its
# source package by scripts/windows-sqlite.sh into a folder named by
# KORVEX_WINDOWS_SQLITE (include/sqlite3.h, lib/libsqlite3.a), linked in
# statically so that korvex.exe and the tests need no DLL of it. Without the
# variable the script is run here (it builds once, then reuses its folder).
if(NOT TARGET korvex_sqlite3)
  set(KORVEX_WINDOWS_SQLITE "$ENV{KORVEX_WINDOWS_SQLITE}" CACHE PATH "SQLite built by scripts/windows-sqlite.sh")
  if(NOT KORVEX_WINDOWS_SQLITE)
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-sqlite.sh
                    OUTPUT_VARIABLE sqlite_folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sqlite_result)
    if(NOT sqlite_result EQUAL 0)
      message(FATAL_ERROR "scripts/windows-sqlite.sh failed")
    endif()
    set(KORVEX_WINDOWS_SQLITE "${sqlite_folder}" CACHE PATH "SQLite built by scripts/windows-sqlite.sh" FORCE)
  endif()
  if(NOT EXISTS "${KORVEX_WINDOWS_SQLITE}/include/sqlite3.h" OR NOT EXISTS "${KORVEX_WINDOWS_SQLITE}/lib/libsqlite3.a")
    message(FATAL_ERROR "KORVEX_WINDOWS_SQLITE (${KORVEX_WINDOWS_SQLITE}) is not a folder that "
                        "scripts/windows-sqlite.sh built")
  endif()
  add_library(korvex_sqlite3 STATIC IMPORTED GLOBAL)
  set_target_properties(korvex_sqlite3 PROPERTIES IMPORTED_LOCATION "${KORVEX_WINDOWS_SQLITE}/lib/libsqlite3.a"
                                                  INTERFACE_INCLUDE_DIRECTORIES "${KORVEX_WINDOWS_SQLITE}/include")
endif()
