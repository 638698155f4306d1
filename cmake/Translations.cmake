# The English interface. translations/perception_en.ts (Qt Linguist; the
# source texts are the program's Russian) is compiled by lrelease and built
# into the window's library as :/i18n/perception_en.qm; the .qm is never kept
# in the repository. `cmake --build --preset default --target update_translations`
# (scripts/update_translations.sh) reads the texts of core/ and ui/ into the
# .ts again; lrelease and lupdate come with Debian's qt6-l10n-tools.
find_program(PERCEPTION_LRELEASE NAMES lrelease lrelease6 lrelease-qt6
             HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)
find_program(PERCEPTION_LUPDATE NAMES lupdate lupdate6 lupdate-qt6
             HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)

set(PERCEPTION_TS_FILES ${PROJECT_SOURCE_DIR}/translations/perception_en.ts)
set(perception_qm_files)
foreach(ts IN LISTS PERCEPTION_TS_FILES)
  get_filename_component(stem ${ts} NAME_WE)
  set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/${stem}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${PERCEPTION_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND perception_qm_files ${qm})
endforeach()
qt_add_resources(perception_ui perception_translations PREFIX /i18n
                 BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n FILES ${perception_qm_files})

add_custom_target(update_translations
  COMMAND ${CMAKE_COMMAND} -E env LUPDATE=${PERCEPTION_LUPDATE}
          bash ${PROJECT_SOURCE_DIR}/scripts/update_translations.sh ${PERCEPTION_TS_FILES}
  VERBATIM)
