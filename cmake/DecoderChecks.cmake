# Robustness checks of qorvdec, run by ctest with QORV_CHECKS (included from tests/).
#
# test_decoder_sanitized: the damage tests (zekra's bit errors, volmar's packet losses) with
# every kit library that test_decoder links compiled a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer on this target only, so no separate build folder is needed (about
# a minute more of compiling on 2 cores, seconds to run).
#
# decoder_fuzz: a libFuzzer run over the stream parser for a bounded time. libFuzzer needs
# clang; when the main build uses another compiler, scripts/fuzz-decoder.sh configures a small
# clang build folder for the fuzz target alone and runs it from seeds of real streams.
if(QORV_SANITIZE)
  return()  # the whole build is sanitized already
endif()

# The sources, definitions and outside libraries of the kit libraries that TARGET links, followed
# through the libraries they link in turn.
function(qorv_linked_code target)
  get_property(pending TARGET ${target} PROPERTY LINK_LIBRARIES)
  set(seen)
  set(sources)
  set(definitions)
  set(outside)
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    set(imported TRUE)
    if(TARGET ${lib})
      get_property(imported TARGET ${lib} PROPERTY IMPORTED)
    endif()
    if(imported)
      list(APPEND outside ${lib})  # GoogleTest, Qt, system libraries: linked as they are
      continue()
    endif()
    get_property(dir TARGET ${lib} PROPERTY SOURCE_DIR)
    get_property(found TARGET ${lib} PROPERTY SOURCES)
    foreach(source ${found})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      list(APPEND sources ${source})
    endforeach()
    get_property(found TARGET ${lib} PROPERTY COMPILE_DEFINITIONS)
    list(APPEND definitions ${found})
    get_property(found TARGET ${lib} PROPERTY LINK_LIBRARIES)
    list(APPEND pending ${found})
  endwhile()
  set(linked_sources ${sources} PARENT_SCOPE)
  set(linked_definitions ${definitions} PARENT_SCOPE)
  set(linked_outside ${outside} PARENT_SCOPE)
endfunction()

qorv_linked_code(test_decoder)
set(sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

add_executable(test_decoder_sanitized ${linked_sources} ${CMAKE_SOURCE_DIR}/tests/decoder/damaged_stream_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/decoder/packet_loss_test.cpp)
set_target_properties(test_decoder_sanitized PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_include_directories(test_decoder_sanitized PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(test_decoder_sanitized PRIVATE ${sanitize_flags})
target_link_options(test_decoder_sanitized PRIVATE -fsanitize=address,undefined)
target_link_libraries(test_decoder_sanitized PRIVATE ${linked_outside})
target_compile_definitions(test_decoder_sanitized PRIVATE ${linked_definitions}
  QORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QORV_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
gtest_discover_tests(test_decoder_sanitized TEST_PREFIX "sanitized." WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DISCOVERY_TIMEOUT 60 NO_PRETTY_TYPES NO_PRETTY_VALUES)

find_program(QORV_CLANGXX NAMES clang++-14 clang++)
if(QORV_CLANGXX)
  add_test(NAME decoder_fuzz
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fuzz-decoder.sh ${CMAKE_BINARY_DIR}/fuzz ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} 60)
  set_tests_properties(decoder_fuzz PROPERTIES TIMEOUT 600)
endif()

# The decoder over zekra's damage of every mode of the damage table at BER 1e-2, 400 seeds of
# ten QCIF pictures: every run exits 0, appends its PSNR line, keeps one picture size and
# writes a JSON summary that sums its CSV (about 40 s on 2 cores). At 5e-2 few picture headers
# survive and slice streams show modes the decoder lacks: 20 seeds (a few seconds).
add_test(NAME decoder_damage_400_seeds
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/damage-check.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} 400 1e-2 27)
set_tests_properties(decoder_damage_400_seeds PROPERTIES TIMEOUT 900)
add_test(NAME decoder_damage_heavy
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/damage-check.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} 20 5e-2 27)
set_tests_properties(decoder_damage_heavy PROPERTIES TIMEOUT 300)
