# add_cartana_plugin(<deliverable>
#     SOURCES <files...>            plug-in sources (the plug-in class lists a <deliverable>.json beside it)
#     [RESOURCES <qrc files...>]
#     [LIBS <targets...>]           extra libraries (vortaui, Qt5::OpenGL, ...)
#     [NO_FOUNDATION])              the deliverable carries no foundation code
#
# Every deliverable is a Qt plug-in module in bin/plugins, linked against libvorta and Qt,
# with the foundation compiled in unless NO_FOUNDATION is given.
function(add_cartana_plugin name)
    cmake_parse_arguments(ARG "NO_FOUNDATION" "" "SOURCES;RESOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES} ${ARG_RESOURCES})
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CARTANA_PLUGIN_DIR}
        PREFIX "lib"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_compile_definitions(${name} PRIVATE QT_PLUGIN QT_SHARED)
    target_link_libraries(${name} PRIVATE vorta Qt5::Core Qt5::Gui Qt5::Widgets ${ARG_LIBS})
    if(NOT ARG_NO_FOUNDATION)
        target_link_libraries(${name} PRIVATE foundation)
    endif()
    cartana_set_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY CARTANA_PLUGINS ${name})
endfunction()
