rarade_benchmark(shell_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/shell_benchmark.cpp DEPENDS rarade_shell)
