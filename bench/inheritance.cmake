rarade_benchmark(inheritance_benchmark
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/inheritance_benchmark.cpp
  DEPENDS rarade_inheritance)
