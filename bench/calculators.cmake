rarade_benchmark(calculators_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/calculators_benchmark.cpp
  DEPENDS rarade_calculators)
