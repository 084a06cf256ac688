# The Debian package, built by `cpack -G DEB` from what the install rules put in place
# (scripts/package.sh runs it and lintian). Its library dependencies are computed by
# dpkg-shlibdeps from the program itself, so they follow whatever Qt it was built against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORVA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${KORVA_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korva Dovodi developers")
set(CPACK_PACKAGE_CONTACT "The Korva Dovodi developers <korvacm@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "borderless picture window that fits each picture")
# CPack puts the summary first and indents these lines itself.
set(CPACK_PACKAGE_DESCRIPTION
"Korva Dovodi shows one picture at a time in a black, borderless window that
stays on top and takes the size of the picture. It steps through pictures
from files, folder patterns, playlists, the clipboard and the web, runs
slideshows, zooms and pans, and lets the user draw on the picture. It is an
add-on to the main Korva application and shares its settings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The reader plugins for WebP, TIFF and the like, the desktop's own opener and mailer, and
# the headless browser that renders web page snapshots.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, xdg-utils, chromium")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Only what the install rules name; nothing from the source tree besides.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
