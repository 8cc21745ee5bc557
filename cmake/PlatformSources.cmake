# Each system's own code sits in files of its own: *_posix.cpp for Linux and
# other POSIX systems, *_win.cpp for Windows. A directory's sources are all
# its .cpp files less those of the other system.
function(mashmeter_platform_sources out_var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
