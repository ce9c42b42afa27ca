# Makes a minisign key pair without a password and, for each of the two test releases, a
# translation unit that compiles context/release.cpp with that release's version and the key.
# cmake -DMINISIGN=... -DDIR=... -DOLD_VERSION=... -DNEW_VERSION=... -P releases.cmake
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${MINISIGN} -G -W -f -p ${DIR}/test.pub -s ${DIR}/test.key
                OUTPUT_QUIET RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "minisign could not make the update test's key pair")
endif()
execute_process(COMMAND base64 -w0 ${DIR}/test.pub OUTPUT_VARIABLE key RESULT_VARIABLE encoded)
if(NOT encoded EQUAL 0)
  message(FATAL_ERROR "base64 failed on ${DIR}/test.pub")
endif()
foreach(release old new)
  string(TOUPPER ${release} upper)
  file(WRITE ${DIR}/release_${release}.cpp
       "// Made by releases.cmake for the update test; not the program's release.\n"
       "#define KAVRO_RELEASE_VERSION \"${${upper}_VERSION}\"\n"
       "#define KAVRO_RELEASE_PUBKEY \"${key}\"\n"
       "#include \"context/release.cpp\"\n")
endforeach()
