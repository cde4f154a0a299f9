# moduscan_library(<target> [SHARED] [QT <components>] [LINKS <targets>])
#   A library from the *.cpp/*.h of the current folder (not its subfolders);
#   the folder above src/ is on the public include path, so code includes
#   "platform/Event.h", "counter/CounterSettings.h" and so on.
function(moduscan_library target)
  cmake_parse_arguments(ARG "SHARED" "" "QT;LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A folder still without code: an empty target, so its users link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_SHARED)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  foreach(qt ${ARG_QT})
    target_link_libraries(${target} PUBLIC Qt6::${qt})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# moduscan_test(<name> LINKS <targets>)
#   One GoogleTest executable test_<name> from tests/<name>/*.cpp, its cases
#   registered with CTest. The test mains run widgets on the offscreen platform and
#   set MODUSCAN_TEST_BIN to the build's bin folder (where the stand-in libraries are).
#   Each case carries the label <name>, so "ctest -L" picks suites.
function(moduscan_test name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    return()
  endif()
  add_executable(test_${name} ${sources})
  set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS ${name})
endfunction()

# moduscan_fuzz(<name> <source> [LINKS <targets>])
#   A libFuzzer target fuzz_<name> from <source> (clang builds only), part of the target
#   `fuzz`. Its seed corpus is fuzz/corpus/fuzz_<name>/ of the current folder;
#   scripts/run-fuzz runs every target on its seeds.
function(moduscan_fuzz name source)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(fuzz_${name} ${source})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LINKS})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzz)
    add_custom_target(fuzz)
  endif()
  add_dependencies(fuzz fuzz_${name})
endfunction()
