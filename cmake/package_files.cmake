# The files the install takes from the build tree besides the program: the man page compressed,
# the machine-readable copyright file made from LICENSE, and the compressed changelog, as the
# .deb wants them (lintian).
# A packager sets the real maintainer: cmake -DMENSURATOR_MAINTAINER="Name <address>".
set(MENSURATOR_MAINTAINER "the MENSURATOR authors <mensurator@example.org>"
    CACHE STRING "The Maintainer field of the .deb")

# LICENSE: a title, the copyright line, then the licence's paragraphs, which the copyright
# format wants indented by a blank, an empty line written " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(FILTER license_lines EXCLUDE REGEX "^MIT License$")
set(MENSURATOR_COPYRIGHT "")
set(MENSURATOR_LICENSE_BODY "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(MENSURATOR_COPYRIGHT "${CMAKE_MATCH_1}")
  elseif(MENSURATOR_COPYRIGHT)
    if(line STREQUAL "")
      string(APPEND MENSURATOR_LICENSE_BODY " .\n")
    else()
      string(APPEND MENSURATOR_LICENSE_BODY " ${line}\n")
    endif()
  endif()
endforeach()
# The first paragraph follows the copyright line's empty line, which is no part of the body.
string(REGEX REPLACE "^ \\.\n" "" MENSURATOR_LICENSE_BODY "${MENSURATOR_LICENSE_BODY}")
string(REGEX REPLACE "\n$" "" MENSURATOR_LICENSE_BODY "${MENSURATOR_LICENSE_BODY}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/deb/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/deb/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)

# gzip -n: no name or time stamp in the archive, so that the same sources give the same bytes.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/mensurator.1.gz
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/docs/mensurator.1 > ${PROJECT_BINARY_DIR}/mensurator.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/mensurator.1)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/changelog)
add_custom_target(compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/mensurator.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
