# Read by CPack before it makes each package (CPACK_PROJECT_CONFIG_FILE):
# the zip's DOS times are local times, so the time zone is fixed to UTC.
set(ENV{TZ} UTC0)
# The dates come from SOURCE_DATE_EPOCH, else from the build's.
include(${CMAKE_CURRENT_LIST_DIR}/../CPackDates.cmake)
