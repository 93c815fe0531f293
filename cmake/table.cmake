# Reads a table of the tree (cmake/tools.tsv, cmake/architectures.tsv):
# comments first, then a header row that names the columns, then one row a
# line, the fields separated by tabs. For each row, known by its first
# field, it sets <prefix>_<first field>_<column> to each other field, by
# the column's name, never its place; <prefix>_keys lists the first
# fields in the table's order.
function(read_table path prefix)
  file(STRINGS ${path} lines REGEX "^[^#]")
  list(POP_FRONT lines header)
  string(REPLACE "\t" ";" columns "${header}")
  list(POP_FRONT columns)
  set(keys)
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(POP_FRONT fields key)
    list(APPEND keys ${key})
    foreach(column field IN ZIP_LISTS columns fields)
      set(${prefix}_${key}_${column} "${field}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(${prefix}_keys ${keys} PARENT_SCOPE)
endfunction()
