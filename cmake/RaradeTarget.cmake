# One place for the compile settings of every target of the project.

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" RARADE_HAVE_LLD)
# Compressed debug information: a fraction of the disk, and gdb, addr2line and the sanitizers'
# symbolizer read it as it is.
check_cxx_compiler_flag("-gz" RARADE_HAVE_GZ_COMPILE)
if(RARADE_HAVE_LLD)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld)
endif()
check_linker_flag(CXX "-gz" RARADE_HAVE_GZ_LINK)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

# Thin archives: a layer's library names its object files instead of holding a second copy of them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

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
  if(RARADE_HAVE_GZ_COMPILE AND RARADE_HAVE_GZ_LINK)
    target_compile_options(${target} PRIVATE -gz)
    target_link_options(${target} PRIVATE -gz)
  endif()
  if(RARADE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The shared precompiled headers. Each is built once, by a target of its own that compiles nothing
# else, and every target of its kind reuses it: one per target was 100-330 MB each, most of a build
# folder. A user must compile with the donor's flags (GCC refuses a header made with other -f
# options, -fPIC against -fPIE for one), so the donors go through rarade_target like their users, and
# a user's own definitions must not reach the headers (the deployment values are a generated header).
set(rarade_pch_source ${PROJECT_BINARY_DIR}/rarade_pch.cpp)
file(CONFIGURE OUTPUT ${rarade_pch_source} CONTENT "// Carries a shared precompiled header.\n")

function(rarade_pch_donor target)
  cmake_parse_arguments(ARG "EXECUTABLE" "" "HEADERS;DEPENDS" ${ARGN})
  add_library(${target} OBJECT ${rarade_pch_source})
  rarade_target(${target})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  if(ARG_EXECUTABLE)
    rarade_compile_as_executable(${target})
  endif()
endfunction()

# Executables compile with -fPIE; a library whose header or objects only executables use compiles
# the same way.
function(rarade_compile_as_executable target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fPIE)
endfunction()

# The layers' two: Qt Core with JSON and coroutines, and the same with Qt Widgets.
function(rarade_layer_pch_donors)
  rarade_pch_donor(rarade_pch_core
    HEADERS <QtCore> <nlohmann/json.hpp> <QCoro/QCoroTask>
    DEPENDS Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  rarade_pch_donor(rarade_pch_widgets
    HEADERS <QtCore> <QtWidgets> <nlohmann/json.hpp> <QCoro/QCoroTask>
    DEPENDS Qt6::Widgets QCoro6::Core nlohmann_json::nlohmann_json)
endfunction()

# A static library of one layer: position-independent so that the shared app library can hold it.
# PCH names the shared precompiled header it reuses: core, or widgets for a layer of widgets.
function(rarade_layer target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PCH" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  rarade_target(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(ARG_PCH)
    if(NOT ARG_PCH MATCHES "^(core|widgets)$")
      # A list of headers, as before the shared ones: the widgets header when it names Qt Widgets.
      message(AUTHOR_WARNING "${target}: PCH takes core or widgets, not a list of headers")
      if(ARG_PCH MATCHES "QtWidgets")
        set(ARG_PCH widgets)
      else()
        set(ARG_PCH core)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM rarade_pch_${ARG_PCH})
  endif()
endfunction()

# One test executable per tests/ folder, linking only its own layer and what it depends on. GUI
# tests get a QApplication (offscreen) instead of a QCoreApplication. All reuse the tests'
# precompiled header (tests/support defines it): one with Qt Widgets as well saved about half a
# second a widget test file and weighed 340 MB.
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
  target_precompile_headers(${target} REUSE_FROM rarade_pch_test)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 30)
endfunction()
