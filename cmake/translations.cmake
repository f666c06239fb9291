# The program's catalogues: each translations/tarvelin_CODE.ts made into a
# .qm by lrelease as the program is built, laid in translations/ beside it
# (cli/qttranslation.h), as the Windows forms carry it too. Polish is the
# source language and has no catalogue.
set(TARVELIN_LANGUAGES en)
# The build machine's tools, for the cross build too: a catalogue is the
# same on every system.
find_program(TARVELIN_LRELEASE lrelease HINTS /usr/lib/qt6/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(TARVELIN_LUPDATE lupdate HINTS /usr/lib/qt6/bin NO_CMAKE_FIND_ROOT_PATH)
set(TARVELIN_TRANSLATIONS_DIR ${CMAKE_BINARY_DIR}/translations)
set(TARVELIN_QM_FILES "")
foreach(language IN LISTS TARVELIN_LANGUAGES)
    set(ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/tarvelin_${language}.ts)
    set(qm ${TARVELIN_TRANSLATIONS_DIR}/tarvelin_${language}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVELIN_TRANSLATIONS_DIR}
        COMMAND ${TARVELIN_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        COMMENT "Making the ${language} catalogue"
        VERBATIM)
    list(APPEND TARVELIN_QM_FILES ${qm})
endforeach()
add_custom_target(tarvelin-translations ALL DEPENDS ${TARVELIN_QM_FILES})
add_dependencies(tarvelin tarvelin-translations)

# make translations: the texts of the sources into every catalogue, new ones
# unfinished, those gone dropped (tests/tst_translations fails on either).
# With the include path, lupdate follows the includes and names a class's
# texts as tr() looks them up, namespace and all.
set(TARVELIN_TEXT_FOLDERS base render pictures sti jsd core history cli ui)
if(TARVELIN_LUPDATE)
    foreach(language IN LISTS TARVELIN_LANGUAGES)
        list(APPEND TARVELIN_LUPDATE_COMMANDS COMMAND ${TARVELIN_LUPDATE} -silent -locations none -no-obsolete -I .
             -source-language pl -target-language ${language} ${TARVELIN_TEXT_FOLDERS}
             -ts translations/tarvelin_${language}.ts)
    endforeach()
    add_custom_target(lupdate ${TARVELIN_LUPDATE_COMMANDS}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} VERBATIM)
endif()
