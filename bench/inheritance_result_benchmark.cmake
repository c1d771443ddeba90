rarade_benchmark(inheritance_result_benchmark
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/inheritance_result_benchmark.cpp
  DEPENDS rarade_calculator_pages)
