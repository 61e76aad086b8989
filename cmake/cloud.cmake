# The cloud test server (tools/cloud_server): a library the sync tests start in-process, and
# the cloud_server program players run. cpp-httplib is linked here and in the tests only.
if(NOT STONEWAKE_FUZZ)
    pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)

    add_library(cloud_server_lib STATIC ${CMAKE_SOURCE_DIR}/tools/cloud_server/CloudServer.cpp)
    target_compile_options(cloud_server_lib PRIVATE ${WARNINGS})
    target_link_libraries(cloud_server_lib PUBLIC engine PRIVATE PkgConfig::CPPHTTPLIB)

    add_executable(cloud_server ${CMAKE_SOURCE_DIR}/tools/cloud_server/main.cpp)
    target_compile_options(cloud_server PRIVATE ${WARNINGS})
    target_link_libraries(cloud_server PRIVATE cloud_server_lib engine)

    function(stonewake_link_cloud_server)
        foreach(suite game_tests e2e_tests)
            if(TARGET ${suite})
                target_link_libraries(${suite} PRIVATE cloud_server_lib)
            endif()
        endforeach()
        if(TARGET e2e_tests)
            add_dependencies(e2e_tests cloud_server)
        endif()
    endfunction()
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL stonewake_link_cloud_server)
endif()
