# The libraries of the web build, built by scripts/web.sh with emscripten into one prefix
# (TERVOLIN_WEB_DEPS), named by the same targets the native build finds on the system.
if(NOT TERVOLIN_WEB_DEPS OR NOT EXISTS ${TERVOLIN_WEB_DEPS}/versions.txt)
  message(FATAL_ERROR "TERVOLIN_WEB_DEPS must name the libraries' folder that scripts/web.sh builds")
endif()

function(tervolin_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(name ${ARGN})
    list(APPEND archives ${TERVOLIN_WEB_DEPS}/lib/lib${name}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${TERVOLIN_WEB_DEPS}/include
    INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

tervolin_web_library(SDL2::SDL2 SDL2)
tervolin_web_library(ZLIB::ZLIB z)
tervolin_web_library(PNG::PNG png16)
target_link_libraries(PNG::PNG INTERFACE ZLIB::ZLIB)
tervolin_web_library(JPEG::JPEG jpeg)
tervolin_web_library(Ogg::Ogg ogg)
tervolin_web_library(PkgConfig::VORBISFILE vorbisfile vorbis)
target_link_libraries(PkgConfig::VORBISFILE INTERFACE Ogg::Ogg)
tervolin_web_library(PkgConfig::OPENMPT openmpt)
target_link_libraries(PkgConfig::OPENMPT INTERFACE PkgConfig::VORBISFILE ZLIB::ZLIB)
# The page runs on one thread: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
