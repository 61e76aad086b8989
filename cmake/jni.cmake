# The JNI bridge for the Android shell: the game and the engine with the bridge's entry points
# as one shared library (what the shell loads), and a test that runs it inside a real JVM
# with small Java classes of ours, compiled here with javac.
if(NOT STONEWAKE_JNI OR STONEWAKE_FUZZ)
    return()
endif()

find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
    message(WARNING "STONEWAKE_JNI is on but no JDK was found (jni.h, libjvm, javac): the JNI bridge is not built")
    return()
endif()

# The static libraries go whole into a shared one.
set_target_properties(engine game PROPERTIES POSITION_INDEPENDENT_CODE ON)

file(GLOB JNI_BRIDGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/platform/jni/*.cpp)
add_library(stonewake_jni SHARED ${JNI_BRIDGE_SOURCES})
target_compile_options(stonewake_jni PRIVATE ${WARNINGS})
target_include_directories(stonewake_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_include_directories(stonewake_jni PUBLIC ${CMAKE_SOURCE_DIR})
# PRIVATE: whoever links the bridge reaches the game through it, never through a second copy.
target_link_libraries(stonewake_jni PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,game,engine>")
# The game names the engine again, without the feature; make that mention whole too.
set_target_properties(stonewake_jni PROPERTIES LINK_LIBRARY_OVERRIDE_engine WHOLE_ARCHIVE)

if(NOT TARGET GTest::gtest)
    return()
endif()

file(GLOB_RECURSE JNI_TEST_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/jni/*.java)
set(JNI_TEST_CLASSES ${CMAKE_BINARY_DIR}/jni_test_classes)
add_custom_command(OUTPUT ${JNI_TEST_CLASSES}/compiled.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${JNI_TEST_CLASSES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JNI_TEST_CLASSES}
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${JNI_TEST_CLASSES} ${JNI_TEST_JAVA_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${JNI_TEST_CLASSES}/compiled.stamp
    DEPENDS ${JNI_TEST_JAVA_SOURCES}
    COMMENT "Compiling the Java classes of the JNI bridge test")
add_custom_target(jni_test_classes ALL DEPENDS ${JNI_TEST_CLASSES}/compiled.stamp)

# The source is not named .cpp so that the game_tests glob leaves it alone: it needs the
# bridge library and a JVM, which game_tests has neither of.
add_executable(jni_tests ${CMAKE_SOURCE_DIR}/tests/game/platform/jni/JvmBridgeTest.cc)
target_compile_options(jni_tests PRIVATE ${WARNINGS})
target_link_libraries(jni_tests PRIVATE stonewake_jni ${JAVA_JVM_LIBRARY} GTest::gtest GTest::gtest_main
    nlohmann_json::nlohmann_json)
target_compile_definitions(jni_tests PRIVATE
    STONEWAKE_JNI_CLASSES="${JNI_TEST_CLASSES}"
    STONEWAKE_JNI_LIBRARY="$<TARGET_FILE:stonewake_jni>")
add_dependencies(jni_tests jni_test_classes)

# The JVM uses SIGSEGV for its own ends (null checks, safepoints), so the sanitizer must leave
# that signal to it; its own allocations live until exit, which is no leak of ours.
add_test(NAME jni_bridge COMMAND jni_tests)
set_tests_properties(jni_bridge PROPERTIES TIMEOUT 120
    ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
