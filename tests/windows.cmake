# The suites built for Windows and run under Wine (make test-windows). A
# suite runs there unless it needs something Windows does not have; each
# such one is registered as a skipped test that names why, so CTest's
# summary lists it. A new suite must be put in one of the two lists.
set(TARVELIN_WINDOWS_SUITES
    tst_atomicfile_windows tst_textformat tst_blit tst_blitrandom tst_buildlistmodel tst_pictureload tst_layers
    tst_redrawrandom tst_palette tst_framematch tst_magnifierrenderer tst_animationrenderer tst_keymap tst_frameset_windows
    tst_console_windows tst_edithistory tst_jsdreader tst_listactions tst_listfile
    tst_assets tst_buildlist tst_windowinput tst_offsetsinput tst_qttranslation tst_canvasinput tst_magnifier tst_animation tst_keyboard tst_repaint tst_captionlabel tst_shippedpictures
    tst_stioffsets tst_stiframes tst_stiwindow tst_programfolders tst_recent tst_longwork
    tst_sti tst_jsdbuild tst_jsdfile tst_window tst_windowlanguage tst_commandline tst_buildcommand)

set(TARVELIN_WINDOWS_SKIPPED
    tst_includes "reads the source tree, which is the same for every system"
    tst_language "compares the window with references drawn by the Linux fonts"
    tst_translations "runs the build machine's lupdate over the source tree and the Linux program"
    tst_atomicfile "breaks the Linux writer's system calls (a preloaded shim, fork, RLIMIT_FSIZE, a tmpfs in a mount namespace)"
    tst_paste "limits memory and file size with setrlimit and a tmpfs in a mount namespace"
    tst_fileinput "counts the system calls a listing makes, interposed with dlsym (callwatch.h)"
    tst_frames "counts the system calls a listing makes, interposed with dlsym (callwatch.h)"
    tst_clipboard_x11 "starts an X server of its own"
    tst_messages_x11 "starts an X server of its own, with openbox"
    tst_magnifierplace_x11 "starts an X server of its own, with openbox"
    tst_basecode "makes a FIFO and closes a folder by its POSIX modes (mkfifo, chmod)"
    tst_foldermemory "makes a FIFO and a device node in its folder (mkfifo, mknod)"
    tst_usertext "makes files whose names are bytes that are not UTF-8, which Windows names cannot be"
    fuzz_replays "the seeds are written while building, by a program that would have to run under Wine"
)

file(GLOB suites RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
foreach(file IN LISTS suites)
    string(REPLACE ".cpp" "" suite ${file})
    list(FIND TARVELIN_WINDOWS_SUITES ${suite} runs)
    list(FIND TARVELIN_WINDOWS_SKIPPED ${suite} skipped)
    if(runs EQUAL -1 AND skipped EQUAL -1)
        message(FATAL_ERROR "tests/windows.cmake: ${suite} is neither run nor skipped on Windows")
    endif()
endforeach()

find_package(Qt6 REQUIRED COMPONENTS Test)
foreach(suite IN LISTS TARVELIN_WINDOWS_SUITES)
    add_executable(${suite} ${suite}.cpp privateconfig.cpp)
    target_link_libraries(${suite} PRIVATE Qt6::Test tarvelin-ui tarvelin-assetgen)
    target_include_directories(${suite} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${suite} PRIVATE TARVELIN_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
    add_test(NAME ${suite} COMMAND ${suite})
    # The suites share one Windows user in one Wine prefix, and with it the
    # window's folders.json (QStandardPaths' test mode does not part it by
    # suite there); Windows refuses to replace a file that another suite
    # has open, so they take turns.
    set_tests_properties(${suite} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RESOURCE_LOCK windows-user)
endforeach()
target_compile_definitions(tst_keymap PRIVATE TARVELIN_MANUAL="${PROJECT_SOURCE_DIR}/docs/manual.md"
    TARVELIN_README="${PROJECT_SOURCE_DIR}/README.md"
    TARVELIN_CATALOGUE="${PROJECT_SOURCE_DIR}/translations/tarvelin_en.ts")
target_compile_definitions(tst_windowlanguage PRIVATE
    TARVELIN_CATALOGUE="${PROJECT_SOURCE_DIR}/translations/tarvelin_en.ts")
# Runs the program itself, in a Polish code page (Wine takes it from the
# locale), where the system's encoding is not UTF-8.
add_dependencies(tst_console_windows tarvelin)
# Run the program itself.
target_compile_definitions(tst_commandline PRIVATE TARVELIN_EXE="$<TARGET_FILE:tarvelin>")
add_dependencies(tst_commandline tarvelin)
target_compile_definitions(tst_buildcommand PRIVATE TARVELIN_BINARY="$<TARGET_FILE:tarvelin>")
add_dependencies(tst_buildcommand tarvelin)
target_compile_definitions(tst_programfolders PRIVATE TARVELIN_BINARY="$<TARGET_FILE:tarvelin>")
add_dependencies(tst_programfolders tarvelin)
set_tests_properties(tst_console_windows PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=pl_PL.UTF-8")

list(LENGTH TARVELIN_WINDOWS_SKIPPED count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 2)
    math(EXPR why_at "${at} + 1")
    list(GET TARVELIN_WINDOWS_SKIPPED ${at} suite)
    list(GET TARVELIN_WINDOWS_SKIPPED ${why_at} why)
    add_test(NAME ${suite} COMMAND ${CMAKE_COMMAND} -E echo "skipped on Windows: ${suite} ${why}")
    set_tests_properties(${suite} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped on Windows")
endforeach()
