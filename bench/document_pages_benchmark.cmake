rarade_benchmark(document_pages_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/document_pages_benchmark.cpp
  DEPENDS rarade_documents rarade_page_test_support Qt6::Pdf)
