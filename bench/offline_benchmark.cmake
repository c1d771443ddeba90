rarade_benchmark(offline_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/offline_benchmark.cpp
  DEPENDS rarade_offline rarade_test_support)
