# Precompiled headers. Four sets (cmake/pch/): without widgets, with widgets, and each with
# Google Test for the tests. Each set is compiled once, in a small holder target of its own,
# and every library, test and program of its kind reuses it; the holders link what their
# users link, so the compiler accepts the header (-Winvalid-pch, an error under VX_WERROR).
# GCC only: the fuzz build (clang) compiles without them, which also keeps every unit's own
# includes honest. -DVX_PCH=OFF builds without them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT VX_FUZZ)
  set(VX_PCH_DEFAULT ON)
else()
  set(VX_PCH_DEFAULT OFF)
endif()
option(VX_PCH "Compile with precompiled headers (GCC)" ${VX_PCH_DEFAULT})

# The tests' own units: they run for a moment each, and the libraries they test keep the
# release flags, so they are compiled for speed of the build, not of the code.
set(VX_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the tests' own units in the optimised builds")
function(vx_test_units target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${VX_TEST_OPTIMIZE}>)
endfunction()

function(vx_pch_holder kind header)
  set(src ${PROJECT_BINARY_DIR}/pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// Holds the precompiled ${header}.\n")
  add_library(vx_pch_${kind} OBJECT ${src})
  target_link_libraries(vx_pch_${kind} PRIVATE ${ARGN})
  set_target_properties(vx_pch_${kind} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(vx_pch_${kind} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
  if(kind MATCHES "tests$")
    vx_test_units(vx_pch_${kind})
  endif()
endfunction()

if(VX_PCH)
  vx_pch_holder(core core.h Qt6::Core)
  vx_pch_holder(widgets widgets.h Qt6::Widgets Qt6::Gui Qt6::Core)
  vx_pch_holder(coretests coretests.h Qt6::Core GTest::gtest GTest::gmock)
  vx_pch_holder(tests tests.h Qt6::Widgets Qt6::Gui Qt6::Core GTest::gtest GTest::gmock)
endif()

# vx_use_pch(<target> core|widgets|coretests|tests): the target's units start from that set.
# The tests' sets (and so every unit of the tests and their helpers) compile at
# VX_TEST_OPTIMIZE in the optimised builds.
function(vx_use_pch target kind)
  if(VX_PCH)
    target_precompile_headers(${target} REUSE_FROM vx_pch_${kind})
  endif()
  if(kind MATCHES "tests$")
    vx_test_units(${target})
  endif()
endfunction()
