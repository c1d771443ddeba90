rarade_benchmark(daily_bag_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/daily_bag_benchmark.cpp
  DEPENDS rarade_cases rarade_page_test_support)
