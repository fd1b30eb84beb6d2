# What `cmake --install` puts where, in the layout a Linux desktop expects:
#   bin/kerbside                                        the game
#   share/kerbside/                                     its content (found beside bin/)
#   share/applications/com.kerbside.game.desktop        the desktop entry
#   share/metainfo/com.kerbside.game.metainfo.xml       the software centres' description
#   share/icons/hicolor/{48x48,128x128,256x256,scalable}/apps/   the icon
#   share/man/man6/kerbside.6                           the manual page
#   share/doc/kerbside/                                 licence and read-me
# The fonts the game draws with are the system's (fonts-dejavu-core), not shipped.
set(kerbside_dist "${PROJECT_SOURCE_DIR}/dist")

install(TARGETS kerbside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kerbside
        PATTERN "*.md" EXCLUDE
        PATTERN "*.pot" EXCLUDE)
install(FILES "${kerbside_dist}/${KERBSIDE_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${kerbside_dist}/${KERBSIDE_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY "${kerbside_dist}/icons/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file("${kerbside_dist}/kerbside.6.in" "${PROJECT_BINARY_DIR}/kerbside.6" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/kerbside.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/README.md"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
