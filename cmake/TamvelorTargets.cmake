# Helpers that keep the build graph explicit: each library names the one folder it owns, and each
# test is registered once, by name, with its sources.

# Lets users of `target` include its headers as "<folder>/<header>.h" (for example
# "catalogue/fields.h") without putting the whole source tree on their include path: the target's
# include folder in the build tree holds a link to its own source folder and nothing else, so the
# core cannot reach a window header by accident, and a folder's users see only what they link.
function(tamvelor_expose_folder target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC COPY_ON_ERROR)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
    else()
        target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
    endif()
endfunction()

set(TAMVELOR_TEST_DATA ${PROJECT_SOURCE_DIR}/tests/data)

# A GoogleTest executable whose tests CTest discovers one by one.
#   tamvelor_add_gtest(core_tests SOURCES a_test.cpp … LIBRARIES lib …)
function(tamvelor_add_gtest name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE TAMVELOR_TEST_DATA="${TAMVELOR_TEST_DATA}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# A Qt Test executable, run on the offscreen platform.
#   tamvelor_add_qt_test(tst_name SOURCES tst_name.cpp … LIBRARIES lib …)
function(tamvelor_add_qt_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} Qt6::Test)
    target_compile_definitions(${name} PRIVATE TAMVELOR_TEST_DATA="${TAMVELOR_TEST_DATA}"
                                               TAMVELOR_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# A Windows program's version information and application manifest (resources/program.rc.in,
# resources/tamvelor.manifest), and its icon when one is named.
#   tamvelor_windows_resources(target "Описание программы" [ICON path/to/icon.ico])
function(tamvelor_windows_resources target description)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "ICON" "")
    enable_language(RC)
    set(PROGRAM_NAME ${target})
    set(PROGRAM_DESCRIPTION ${description})
    set(PROGRAM_MANIFEST ${PROJECT_SOURCE_DIR}/resources/tamvelor.manifest)
    set(PROGRAM_ICON_LINE "")
    if(arg_ICON)
        set(PROGRAM_ICON_LINE "IDI_ICON1 ICON \"${arg_ICON}\"")
    endif()
    set(TAMVELOR_COPYRIGHT "2026 Tamvelor developers")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/program.rc.in ${script} @ONLY)
    # windres reads neither the manifest nor the icon as a dependency of its own.
    set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${PROGRAM_MANIFEST};${arg_ICON}")
    target_sources(${target} PRIVATE ${script})
endfunction()
