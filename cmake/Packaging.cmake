# How the app installs (GNUInstallDirs) and how CPack makes a Debian package of it.
#   bin/vexelbrush                                  the app, stripped in every build but Debug
#   share/vexelbrush/                               its assets, found relative to the binary
#   share/applications, share/metainfo, share/icons the desktop entry, AppStream data, icons
#   share/man/man1/vexelbrush.1.gz                  the manual page, made from the command line
#   share/doc/vexelbrush/                           copyright and changelog
include(GNUInstallDirs)

set(VX_APP_ID "app.vexelbrush.skineditor")
set(VX_MAINTAINER "The Vexelbrush team <team@vexelbrush.app>")
# The release's date, in the two forms the metainfo and the Debian changelog want.
set(VX_RELEASE_DATE "2026-12-25")
set(VX_RELEASE_DATE_RFC2822 "Fri, 25 Dec 2026 12:00:00 +0000")
option(VX_BUNDLE_FONTS "Install the fonts of assets/fonts (off: use fonts-dejavu-core's)" OFF)

set(VX_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/vexelbrush")
set(VX_GEN "${CMAKE_BINARY_DIR}/packaging")

install(CODE "set(CMAKE_INSTALL_DO_STRIP $<IF:$<CONFIG:Debug>,FALSE,TRUE>)")
install(TARGETS vexelbrush RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(font_rule PATTERN "*.ttf" EXCLUDE)
if(VX_BUNDLE_FONTS)
  set(font_rule)
endif()
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vexelbrush
  PATTERN "README.md" EXCLUDE ${font_rule})

install(FILES data/${VX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/${VX_APP_ID}.metainfo.xml.in ${VX_GEN}/${VX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${VX_GEN}/${VX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The copyright file carries the licence texts themselves, from the files that hold them.
function(vx_debian_paragraph out file)
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(text "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
vx_debian_paragraph(VX_LICENSE_TEXT ${CMAKE_SOURCE_DIR}/LICENSE)
# The font notice is the fenced block of assets/fonts/README.md.
file(READ assets/fonts/README.md fonts_readme)
string(REGEX MATCH "```\n(.*)\n```" _ "${fonts_readme}")
file(WRITE ${VX_GEN}/font-licence.txt "${CMAKE_MATCH_1}\n")
vx_debian_paragraph(VX_FONT_LICENSE_TEXT ${VX_GEN}/font-licence.txt)
configure_file(packaging/debian/copyright.in ${VX_GEN}/copyright @ONLY)
configure_file(packaging/debian/changelog.in ${VX_GEN}/changelog @ONLY)

find_program(VX_GZIP gzip REQUIRED)
# gzip -n: no name or time stamp inside, so the same sources give the same bytes.
add_custom_command(OUTPUT ${VX_GEN}/changelog.gz
  COMMAND ${VX_GZIP} -9nkf ${VX_GEN}/changelog
  DEPENDS ${VX_GEN}/changelog VERBATIM)
add_custom_command(OUTPUT ${VX_GEN}/vexelbrush.1 ${VX_GEN}/vexelbrush.1.gz
  COMMAND make_manpage ${PROJECT_VERSION} ${VX_GEN}/vexelbrush.1
  COMMAND ${VX_GZIP} -9nkf ${VX_GEN}/vexelbrush.1
  DEPENDS make_manpage VERBATIM)
add_custom_target(vx_packaging_files ALL
  DEPENDS ${VX_GEN}/changelog.gz ${VX_GEN}/vexelbrush.1.gz)

install(FILES ${VX_GEN}/vexelbrush.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VX_GEN}/copyright ${VX_GEN}/changelog.gz DESTINATION ${VX_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexelbrush)
set(CPACK_PACKAGE_VENDOR "The Vexelbrush team")
set(CPACK_PACKAGE_CONTACT "${VX_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint Minecraft skins on a 3D character")
# Wrapped by hand: a Debian description's lines stay under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [=[
Vexelbrush paints Minecraft character skins (64x64 PNG images, the legacy
64x32 layout read and upgraded) on a rotatable 3D character built of one
coloured cell per skin pixel. It has a pencil whose fast strokes are joined
by straight runs, a bucket that fills one face, an eraser and an eyedropper,
a 56-colour palette, an HSV picker and hex codes, undo and redo, and hiding
of body parts and the clothing layer.

Skins come from the default skin, an image file, a player's skin looked up
by name, a random player's or an online catalogue, and go to the pictures
folder or the game's custom-skin file. The work is saved every three
seconds.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vexelbrush.app/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens the GL and EGL libraries at run time; no link names them, so shlibdeps cannot.
# libegl1 brings Mesa's EGL (libegl-mesa0), whose surfaceless platform --render draws on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

# Natively only: it runs the installed binary as a user would, with no emulator in between.
if(VX_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
  configure_file(tests/install/install_test.sh ${VX_GEN}/install_test.sh @ONLY)
  add_test(NAME install_prefix COMMAND bash ${VX_GEN}/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_prefix PROPERTIES LABELS "xvfb;install" TIMEOUT 300)
endif()
