# The folders of the core whose code calls each other (model, undo, chart side,
# readers, computations, searches) are one static library; base and settings
# stand alone, so a test binary only builds what it needs.
set(CURVELLA_MODEL_FOLDERS model undo chart readers calc analysis console fit)

function(curvella_core_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  if(name IN_LIST CURVELLA_MODEL_FOLDERS)
    # A folder of the model library: its name links the whole library.
    if(NOT TARGET curvella_core_${name})
      add_library(curvella_core_${name} INTERFACE)
      target_link_libraries(curvella_core_${name} INTERFACE curvella_core_model)
    endif()
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  add_library(curvella_core_${name} STATIC ${_src})
  target_include_directories(curvella_core_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(curvella_core_${name} PUBLIC ${M_DEPS})
endfunction()

# Test code is compiled without optimisation and with line tables only: half the
# build time of the suite went into optimising and describing test code, whose
# work is done by the libraries it calls (built as the build type says).
function(curvella_test_compile_options target)
  if(NOT CURVELLA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -g1)
  endif()
endfunction()

# Test executable made of every *_test.cpp in one tests folder.
function(curvella_tests name folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  if(TARGET ${name})
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*_test.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${T_LIBS} curvella_test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE CURVELLA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  curvella_test_compile_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT_MODIFICATION "${CURVELLA_TEST_FONTS_ENV}")
endfunction()
