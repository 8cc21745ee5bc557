# The program's description, one text for every place that shows it: the
# Debian package, the AppStream metainfo and the Windows installer. It is
# resources/description.txt: paragraphs of plain text between blank lines.

set(MASHMETER_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/resources/description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MASHMETER_DESCRIPTION_FILE})
file(READ ${MASHMETER_DESCRIPTION_FILE} MASHMETER_DESCRIPTION)

# mashmeter_description_paragraphs(OUT): the paragraphs as a list, each on
# one line.
function(mashmeter_description_paragraphs out)
  if(MASHMETER_DESCRIPTION MATCHES ";")
    message(FATAL_ERROR "${MASHMETER_DESCRIPTION_FILE}: no semicolons, please: CMake splits lists at them")
  endif()
  string(STRIP "${MASHMETER_DESCRIPTION}" text)
  string(REGEX REPLACE "\n[ \t]*\n+" ";" paragraphs "${text}")
  set(joined)
  foreach(paragraph IN LISTS paragraphs)
    string(REPLACE "\n" " " paragraph "${paragraph}")
    list(APPEND joined "${paragraph}")
  endforeach()
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
