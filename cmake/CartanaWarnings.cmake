# Warnings for our own targets only; Qt, Assimp and Embree headers are system headers.
function(cartana_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(CARTANA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # QtScript and QGLWidget are the designs we keep; their deprecation is not news.
    target_compile_definitions(${target} PRIVATE QT_NO_DEPRECATED_WARNINGS)
endfunction()
