# The workbook readers under fuzzing: the .xlsx reader, the parent's decoder
# of the .xls helper's cell stream, and the helper's reading code (FreeXL).
# Seeded from the workbooks of the tests.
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
    ${QV_WORKBOOK}/XlsCellDump.cpp)
target_include_directories(qvfuzzworkbook PUBLIC ${QV_WORKBOOK})
target_compile_options(qvfuzzworkbook PUBLIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                                             -fno-omit-frame-pointer)
target_link_libraries(qvfuzzworkbook PUBLIC Qt6::Core Qt6::Xml PkgConfig::MINIZIP PkgConfig::FREEXL)
foreach(name fuzz_xlsx_reader fuzz_xls_stream fuzz_xls_helper)
    target_link_libraries(${name} PRIVATE qvfuzzworkbook)
endforeach()
file(COPY ${QV_ROOT}/tests/workbook/data/sample.xlsx DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_xlsx_reader)
file(COPY ${QV_ROOT}/tests/workbook/data/sample.xls DESTINATION ${CMAKE_BINARY_DIR}/corpus/fuzz_xls_helper)
