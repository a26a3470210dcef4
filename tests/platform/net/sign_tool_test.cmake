# Keys made, a module signed for its level and version and checked, then a tampered module,
# a stranger's key and an old-form signature refused.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(module ${WORK_DIR}/Game7.so)
file(WRITE ${module} "level module bytes")

# Runs the tool, wanting this exit status; its output is left in `out`.
function(run expected_rc)
  execute_process(COMMAND ${SIGN_TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "quarrowin-sign ${ARGN}: exit ${rc}, wanted ${expected_rc}\n${out}${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_output pattern)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "wanted output matching \"${pattern}\", got: ${out}")
  endif()
endfunction()

run(0 keygen ${WORK_DIR}/public.hex ${WORK_DIR}/secret.hex)
run(2 keygen ${WORK_DIR}/public.hex ${WORK_DIR}/secret.hex)  # never overwrites a key
run(0 keygen ${WORK_DIR}/other-public.hex ${WORK_DIR}/other-secret.hex)
run(0 sign ${WORK_DIR}/secret.hex ${module} 7 3)
expect_output("as level 7 version 3")

file(SIZE ${module}.sig sig_size)
if(NOT sig_size EQUAL 128)
  message(FATAL_ERROR "signature is ${sig_size} bytes, wanted 128")
endif()
file(READ ${WORK_DIR}/public.hex public_key)
string(STRIP "${public_key}" public_key)
string(LENGTH "${public_key}" public_key_length)
if(NOT public_key MATCHES "^[0-9a-f]+$" OR NOT public_key_length EQUAL 64)
  message(FATAL_ERROR "public key file is not 64 hex digits: ${public_key}")
endif()

run(0 verify ${WORK_DIR}/public.hex ${module})
expect_output("good signature: .*level 7 version 3")
run(0 verify ${WORK_DIR}/public.hex ${module} ${module}.sig)
run(1 verify ${WORK_DIR}/other-public.hex ${module})
file(APPEND ${module} "!")
run(1 verify ${WORK_DIR}/public.hex ${module})
run(2 verify ${WORK_DIR}/public.hex ${WORK_DIR}/missing.so)
run(2 sign ${WORK_DIR}/public.hex ${module} 7 3)  # a public key is no secret key

# The first form, a bare signature of the bytes, is refused with a message that says so.
file(WRITE ${WORK_DIR}/old.sig "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")
run(1 verify ${WORK_DIR}/public.hex ${module} ${WORK_DIR}/old.sig)
expect_output("old form")

# Signing names the level and the version.
run(2 sign ${WORK_DIR}/secret.hex ${module})
expect_output("level number and version")
run(2 sign ${WORK_DIR}/secret.hex ${module} 0 3)
run(2 sign ${WORK_DIR}/secret.hex ${module} 7 -1)
run(2 sign ${WORK_DIR}/secret.hex ${module} seven 3)
run(2 frobnicate)
