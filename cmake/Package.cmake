# The installed program and its Debian package (scripts/package.sh).
#
# Everything lies under one prefix (/usr in the package): the program, the
# tool, the tool's modules and the report template together in
# lib/fixed-assets/ (each finds the others beside itself), both executables
# on PATH through relative links in bin/, the desktop entry, the icon and the
# user guide in share/. An installed copy cannot write its own folder, so it
# keeps each user's register in the user's data folder (RegisterLocation.h).

set(FA_PROGRAM_FOLDER lib/fixed-assets)
install(TARGETS fixed-assets fixed-assets-cli RUNTIME DESTINATION ${FA_PROGRAM_FOLDER})
install(TARGETS fixed-assets-cli-export fixed-assets-cli-pdf fixed-assets-cli-summary
                fixed-assets-cli-sheet
        LIBRARY DESTINATION ${FA_PROGRAM_FOLDER})
install(FILES ${FA_TEMPLATE_WORKBOOK} DESTINATION ${FA_PROGRAM_FOLDER})

# Relative, so that the links hold in any root the package is unpacked into.
set(links ${CMAKE_BINARY_DIR}/package-links)
file(MAKE_DIRECTORY ${links})
foreach(program fixed-assets fixed-assets-cli)
  file(CREATE_LINK ../${FA_PROGRAM_FOLDER}/${program} ${links}/${program} SYMBOLIC)
  install(FILES ${links}/${program} DESTINATION bin)
endforeach()

set(package ${PROJECT_SOURCE_DIR}/package)
install(FILES ${package}/fixed-assets.desktop DESTINATION share/applications)
install(FILES ${package}/icons/fixed-assets.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${package}/icons/fixed-assets-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME fixed-assets.png)
endforeach()
install(FILES ${package}/copyright DESTINATION share/doc/fixed-assets)
install(FILES ${PROJECT_SOURCE_DIR}/docs/用户手册.md ${PROJECT_SOURCE_DIR}/docs/资产清单示例.csv
        DESTINATION share/doc/fixed-assets)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION share/doc/fixed-assets)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fixed-assets)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "固定资产折旧明细表开发组 <fixed-assets@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "固定资产折旧明细表: fixed asset register and monthly depreciation")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small company's register of fixed assets and, for any month, the depreciation\nschedule per category and department, with month-end reports, workbook export,\nprinting and a login password; and the command-line tool fixed-assets-cli.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FA_HOMEPAGE})
# The libraries are found by dpkg-shlibdeps in what the programs and modules
# link. What it cannot see: the windows need a face with Chinese glyphs, and
# Qt's own texts (buttons, dialogs) read Chinese with its translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)

include(CPack)

# The package made from this build, unpacked and at work. The sanitized build
# leaves it to the plain one.
if(NOT FA_SANITIZE)
  set(package_folder ${CMAKE_BINARY_DIR}/package-test)
  add_test(NAME PackageBuild COMMAND ${PROJECT_SOURCE_DIR}/scripts/package.sh --no-build
                                     ${package_folder})
  set_tests_properties(PackageBuild PROPERTIES FIXTURES_SETUP package TIMEOUT 120
                       ENVIRONMENT FA_BUILD_DIR=${CMAKE_BINARY_DIR})
  add_test(NAME Package_test COMMAND ${PROJECT_SOURCE_DIR}/scripts/package_test.sh
                                     ${package_folder})
  add_test(NAME InstalledProgram_test
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/installed_program_test.sh ${package_folder})
  set_tests_properties(Package_test InstalledProgram_test PROPERTIES
                       FIXTURES_REQUIRED package TIMEOUT 120)
  add_test(NAME TwoRegisters_test COMMAND ${PROJECT_SOURCE_DIR}/app/TwoRegisters_test.sh
                                          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  set_tests_properties(TwoRegisters_test PROPERTIES TIMEOUT 120)
  # xvfb-run -a picks a free display by looking: two starting at once can pick the same.
  set_tests_properties(InstalledProgram_test TwoRegisters_test PROPERTIES RESOURCE_LOCK xvfb)
endif()
