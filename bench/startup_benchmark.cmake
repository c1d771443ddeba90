rarade_benchmark(startup_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup_benchmark.cpp DEPENDS Qt6::Core)
add_dependencies(startup_benchmark zirore_vavoz navigation_benchmark)
target_compile_definitions(startup_benchmark PRIVATE RARADE_LAUNCHER_PATH="$<TARGET_FILE:zirore_vavoz>"
  RARADE_FIRST_SCREEN_PATH="$<TARGET_FILE:navigation_benchmark>")
