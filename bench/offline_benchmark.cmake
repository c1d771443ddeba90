rarade_benchmark(offline_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/offline_benchmark.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/benchmark_main.cpp
  DEPENDS rarade_offline rarade_test_support)
