# Read by CPack before it makes each package (CPACK_PROJECT_CONFIG_FILE):
# the zip's DOS times are local times, so the time zone is fixed to UTC.
set(ENV{TZ} UTC0)
