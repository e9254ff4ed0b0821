# Makes the web page's site beside the program (quorvantel.js, .wasm and
# .data, already there): copies the page's files and its icons, and writes
# build.json (the sizes of the program's files, for the page's progress bar,
# and the build's version) and sw.js (the service worker, which keeps this
# build's files).
#
#   cmake -DPAGE=<src/platform/web> -DSITE=<site> -DICONS=<icon theme dir> -P make_site.cmake

set(page_files index.html page.css page.js store.js layout.js manifest.webmanifest)
set(program_files quorvantel.js quorvantel.wasm quorvantel.data)
set(icon_sizes 32 180 192 512)

foreach(file IN LISTS page_files)
  configure_file(${PAGE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
set(icon_files)
foreach(size IN LISTS icon_sizes)
  configure_file(${ICONS}/${size}x${size}/apps/icon.png ${SITE}/icons/icon-${size}.png COPYONLY)
  list(APPEND icon_files icons/icon-${size}.png)
endforeach()

# The version: a digest of every file the service worker keeps.
set(kept ${page_files} ${program_files} ${icon_files})
set(digests "")
foreach(file IN LISTS kept)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)

set(sizes "")
foreach(file IN LISTS program_files)
  file(SIZE ${SITE}/${file} size)
  if(sizes)
    string(APPEND sizes ",")
  endif()
  string(APPEND sizes "\n    \"${file}\": ${size}")
endforeach()
file(WRITE ${SITE}/build.json.new "{\n  \"version\": \"${version}\",\n  \"files\": {${sizes}\n  }\n}\n")

set(QV_SITE_VERSION ${version})
list(APPEND kept build.json)
list(TRANSFORM kept PREPEND "\"")
list(TRANSFORM kept APPEND "\"")
list(JOIN kept ", " QV_SITE_FILES)
set(QV_SITE_FILES "[${QV_SITE_FILES}]")
configure_file(${PAGE}/sw.js.in ${SITE}/sw.js @ONLY)
# build.json last: the build's stamp that the site is complete.
file(RENAME ${SITE}/build.json.new ${SITE}/build.json)
