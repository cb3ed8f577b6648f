# QORV_X86_KERNELS: the SSE2 and AVX2 kernels (*_sse2.cpp, *_avx2.cpp), on x86-64 only. Off,
# those files stay out of every target and the kernel tables hold the plain entries alone.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  option(QORV_X86_KERNELS "Build the SSE2 and AVX2 kernels" ON)
else()
  set(QORV_X86_KERNELS OFF CACHE BOOL "Build the SSE2 and AVX2 kernels (x86-64 only)" FORCE)
endif()
if(QORV_X86_KERNELS)
  add_compile_definitions(QORV_X86_KERNELS=1)
endif()

# qorv_drop_x86_sources(LIST): removes the x86 kernel files from a list of sources unless
# QORV_X86_KERNELS is on.
macro(qorv_drop_x86_sources list)
  if(NOT QORV_X86_KERNELS)
    list(FILTER ${list} EXCLUDE REGEX "_(sse2|avx2)\\.cpp$")
  endif()
endmacro()
