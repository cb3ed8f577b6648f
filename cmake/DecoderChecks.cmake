# Robustness checks of qorvdec that the plain CI build runs through ctest.
#
# test_decoder_sanitized: the decoder, the encoder code it shares and the damage test compiled
# a second time with AddressSanitizer and UndefinedBehaviorSanitizer on this target only, so no
# separate build folder is needed (about a minute more of compiling on 2 cores, seconds to run).
#
# decoder_fuzz: a libFuzzer run over the stream parser for a bounded time. libFuzzer needs
# clang; when the main build uses another compiler, scripts/fuzz-decoder.sh configures a small
# clang build folder for the fuzz target alone and runs it from seeds of real streams.
if(QORV_SANITIZE)
  return()  # the whole build is sanitized already
endif()

set(shared_dirs codec encoder/common encoder/driver encoder/syntax encoder/transform encoder/motion encoder/macroblock encoder/picture encoder/resilience decoder)
set(sanitized_sources)
foreach(dir ${shared_dirs})
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
  qorv_drop_x86_sources(found)
  list(APPEND sanitized_sources ${found})
endforeach()
set(sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

add_executable(test_decoder_sanitized ${sanitized_sources} ${CMAKE_SOURCE_DIR}/tests/decoder/damaged_stream_test.cpp)
set_target_properties(test_decoder_sanitized PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_include_directories(test_decoder_sanitized PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(test_decoder_sanitized PRIVATE ${sanitize_flags})
target_link_options(test_decoder_sanitized PRIVATE -fsanitize=address,undefined)
target_link_libraries(test_decoder_sanitized PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(test_decoder_sanitized PRIVATE
  QORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QORV_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
gtest_discover_tests(test_decoder_sanitized TEST_PREFIX "sanitized." WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DISCOVERY_TIMEOUT 60)

find_program(QORV_CLANGXX NAMES clang++-14 clang++)
if(QORV_CLANGXX)
  add_test(NAME decoder_fuzz
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fuzz-decoder.sh ${CMAKE_BINARY_DIR}/fuzz ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} 60)
  set_tests_properties(decoder_fuzz PROPERTIES TIMEOUT 600)
endif()
