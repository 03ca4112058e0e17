# mostrel_library_sources(<variable> <folder>)
#
# The sources a library compiles: the .cpp files of its folder and of every
# sub-folder that is not a layer of its own (MOSTREL_LAYERS, the top-level
# CMakeLists.txt's order), however deep. Such a sub-folder is a room of the
# library: it sorts the library's files by kind without making a new library, so
# it needs no CMakeLists.txt and stands where its parent stands in the order.
function(mostrel_library_sources variable folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(sources)
    foreach(source IN LISTS found)
        get_filename_component(dir ${source} DIRECTORY)
        set(own TRUE)
        while(NOT dir STREQUAL folder)
            file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${dir})
            if(layer IN_LIST MOSTREL_LAYERS)
                set(own FALSE)
                break()
            endif()
            get_filename_component(dir ${dir} DIRECTORY)
        endwhile()
        if(own)
            list(APPEND sources ${source})
        endif()
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()
