# cmake -DKEY=... -P check_pubkey_run.cmake: runs the key check alone, for tests.
include(${CMAKE_CURRENT_LIST_DIR}/check_pubkey.cmake)
kavro_check_minisign_pubkey("${KEY}")
