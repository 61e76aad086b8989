# The balance simulator's quick run in make test: the remote bot plays a few tasks and the
# treasure hunt's first floor for every progress profile with the build's own binary, and the
# simulator checks that its CSV, table and plot are written and that the maxed profile wins the
# first task (tools/balance.py --quick).
if(STONEWAKE_FUZZ)
    return()
endif()
find_program(STONEWAKE_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(STONEWAKE_SYSTEM_PYTHON)
    add_test(NAME balance_quick
        COMMAND ${STONEWAKE_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/balance.py --quick --jobs 2
                --out ${CMAKE_BINARY_DIR}/balance-quick --binary $<TARGET_FILE:stonewake>)
    set_tests_properties(balance_quick PROPERTIES TIMEOUT 300 COST 5000)
endif()
