# vx_add_library(<name> SOURCES ... DEPS ...): one static library per subsystem.
function(vx_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(vx_${name} STATIC ${A_SOURCES})
  target_include_directories(vx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vx_${name} PUBLIC ${A_DEPS})
endfunction()

# vx_add_tests(<name> [GUI] SOURCES ... DEPS ... [ENGINE_NEUTRAL <suite or Suite.Test> ...]):
# a test executable whose cases CTest runs one by one. GUI gives it the main with the
# program's application object (testing/guimain.cpp), else the one without widgets.
# The suites (or single tests) named under ENGINE_NEUTRAL touch no database engine of
# the test run: they get the label engine-neutral, which the PostgreSQL pass leaves out.
function(vx_add_tests name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;DEPS;ENGINE_NEUTRAL" ${ARGN})
  add_executable(${name}_tests ${A_SOURCES})
  if(A_GUI)
    set(main vx_testmain_gui)
  else()
    set(main vx_testmain_core)
  endif()
  target_link_libraries(${name}_tests PRIVATE ${main} ${A_DEPS} vx_testing GTest::gtest GTest::gmock)
  set(env ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(NOT A_ENGINE_NEUTRAL)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES ${env})
    return()
  endif()
  set(filter "")
  foreach(s IN LISTS A_ENGINE_NEUTRAL)
    if(s MATCHES "\\.")
      list(APPEND filter "${s}" "*/${s}/*")
    else()
      list(APPEND filter "${s}.*" "*/${s}.*")
    endif()
  endforeach()
  list(JOIN filter ":" filter)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}"
    PROPERTIES ${env} LABELS engine-neutral)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "-${filter}"
    PROPERTIES ${env})
endfunction()

# vx_add_shots(<page> <source> DEPS ... [DEFINES ...]): a page of the folder's screenshot program
# <folder>_shots (run as "<folder>_shots <page> <outdir>"; without a page, every page), built
# with -DVX_SHOTS=ON when its source is there; not part of the suite. The programs are made
# once every folder has added its pages.
function(vx_add_shots page source)
  cmake_parse_arguments(S "" "" "DEPS;DEFINES" ${ARGN})
  if(NOT VX_SHOTS OR NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    return()
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  set_property(GLOBAL APPEND PROPERTY VX_SHOT_FOLDERS ${folder})
  set_property(GLOBAL APPEND PROPERTY VX_SHOTS_${folder}_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  set_property(GLOBAL APPEND PROPERTY VX_SHOTS_${folder}_DEPS ${S_DEPS})
  set_property(GLOBAL APPEND PROPERTY VX_SHOTS_${folder}_DEFINES ${S_DEFINES})
  get_property(deferred GLOBAL PROPERTY VX_SHOTS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY VX_SHOTS_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vx_add_shot_programs)
  endif()
endfunction()

# One screenshot program per folder that added pages: testing/shotsmain.cpp and the pages.
function(vx_add_shot_programs)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  get_property(folders GLOBAL PROPERTY VX_SHOT_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    get_property(sources GLOBAL PROPERTY VX_SHOTS_${folder}_SOURCES)
    get_property(deps GLOBAL PROPERTY VX_SHOTS_${folder}_DEPS)
    list(REMOVE_DUPLICATES deps)
    add_executable(${folder}_shots ${PROJECT_SOURCE_DIR}/testing/shotsmain.cpp ${sources})
    target_link_libraries(${folder}_shots PRIVATE ${deps} vx_testing Qt6::Test)
    get_property(defines GLOBAL PROPERTY VX_SHOTS_${folder}_DEFINES)
    if(defines)
      target_compile_definitions(${folder}_shots PRIVATE ${defines})
    endif()
  endforeach()
endfunction()
