# hm_layer(NAME LIBS ...): a static library of every .cpp below NAME/ (main.cpp files excluded).
function(hm_layer name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stub_${name}.cpp)
    file(WRITE ${stub} "// layer ${name} has no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  target_compile_definitions(${name} PUBLIC HM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             HM_VERSION="${PROJECT_VERSION}")
endfunction()

# hm_test_dir(DIR LIBS ...): one GoogleTest program per folder of tests/, named test_<dir with _>.
function(hm_test_dir dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${dir}")
  add_executable(${tname} ${srcs})
  target_link_libraries(${tname} PRIVATE ${T_LIBS} hm_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${tname} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "HM_TEST=1;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()
