# Builds the English language file that ships: the file "/INTL" writes (BASE) with the tutorial
# sections (TUTORIAL) put in right before its "[Strings]" section, where the sections of the other
# language files stand too; appended at the end when BASE has no catalogue. Both are CR LF text:
# file(READ) drops the CRs, which go back in on writing. Variables: BASE, TUTORIAL, OUT.
file(READ ${BASE} base)
file(READ ${TUTORIAL} tutorial)
string(FIND "${base}" "\n[Strings]\n" at)
if(at EQUAL -1)
    set(text "${base}${tutorial}")
else()
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${base}" 0 ${at} head)
    string(SUBSTRING "${base}" ${at} -1 tail)
    set(text "${head}${tutorial}\n${tail}")
endif()
string(ASCII 13 cr)
string(REPLACE "\n" "${cr}\n" text "${text}")
file(WRITE ${OUT} "${text}")
