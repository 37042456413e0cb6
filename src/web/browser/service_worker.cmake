# Writes the site's service worker (sw.js) from its template: the list of the site's files and
# a version made from their contents, so that every build that changes a file changes the
# worker, and browsers replace the old cache.
#   cmake -DSITE_DIR=... -DTEMPLATE=.../sw.js.in -DFILES="a;b;c" -P service_worker.cmake
set(hashes "")
set(quoted "'./'")
foreach(name ${FILES})
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND hashes "${name}:${hash}\n")
  string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES "${quoted}")
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
