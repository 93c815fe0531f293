# Writes the week page (PAGE) from its template in SOURCE: the style, the
# script and the module (MODULE, as base64) take the places marked in
# week.html, so that the page needs no other file and makes no request.
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE}/week.html page)
file(READ ${SOURCE}/week.css style)
file(READ ${SOURCE}/week.js script)
execute_process(COMMAND base64 -w 0 ${MODULE} OUTPUT_VARIABLE module
  COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
string(REPLACE "@MODULE@" "${module}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${PAGE} "${page}")
