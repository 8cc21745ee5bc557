# Read by CPack before it makes each package (CPACK_PROJECT_CONFIG_FILE):
# the packages' file times come from SOURCE_DATE_EPOCH, and when cpack is
# not given one, from the one the build was configured with
# (cmake/SourceDateEpoch.cmake).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_MASHMETER_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_MASHMETER_SOURCE_DATE_EPOCH})
endif()
