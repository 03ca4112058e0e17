# JUCE from the Debian package, compiled once into one shared library that every target links.
find_package(JUCE CONFIG REQUIRED)

add_library(mostrel_juce SHARED)
# JUCE's modules are already one file each.
set_target_properties(mostrel_juce PROPERTIES DEFINE_SYMBOL "" UNITY_BUILD OFF)
if(MOSTREL_SANITIZE)
    # Memory errors inside JUCE are caught; its own undefined behaviour is not ours to mend.
    target_compile_options(mostrel_juce PRIVATE -fsanitize=address -fno-omit-frame-pointer -O1)
endif()
target_link_libraries(mostrel_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(mostrel_juce
    PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Debian's JUCE uses the system's image and compression libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
target_link_libraries(mostrel_juce PUBLIC PkgConfig::JUCE_SYSTEM_LIBS)

target_include_directories(mostrel_juce INTERFACE $<TARGET_PROPERTY:mostrel_juce,INCLUDE_DIRECTORIES>)
# JUCE's own sources are not ours to warn about.
target_compile_options(mostrel_juce PRIVATE -w)

install(TARGETS mostrel_juce LIBRARY DESTINATION ${MOSTREL_INSTALL_LIBDIR})
