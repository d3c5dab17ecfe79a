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

function(vx_pch_holder kind header)
  set(src ${PROJECT_BINARY_DIR}/pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// Holds the precompiled ${header}.\n")
  add_library(vx_pch_${kind} OBJECT ${src})
  target_link_libraries(vx_pch_${kind} PRIVATE ${ARGN})
  set_target_properties(vx_pch_${kind} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(vx_pch_${kind} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
endfunction()

if(VX_PCH)
  vx_pch_holder(core core.h Qt6::Core)
  vx_pch_holder(widgets widgets.h Qt6::Widgets Qt6::Gui Qt6::Core)
  vx_pch_holder(coretests coretests.h Qt6::Core GTest::gtest GTest::gmock)
  vx_pch_holder(tests tests.h Qt6::Widgets Qt6::Gui Qt6::Core GTest::gtest GTest::gmock)
endif()

# vx_use_pch(<target> core|widgets|coretests|tests): the target's units start from that set.
function(vx_use_pch target kind)
  if(VX_PCH)
    target_precompile_headers(${target} REUSE_FROM vx_pch_${kind})
  endif()
endfunction()
