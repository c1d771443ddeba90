rarade_benchmark(download_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/download_benchmark.cpp
  DEPENDS rarade_net rarade_test_support)
