# mostrel_library(<target> [DEPS <targets>...] [PACKAGES <pkg-config names>...])
# One library per subsystem folder: the folder's own sources, public headers rooted at the project.
find_package(PkgConfig REQUIRED)

set(MOSTREL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

function(mostrel_library target)
    cmake_parse_arguments(ML "" "" "DEPS;SOURCES" ${ARGN})
    if(NOT ML_SOURCES)
        file(GLOB ML_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_library(${target} STATIC ${ML_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ML_DEPS} mostrel_juce)
    target_compile_options(${target} PRIVATE ${MOSTREL_WARNINGS})
endfunction()
