rarade_benchmark(switch_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/switch_benchmark.cpp DEPENDS rarade_registry)
