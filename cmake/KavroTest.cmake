# kavro_add_test(name SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest binary per call; every case becomes its own ctest test.
# Label "functional" marks tests that need a display (run under Xvfb).
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

function(kavro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "TZ=Asia/Shanghai" TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()
