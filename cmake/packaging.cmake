# What `cmake --install` puts where, and the Debian package CPack makes of
# it (`make deb`). Every program of RUK_PROGRAMS goes to bin with its man
# page man/<program>.1; the data files' page is man/rukanda.5.
include(GNUInstallDirs)

install(TARGETS ${RUK_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program ${RUK_PROGRAMS})
  install(FILES ${PROJECT_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/man/rukanda.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
# CMAKE_INSTALL_DOCDIR is share/doc/<project>.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/samples/MASTER.LST ${PROJECT_SOURCE_DIR}/samples/NEWUPLDS.LST
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/samples)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Rukanda Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file-listing compilers and full-screen viewer for a BBS sysop")
set(CPACK_PACKAGE_DESCRIPTION
    "Compiles the plain-text file listings of a bulletin board (Wildcat! and\n\
PCBoard styles) into compact random-access files, one per file area, with an\n\
area list, and offers a full-screen 80 x 25 viewer to page, search and print\n\
them; an area-list manager names the areas and their header lines, and an\n\
exporter writes the areas out as JSON, CSV, FILES.BBS, DESCRIPT.ION, a master\n\
listing or static web pages.")
set(CPACK_PACKAGE_CONTACT "Rukanda maintainers <maintainers@rukanda.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The Depends line from the libraries the programs are linked with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The door sends callers' downloads with lrzsz's sz.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS lrzsz)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
