rarade_benchmark(list_page_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/list_page_benchmark.cpp
  DEPENDS rarade_ui_kit rarade_page_test_support)
