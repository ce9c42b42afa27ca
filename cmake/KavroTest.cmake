# kavro_add_test(name SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK ...])
# One GoogleTest binary per call; every case becomes its own ctest test.
# Label "functional" marks tests that need a display (run under Xvfb).
# RESOURCE_LOCK names what the cases share with other tests (the session
# bus, the shared display): ctest never runs two holders of one lock at once.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

function(kavro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Test drivers need no full optimisation and build in about 60 % of the time at -O1;
  # the code under test, in its libraries, keeps the build's flags.
  target_compile_options(${name} PRIVATE -O1)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # No accessibility bus: its registry, started on demand by a test's private session bus,
  # outlives the test and holds ctest's output pipe open until the time-out.
  # Every property value is a single item: gtest_discover_tests flattens a list value into
  # separate words, which shifted every later property (time-out, lock) out of its pair.
  set(properties LABELS "${T_LABELS}" ENVIRONMENT NO_AT_BRIDGE=1 ENVIRONMENT_MODIFICATION TZ=set:Asia/Shanghai
      TIMEOUT 300)
  if(T_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()
