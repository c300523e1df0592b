# cmake --install: the program in HURTLE_INSTALL_BINDIR, its clip encoder module in HURTLE_INSTALL_LIBDIR, its assets in HURTLE_INSTALL_DATADIR/assets
# (where Paths::AssetsDir looks from the program's folder, see InstallLayout.cmake), the manual page,
# and the desktop entry, its metadata and the icons where desktops and software centres find them.
install(TARGETS hurtle RUNTIME DESTINATION ${HURTLE_INSTALL_BINDIR})
install(TARGETS hurtle_clip_encoder LIBRARY DESTINATION ${HURTLE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${HURTLE_INSTALL_DATADIR}/assets)
install(FILES ${PROJECT_SOURCE_DIR}/share/hurtle.6 DESTINATION ${HURTLE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/share/hurtle.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/org.example.Hurtle.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/share/icons/hurtle.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/share/icons/hurtle.png DESTINATION share/icons/hicolor/256x256/apps)
