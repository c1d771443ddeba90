# The namespace and the engine's stand-in microphone are the real-media test program's: its first
# file enters them before the application object.
rarade_benchmark(intercom_benchmark SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/intercom_benchmark.cpp
  ${PROJECT_SOURCE_DIR}/tests/registry/webrtc_intercom/office_network_first.cpp
  DEPENDS rarade_support_desk rarade_web_chrome rarade_page_test_support)
