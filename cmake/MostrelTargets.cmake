# mostrel_library(<target> [DEPS <targets>...] [SOURCES <files>...])
# One library per subsystem folder: the sources of the folder and of its rooms
# (cmake/MostrelSources.cmake), public headers rooted at the project.
find_package(PkgConfig REQUIRED)
include(MostrelSources)

set(MOSTREL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# The test and sanitizer builds (scripts/test.sh, scripts/test-sanitizers.sh) make
# every warning of the project's own code and tests an error, so that a new one
# stops the build instead of scrolling past among the others. JUCE's own sources
# are compiled without warnings (cmake/MostrelJuce.cmake) and are not affected.
option(MOSTREL_WERROR "Treat warnings in the project's own code and tests as errors" OFF)
if(MOSTREL_WERROR)
    list(APPEND MOSTREL_WARNINGS -Werror)
endif()

function(mostrel_library target)
    cmake_parse_arguments(ML "" "" "DEPS;SOURCES" ${ARGN})
    if(NOT ML_SOURCES)
        mostrel_library_sources(ML_SOURCES ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    add_library(${target} SHARED ${ML_SOURCES})
    # One copy of each library for the program and the hundred test programs, not one
    # inside each of them: a test build linked statically fills tens of gigabytes.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ML_DEPS} mostrel_juce)
    target_compile_options(${target} PRIVATE ${MOSTREL_WARNINGS} ${MOSTREL_SANITIZE_OPTIONS})
    install(TARGETS ${target} LIBRARY DESTINATION ${MOSTREL_INSTALL_LIBDIR})
endfunction()
