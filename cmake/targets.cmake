# Sets `result` to the resource tables made from the given picture sources.
function(vantrell_pictures result)
    set(tables)
    foreach(source IN LISTS ARGN)
        file(RELATIVE_PATH name ${CMAKE_CURRENT_SOURCE_DIR} ${source})
        string(REPLACE "/" "_" table ${name}.cpp)
        add_custom_command(OUTPUT ${table}
            COMMAND picture-compiler ${source} ${table}
            DEPENDS picture-compiler ${source}
            COMMENT "Compiling ${name}")
        list(APPEND tables ${CMAKE_CURRENT_BINARY_DIR}/${table})
    endforeach()
    set(${result} ${tables} PARENT_SCOPE)
endfunction()

# Sets `result` to the sources of the current folder and of the named sub-folders, pictures included.
function(vantrell_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE source_patterns)
    list(TRANSFORM ARGN APPEND "/*.pictures" OUTPUT_VARIABLE picture_patterns)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp ${source_patterns})
    file(GLOB pictures CONFIGURE_DEPENDS *.pictures ${picture_patterns})
    vantrell_pictures(tables ${pictures})
    set(${result} ${sources} ${tables} PARENT_SCOPE)
endfunction()

# vantrell_library(<name> [FOLDERS <sub-folder>...] [USES <library>...])
# A part of the program. Its objects are linked whole, as an archive would drop the files that hold nothing but
# resource tables.
function(vantrell_library name)
    cmake_parse_arguments(arg "" "" "FOLDERS;USES" ${ARGN})
    vantrell_sources(sources ${arg_FOLDERS})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_USES})
    if(sources)
        add_library(${name}_objects OBJECT ${sources})
        target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}_objects>)
    endif()
endfunction()

# vantrell_module(<name> [FOLDERS <sub-folder>...] [USES <library>...])
# The library <name>.so, which exports only what it marks with VT_EXPORT and can be unloaded.
function(vantrell_module name)
    cmake_parse_arguments(arg "" "" "FOLDERS;USES" ${ARGN})
    vantrell_sources(sources ${arg_FOLDERS})
    add_library(${name} SHARED ${sources})
    set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
    target_link_libraries(${name} PUBLIC platform ${arg_USES})
endfunction()

# vantrell_tests([FOLDERS <sub-folder>...] [USES <library>...] [NEEDS <target>...])
# The tests of one folder: tests/toolkit/misc makes toolkit_misc_tests, labelled toolkit/misc. NEEDS names the
# programs, libraries and data that they look for at run time.
function(vantrell_tests)
    cmake_parse_arguments(arg "" "" "FOLDERS;USES;NEEDS" ${ARGN})
    vantrell_sources(sources ${arg_FOLDERS})
    if(NOT VANTRELL_SANITIZE OR NOT sources)
        return()
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" name ${folder}_tests)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_support ${arg_USES})
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${folder} TIMEOUT 300)
endfunction()
