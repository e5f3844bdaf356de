set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_FLAGS_DEBUG "-O0 -g1")
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

# The program finds its libraries and data beside itself.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

include_directories(${PROJECT_SOURCE_DIR})

# Tables leave their trailing fields out on purpose.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # Misfires inside std::string when optimising.
    add_compile_options(-Wno-restrict)
endif()

# An assertion names its file from the root, also when ccache has made the path relative.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=../../=)

if(VANTRELL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# Packed, the relative relocations that vtables and tables of pointers need take a few pages instead of the hundreds
# of kilobytes that every start would read. The loader refuses a program that asks for them without naming the loader
# version that reads them, and mold 1 leaves that out, so each linker is tried by running what it made.
include(CheckCXXSourceRuns)
function(vantrell_check_packed_relocations linker result)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${linker} -Wl,-z,pack-relative-relocs)
    check_cxx_source_runs("const char* const kNames[] = {\"a\", \"b\"}; int main() { return kNames[1][0] != 'b'; }"
                          ${result})
endfunction()

find_program(MOLD mold)
set(linker)
if(MOLD)
    set(linker mold)
endif()
# A release links more slowly without mold, but starts in less memory: it takes the first linker that packs them.
set(packed OFF)
if(NOT VANTRELL_SANITIZE)
    set(candidates bfd)
    if(MOLD)
        list(PREPEND candidates mold)
    endif()
    foreach(candidate IN LISTS candidates)
        string(TOUPPER ${candidate} name)
        vantrell_check_packed_relocations(${candidate} ${name}_PACKS_RELOCATIONS)
        if(${name}_PACKS_RELOCATIONS)
            set(linker ${candidate})
            set(packed ON)
            break()
        endif()
    endforeach()
endif()
if(linker)
    add_link_options(-fuse-ld=${linker})
endif()
if(packed)
    add_link_options(-Wl,-z,pack-relative-relocs)
endif()
