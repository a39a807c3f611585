# Writes examples.js: every shipped example script, by file name, as the hex
# text of its bytes, for the page to load without reading files.
#   cmake -DKI=examples.js "-DPELDAK=a.txt;b.txt" -P examples.cmake
file(WRITE ${KI} "// The shipped example scripts, as the hex text of their bytes.\nconst relalgPeldak = [\n")
foreach(pelda IN LISTS PELDAK)
  get_filename_component(nev ${pelda} NAME)
  file(READ ${pelda} hex HEX)
  file(APPEND ${KI} "  {name: \"${nev}\", hex: \"${hex}\"},\n")
endforeach()
file(APPEND ${KI} "];\n")
