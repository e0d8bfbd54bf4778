# Removes what `make install` installed: the files listed in the manifest it
# kept (full paths under the prefix; the environment's DESTDIR goes in front,
# as at the install), then the program's own documentation folder when it is
# left empty. Folders shared with other programs (bin/, the icon theme, the
# manual sections) stay.
# Usage: [DESTDIR=<stage>] cmake -DMANIFEST=<file> -P uninstall.cmake
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: no list of installed files at '${MANIFEST}' (make install writes it).")
endif()

file(STRINGS "${MANIFEST}" installed_files)
set(own_folders "")
foreach(installed IN LISTS installed_files)
  set(installed "$ENV{DESTDIR}${installed}")
  if(IS_SYMLINK "${installed}" OR EXISTS "${installed}")
    file(REMOVE "${installed}")
    message(STATUS "Removed: ${installed}")
  endif()
  get_filename_component(folder "${installed}" DIRECTORY)
  get_filename_component(folder_name "${folder}" NAME)
  if(folder_name STREQUAL "tolvane3")
    list(APPEND own_folders "${folder}")
  endif()
endforeach()

list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
  file(GLOB left LIST_DIRECTORIES true "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
    message(STATUS "Removed: ${folder}/")
  endif()
endforeach()
