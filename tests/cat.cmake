# tamvelor-cat: its commands run in-process through tamvelor_cat_lib, and a few runs go through
# the built executable itself.
if(TARGET tamvelor-cat)
    find_package(nlohmann_json REQUIRED)
    tamvelor_add_gtest(cat_tests
        SOURCES
            cat/bad_input_test.cpp
            cat/cat_support.cpp
            cat/check_test.cpp
            cat/covers_test.cpp
            cat/csv_parts_test.cpp
            cat/csv_pieces_test.cpp
            cat/conventions_test.cpp
            cat/dump_test.cpp
            cat/executable_test.cpp
            cat/exit_code_test.cpp
            cat/export_test.cpp
            cat/field_names_test.cpp
            cat/import_test.cpp
            cat/package_check_test.cpp
            cat/search_test.cpp
            cat/text_blocks_test.cpp
        LIBRARIES tamvelor_cat_lib tamvelor_test_support nlohmann_json::nlohmann_json
    )
    target_compile_definitions(cat_tests PRIVATE TAMVELOR_CAT_EXE="$<TARGET_FILE:tamvelor-cat>"
                                                 TAMVELOR_VERSION="${TAMVELOR_VERSION}"
                                                 TAMVELOR_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
    add_dependencies(cat_tests tamvelor-cat)
endif()
