# Content checks: the committed assets match their sources, and the asset audit passes.
find_program(STONEWAKE_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(STONEWAKE_SYSTEM_PYTHON)
    add_test(NAME content_up_to_date
        COMMAND ${STONEWAKE_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/assetgen/build.py
                --out ${CMAKE_SOURCE_DIR}/assets --check)
    set_tests_properties(content_up_to_date PROPERTIES TIMEOUT 600)
endif()
if(STONEWAKE_SYSTEM_PYTHON)
    add_test(NAME content_audit
        COMMAND ${STONEWAKE_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/audit_assets.py
                --assets ${CMAKE_SOURCE_DIR}/assets)
    add_test(NAME content_tools
        COMMAND ${STONEWAKE_SYSTEM_PYTHON} -m unittest discover -s ${CMAKE_SOURCE_DIR}/tests/content -p "test_*.py")
endif()
