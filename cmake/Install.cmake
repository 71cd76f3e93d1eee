# Installing and packaging: the program, its assets in the data folder, the desktop entry, the
# AppStream metainfo, the icons (tools/icons) and the man page made from --help; CPack makes a .deb.
set(hm_data ${CMAKE_INSTALL_DATADIR}/hangar-merge)

install(TARGETS hangar-merge RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# backend/ installs hangar-merge-backend beside it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${hm_data}/assets
        PATTERN "*.md" EXCLUDE)

set(hm_desktop ${CMAKE_BINARY_DIR}/packaging/${HM_APP_ID}.desktop)
set(hm_metainfo ${CMAKE_BINARY_DIR}/packaging/${HM_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/hangar-merge.desktop.in ${hm_desktop} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/metainfo.xml.in ${hm_metainfo} @ONLY)
install(FILES ${hm_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${hm_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(hm_man ${CMAKE_BINARY_DIR}/packaging/hangar-merge.6)
add_custom_command(OUTPUT ${hm_man}
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/manpage/make_man.py
                           --exe $<TARGET_FILE:hangar-merge> --out ${hm_man}
                   DEPENDS hangar-merge ${CMAKE_SOURCE_DIR}/tools/manpage/make_man.py
                   COMMENT "Man page from --help")
add_custom_target(hm_manpage ALL DEPENDS ${hm_man})
install(FILES ${hm_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hangar-merge)
set(CPACK_PACKAGE_VENDOR "The Hangar Merge developers")
set(CPACK_PACKAGE_CONTACT "The Hangar Merge developers <developers@hangarmerge.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle merge-planes game")
set(CPACK_PACKAGE_DESCRIPTION "Buy planes into a hangar, merge equal planes into the next level and send\n them flying laps on a runway that pay coins, also while you are away.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
