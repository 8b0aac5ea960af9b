# Writes the CIE tables of data/colorimetry/ as C++ arrays, so that the program carries exactly
# the published numbers. Included at configure time by this folder's CMakeLists.txt.
#
# cie_table_source(<var> <name> <csv> <first_nm> <step_nm> <rows> <columns>) appends to <var>
# the definition of `const std::array<std::array<double, rows>, columns> <name>`: one inner
# array per data column of the CSV (the first column is the wavelength, the first line holds
# the column names). Any mismatch in the wavelength grid, the row or column count, or a cell
# that is not a plain decimal number stops the configure step.

function(cie_table_source out_var name csv first_nm step_nm rows columns)
    file(STRINGS "${csv}" lines)
    list(POP_FRONT lines)  # column names
    list(LENGTH lines line_count)
    if(NOT line_count EQUAL rows)
        message(FATAL_ERROR "${csv}: ${line_count} rows, expected ${rows}")
    endif()
    set(number_regex "^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$")
    foreach(c RANGE 1 ${columns})
        set(column_${c} "")
    endforeach()
    set(expected_nm ${first_nm})
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(REPLACE "," ";" cells "${line}")
        list(LENGTH cells cell_count)
        math(EXPR wanted "${columns} + 1")
        if(NOT cell_count EQUAL wanted)
            message(FATAL_ERROR "${csv}: '${line}' has ${cell_count} cells, expected ${wanted}")
        endif()
        list(GET cells 0 nm)
        if(NOT nm EQUAL expected_nm)
            message(FATAL_ERROR "${csv}: wavelength ${nm}, expected ${expected_nm}")
        endif()
        foreach(c RANGE 1 ${columns})
            list(GET cells ${c} cell)
            if(NOT cell MATCHES "${number_regex}")
                message(FATAL_ERROR "${csv}: '${cell}' at ${nm} nm is not a number")
            endif()
            string(APPEND column_${c} "${cell},")
        endforeach()
        math(EXPR expected_nm "${expected_nm} + ${step_nm}")
    endforeach()
    set(text "constexpr std::array<std::array<double, ${rows}>, ${columns}> ${name} = {{\n")
    foreach(c RANGE 1 ${columns})
        string(APPEND text "    {${column_${c}}},\n")
    endforeach()
    string(APPEND text "}};\n\n")
    set(${out_var} "${${out_var}}${text}" PARENT_SCOPE)
endfunction()
