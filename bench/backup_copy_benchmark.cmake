rarade_benchmark(backup_copy_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/backup_copy_benchmark.cpp
  DEPENDS rarade_net rarade_test_support)
