# The browser build's libraries: static WebAssembly archives that scripts/web-deps.sh built from
# Debian's sources into ROSELUNE_WEB_PREFIX. They are named by path, under the same target names
# the desktop build's find modules give, so the rest of the tree links them unchanged. (By name,
# -lSDL2_mixer would make emcc reach for its own port, and pkg-config would answer with the
# host's libraries.)
set(ROSELUNE_WEB_PREFIX "" CACHE PATH "where scripts/web-deps.sh installed the browser build's libraries")
if(NOT EXISTS "${ROSELUNE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in '${ROSELUNE_WEB_PREFIX}': build with ./scripts/web.sh")
endif()

# web_library(<target> <archive> [link dependencies...])
function(web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${ROSELUNE_WEB_PREFIX}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${ROSELUNE_WEB_PREFIX}/include;${ROSELUNE_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

web_library(ZLIB::ZLIB libz.a)
web_library(PNG::PNG libpng16.a ZLIB::ZLIB)
web_library(pugixml::pugixml libpugixml.a)
web_library(web::freetype libfreetype.a)
web_library(web::harfbuzz libharfbuzz.a web::freetype)
web_library(SDL2::SDL2 libSDL2.a)
web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a SDL2::SDL2)
web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a SDL2::SDL2 web::harfbuzz web::freetype)
