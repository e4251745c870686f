# Shared compile settings and the helper that declares one layer library.

set(WRIGGLE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(WRIGGLE_WERROR)
  list(APPEND WRIGGLE_WARNINGS -Werror)
endif()

if(WRIGGLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# wriggle_layer(NAME DIR [DEPS ...]): a static library made of every .cpp under DIR.
# Sources are globbed so that adding a file to a layer needs no edit here.
function(wriggle_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A layer with no code yet still carries its include path and dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${WRIGGLE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# wriggle_test(NAME DIR LIBS...): one GoogleTest binary made of every .cpp under DIR.
function(wriggle_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${WRIGGLE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  # A test that falls back to the per-user data folder finds it in the build tree, never in the
  # user's own folders.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;WRIGGLE_ASSETS=${PROJECT_SOURCE_DIR}/assets;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home")
endfunction()
