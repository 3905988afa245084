# zandiro_web_page(<program target> <page file>): the page, that is its markup, style and script
# with the program's WebAssembly inlined, packed into one HTML file that works from a file://
# address, with a Content-Security-Policy that allows only what it holds. The program target is
# the Emscripten executable of an entry point; the rule links it as the page's script expects.
set(ZANDIRO_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "The page's sources")

function(zandiro_web_page program page)
  # The program as one factory function (createZandiro) that the page calls for every fresh run.
  # A wait for a key suspends the program through ASYNCIFY; Host::waitForKey is reached through a
  # virtual call, so the indirect calls must stay instrumented.
  set_target_properties(${program} PROPERTIES OUTPUT_NAME zandiro SUFFIX .js)
  target_link_options(${program} PRIVATE
    -Oz
    -sMALLOC=emmalloc
    -sENVIRONMENT=web
    -sMODULARIZE=1
    -sEXPORT_NAME=createZandiro
    -sEXPORTED_FUNCTIONS=_zandiroRun,_zandiroKeyOf
    -sINCOMING_MODULE_JS_API=page,wasmBinary,onAbort
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=32768
    -sDYNAMIC_EXECUTION=0
    -sFILESYSTEM=0
    -sTOTAL_STACK=1048576
    -sINITIAL_MEMORY=2097152
    -sALLOW_MEMORY_GROWTH=1
    -sASSERTIONS=0
    -sSUPPORT_LONGJMP=0)

  set(dir ${ZANDIRO_WEB_PAGE_DIR})
  add_custom_command(
    OUTPUT ${page}
    COMMAND node ${dir}/make_page.mjs ${dir} $<TARGET_FILE:${program}>
            $<TARGET_FILE_DIR:${program}>/zandiro.wasm ${page}
    DEPENDS ${program} ${dir}/make_page.mjs ${dir}/page.html ${dir}/page.css ${dir}/page.js
            ${dir}/site.js ${PROJECT_SOURCE_DIR}/console/palette.txt
    COMMENT "Making the web page ${page}"
    VERBATIM)
  add_custom_target(zandiro_page ALL DEPENDS ${page})
endfunction()
