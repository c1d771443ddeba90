rarade_benchmark(support_faq_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/support_faq_benchmark.cpp
  DEPENDS rarade_support_desk)
