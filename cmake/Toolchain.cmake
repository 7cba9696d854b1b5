# Compiler flags shared by every target.

find_program(CCACHE ccache)
if(CCACHE)
    # Precompiled headers need these for ccache to hit.
    set(launcher ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# A library that changes does not make its users link again: they load it at run time.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
# Keep every library that registers types, even when nothing names one of its symbols.
add_link_options(-Wl,--no-as-needed)

# Rules round 32-bit floats in a stated order: no fused multiply-add.
add_compile_options(-ffp-contract=off)
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises false positives on inlined standard containers.
    add_compile_options(-Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds -Wno-restrict)
    # Calls within a library go straight to their function, which may then be inlined, instead of through the
    # symbol table as if another library could replace it; calls into another library skip the extra jump.
    add_compile_options(-fno-semantic-interposition -fno-plt)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # libstdc++ 12 calls std::get_temporary_buffer, which C++20 deprecates, from inside std::stable_sort.
    add_compile_options(-Wno-deprecated-declarations)
endif()

if(TREADLINE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
