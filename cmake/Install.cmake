# What `cmake --install` puts where a Linux desktop expects it: the program, its desktop
# entry and icon, the manual page, and the licence with the package's change log. The
# stand-ins for the main application and the web services, and the sample painter, are
# test tools and have no install rule.
include(GNUInstallDirs)

set(KORVA_PACKAGE_NAME korvacm)
set(KORVA_VERSION ${PROJECT_VERSION})
set(KORVA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KORVA_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)
set(KORVA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KORVA_PACKAGE_NAME})

# Folders made by the install are world-readable whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual page and the change log carry the version, and go compressed as Debian wants
# them; gzip -n keeps the archives free of time stamps so that builds repeat exactly.
configure_file(${KORVA_PACKAGING_DIR}/korvacm.1 ${KORVA_GENERATED_DIR}/korvacm.1 @ONLY)
configure_file(${KORVA_PACKAGING_DIR}/changelog ${KORVA_GENERATED_DIR}/changelog @ONLY)
find_program(KORVA_GZIP gzip REQUIRED)
set(korva_compressed)
foreach(name korvacm.1 changelog)
  add_custom_command(OUTPUT ${KORVA_GENERATED_DIR}/${name}.gz
    COMMAND ${KORVA_GZIP} -9 -n -c ${KORVA_GENERATED_DIR}/${name} > ${KORVA_GENERATED_DIR}/${name}.gz
    DEPENDS ${KORVA_GENERATED_DIR}/${name}
    VERBATIM)
  list(APPEND korva_compressed ${KORVA_GENERATED_DIR}/${name}.gz)
endforeach()
add_custom_target(korva_install_data ALL DEPENDS ${korva_compressed})

install(TARGETS korvacm webshotcmd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS korvanet korvaprint LIBRARY DESTINATION ${KORVA_MODULES_DIR})
install(FILES ${KORVA_PACKAGING_DIR}/korvacm.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${KORVA_PACKAGING_DIR}/korvacm.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${KORVA_GENERATED_DIR}/korvacm.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KORVA_PACKAGING_DIR}/copyright DESTINATION ${KORVA_DOC_DIR})
install(FILES ${KORVA_GENERATED_DIR}/changelog.gz DESTINATION ${KORVA_DOC_DIR})
