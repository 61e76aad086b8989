# The loopback HTTP servers of the tests use cpp-httplib. Debian's package compiles its code
# into a shared library, so the tests link it (the engine and the game never do).
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)

function(stonewake_link_test_httplib)
    if(TARGET test_support)
        target_link_libraries(test_support PUBLIC PkgConfig::CPPHTTPLIB)
    endif()
endfunction()
# The test targets are made after this file is read; link once they exist.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL stonewake_link_test_httplib)
