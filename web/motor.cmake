# Writes relalg_motor.js: the emscripten module and the worker's code, both
# inside the one function relalgMunkas. The page starts its worker from that
# function's source text, which works from disk too, where a worker cannot be
# loaded from a file.
#   cmake -DMODUL=relalg_web.js -DMUNKAS=worker.js -DKI=relalg_motor.js -P motor.cmake
file(READ ${MODUL} modul)
file(READ ${MUNKAS} munkas)
file(WRITE ${KI} "// The relalg engine and its worker; see worker.js.\nfunction relalgMunkas() {\n")
file(APPEND ${KI} "${modul}\n")
file(APPEND ${KI} "${munkas}}\n")
