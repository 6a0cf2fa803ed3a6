# add_cartana_test(<name>
#     SOURCES <files...>
#     [LIBS <targets...>]
#     [GUI]        needs a QApplication; runs on the offscreen platform
#     [GL]         needs a real GL context; runs on the X display (xvfb-run) with GLX
#     [QT_MAIN]    link the Qt-aware gtest main (implied by GUI and GL)
#     [TIMEOUT <seconds>]
#     [DEPENDS <targets...>])   targets the test needs built (plug-ins it loads)
function(add_cartana_test name)
    if(NOT CARTANA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "GUI;GL;QT_MAIN" "TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    if(ARG_GUI OR ARG_GL OR ARG_QT_MAIN)
        target_link_libraries(${name} PRIVATE cartana_gtest_qt_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    cartana_set_warnings(${name})
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set(env "CARTANA_PLUGIN_DIR=${CARTANA_PLUGIN_DIR}" "CARTANA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            "CARTANA_BINARY_DIR=${CMAKE_BINARY_DIR}" "QT_HASH_SEED=0")
    if(ARG_GL)
        list(APPEND env "QT_XCB_GL_INTEGRATION=xcb_glx" "QT_QPA_PLATFORM=xcb")
        set_property(TEST ${name} APPEND PROPERTY LABELS gl)
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_property(TEST ${name} PROPERTY ENVIRONMENT ${env})
    if(ARG_TIMEOUT)
        set_property(TEST ${name} PROPERTY TIMEOUT ${ARG_TIMEOUT})
    else()
        set_property(TEST ${name} PROPERTY TIMEOUT 300)
    endif()
endfunction()

# The Qt-aware gtest main: a QApplication around the test run, so widgets, GL and
# queued signals work in tests.
if(CARTANA_BUILD_TESTS AND NOT TARGET cartana_gtest_qt_main)
    add_library(cartana_gtest_qt_main STATIC ${CMAKE_CURRENT_LIST_DIR}/gtest_qt_main.cpp)
    target_link_libraries(cartana_gtest_qt_main PUBLIC Qt5::Widgets GTest::gtest)
endif()
