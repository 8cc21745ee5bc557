# Installation and packaging on Windows: everything in one folder, which is
# also the game's working directory.
#
#   mashmeter.exe     the game
#   mashmeter-report.exe  History.csv -> History.html
#   mashmeter.ini     example settings file (the installer keeps the player's)
#   README.md
#   LICENSE, THIRD-PARTY-NOTICES   the licence and those of the parts linked in
#   ipag.ttf          IPAGothic, the face taken where Windows has no Japanese
#   IPAGothic-LICENSE.txt  face that draws the screen, and its licence
#
# `cpack` in the build directory makes mashmeter-<version>-win64.zip, which
# runs wherever it is unpacked, and mashmeter-<version>-win64.exe, a per-user
# NSIS installer (cmake/windows/NSIS.template.in).

set(mashmeter_resources ${PROJECT_SOURCE_DIR}/resources)
install(TARGETS mashmeter mashmeter-report RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES DESTINATION .)
install(FILES ${mashmeter_resources}/mashmeter.ini DESTINATION .)
install(FILES ${MASHMETER_SHIPPED_FACE} DESTINATION .)
install(FILES /usr/share/doc/fonts-ipafont-gothic/copyright DESTINATION . RENAME IPAGothic-LICENSE.txt)

set(CPACK_PACKAGE_NAME mashmeter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "mashmeter developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "button mashing meter: presses per second over ten seconds")
set(CPACK_PACKAGE_FILE_NAME mashmeter-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY mashmeter)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY mashmeter)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP NSIS)
# The zip's DOS times are local times: CPack runs in UTC, so that the zip is
# the same in every time zone (its dates come from SOURCE_DATE_EPOCH).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/windows/CPackInUtc.cmake)

# Our own template: per user, no administrator rights.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/windows)
# The description that the Debian package and the AppStream metainfo carry
# too (cmake/Description.cmake), for the installer's first page and the
# uninstall entry: MASHMETER_DESCRIPTION in one line, MASHMETER_WELCOME with
# its paragraphs. NSIS takes strings of at most 1024 characters.
include(${CMAKE_CURRENT_LIST_DIR}/Description.cmake)
mashmeter_description_paragraphs(paragraphs)
string(REPLACE "$" "$$" paragraphs "${paragraphs}")
string(REPLACE "\"" "$\\\"" paragraphs "${paragraphs}")
list(JOIN paragraphs " " nsis_description)
list(JOIN paragraphs "$\\r$\\n$\\r$\\n" nsis_welcome)
string(LENGTH "${nsis_welcome}" length)
if(length GREATER 1000)
  message(FATAL_ERROR "resources/description.txt is too long for the Windows installer (${length} characters)")
endif()
set(nsis_description_file ${PROJECT_BINARY_DIR}/install/description.nsh)
file(WRITE ${nsis_description_file}
"!define MASHMETER_DESCRIPTION \"${nsis_description}\"
!define MASHMETER_WELCOME \"${nsis_welcome}\"
")

# CPack's default stub is 32-bit; a 64-bit one runs where only 64-bit Windows
# programs can.
# VERSION_NUMBERS: the project's version as the four numbers Windows shows.
string(CONCAT CPACK_NSIS_DEFINES "Target amd64-unicode\n"
  "  !define VERSION_NUMBERS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0\n"
  "  !include '${nsis_description_file}'")
set(CPACK_NSIS_PACKAGE_NAME mashmeter)
set(CPACK_NSIS_DISPLAY_NAME mashmeter)
set(CPACK_NSIS_INSTALLED_ICON_NAME mashmeter.exe)
set(CPACK_NSIS_MUI_ICON ${mashmeter_resources}/mashmeter.ico)
set(CPACK_NSIS_MUI_UNIICON ${mashmeter_resources}/mashmeter.ico)
# An upgrade keeps the player's settings file: it is put aside before the
# files are copied and put back afterwards.
string(CONCAT CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS
  "  Delete '$INSTDIR\\\\mashmeter.ini.keep'\n"
  "  Rename '$INSTDIR\\\\mashmeter.ini' '$INSTDIR\\\\mashmeter.ini.keep'\n")
string(CONCAT CPACK_NSIS_EXTRA_INSTALL_COMMANDS
  "  IfFileExists '$INSTDIR\\\\mashmeter.ini.keep' 0 +3\n"
  "  Delete '$INSTDIR\\\\mashmeter.ini'\n"
  "  Rename '$INSTDIR\\\\mashmeter.ini.keep' '$INSTDIR\\\\mashmeter.ini'\n"
  # A Start-menu shortcut that makes the page of the player's runs and shows
  # it; the report's console window starts minimised.
  "  SetOutPath '$INSTDIR'\n"
  "  CreateShortCut '$SMPROGRAMS\\\\Show my mashmeter runs.lnk' '$INSTDIR\\\\mashmeter-report.exe' '--open' "
  "'$INSTDIR\\\\mashmeter.exe' 0 SW_SHOWMINIMIZED\n")
# The game's own log goes with it; HiScore.dat stays.
# The page the report made goes too; History.csv, the player's runs, stays.
string(CONCAT CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "  Delete '$INSTDIR\\\\Log.txt'\n  Delete '$INSTDIR\\\\History.html'\n"
    "  Delete '$SMPROGRAMS\\\\Show my mashmeter runs.lnk'\n")
include(CPack)
