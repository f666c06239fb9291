# Copies assets/IMAGES and assets/JSD beside the program, leaving alone every
# file that is already there so a modder's own pictures and records survive a
# rebuild.
foreach(folder IMAGES JSD)
    file(MAKE_DIRECTORY "${DEST}/${folder}")
    file(GLOB files RELATIVE "${SOURCE}/${folder}" "${SOURCE}/${folder}/*")
    foreach(name IN LISTS files)
        if(NOT EXISTS "${DEST}/${folder}/${name}")
            file(COPY "${SOURCE}/${folder}/${name}" DESTINATION "${DEST}/${folder}")
        endif()
    endforeach()
endforeach()
