# Our own targets build with warnings as errors; third-party headers are included as system headers.
# -Wshadow: a name that hides another (a member, a parameter, a name of the same unity batch) is
# renamed where it is declared, never silenced.
function(slime_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror
    -Wno-missing-field-initializers
    # Unity builds include sources into one file; GCC then takes test fixtures in anonymous
    # namespaces for header types.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Collects the sources of one folder tree (new files are picked up at the next build).
function(slime_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${found} PARENT_SCOPE)
endfunction()
