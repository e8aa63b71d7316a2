# The Debian package (cpack -G DEB from the build folder): both programs, the clips and demo
# settings, the desktop entry and icons, the manual pages, the example scripts, the copyright
# file and changelog, and /etc/corvane/settings.ini as a configuration file. The packaging tools
# compute the dependencies from the programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Corvane maintainers <corvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set-up wizard and command-line tool for the Corvane ISDN router")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Finds a Corvane router on a serial port, reads its configuration and configures it
automatically or by hand, places test calls, registers the product, downloads
firmware and saves or restores the configuration. It runs in a desktop window or
headless, driven by a user script. corvane does the same jobs from a shell, on
one router or on a bench of them at once. corvane-sim, a simulated router on a
pseudo-terminal, lets both be tried without hardware.")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.example.org")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The programs are the package's only shared-library users; the lookup needs no private paths.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
configure_file("${CMAKE_SOURCE_DIR}/cmake/conffiles.in" "${CMAKE_BINARY_DIR}/debian/conffiles" @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/debian/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian keeps a package's licence and history in its documentation folder, the changelog
# compressed.
install(FILES "${CMAKE_SOURCE_DIR}/doc/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
set(changelog "${CMAKE_BINARY_DIR}/debian/changelog")
add_custom_command(OUTPUT "${changelog}.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/doc/changelog" "${changelog}"
  COMMAND gzip -n -9 -f "${changelog}"
  DEPENDS "${CMAKE_SOURCE_DIR}/doc/changelog"
  COMMENT "Compressing the changelog")
add_custom_target(corvane_changelog ALL DEPENDS "${changelog}.gz")
install(FILES "${changelog}.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The desktop entry's icon at 48 px and scalable, beside the small sizes drawn at build time.
if(CORVANE_GUI)
  set(iconRoot "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
  install(FILES "${CMAKE_SOURCE_DIR}/resources/icons/corvane-wizard-48.png"
    DESTINATION "${iconRoot}/48x48/apps" RENAME corvane-wizard.png)
  install(FILES "${CMAKE_SOURCE_DIR}/resources/icons/corvane-wizard.svg" DESTINATION "${iconRoot}/scalable/apps")
endif()

include(CPack)
