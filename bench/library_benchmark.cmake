rarade_benchmark(library_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/library_benchmark.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/benchmark_main.cpp
  DEPENDS rarade_net rarade_test_support)
