# Packages of what the install rules install: a Debian package on Linux, a
# zip elsewhere (the MinGW-w64 build's, for Windows). The presets deb and
# windows-zip build and package them: cmake --workflow --preset deb.

set(CPACK_PACKAGE_NAME grades)
set(CPACK_PACKAGE_VENDOR "grades maintainers")
set(CPACK_PACKAGE_CONTACT "grades maintainers <maintainers@users.noreply.c-seed-b9668bbc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lists of student grades: selftest, gradecheck and the grades library")
set(CPACK_PACKAGE_DESCRIPTION
    "gradecheck checks list files of student grades, as spreadsheets export
them: it shows every problem where it is, as compilers do, and fixes what
has one certain fix. selftest exercises the grades module on two lists.
The package also holds the module as a C++20 library, with its headers, a
CMake package and a pkg-config file; the manual pages; bash completion for
gradecheck; and the manuals.")
set(CPACK_STRIP_FILES ON)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
  # The libraries the programs link, with their versions, as dpkg-shlibdeps
  # (dpkg-dev) finds them; without it, those of a plain build here.
  find_program(GRADES_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(GRADES_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
else()
  set(CPACK_GENERATOR ZIP)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" system)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${system})
endif()

include(CPack)
