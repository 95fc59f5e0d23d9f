# Install-time script: copies into the program's folder every DLL that the
# program and its plugins import, directly or through another such DLL, and
# that one of the search folders holds (Qt's, mingw-w64's runtime). DLLs
# found in none of them are Windows' own and stay out. Names are compared
# without regard to letter case, as Windows does.
#
# With --strip, the copied DLLs and the modules lose their symbol tables.
#
# Set before it runs: KORVEX_DLL_OBJDUMP and KORVEX_DLL_STRIP (mingw-w64's),
# KORVEX_DLL_SEARCH (the folders), KORVEX_DLL_MODULES (paths below the
# install prefix of the program and its plugins), KORVEX_DLL_DESTINATION
# (below the prefix).
cmake_policy(VERSION 3.25)
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Every DLL in the search folders, by its lower-case name.
set(known "")
foreach(folder IN LISTS KORVEX_DLL_SEARCH)
  file(GLOB dlls "${folder}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED found_${key})
      set(found_${key} "${dll}")
    endif()
  endforeach()
endforeach()

set(queue "")
foreach(module IN LISTS KORVEX_DLL_MODULES)
  list(APPEND queue "${prefix}/${module}")
endforeach()
set(copied "")
while(queue)
  list(POP_FRONT queue module)
  execute_process(COMMAND ${KORVEX_DLL_OBJDUMP} -p "${module}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read the imports of ${module}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(DEFINED found_${key} AND NOT key IN_LIST copied)
      list(APPEND copied "${key}")
      file(INSTALL "${found_${key}}" DESTINATION "${prefix}/${KORVEX_DLL_DESTINATION}")
      get_filename_component(file "${found_${key}}" NAME)
      list(APPEND queue "${prefix}/${KORVEX_DLL_DESTINATION}/${file}")
    endif()
  endforeach()
endwhile()

if(CMAKE_INSTALL_DO_STRIP)
  foreach(module IN LISTS KORVEX_DLL_MODULES)
    execute_process(COMMAND ${KORVEX_DLL_STRIP} --strip-unneeded "${prefix}/${module}")
  endforeach()
  foreach(key IN LISTS copied)
    get_filename_component(file "${found_${key}}" NAME)
    execute_process(COMMAND ${KORVEX_DLL_STRIP} --strip-unneeded "${prefix}/${KORVEX_DLL_DESTINATION}/${file}")
  endforeach()
endif()
