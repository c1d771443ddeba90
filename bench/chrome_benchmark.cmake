rarade_benchmark(chrome_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/chrome_benchmark.cpp DEPENDS rarade_web_chrome)
