# What a desktop needs besides the program, and the Debian package for lab PCs:
# `cpack -G DEB` in the build folder makes perception_<version>_<arch>.deb.

set(PERCEPTION_APP_ID org.perceptionlab.Perception)
set(PERCEPTION_PACKAGE_MAINTAINER "Perception developers <perception@users.noreply.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

# The launcher, the icon and the metainfo carry the application's id, so
# software centres tie them together.
install(FILES data/${PERCEPTION_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${PERCEPTION_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/${PERCEPTION_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Compressed as Debian wants them: at most, and without a time stamp, so the
# package is the same at every build.
set(perception_gzipped)
foreach(doc perception.1 debian/changelog)
  get_filename_component(name ${doc} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${CMAKE_CURRENT_SOURCE_DIR}/data/${doc} ${out}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/${doc} VERBATIM)
  list(APPEND perception_gzipped ${out})
endforeach()
add_custom_target(perception_docs ALL DEPENDS ${perception_gzipped})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/perception.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME perception)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PERCEPTION_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ergonomics laboratory work on perceiving briefly shown symbols
The program measures how the probability P(t) of correctly recognising a
group of briefly shown symbols depends on the exposure time t (55 to 990 ms
in steps of 55 ms), for one subject in two series or for a group of up to
100 subjects, and shows the results as a table and a graph. Its user
interface is in Russian, or in English where the user's language is English.")
# The libraries come from what the program links (Qt, xcb, GSL for the fit:
# libgsl27, which brings libgslcblas0); the symbol font is read at run time,
# so it is named here, and so is Qt's own translation of its dialogs, read
# at start under a Russian interface.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
include(CPack)
