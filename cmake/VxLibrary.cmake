include(${CMAKE_CURRENT_LIST_DIR}/VxPch.cmake)

# vx_add_library(<name> SOURCES ... DEPS ...): one static library per subsystem. It starts
# from the widget headers when it links widgets (Qt6::Widgets or a library above core).
function(vx_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(vx_${name} STATIC ${A_SOURCES})
  target_include_directories(vx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vx_${name} PUBLIC ${A_DEPS})
  set(pch core)
  foreach(dep IN LISTS A_DEPS)
    if(dep STREQUAL "Qt6::Widgets" OR (dep MATCHES "^vx_" AND NOT dep STREQUAL "vx_core"))
      set(pch widgets)
    endif()
  endforeach()
  vx_use_pch(vx_${name} ${pch})
endfunction()

# vx_add_tests(<name> [GUI] SOURCES ... DEPS ... [ENGINE_NEUTRAL <suite or Suite.Test> ...]):
# a test executable whose cases CTest runs one by one. GUI gives it the main with the
# program's application object (testing/guimain.cpp), else the one without widgets.
# Every case carries the label of its folder (ctest -L stock). The suites (or single
# tests) named under ENGINE_NEUTRAL touch no database engine of the test run: they get the
# label engine-neutral too, which the PostgreSQL pass leaves out. COST (cases of seconds
# each: a whole program's login) makes a parallel run start them first, so that they do not
# end the run alone; a run with earlier timings uses those.
function(vx_add_tests name)
  cmake_parse_arguments(A "GUI" "COST" "SOURCES;DEPS;ENGINE_NEUTRAL" ${ARGN})
  add_executable(${name}_tests ${A_SOURCES})
  if(A_GUI)
    set(main vx_testmain_gui)
    vx_use_pch(${name}_tests tests)
  else()
    set(main vx_testmain_core)
    vx_use_pch(${name}_tests coretests)
  endif()
  target_link_libraries(${name}_tests PRIVATE ${main} ${A_DEPS} vx_testing GTest::gtest GTest::gmock)
  # The folder under the source root that holds the tests: app/tests/CMakeLists.txt is "app".
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  set(props PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${folder})
  if(A_COST)
    list(APPEND props COST ${A_COST})
  endif()
  if(NOT A_ENGINE_NEUTRAL)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 ${props})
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
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}" TEST_LIST ${name}_neutral ${props})
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "-${filter}" ${props})
  # A label list cannot pass through gtest_discover_tests: the neutral cases get both labels
  # from a script CTest reads after the discovered list.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_neutral_labels.cmake)
  file(WRITE ${script} "if(${name}_neutral)\n  set_tests_properties(\${${name}_neutral} PROPERTIES LABELS \"engine-neutral;${folder}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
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
    vx_use_pch(${folder}_shots widgets)
    get_property(defines GLOBAL PROPERTY VX_SHOTS_${folder}_DEFINES)
    if(defines)
      target_compile_definitions(${folder}_shots PRIVATE ${defines})
    endif()
  endforeach()
endfunction()
