# The building blocks of every folder's CMakeLists.txt. Folders are globbed, so a new file joins
# the build without editing a list.

# qorv_library(NAME DIR...): a static library from every .cpp in the folders except main.cpp.
# A library without sources is a mistake in the folder list, so it stops the configuration.
function(qorv_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    qorv_drop_x86_sources(found)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "qorv_library(${name}): no .cpp file besides main.cpp in: ${ARGN}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# qorv_program(NAME LIB DIR...): a console program. The library LIB holds the code of the folders
# (qorv_library), the executable NAME is the one main.cpp among them linked to LIB; NAME is
# installed to bin/ and joins the target `programs` (what `make run` builds); it is linked
# statically with QORV_STATIC_PROGRAMS.
function(qorv_program name lib)
  set(mains)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/main.cpp)
      list(APPEND mains ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/main.cpp)
    endif()
  endforeach()
  list(LENGTH mains count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "qorv_program(${name}): ${count} main.cpp files in: ${ARGN} (one expected)")
  endif()
  qorv_library(${lib} ${ARGN})
  add_executable(${name} ${mains})
  target_link_libraries(${name} PRIVATE ${lib})
  if(QORV_STATIC_PROGRAMS)
    target_link_options(${name} PRIVATE -static-pie)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY QORV_PROGRAMS ${name})
endfunction()

# qorv_test(NAME DIR LIBS...): one test program from every .cpp in tests/DIR, linked to LIBS.
# ctest runs each test case in a process of its own, named without printed parameter values;
# with QORV_CHECKS the whole program also runs once in shuffled order (shuffle.NAME), which
# catches tests that depend on the state another test leaves behind.
function(qorv_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()  # a program whose tests have not been written yet
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QORV_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
    NO_PRETTY_TYPES NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(QORV_CHECKS)
    add_test(NAME shuffle.${name}
      COMMAND ${name} --gtest_shuffle --gtest_random_seed=${QORV_SHUFFLE_SEED}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(shuffle.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
