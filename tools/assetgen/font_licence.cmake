# Writes OUT: what ARLRDBD.ttf is, Debian's copyright note for it and the licence text (OFL),
# rewritten only when it changes. Run with -DCOPYRIGHT=... -DOFL=...gz -DOUT=...
execute_process(COMMAND gzip -dc "${OFL}" OUTPUT_VARIABLE ofl RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read ${OFL}")
endif()
file(READ "${COPYRIGHT}" copyright)
set(text "ARLRDBD.ttf in this directory is Comfortaa Bold (Debian's fonts-comfortaa) under another
file name. It is licensed under the SIL Open Font License, Version 1.1: its copyright note and
the licence follow.

==== copyright ====
${copyright}
==== OFL.txt ====
${ofl}")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
