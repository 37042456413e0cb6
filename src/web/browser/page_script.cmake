# Writes the page's one script (host.js) from the page's modules in src/web/site/, so that the
# page loads one classic script, which runs before the program's and needs no module graph
# fetched first. Each module keeps its own scope; what it exports (its "export function"s) is
# all the others see of it, under the names they import. The last module is the page's own.
#   cmake -DSOURCE_DIR=... -DMODULES="fit.js;speech.js;touch.js;host.js" -DOUTPUT=... -P page_script.cmake
list(POP_BACK MODULES main)
set(script "// The page's script, put together by make web from src/web/site/ (${main} and what it\n")
string(APPEND script "// imports). Edit those, not this.\n'use strict';\n(() => {\n")
foreach(module ${MODULES})
  file(READ ${SOURCE_DIR}/${module} body)
  string(REGEX MATCHALL "\nexport function [A-Za-z0-9_]+" exports "\n${body}")
  string(REGEX REPLACE "\nexport function " "" names "${exports}")
  string(REGEX REPLACE "(^|\n)export function " "\\1function " body "${body}")
  list(JOIN names ", " joined)
  string(APPEND script "// ${module}\nconst { ${joined} } = (() => {\n${body}\nreturn { ${joined} };\n})();\n\n")
endforeach()
file(READ ${SOURCE_DIR}/${main} body)
string(REGEX REPLACE "(^|\n)import [^\n]*" "\\1" body "${body}")
string(APPEND script "// ${main}\n${body}\n})();\n")
file(WRITE ${OUTPUT} "${script}")
