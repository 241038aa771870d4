# Shared build helpers: warnings, sanitizers, libraries and tests of the project. They name the
# project's own folders (PROJECT_SOURCE_DIR, PROJECT_BINARY_DIR), never the top-level build's, so
# that another CMake build can take the project in with add_subdirectory() and link its libraries.

set(HOTEL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 warns wrongly about std::string copies when optimising (its bug 105329).
  list(APPEND HOTEL_WARNINGS -Wno-restrict -Wno-stringop-overflow)
endif()

if(HOTEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# hotel_add_folders(<root> <folder>...): add every listed folder that has a CMakeLists.txt.
# HOTEL_SKIP lists "root/folder" entries to leave out of a build (work in progress elsewhere).
set(HOTEL_SKIP "" CACHE STRING "root/folder entries left out of the build")
function(hotel_add_folders root)
  foreach(folder IN LISTS ARGN)
    set(dir ${PROJECT_SOURCE_DIR}/${root}/${folder})
    if("${root}/${folder}" IN_LIST HOTEL_SKIP)
      continue()
    endif()
    if(EXISTS ${dir}/CMakeLists.txt)
      string(REPLACE "/" "_" bin ${root}_${folder})
      string(REPLACE "." "top" bin ${bin})
      add_subdirectory(${dir} ${PROJECT_BINARY_DIR}/${bin})
    endif()
  endforeach()
endfunction()

# hotel_library(<name> SOURCES ... DEPS ...): a static library of the project, with the
# project's include root (src/) so that headers are included as "platform/core/decimal.h".
function(hotel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${HOTEL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# hotel_test(<name> SOURCES ... DEPS ... [LABELS ...]): a GoogleTest executable under ctest.
function(hotel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${HOTEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    HOTEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HOTEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
