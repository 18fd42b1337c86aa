# Installing as a Linux program: programs in bin, curvella-cli's picture module
# in lib/curvella, shipped data in share/curvella, the desktop entry, the
# project MIME types and hicolor icons; CPack makes a .deb of it.
set(_data "${CMAKE_INSTALL_DATADIR}/curvella")

if(TARGET curvella)
  install(TARGETS curvella RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(TARGETS curvella-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(TARGET curvella_cli_export)
  install(TARGETS curvella_cli_export LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/curvella")
endif()

install(DIRECTORY "${PROJECT_SOURCE_DIR}/langs/" DESTINATION "${_data}/langs" FILES_MATCHING PATTERN "*.lng")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/help/" DESTINATION "${_data}/help")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION "${_data}/examples")
# Example scripts, when the repository has them.
if(EXISTS "${PROJECT_SOURCE_DIR}/scripts/examples")
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/scripts/examples/" DESTINATION "${_data}/scripts")
endif()

set(_dist "${PROJECT_SOURCE_DIR}/dist")
install(FILES "${_dist}/curvella.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_dist}/curvella-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME "curvella.xml")
set(_icons "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${_dist}/icons/curvella.svg" DESTINATION "${_icons}/scalable/apps")
install(FILES "${_dist}/icons/curvella.svg" DESTINATION "${_icons}/scalable/mimetypes"
        RENAME "application-x-curvella-project.svg")
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES "${_dist}/icons/curvella-${_size}.png" DESTINATION "${_icons}/${_size}x${_size}/apps" RENAME "curvella.png")
  install(FILES "${_dist}/icons/curvella-${_size}.png" DESTINATION "${_icons}/${_size}x${_size}/mimetypes"
          RENAME "application-x-curvella-project.png")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/curvella")
# Debian's machine-readable licence file, where every package keeps its own.
install(FILES "${_dist}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/curvella")

# The Debian package. Dependencies come from dpkg-shlibdeps (libqt6svg6 also
# brings the SVG icon plugin); the recommended ones let the file manager open
# projects. The desktop, MIME and icon caches are refreshed by those
# packages' own triggers.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "curvella")
set(CPACK_PACKAGE_VENDOR "Curvella contributors")
set(CPACK_PACKAGE_CONTACT "Curvella contributors <${CURVELLA_SUPPORT_MAIL}>")
if(NOT CURVELLA_SUPPORT_MAIL)
  set(CPACK_PACKAGE_CONTACT "Curvella contributors")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plotting and examining two-dimensional measurement data")
set(CPACK_PACKAGE_DESCRIPTION
    "Curvella collects curves from text files, tables, instrument traces and formulas into\n"
    "charts, modifies and derives graphs, finds extremes, means and deviations, and exports\n"
    "charts as images. curvella-cli runs the same commands without a window.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation2, xdg-utils, libfile-mimeinfo-perl, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CURVELLA_WEBSITE_URL}")
set(CPACK_STRIP_FILES ON)
include(CPack)
