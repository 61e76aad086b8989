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

# The same assets read by the engine's own loaders (tests/content/*.cpp).
file(GLOB CONTENT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/content/*.cpp)
if(CONTENT_TEST_SOURCES AND NOT STONEWAKE_FUZZ)
    include(GoogleTest)
    add_executable(content_tests ${CONTENT_TEST_SOURCES})
    target_compile_options(content_tests PRIVATE ${WARNINGS})
    target_link_libraries(content_tests PRIVATE test_support GTest::gtest_main)
    gtest_discover_tests(content_tests DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 300)
endif()
