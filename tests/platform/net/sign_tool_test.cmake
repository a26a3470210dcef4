# Keys made, a module signed and checked, then a tampered module and a stranger's key refused.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(module ${WORK_DIR}/Game7.so)
file(WRITE ${module} "level module bytes")

function(run expected_rc)
  execute_process(COMMAND ${SIGN_TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "quarrowin-sign ${ARGN}: exit ${rc}, wanted ${expected_rc}\n${out}${err}")
  endif()
endfunction()

run(0 keygen ${WORK_DIR}/public.hex ${WORK_DIR}/secret.hex)
run(2 keygen ${WORK_DIR}/public.hex ${WORK_DIR}/secret.hex)  # never overwrites a key
run(0 keygen ${WORK_DIR}/other-public.hex ${WORK_DIR}/other-secret.hex)
run(0 sign ${WORK_DIR}/secret.hex ${module})

file(SIZE ${module}.sig sig_size)
if(NOT sig_size EQUAL 64)
  message(FATAL_ERROR "signature is ${sig_size} bytes, wanted 64")
endif()
file(READ ${WORK_DIR}/public.hex public_key)
string(STRIP "${public_key}" public_key)
string(LENGTH "${public_key}" public_key_length)
if(NOT public_key MATCHES "^[0-9a-f]+$" OR NOT public_key_length EQUAL 64)
  message(FATAL_ERROR "public key file is not 64 hex digits: ${public_key}")
endif()

run(0 verify ${WORK_DIR}/public.hex ${module})
run(0 verify ${WORK_DIR}/public.hex ${module} ${module}.sig)
run(1 verify ${WORK_DIR}/other-public.hex ${module})
file(APPEND ${module} "!")
run(1 verify ${WORK_DIR}/public.hex ${module})
run(2 verify ${WORK_DIR}/public.hex ${WORK_DIR}/missing.so)
run(2 sign ${WORK_DIR}/public.hex ${module})  # a public key is no secret key
run(2 frobnicate)
