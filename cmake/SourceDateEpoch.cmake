# Reproducible by default: every date that the build and its packages carry
# comes from SOURCE_DATE_EPOCH. A build that is not given one (a packager's
# plain `cmake` and `cpack`) takes the last commit's time, or, outside a git
# checkout, the time of the changelog's newest entry, as Debian's own
# package builds do. The value is set in this configure run's environment
# (for string(TIMESTAMP)), and cmake/CPackDates.cmake sets it for cpack.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(MASHMETER_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(MASHMETER_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE MASHMETER_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(git_result EQUAL 0)
      # A new commit configures again, so the time follows it.
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --path-format=absolute
                              --git-path logs/HEAD
                      OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(EXISTS "${head_log}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
      endif()
    else()
      set(MASHMETER_SOURCE_DATE_EPOCH "")
    endif()
  endif()
  if(NOT MASHMETER_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    # The trailer of the newest entry: " -- name <mail>  Wed, 16 Dec 2026 09:00:00 +0000".
    set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    file(STRINGS ${changelog} trailers REGEX "^ -- .*>  ")
    list(GET trailers 0 trailer)
    string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
    execute_process(COMMAND date -u -d "${changelog_date}" +%s
                    OUTPUT_VARIABLE MASHMETER_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE date_result)
    if(NOT date_result EQUAL 0 OR NOT MASHMETER_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
      message(FATAL_ERROR "cannot read the date of the changelog's newest entry: ${changelog_date}")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${MASHMETER_SOURCE_DATE_EPOCH})
endif()
# Handed to cpack through CPackConfig.cmake.
set(CPACK_MASHMETER_SOURCE_DATE_EPOCH ${MASHMETER_SOURCE_DATE_EPOCH})
