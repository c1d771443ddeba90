# One place for the compile settings of every target of the project.

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" RARADE_HAVE_LLD)

function(rarade_target target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic
    -Werror=switch -Werror=return-type -Werror=unused-result
    -Wno-missing-field-initializers)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_FOREACH
    JSON_USE_IMPLICIT_CONVERSIONS=0)
  if(RARADE_HAVE_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
  if(RARADE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A static library of one layer: position-independent so that the shared app library can hold it.
function(rarade_layer target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PCH" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  rarade_target(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(ARG_PCH)
    target_precompile_headers(${target} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# One test executable per tests/ folder, linking only its own layer and what it depends on. GUI
# tests get a QApplication (offscreen) instead of a QCoreApplication.
function(rarade_test target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_GUI)
    set(main rarade_test_main_gui)
  else()
    set(main rarade_test_main)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  rarade_target(${target})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} ${main} rarade_test_support GTest::gtest GTest::gmock)
  target_precompile_headers(${target} PRIVATE <QtCore> <gtest/gtest.h> <nlohmann/json.hpp> <QCoro/QCoroTask>)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 30)
endfunction()
