# The rounded box's tests and benchmark, included from the cartonry CMakeLists.
set(ROUNDED_BOX_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
set(ROUNDED_BOX_RESOURCES ${ROUNDED_BOX_DIR}/resources/boxes.qrc)

add_cartana_test(rounded_box_mesh_test
    SOURCES ${ROUNDED_BOX_DIR}/tests/rounded_box_mesh_test.cpp
    LIBS cartonry_boxes vortatest)
add_cartana_test(rounded_box_corner_test
    SOURCES ${ROUNDED_BOX_DIR}/tests/rounded_box_corner_test.cpp
    LIBS cartonry_boxes)
add_cartana_test(rounded_box_generator_test
    SOURCES ${ROUNDED_BOX_DIR}/tests/rounded_box_generator_test.cpp ${ROUNDED_BOX_RESOURCES}
    LIBS cartonry_boxes vortatest Qt5::Test QT_MAIN)
add_cartana_test(rounded_box_script_test
    SOURCES ${ROUNDED_BOX_DIR}/tests/rounded_box_script_test.cpp ${ROUNDED_BOX_RESOURCES}
    LIBS cartonry_boxes vortatest QT_MAIN)
add_cartana_test(rounded_box_plugin_test
    SOURCES ${ROUNDED_BOX_DIR}/tests/rounded_box_plugin_test.cpp
    LIBS vortatest hostcore GUI DEPENDS cartonry TIMEOUT 60)

if(CARTANA_BUILD_BENCHMARKS)
    add_executable(rounded_box_benchmark ${ROUNDED_BOX_DIR}/benchmark/rounded_box_benchmark.cpp)
    target_link_libraries(rounded_box_benchmark PRIVATE cartonry_boxes benchmark::benchmark)
    cartana_set_warnings(rounded_box_benchmark)
endif()
