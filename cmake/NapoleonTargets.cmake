# Helpers that keep each folder's CMakeLists short: a library is every .cpp directly in its
# folders, a test executable is every .cpp under its test folder. Adding a file needs no
# CMake edit.

# g++ 12 reports -Wrestrict inside libstdc++'s string code at -O3 for correct code (GCC bug
# 105329); it is switched off rather than worked around at every string concatenation.
set(NAPOLEON_WARNINGS -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND NAPOLEON_WARNINGS -Wno-restrict)
endif()

# napoleon_library(<name> DIRS <dir>... [DEPS <target>...] [SYSTEM_DEPS <target>...])
function(napoleon_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_compile_options(${name} PRIVATE ${NAPOLEON_WARNINGS})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# napoleon_test(<name> DIR <dir> DEPS <target>... [LABEL <label>]): the .cpp files directly in
# <dir>; the label marks its tests for ctest -L / -LE.
function(napoleon_test name)
    cmake_parse_arguments(ARG "" "DIR;LABEL" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(${name} PRIVATE ${NAPOLEON_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} napoleon_testsupport GTest::gtest GTest::gmock Threads::Threads)
    if(ARG_LABEL)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${ARG_LABEL})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    endif()
endfunction()

# napoleon_bench(<file.cpp> DEPS <target>...): one benchmark executable per file.
function(napoleon_bench file)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    get_filename_component(stem ${file} NAME_WE)
    add_executable(bench_${stem} ${file})
    target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(bench_${stem} PRIVATE ${NAPOLEON_WARNINGS})
    target_link_libraries(bench_${stem} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
