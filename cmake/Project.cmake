# Shared settings for every target of the project.
include_guard(GLOBAL)

option(MC_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(MC_WERROR "Treat warnings as errors" OFF)
# ThreadSanitizer: meant for the server and common/ (scripts/test builds only their tests).
option(MC_TSAN "Build with ThreadSanitizer" OFF)
if(MC_TSAN AND MC_SANITIZE)
    message(FATAL_ERROR "MC_TSAN and MC_SANITIZE cannot be combined")
endif()

add_library(mc_warnings INTERFACE)
target_compile_options(mc_warnings INTERFACE -Wall -Wextra)
if(MC_WERROR)
    target_compile_options(mc_warnings INTERFACE -Werror)
endif()

# No contraction of a*b+c into fused multiply-adds: compilers contract by default wherever the
# processor has them (every arm64 phone, not a baseline x86-64), and a race must give the same
# result on every processor. Applies to every target, Bullet's included.
add_compile_options(-ffp-contract=off)

if(MC_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(MC_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# mc_module(NAME SOURCES ... DEPS ...): one static library per module folder,
# with the project root on the include path ("engine/core/Log.h", "game/db/CommonDB.h").
function(mc_module name)
    cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${M_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE mc_warnings)
endfunction()

# mc_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, registered with CTest.
function(mc_test name)
    cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main mc_warnings)
    target_compile_definitions(${name} PRIVATE MC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()

# mc_embed(OUT_VAR SYMBOL FILE): a generated source defining `std::string_view SYMBOL()`
# with FILE's bytes; regenerated when FILE changes.
function(mc_embed out symbol file)
    set(output ${PROJECT_BINARY_DIR}/generated/embed/${symbol}.cpp)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        COMMENT "Embedding ${file}")
    set(${out} ${output} PARENT_SCOPE)
endfunction()
