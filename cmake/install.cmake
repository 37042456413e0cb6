# Install rules, the .deb, and the place the installed program looks for its info text.
include(GNUInstallDirs)

# The last place the program looks for data.dat: the share/mensurator of the prefix it is
# built for (the search order is the host's, see src/posix/data_file.hpp).
target_compile_definitions(mensurator PRIVATE
  MENSURATOR_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/mensurator")
target_compile_definitions(cli PRIVATE MENSURATOR_VERSION="${PROJECT_VERSION}")

install(TARGETS mensurator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/mensurator)
install(FILES docs/mensurator.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Removes what the last install from this build tree put in place (its manifest), and the
# program's own directories once they are empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the installed files")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mensurator)
set(CPACK_PACKAGE_VENDOR "the MENSURATOR authors")
# A packager sets the real maintainer: cmake -DMENSURATOR_MAINTAINER="Name <address>".
set(MENSURATOR_MAINTAINER "the MENSURATOR authors <mensurator@example.org>"
    CACHE STRING "The Maintainer field of the .deb")
set(CPACK_PACKAGE_CONTACT "${MENSURATOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "unit converter in the style of a classic PC text-mode program")
set(CPACK_PACKAGE_DESCRIPTION
  "MENSURATOR converts lengths, areas, volumes, cubic measures, weights, times
and speeds, shows whole numbers in decimal, octal, binary and hexadecimal, and
converts fuel economy, temperatures and Roman numerals. On a terminal it
recreates, cell for cell, an 80x25 PC text-mode program with a menu bar,
pull-down lists and framed windows; from the command line
(mensurator AMOUNT ENTRY) it prints one conversion's results.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time dependencies (libc, libstdc++, libgcc) are read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
