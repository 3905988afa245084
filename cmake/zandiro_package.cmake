# Installation and the packages of the zandiro program target, for the system of the build: on
# Linux the program and its manual page, and `cpack -G DEB` makes a Debian package; on Windows the
# program with its licence and a short README.txt, which `cpack` packs into a ZIP and the target
# zandiro_msi into an MSI installer (cmake/zandiro.wxs, made with wixl). Included once the target
# exists, by the top-level CMakeLists.txt and by the stand-in program of the Windows package test
# (tests/windows_package/), which packages a program of its own by these same rules.
get_filename_component(zandiro_source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(CPACK_PACKAGE_NAME zandiro)
set(CPACK_PACKAGE_VENDOR "The ZANDIRO project")
# The maintainer's address; the entries of doc/changelog are signed with it.
set(CPACK_PACKAGE_CONTACT "The ZANDIRO authors <zandiro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Text-screen aid for interpreting an arterial blood gas with serum electrolytes")
# In lines of at most 79 columns: the package shows each behind a blank, in 80.
set(CPACK_PACKAGE_DESCRIPTION
    "ZANDIRO asks for pCO2, pH, sodium, chloride and bicarbonate, computes the anion
gap, classifies the acid-base state with the compensation to expect or a
warning of a possible mixed disorder, and lists the causes to consider for five
disorder codes. It aids clinical judgement and does not replace it. It needs a
terminal of at least 80x25 with 16 colours.")
set(CPACK_RESOURCE_FILE_LICENSE ${zandiro_source_dir}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # Everything in one folder, as the ZIP unpacks and as the MSI installs it into Program Files.
  install(TARGETS zandiro RUNTIME DESTINATION .)
  install(FILES ${zandiro_source_dir}/LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES ${zandiro_source_dir}/doc/README-windows.txt DESTINATION . RENAME README.txt)
  set(CPACK_GENERATOR ZIP)
  set(package_name ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_FILE_NAME ${package_name})
  include(CPack)

  # The MSI holds exactly what the ZIP holds: the install rules above, stripped, staged in the
  # build tree and handed to wixl (Debian's package wixl), which takes the files from the folder it
  # runs in.
  find_program(ZANDIRO_WIXL wixl)
  if(NOT ZANDIRO_WIXL)
    message(STATUS "wixl is not installed: no target zandiro_msi for the MSI installer")
    return()
  endif()
  set(msi ${PROJECT_BINARY_DIR}/${package_name}.msi)
  set(stage ${PROJECT_BINARY_DIR}/msi-stage)
  set(wxs ${zandiro_source_dir}/cmake/zandiro.wxs)
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage} --strip
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${ZANDIRO_WIXL} --arch x64 -D Version=${PROJECT_VERSION}
            -D Manufacturer=${CPACK_PACKAGE_VENDOR} -D Summary=${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
            -o ${msi} ${wxs}
    DEPENDS zandiro ${wxs} ${zandiro_source_dir}/LICENSE ${zandiro_source_dir}/doc/README-windows.txt
    COMMENT "Making the MSI installer ${package_name}.msi"
    VERBATIM)
  add_custom_target(zandiro_msi DEPENDS ${msi})
  return()
endif()

# The program, its manual page, and in share/doc/zandiro the licence as the copyright file and
# the changelog, as a Debian system keeps them, with what lintian is to overlook: the manual page and the changelog compressed with
# gzip -9n, whose output holds no name and no time, so that it is the same at every build.
include(GNUInstallDirs)
install(TARGETS zandiro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(compressed)
foreach(document zandiro.1 changelog)
  set(output ${PROJECT_BINARY_DIR}/${document}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9n --stdout ${zandiro_source_dir}/doc/${document} > ${output}
    DEPENDS ${zandiro_source_dir}/doc/${document}
    COMMENT "Compressing doc/${document}")
  list(APPEND compressed ${output})
endforeach()
add_custom_target(zandiro_documents ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/zandiro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(documents ${CMAKE_INSTALL_DATAROOTDIR}/doc/zandiro)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${documents})
install(FILES ${zandiro_source_dir}/LICENSE DESTINATION ${documents} RENAME copyright)
install(FILES ${zandiro_source_dir}/cmake/zandiro.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME zandiro)

# Every build to ship links everything statically (app/CMakeLists.txt, and
# cmake/aarch64-linux-gnu.cmake for the cross build): its package depends on nothing. A cross
# build's package is for the target's architecture. A native build's package depends on the
# shared libraries the binary links, if any (the sanitizers' builds), as dpkg-shlibdeps finds them.

set(CPACK_DEBIAN_PACKAGE_SECTION science)
if(CMAKE_CROSSCOMPILING)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  else()
    message(FATAL_ERROR "no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
