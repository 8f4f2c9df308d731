# A short, fixed-seed run of each fuzz target, in a build that has them (fuzz preset with tests
# switched on). Elsewhere this registers nothing.
if(TAMVELOR_BUILD_FUZZ)
    foreach(target fuzz_catalogue fuzz_vocabulary fuzz_filter)
        add_test(NAME ${target}_smoke COMMAND ${target} -runs=20000 -seed=1251)
        set_tests_properties(${target}_smoke PROPERTIES TIMEOUT 120)
    endforeach()
endif()
