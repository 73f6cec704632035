# What `cmake --install` puts where (DESTDIR and CMAKE_INSTALL_PREFIX respected), and the Debian
# package CPack makes of it (`scripts/deb.sh`):
#   bin/roselune                                     the program
#   share/roselune/                                  the asset pack, the font's licence beside the font
#   share/applications/org.roselune.Roselune.desktop the menu entry
#   share/metainfo/org.roselune.Roselune.metainfo.xml  AppStream
#   share/icons/hicolor/{NxN,scalable}/apps/org.roselune.Roselune.{png,svg}
#   share/man/man6/roselune.6.gz                     the manual page
#   share/doc/roselune/, share/doc/roselune-data/    LICENSE, copyright, changelog.Debian.gz
# Two components: `game` (the program and what the desktop finds it by) and `data` (the pack,
# the same on every architecture), which the Debian package splits into roselune and
# roselune-data (Architecture: all), so the pictures at three densities are not carried per
# architecture.
# The program finds the pack from its own place (ROSELUNE_PACK_NEAR_PROGRAM), so the tree works
# under any prefix.
set(ROSELUNE_APP_ID org.roselune.Roselune)
set(pkg ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS roselune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(TARGETS roselune_desktop_module LIBRARY DESTINATION ${ROSELUNE_MODULE_INSTALL_DIR} COMPONENT game)
install(DIRECTORY ${ROSELUNE_ASSET_DIR}/ DESTINATION ${ROSELUNE_PACK_INSTALL_DIR} COMPONENT data)
install(FILES ${pkg}/roselune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${ROSELUNE_APP_ID}.desktop COMPONENT game)
install(FILES ${pkg}/${ROSELUNE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${ROSELUNE_ICON_DIR}/${size}x${size}/roselune.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ROSELUNE_APP_ID}.png
          COMPONENT game)
endforeach()
install(FILES ${ROSELUNE_ICON_DIR}/scalable/roselune.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ROSELUNE_APP_ID}.svg
        COMPONENT game)

# Manual page and changelog compressed as Debian wants them (no name or time in the gzip header).
set(gz ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${gz}/roselune.6.gz ${gz}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${gz}
  COMMAND sh -c "gzip -9nc '${pkg}/roselune.6' > '${gz}/roselune.6.gz'"
  COMMAND sh -c "gzip -9nc '${pkg}/changelog.Debian' > '${gz}/changelog.Debian.gz'"
  DEPENDS ${pkg}/roselune.6 ${pkg}/changelog.Debian
  VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${gz}/roselune.6.gz ${gz}/changelog.Debian.gz)
# Building the program builds all an install takes.
add_dependencies(roselune compressed_docs)
install(FILES ${gz}/roselune.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
# Each Debian package carries its own copyright and changelog.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${pkg}/copyright ${gz}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${pkg}/copyright ${gz}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/roselune-data COMPONENT data)

# The Debian package: cpack -G DEB in a build configured with CMAKE_INSTALL_PREFIX=/usr.
set(CPACK_PACKAGE_NAME roselune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Roselune developers")
set(CPACK_PACKAGE_CONTACT "The Roselune developers <roselune@example.org>")
# Each package's description: its first line is the synopsis. (With a summary set, CPack would put
# that one line above both packages' descriptions.)
set(CPACK_DEBIAN_GAME_DESCRIPTION "short interactive picture story for children
A boy climbs to a girl's window while her father keeps watch, they chat, she
is pampered at a spa, made up and dressed, a greeting card is composed, and
they meet for a dinner date that ends with a proposal: seven small touch
levels played with the mouse, with no adverts and nothing sent anywhere.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME roselune)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "roselune-data (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME roselune-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_DESCRIPTION "pictures, sounds and voices of the picture story Roselune
The asset pack of Roselune, a short interactive picture story for
children: its pictures at three densities, its sounds, voices, music,
particles and font.")
include(CPack)
