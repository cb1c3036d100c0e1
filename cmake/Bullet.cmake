# Bullet's LinearMath, BulletCollision and BulletDynamics built from Debian's source package
# with this project's flags, so the physics computes the same on every processor: the system's
# binary package is built with the compiler's default contraction into fused multiply-adds,
# which differs between x86-64 and arm64. scripts/deps.sh (mc_fetch_bullet) unpacks the source;
# a configure with no MC_BULLET_SOURCE_DIR fetches it into build/deps once.
include_guard(GLOBAL)

set(MC_BULLET_SOURCE_DIR "" CACHE PATH "Bullet's unpacked source (Debian's source package)")
if(NOT MC_BULLET_SOURCE_DIR)
    set(_mc_bullet_deps ${PROJECT_SOURCE_DIR}/build/deps)
    if(NOT EXISTS ${_mc_bullet_deps}/bullet3/src/btBulletDynamicsCommon.h)
        message(STATUS "Fetching Bullet's Debian source into ${_mc_bullet_deps}")
        execute_process(
            COMMAND bash -c "source scripts/deps.sh && mc_fetch_bullet '${_mc_bullet_deps}'"
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            RESULT_VARIABLE _mc_bullet_rc)
        if(NOT _mc_bullet_rc EQUAL 0)
            message(FATAL_ERROR "Could not fetch Bullet's source; run: source scripts/deps.sh && mc_fetch_bullet build/deps")
        endif()
    endif()
    set(MC_BULLET_SOURCE_DIR ${_mc_bullet_deps}/bullet3 CACHE PATH "" FORCE)
endif()
set(_mc_bullet_src ${MC_BULLET_SOURCE_DIR}/src)
if(NOT EXISTS ${_mc_bullet_src}/btBulletDynamicsCommon.h)
    message(FATAL_ERROR "MC_BULLET_SOURCE_DIR=${MC_BULLET_SOURCE_DIR} holds no Bullet source")
endif()

# One static library per Bullet library we use. Bullet's own headers pick no SIMD path on
# Linux or Android (only on Apple systems), so both processors run the same scalar code.
# Warnings are Bullet's to fix, not ours; debug info is left out so ccache hits across trees.
function(_mc_bullet_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${_mc_bullet_src}/${name}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} SYSTEM PUBLIC ${_mc_bullet_src})
    target_compile_options(${name} PRIVATE -w -g0)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
_mc_bullet_library(LinearMath)
_mc_bullet_library(BulletCollision)
_mc_bullet_library(BulletDynamics)
target_link_libraries(BulletCollision PUBLIC LinearMath)
target_link_libraries(BulletDynamics PUBLIC BulletCollision)
# Bullet's trigonometry resolves to our own float functions (engine/physics/FloatMath.cpp).
target_link_libraries(LinearMath PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,engine_floatmath>")
