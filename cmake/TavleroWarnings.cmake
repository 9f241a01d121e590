# Every target of ours compiles clean under these.
function(tavlero_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
