# zandiro_web_site(<page file> <folder>): the folder that any static web server can serve, made
# from the page by make_site.mjs: the page as index.html, its web app manifest and icons, and the
# service worker that keeps them for use offline.
set(ZANDIRO_WEB_SITE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "The site's sources")

function(zandiro_web_site page folder)
  set(dir ${ZANDIRO_WEB_SITE_DIR})
  set(files index.html manifest.webmanifest icon-192.png icon-512.png service_worker.js)
  list(TRANSFORM files PREPEND ${folder}/ OUTPUT_VARIABLE outputs)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND node ${dir}/make_site.mjs ${page} ${folder}
    DEPENDS ${page} ${dir}/make_site.mjs ${dir}/service_worker.js ${dir}/palette.cjs
            ${PROJECT_SOURCE_DIR}/console/palette.txt
    COMMENT "Making the web site ${folder}"
    VERBATIM)
  add_custom_target(zandiro_site ALL DEPENDS ${outputs})
endfunction()
