# Install rules, the .deb, and the place the installed program looks for its info text.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/package_files.cmake)

# The last place the program looks for data.dat: its installation's share/mensurator, as the
# way there from bin/ (the search order is the host's, see src/posix/data_file.hpp). Only the
# layout is compiled in, never the prefix, so an install elsewhere recompiles nothing.
file(RELATIVE_PATH MENSURATOR_DATA_DIR_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${CMAKE_INSTALL_DATADIR}/mensurator")
target_compile_definitions(mensurator PRIVATE
  MENSURATOR_DATA_DIR_FROM_BIN="${MENSURATOR_DATA_DIR_FROM_BIN}")
target_compile_definitions(cli PRIVATE MENSURATOR_VERSION="${PROJECT_VERSION}")

# The directories the files go to, below the prefix. Before anything is installed, those of
# them (and of their parents) that do not exist yet are added to install_directories.txt in the
# build tree, DESTDIR included, so that make uninstall removes what an install created, once
# it is empty, and nothing that was there before.
set(MENSURATOR_INSTALL_DIRS
  ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/mensurator ${CMAKE_INSTALL_MANDIR}/man1
  ${CMAKE_INSTALL_DOCDIR} ${CMAKE_INSTALL_DOCDIR}/docs/screenshots
  ${CMAKE_INSTALL_DOCDIR}/docs/screenshots/terminals
  ${MENSURATOR_BASH_COMPLETION_DIR} ${MENSURATOR_ZSH_COMPLETION_DIR}
  ${MENSURATOR_FISH_COMPLETION_DIR})
install(CODE "
  # Not for cpack's own install into its staging tree, which leaves nothing behind.
  if(NOT \"\$ENV{DESTDIR}\" MATCHES \"/_CPack_Packages/\")
    set(record \"${PROJECT_BINARY_DIR}/install_directories.txt\")
    set(created \"\")
    if(EXISTS \"\${record}\")
      file(STRINGS \"\${record}\" created)
    endif()
    foreach(relative ${MENSURATOR_INSTALL_DIRS})
      set(directory \"\${CMAKE_INSTALL_PREFIX}/\${relative}\")
      set(directory \"\$ENV{DESTDIR}\${directory}\")
      while(NOT EXISTS \"\${directory}\")
        list(APPEND created \"\${directory}\")
        get_filename_component(directory \"\${directory}\" DIRECTORY)
      endwhile()
    endforeach()
    list(REMOVE_DUPLICATES created)
    list(JOIN created \"\\n\" lines)
    file(WRITE \"\${record}\" \"\${lines}\\n\")
  endif()
")

install(TARGETS mensurator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/mensurator)
install(FILES ${PROJECT_BINARY_DIR}/mensurator.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README with the screenshots it shows, where its links find them.
install(FILES README.md ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.png")
# The shells' completion scripts (cmake/completions.cmake writes them).
install(FILES ${MENSURATOR_COMPLETIONS}/bash/mensurator DESTINATION ${MENSURATOR_BASH_COMPLETION_DIR})
install(FILES ${MENSURATOR_COMPLETIONS}/zsh/_mensurator DESTINATION ${MENSURATOR_ZSH_COMPLETION_DIR})
install(FILES ${MENSURATOR_COMPLETIONS}/fish/mensurator.fish
        DESTINATION ${MENSURATOR_FISH_COMPLETION_DIR})

# Removes what the last install from this build tree put in place (its manifest), and the
# directories an install created once they are empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DDIRECTORIES=${PROJECT_BINARY_DIR}/install_directories.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the installed files")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mensurator)
set(CPACK_PACKAGE_VENDOR "the MENSURATOR authors")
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
