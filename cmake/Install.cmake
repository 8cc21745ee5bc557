# Installation and packaging.
#
# Layout under the prefix:
#   bin/mashmeter                                   the game
#   bin/mashmeter-launch                            runs it in the player's data directory
#   bin/mashmeter-report                            History.csv -> History.html
#   share/man/man6/mashmeter-report.6               its manual page
#   share/applications/mashmeter.desktop            desktop entry (runs mashmeter-launch)
#   share/icons/hicolor/NxN/apps/mashmeter.png      icons with transparency, N = 16 to 256
#   share/icons/hicolor/scalable/apps/mashmeter.svg the picture they are made from
#   share/mashmeter/mashmeter.ini                   example settings file
#   share/doc/mashmeter/README.md
# mashmeter-launch finds the game beside itself and the example settings file
# at ../share/mashmeter, so the directories are fixed as bin/ and share/.
#
# `cpack -G DEB` in the build directory makes mashmeter_<version>_<arch>.deb.

set(mashmeter_resources ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS mashmeter mashmeter-report RUNTIME DESTINATION bin)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/mashmeter-launch DESTINATION bin)
install(FILES ${mashmeter_resources}/mashmeter.desktop
        DESTINATION share/applications)
# The icon sizes that task bars, docks and menus ask for, all made from the
# SVG by resources/make-icons.sh.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${mashmeter_resources}/icons/mashmeter-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME mashmeter.png)
endforeach()
install(FILES ${mashmeter_resources}/mashmeter.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${mashmeter_resources}/mashmeter.ini
        DESTINATION share/mashmeter)
install(FILES ${PROJECT_SOURCE_DIR}/docs/mashmeter-report.6
        DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION share/doc/mashmeter OPTIONAL)

# Debian package. The dependencies are named here rather than computed, so
# that the package carries the built-in font too; tests/install/check-install.sh
# checks them against the libraries the game links.
set(CPACK_PACKAGE_NAME mashmeter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "mashmeter developers")
set(CPACK_PACKAGE_CONTACT "mashmeter developers <mashmeter@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "button mashing meter: presses per second over ten seconds")
# The long description, wrapped for the control file; the summary heads it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A small game that measures how fast you can hammer one button: the Z\n"
  "key or the first button of the first joypad. It counts the presses\n"
  "over ten seconds, shows the result as presses per second and keeps\n"
  "the best one. Colours and text come from a settings file of seven\n"
  "key=value lines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1 (>= 3.0), libsdl2-2.0-0 (>= 2.26.0), libfreetype6 (>= 2.12.1), libfontconfig1 (>= 2.14.1), libx11-6, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
