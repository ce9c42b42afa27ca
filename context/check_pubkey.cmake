# A malformed update key must stop the build, not ship.
# The key is the Base64 of a minisign public-key file: a comment line, then
# "RW" + Base64 of "Ed", an 8-byte key id and a 32-byte Ed25519 key.
function(kavro_check_minisign_pubkey key)
  string(LENGTH "${key}" len)
  if(NOT len EQUAL 152 OR NOT key MATCHES "^[A-Za-z0-9+/]+=*$")
    message(FATAL_ERROR "KAVRO_UPDATE_PUBKEY: expected 152 Base64 characters")
  endif()
  find_program(BASE64_EXE base64 REQUIRED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${key}"
    COMMAND ${BASE64_EXE} -d
    OUTPUT_VARIABLE decoded RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "KAVRO_UPDATE_PUBKEY: not valid Base64")
  endif()
  if(NOT decoded MATCHES "^untrusted comment: [^\n]*\nRW[A-Za-z0-9+/]+\n?$")
    message(FATAL_ERROR "KAVRO_UPDATE_PUBKEY: not a minisign public-key file")
  endif()
  string(REGEX REPLACE "^[^\n]*\n(RW[A-Za-z0-9+/]+)\n?$" "\\1" line "${decoded}")
  string(LENGTH "${line}" line_len)
  if(NOT line_len EQUAL 56)
    message(FATAL_ERROR "KAVRO_UPDATE_PUBKEY: the key line must hold 42 bytes (Ed, key id, Ed25519 key)")
  endif()
endfunction()
