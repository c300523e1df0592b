# cmake --install: the program in bin/, its assets in share/hurtle/assets (where Paths::AssetsDir
# looks next to the program), the desktop entry and the icons where desktops find them. The fixed
# bin/ and share/ keep that relative path intact whatever GNUInstallDirs would choose.
install(TARGETS hurtle RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/hurtle/assets)
install(FILES ${PROJECT_SOURCE_DIR}/share/hurtle.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/icons/hurtle.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/share/icons/hurtle.png DESTINATION share/icons/hicolor/256x256/apps)
