# vx_add_library(<name> SOURCES ... DEPS ...): one static library per subsystem.
function(vx_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(vx_${name} STATIC ${A_SOURCES})
  target_include_directories(vx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vx_${name} PUBLIC ${A_DEPS})
endfunction()

# vx_add_tests(<name> SOURCES ... DEPS ...): a test executable whose cases CTest runs one by one.
function(vx_add_tests name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name}_tests ${A_SOURCES})
  target_link_libraries(${name}_tests PRIVATE ${A_DEPS} vx_testing GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
