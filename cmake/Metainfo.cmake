# The AppStream metainfo that software centres read: made from
# resources/mashmeter.metainfo.xml.in with the description
# (cmake/Description.cmake), the screenshots' address and the releases of
# the Debian changelog, and installed as share/metainfo/<id>.metainfo.xml.
include(${CMAKE_CURRENT_LIST_DIR}/Description.cmake)

# The component's id: reverse DNS of the project's domain (that of its
# contact address), ending in the desktop entry's name.
set(MASHMETER_APPSTREAM_ID org.example.mashmeter)
# Where the screenshots (docs/*.png) are published, for software centres to
# fetch: AppStream takes only web addresses.
set(MASHMETER_SCREENSHOTS_URL https://example.org/mashmeter/screenshots
    CACHE STRING "Web address of the folder that holds the screenshots of docs/")

function(mashmeter_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

mashmeter_description_paragraphs(paragraphs)
set(METAINFO_DESCRIPTION)
foreach(paragraph IN LISTS paragraphs)
  mashmeter_xml_text("${paragraph}" paragraph)
  string(APPEND METAINFO_DESCRIPTION "    <p>${paragraph}</p>\n")
endforeach()
string(STRIP "${METAINFO_DESCRIPTION}" METAINFO_DESCRIPTION)

# The releases, newest first, from the Debian changelog: each entry's
# version, date and items. A project version that the changelog does not
# have yet comes first, dated from SOURCE_DATE_EPOCH (else today).
set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_lines)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(METAINFO_RELEASES)
set(released)
set(release_version)
set(release_items)
set(item)
# Each item goes into the release's <ul> as it ends: items may hold
# semicolons, which a CMake list would split.
macro(end_item)
  if(item)
    mashmeter_xml_text("${item}" item)
    string(APPEND release_items "          <li>${item}</li>\n")
  endif()
  set(item)
endmacro()
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)")
    set(release_version ${CMAKE_MATCH_1})
    set(release_items)
    set(item)
  elseif(line MATCHES "^  \\* (.*)$")
    end_item()
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.*)$" AND item)
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 10)
      set(month 0${month})
    endif()
    string(REGEX REPLACE "^0" "" day ${day})
    if(day LESS 10)
      set(day 0${day})
    endif()
    end_item()
    string(APPEND METAINFO_RELEASES
      "    <release version=\"${release_version}\" date=\"${year}-${month}-${day}\">\n"
      "      <description>\n        <ul>\n${release_items}        </ul>\n      </description>\n"
      "    </release>\n")
    list(APPEND released ${release_version})
  endif()
endforeach()
if(NOT PROJECT_VERSION IN_LIST released)
  message(WARNING "cmake/debian/changelog has no entry for ${PROJECT_VERSION}")
  string(TIMESTAMP today "%Y-%m-%d" UTC)
  string(PREPEND METAINFO_RELEASES "    <release version=\"${PROJECT_VERSION}\" date=\"${today}\"/>\n")
endif()
string(STRIP "${METAINFO_RELEASES}" METAINFO_RELEASES)

# The screenshots' sizes, read from their PNG headers.
foreach(picture start-screen result-screen runs-page)
  set(png ${PROJECT_SOURCE_DIR}/docs/${picture}.png)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
  file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 width)
  string(SUBSTRING ${header} 8 8 height)
  string(TOUPPER ${picture} name)
  string(REPLACE "-" "_" name ${name})
  math(EXPR ${name}_WIDTH "0x${width}" OUTPUT_FORMAT DECIMAL)
  math(EXPR ${name}_HEIGHT "0x${height}" OUTPUT_FORMAT DECIMAL)
endforeach()

set(MASHMETER_METAINFO ${PROJECT_BINARY_DIR}/install/${MASHMETER_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/mashmeter.metainfo.xml.in ${MASHMETER_METAINFO} @ONLY)
install(FILES ${MASHMETER_METAINFO} DESTINATION share/metainfo)
