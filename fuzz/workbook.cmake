# The workbook readers under fuzzing: the .xlsx reader, the parent's decoder
# of the .xls helper's cell stream, and the helper's reading code (FreeXL and
# our own walk of the records, also fuzzed on its own). Seeded from the
# workbooks of the tests.
find_package(Qt6 REQUIRED COMPONENTS Xml)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
set(QV_WORKBOOK ${QV_ROOT}/uikit/workbook)
add_library(qvfuzzworkbook STATIC
    ${QV_WORKBOOK}/XlsxReader.cpp
    ${QV_WORKBOOK}/WorkbookSheet.cpp
    ${QV_WORKBOOK}/WorkbookDates.cpp
    ${QV_WORKBOOK}/WorkbookErrors.cpp
    ${QV_WORKBOOK}/XlsCellDecoder.cpp
    ${QV_WORKBOOK}/XlsChildProcess.cpp
    ${QV_WORKBOOK}/XlsCellDump.cpp
    ${QV_WORKBOOK}/XlsStoredCells.cpp
    ${QV_WORKBOOK}/CompoundFile.cpp)
target_include_directories(qvfuzzworkbook PUBLIC ${QV_WORKBOOK})
target_compile_options(qvfuzzworkbook PUBLIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                                             -fno-omit-frame-pointer)
target_link_libraries(qvfuzzworkbook PUBLIC Qt6::Core Qt6::Xml PkgConfig::MINIZIP PkgConfig::FREEXL)
foreach(name fuzz_xlsx_reader fuzz_xls_stream fuzz_xls_helper fuzz_xls_records)
    target_link_libraries(${name} PRIVATE qvfuzzworkbook)
endforeach()
file(COPY ${QV_ROOT}/tests/workbook/data/sample.xlsx DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_xlsx_reader)
file(GLOB QV_XLS_SEEDS ${QV_ROOT}/tests/workbook/data/*.xls ${QV_ROOT}/tests/workbook/data/formulas/*.xls)
foreach(target fuzz_xls_helper fuzz_xls_records)
    file(COPY ${QV_XLS_SEEDS} DESTINATION ${CMAKE_BINARY_DIR}/corpus/${target})
endforeach()
