rarade_benchmark(salary_typing_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/salary_typing_benchmark.cpp
  DEPENDS rarade_administration rarade_page_test_support Qt6::Test)
