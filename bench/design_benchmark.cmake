rarade_benchmark(design_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/design_benchmark.cpp
  DEPENDS rarade_dashboard rarade_page_test_support)
