# One place that decides the warning and sanitizer flags of every Kerbside target.
function(kerbside_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                            -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                            -Wformat=2 -Wimplicit-fallthrough)
  # The optimiser's null-dereference analysis flags code inside the standard library's
  # own strings; it is precise only without optimisation.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-Wnull-dereference>)
  # GCC 12 reports std::string and std::vector copies at -O2/-O3 as overlapping or
  # overflowing memcpy (GCC bugs 105329, 106199), false positives newer compilers drop.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
    # With link-time optimisation (the release preset) the optimiser runs, and warns, at
    # the link.
    target_link_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
  if(KERBSIDE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
    target_link_options(${target} PRIVATE -Werror)
  endif()
  if(KERBSIDE_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
