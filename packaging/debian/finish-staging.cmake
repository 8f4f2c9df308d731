# Runs on the files CPack staged for the Debian package, before it packs them: strips the
# programs as Debian's own packages are stripped, and gives every file the same modes and time
# whatever the umask and the hour of the build, so that two builds of one commit pack alike.
foreach(program ${CPACK_TAMVELOR_PROGRAMS})
    execute_process(COMMAND ${CPACK_TAMVELOR_STRIP} --remove-section=.comment --remove-section=.note
                            --strip-unneeded ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${program}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(path ${staged})
    if(IS_SYMLINK ${path})
        continue()
    elseif(IS_DIRECTORY ${path})
        file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch --no-dereference
                            --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
