# Holds a hand-written man page or completion script to the program's own --help: every option
# the help lists must be in it, and every long option it names must be in the help. With OUTPUT,
# writes the checked file there compressed as Debian wants man pages (gzip -9n: no name, no time).
#
#   cmake -DPROGRAM=<exe> -DCOMMANDS="check;dump;search" -DSOURCE=<file> [-DOUTPUT=<file.gz>]
#         -P check_against_help.cmake

cmake_minimum_required(VERSION 3.25)

function(help_of out)
    execute_process(COMMAND ${PROGRAM} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} --help: exit status ${status}")
    endif()
    # The examples name other programs' options (jq -r, iconv -f): only what stands before them.
    string(FIND "${text}" "Примеры:" examples)
    if(examples GREATER -1)
        string(SUBSTRING "${text}" 0 ${examples} text)
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(help)
foreach(command IN LISTS COMMANDS)
    help_of(command_help ${command})
    string(APPEND help "\n${command_help}")
endforeach()

string(REGEX MATCHALL "(^|[ ,\n])--?[A-Za-z][A-Za-z-]*" options "${help}")
list(TRANSFORM options REPLACE "^[ ,\n]" "")
list(REMOVE_DUPLICATES options)
if(NOT options)
    message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()

file(READ "${SOURCE}" source)
# Roff writes a dash as \- and switches fonts with \fB, \fI, \fR.
string(REPLACE "\\-" "-" plain "${source}")
string(REGEX REPLACE "\\\\f[BIRP]" "" plain "${plain}")

foreach(word IN LISTS options COMMANDS)
    string(REGEX MATCH "(^|[^A-Za-z-])${word}([^A-Za-z-]|$)" found "${plain}")
    if(NOT found)
        message(FATAL_ERROR "${SOURCE} does not name ${word}, which ${PROGRAM} --help lists")
    endif()
endforeach()

string(REGEX MATCHALL "(^|[^A-Za-z-])--[a-z][a-z-]*" named "${plain}")
list(TRANSFORM named REPLACE "^[^-]" "")
list(REMOVE_DUPLICATES named)
foreach(word IN LISTS named)
    if(NOT word IN_LIST options)
        message(FATAL_ERROR "${SOURCE} names ${word}, which ${PROGRAM} --help does not list")
    endif()
endforeach()

if(OUTPUT)
    execute_process(COMMAND gzip -9n -c "${SOURCE}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(REMOVE "${OUTPUT}")
        message(FATAL_ERROR "gzip failed on ${SOURCE}")
    endif()
endif()
