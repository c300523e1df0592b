# Where cmake --install puts the program and its data, relative to the prefix. The defaults suit a
# user's prefix (bin/hurtle, share/hurtle/assets); a distribution lays games out as it wants, as
# the Debian package does with -DHURTLE_INSTALL_BINDIR=games -DHURTLE_INSTALL_DATADIR=share/games/hurtle.
# The program finds its assets through the relative path from the one folder to the other, so an
# installed tree works wherever it is unpacked.
set(HURTLE_INSTALL_BINDIR "bin" CACHE STRING "Folder of the program, relative to the install prefix")
set(HURTLE_INSTALL_DATADIR "share/hurtle" CACHE STRING "Folder of the game's data (assets/), relative to the install prefix")
set(HURTLE_INSTALL_LIBDIR "lib/hurtle" CACHE STRING "Folder of the program's own modules (the clip encoder), relative to the install prefix")
set(HURTLE_INSTALL_MANDIR "share/man" CACHE STRING "Folder of the manual pages, relative to the install prefix")
option(HURTLE_SOURCE_ASSETS_FALLBACK "Let the program fall back to the source tree's assets" ON)
foreach(dir HURTLE_INSTALL_BINDIR HURTLE_INSTALL_DATADIR HURTLE_INSTALL_LIBDIR HURTLE_INSTALL_MANDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix, not ${${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH HURTLE_ASSETS_FROM_BINDIR "/prefix/${HURTLE_INSTALL_BINDIR}" "/prefix/${HURTLE_INSTALL_DATADIR}/assets")
file(RELATIVE_PATH HURTLE_CLIP_MODULE_FROM_BINDIR "/prefix/${HURTLE_INSTALL_BINDIR}" "/prefix/${HURTLE_INSTALL_LIBDIR}/hurtle-clip-encoder.so")
