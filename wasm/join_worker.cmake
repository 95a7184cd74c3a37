# Writes OUTPUT, a script that holds the worker's whole source as one string,
# WORKER_SOURCE: the files of SOURCES (a list, separated by |) joined. The page
# starts the worker from a Blob of it, which a page opened from a folder may do
# where it may not start one from a file.
# cmake -DSOURCES=a.js|b.js -DOUTPUT=worker-source.js -P join_worker.cmake
string(REPLACE "|" ";" sources "${SOURCES}")
set(joined "")
foreach(source IN LISTS sources)
  file(READ ${source} text)
  string(APPEND joined "${text}\n")
endforeach()
string(REPLACE "\\" "\\\\" joined "${joined}")
string(REPLACE "\"" "\\\"" joined "${joined}")
string(REPLACE "\r" "\\r" joined "${joined}")
string(REPLACE "\n" "\\n" joined "${joined}")
file(WRITE ${OUTPUT} "// Made at build time by wasm/join_worker.cmake: the worker's source.\n'use strict';\nconst WORKER_SOURCE = \"${joined}\";\n")
