# Installation and packaging.
#
# Layout under the prefix:
#   games/mashmeter                                 the game
#   games/mashmeter-launch                          runs it in the player's data directory
#   games/mashmeter-report                          History.csv -> History.html
#   share/man/man6/<program>.6.gz                   a manual page for each program
#   share/applications/mashmeter.desktop            desktop entry (runs mashmeter-launch)
#   share/metainfo/org.example.mashmeter.metainfo.xml  AppStream metainfo for software centres
#   share/icons/hicolor/NxN/apps/mashmeter.png      icons with transparency, N = 16 to 256
#   share/icons/hicolor/scalable/apps/mashmeter.svg the picture they are made from
#   share/mashmeter/mashmeter.ini                   example settings file
#   share/doc/mashmeter/                            README.md, THIRD-PARTY-NOTICES,
#                                                   copyright (Debian's format), changelog.gz
# Programs go to games/, as Debian and the FHS place games (/usr/games,
# /usr/local/games, both on Debian's default PATH). mashmeter-launch finds
# the game beside itself and the example settings file at
# ../share/mashmeter, so the directories are fixed as games/ and share/.
#
# `cpack -G DEB` in the build directory makes mashmeter_<version>_<arch>.deb.

set(mashmeter_resources ${PROJECT_SOURCE_DIR}/resources)
set(mashmeter_generated ${PROJECT_BINARY_DIR}/install)
# Folders that the install makes are 0755 whatever the umask, so that the
# package holds the same modes wherever it is built.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The installed programs: built targets and scripts. Each has a manual page,
# resources/man/<program>.6.in, filled in with the version and gzipped. The
# scripts are filled in with the version too (their --version).
set(mashmeter_program_targets mashmeter mashmeter-report)
set(mashmeter_program_scripts)
foreach(script mashmeter-launch)
  configure_file(${PROJECT_SOURCE_DIR}/app/${script} ${mashmeter_generated}/${script} @ONLY)
  list(APPEND mashmeter_program_scripts ${mashmeter_generated}/${script})
endforeach()

install(TARGETS ${mashmeter_program_targets} RUNTIME DESTINATION games)
install(PROGRAMS ${mashmeter_program_scripts} DESTINATION games)

set(manual_pages)
foreach(program_path ${mashmeter_program_targets} ${mashmeter_program_scripts})
  get_filename_component(program ${program_path} NAME)
  set(page_in ${mashmeter_resources}/man/${program}.6.in)
  set(page ${mashmeter_generated}/${program}.6)
  configure_file(${page_in} ${page} @ONLY)
  # -n: no name or time stamp in the header, so the package builds the same
  # bytes each time.
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND gzip -9 -n -c ${page} > ${page}.gz
                     DEPENDS ${page_in} ${page} VERBATIM)
  list(APPEND manual_pages ${page}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION share/man/man6)

install(FILES ${mashmeter_resources}/mashmeter.desktop
        DESTINATION share/applications)
# What software centres show: share/metainfo/<id>.metainfo.xml.
include(${CMAKE_CURRENT_LIST_DIR}/Metainfo.cmake)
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
install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION share/doc/mashmeter OPTIONAL)

# The licence in Debian's machine-readable copyright format, made from
# LICENSE: its text after the title and the copyright line, each line
# indented, blank lines as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(licence_text)
set(in_body FALSE)
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Permission ")
    set(in_body TRUE)
  endif()
  if(NOT in_body)
    continue()
  elseif(line STREQUAL "")
    string(APPEND licence_text " .\n")
  else()
    string(APPEND licence_text " ${line}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${mashmeter_generated}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: mashmeter
Upstream-Contact: mashmeter developers <mashmeter@example.org>
Comment: The programs use SDL 2, FreeType and fontconfig from their own
 packages; /usr/share/doc/mashmeter/THIRD-PARTY-NOTICES lists them with
 their licences.

Files: *
Copyright: 2026 the mashmeter developers
License: Expat
${licence_text}" @ONLY)
# The package's changelog, gzipped the same reproducible way.
add_custom_command(OUTPUT ${mashmeter_generated}/changelog.gz
                   COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
                           > ${mashmeter_generated}/changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${mashmeter_generated}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
              ${mashmeter_generated}/copyright
              ${mashmeter_generated}/changelog.gz
        DESTINATION share/doc/mashmeter)

# Debian package. The dependencies are named here rather than computed, so
# that the package carries the built-in font too; tests/install/check-install.sh
# checks them against the libraries the game links.
set(CPACK_PACKAGE_NAME mashmeter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "mashmeter developers")
set(CPACK_PACKAGE_CONTACT "mashmeter developers <mashmeter@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "button mashing meter: presses per second over ten seconds")
# The long description (cmake/Description.cmake); the summary heads it.
set(CPACK_PACKAGE_DESCRIPTION "${MASHMETER_DESCRIPTION}")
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
# The package's dates: SOURCE_DATE_EPOCH, else the build's (cmake/SourceDateEpoch.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackDates.cmake)
include(CPack)
