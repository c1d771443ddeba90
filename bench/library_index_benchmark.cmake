rarade_benchmark(library_index_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/library_index_benchmark.cpp
  DEPENDS rarade_library)
