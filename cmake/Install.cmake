# What `cmake --install` puts where, and the Debian package (`make package`).
# The program finds IconPNG1.png in ../share/kestrapod relative to itself, so an
# install works under any prefix.
include(GNUInstallDirs)

install(TARGETS kestrapod RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/IconPNG1.png DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrapod)
install(FILES resources/com.orvelle.kestrapod.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres list the program from its AppStream metadata.
install(FILES resources/com.orvelle.kestrapod.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES docs/kestrapod.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(size ${KESTRAPOD_THEME_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/com.orvelle.kestrapod.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrapod)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvelle")
set(CPACK_PACKAGE_CONTACT "Orvelle <support@orvelle.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MIDI input monitor: shows every message from every MIDI input")
set(CPACK_PACKAGE_DESCRIPTION
  "Opens every MIDI input device and shows each incoming message as a row of a scrolling list: time, device, message type, channel, data bytes and note names, with colour keys. SysEx is shown byte by byte. Devices plugged in or out are followed as they come and go.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvelle.example/")
# The runtime dependencies are read off the program's own shared libraries by
# dpkg-shlibdeps: Qt 6 Widgets, PortMidi, SQLite, ALSA and what they stand on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
