# tamvelor-cat: its commands run in-process through tamvelor_cat_lib, and a few runs go through
# the built executable itself.
if(TARGET tamvelor-cat)
    file(GLOB CAT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cat/*_test.cpp)
    add_executable(cat_tests ${CAT_TEST_SOURCES} cat/cat_support.cpp)
    find_package(nlohmann_json REQUIRED)
    target_link_libraries(cat_tests PRIVATE tamvelor_cat_lib tamvelor_test_support nlohmann_json::nlohmann_json GTest::gtest_main)
    target_compile_definitions(cat_tests PRIVATE TAMVELOR_TEST_DATA="${TAMVELOR_TEST_DATA}"
                                                 TAMVELOR_CAT_EXE="$<TARGET_FILE:tamvelor-cat>"
                                                 TAMVELOR_VERSION="${PROJECT_VERSION}")
    add_dependencies(cat_tests tamvelor-cat)
    gtest_discover_tests(cat_tests DISCOVERY_TIMEOUT 60)
endif()
