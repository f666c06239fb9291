# The program as users install it: the icon in every size the desktops
# take, and on Linux the files of a Debian package (make deb), on Windows
# the icon, version and manifest inside tarvelin.exe (make windows).

# The icon's BMPs made into the hicolor theme's PNGs and a Windows icon
# file, by the build machine's own tarvelin-icons, as the pictures are
# unpacked.
set(TARVELIN_ICON_SIZES 16 32 48 64 128 256)
set(TARVELIN_ICON_BMPS assets/icon/icon16.bmp assets/icon/icon32.bmp assets/desktop/icon48.bmp
    assets/desktop/icon64.bmp assets/desktop/icon128.bmp assets/desktop/icon256.bmp)
set(TARVELIN_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(TARVELIN_ICON_OUTPUTS ${TARVELIN_ICON_DIR}/tarvelin.ico)
foreach(size IN LISTS TARVELIN_ICON_SIZES)
    list(APPEND TARVELIN_ICON_OUTPUTS ${TARVELIN_ICON_DIR}/hicolor/${size}x${size}/apps/tarvelin.png)
endforeach()
if(CMAKE_CROSSCOMPILING)
    set(TARVELIN_HOST_ICONS "" CACHE FILEPATH "tarvelin-icons built for the build machine")
    set(TARVELIN_ICONER ${TARVELIN_HOST_ICONS})
    set(TARVELIN_ICONER_DEPENDS ${TARVELIN_HOST_ICONS})
else()
    set(TARVELIN_ICONER $<TARGET_FILE:tarvelin-icons>)
    set(TARVELIN_ICONER_DEPENDS tarvelin-icons)
endif()
add_custom_command(OUTPUT ${TARVELIN_ICON_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${TARVELIN_ICONER} ${TARVELIN_ICON_DIR} ${TARVELIN_ICON_BMPS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DEPENDS ${TARVELIN_ICONER_DEPENDS} ${TARVELIN_ICON_BMPS}
    COMMENT "Making the icon's PNGs and Windows icon file"
    VERBATIM)
add_custom_target(tarvelin-icon-files ALL DEPENDS ${TARVELIN_ICON_OUTPUTS})

if(WIN32)
    # Explorer, shortcuts and the taskbar show the icon and the version
    # from the program's resources.
    enable_language(RC)
    set(TARVELIN_ICON_FILE ${TARVELIN_ICON_DIR}/tarvelin.ico)
    set(TARVELIN_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/generated/tarvelin.manifest)
    configure_file(tools/windows/tarvelin.manifest ${TARVELIN_MANIFEST_FILE} @ONLY)
    configure_file(tools/windows/tarvelin.rc.in ${CMAKE_CURRENT_BINARY_DIR}/generated/tarvelin.rc @ONLY)
    target_sources(tarvelin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/tarvelin.rc)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/generated/tarvelin.rc PROPERTIES
        OBJECT_DEPENDS "${TARVELIN_ICON_FILE};${TARVELIN_MANIFEST_FILE}")
    add_dependencies(tarvelin tarvelin-icon-files)
    return()
endif()

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS tarvelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Found from the program as ../share/tarvelin (base/programfolders.h).
install(DIRECTORY assets/IMAGES assets/JSD DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvelin)
install(FILES ${TARVELIN_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvelin/translations)
install(FILES tools/linux/tarvelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES tools/linux/tarvelin-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME tarvelin.xml)
install(FILES tools/linux/org.tarvelin.tarvelin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS TARVELIN_ICON_SIZES)
    install(FILES ${TARVELIN_ICON_DIR}/hicolor/${size}x${size}/apps/tarvelin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The man page and the changelog compressed as Debian wants them: gzip -9n,
# no name or time inside, so the same sources give the same bytes. The
# changelog's one entry is this version, dated as the metainfo's newest
# release.
file(STRINGS tools/linux/org.tarvelin.tarvelin.metainfo.xml TARVELIN_RELEASE
     REGEX "<release version=" LIMIT_COUNT 1)
string(REGEX REPLACE ".*version=\"([^\"]*)\" date=\"([^\"]*)\".*" "\\1;\\2" TARVELIN_RELEASE "${TARVELIN_RELEASE}")
list(GET TARVELIN_RELEASE 0 TARVELIN_RELEASE_VERSION)
list(GET TARVELIN_RELEASE 1 TARVELIN_RELEASE_DATE)
if(NOT TARVELIN_RELEASE_VERSION STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "tools/linux/org.tarvelin.tarvelin.metainfo.xml: the newest release is "
        "${TARVELIN_RELEASE_VERSION}, the project's version ${PROJECT_VERSION}")
endif()
set(TARVELIN_MAINTAINER "The Tarvelin developers <tarvelin@users.noreply.invalid>" CACHE STRING
    "The Debian package's maintainer")
# The date in the changelog's own form, its weekday from the date
# (days since 1970 by the civil calendar, then CMake's own formatting).
string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" matched "${TARVELIN_RELEASE_DATE}")
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(day ${CMAKE_MATCH_3})
# March first, so a leap day ends the year.
if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
else()
    math(EXPR month "${month} - 3")
endif()
math(EXPR year_of_era "${year} % 400")
math(EXPR days "(${year} / 400) * 146097 + ${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
math(EXPR seconds "${days} * 86400")
set(ENV{SOURCE_DATE_EPOCH} ${seconds})
string(TIMESTAMP TARVELIN_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${source_date_epoch}")
set(TARVELIN_DOC_BUILD ${CMAKE_CURRENT_BINARY_DIR}/doc)
configure_file(tools/linux/tarvelin.1 ${TARVELIN_DOC_BUILD}/tarvelin.1 @ONLY)
configure_file(tools/linux/changelog.in ${TARVELIN_DOC_BUILD}/changelog @ONLY)
find_program(TARVELIN_GZIP gzip REQUIRED)
foreach(file tarvelin.1 changelog)
    add_custom_command(OUTPUT ${TARVELIN_DOC_BUILD}/${file}.gz
        COMMAND ${TARVELIN_GZIP} -9nf -k ${file}
        WORKING_DIRECTORY ${TARVELIN_DOC_BUILD}
        DEPENDS ${TARVELIN_DOC_BUILD}/${file}
        VERBATIM)
    list(APPEND TARVELIN_DOC_OUTPUTS ${TARVELIN_DOC_BUILD}/${file}.gz)
endforeach()
add_custom_target(tarvelin-doc-files ALL DEPENDS ${TARVELIN_DOC_OUTPUTS})
install(FILES ${TARVELIN_DOC_BUILD}/tarvelin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TARVELIN_DOC_BUILD}/changelog.gz tools/linux/copyright docs/manual.md docs/window.png
    docs/magnifier.png docs/magnifier-previous.png docs/magnifier-game.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvelin)

# make deb: the package, its dependencies from what the program links
# (dpkg-shlibdeps), the program stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure image and shadow offsets, build JSD files")
set(CPACK_PACKAGE_DESCRIPTION "Tarvelin is a small desktop tool for people who prepare STI images and JSD
files. Its measuring workspace composites an image and its shadow with a
floor cell and a box picture on one canvas, and shows in pixels how far the
image and the shadow lie from the cell as you move them.

It opens pictures and frame sets, writes the measured offsets into STI
files and makes new ones from frames; its JSD builder writes a JSD file
from template records. The builds and STI writes also run from the command
line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name when the first PCX or TGA picture is read, not linked;
# the Qt plugins the window needs to show and read pictures likewise.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-image-2.0-0, qt6-qpa-plugins, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
