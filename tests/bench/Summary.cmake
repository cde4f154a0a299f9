# bench-summary on result files: ratios both ways, units, a peer not run, the peers'
# own rows (unless they have peers of their own) and aggregates left out; a malformed
# peers file fails.
# An empty result file is a program whose benchmarks were all filtered out.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bench_empty.json "")
execute_process(COMMAND ${SUMMARY} ${FIXTURES}/peers.txt ${FIXTURES}/bench_alpha.json ${FIXTURES}/bench_beta.json
                        ${CMAKE_CURRENT_BINARY_DIR}/bench_empty.json
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bench-summary failed (${rc}):\n${out}")
endif()
foreach(expected
    "alpha +Ours/22 +50.0 ms +the reference +100 ms +2.00x faster"
    "alpha +Slow +3.00 ms +a faster peer +1.50 ms +2.00x slower"
    "alpha +Slow +3.00 ms +a case with a peer of its own +50.0 ms +16.67x faster"
    "beta +Alone +250 ns +never run \\(not run\\)")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing \"${expected}\" in:\n${out}")
  endif()
endforeach()
foreach(absent "Peer/22 +[0-9]" "FastPeer +[0-9]" "_mean" "Broken")
  if(out MATCHES "\n[a-z]+ +${absent}")
    message(FATAL_ERROR "unexpected row \"${absent}\" in:\n${out}")
  endif()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bad-peers.txt "Ours/22 Peer/22\n")
execute_process(COMMAND ${SUMMARY} ${CMAKE_CURRENT_BINARY_DIR}/bad-peers.txt ${FIXTURES}/bench_alpha.json
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "bad-peers.txt:1: expected")
  message(FATAL_ERROR "a malformed peers line was accepted (${rc}): ${err}")
endif()
