# Code that is the same on every system stands in a folder; what one system
# needs stands beneath it in a folder named for that system: linux/ and x11/
# on Linux (SDL picks X11 or Wayland when the game starts, so both are
# built), windows/ on Windows. A folder's sources are its own .cpp files and
# those of the folders of the system being built for.
if(WIN32)
  set(MASHMETER_SYSTEM_FOLDERS windows)
else()
  set(MASHMETER_SYSTEM_FOLDERS linux x11)
endif()

function(mashmeter_platform_sources out_var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(system IN LISTS MASHMETER_SYSTEM_FOLDERS)
    file(GLOB system_sources CONFIGURE_DEPENDS ${dir}/${system}/*.cpp)
    list(APPEND sources ${system_sources})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
