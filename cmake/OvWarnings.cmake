# Warnings of this project's own targets. Set per target rather than globally so that consumers
# of the installed package and third-party code built alongside keep their own flags.
function(ov_set_warnings target)
  # Designated initializers leave most named parameters at their defaults on purpose.
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()
