# Checks the business library's dynamic symbols and links:
#   cmake -DLIB=<path of libQVBLL.so> -P CheckLibraryExports.cmake
# The business classes are exported whole; the library never needs widgets.
if(NOT LIB OR NOT EXISTS "${LIB}")
    message(FATAL_ERROR "library not found: '${LIB}'")
endif()

execute_process(COMMAND nm -DC --defined-only "${LIB}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIB}")
endif()

set(missing "")
# Classes with a virtual destructor export it and their vtable.
foreach(cls CSysBLL CBaseBLL CAccountBLL CClothingBLL CCustomerBLL CProductsBLL CPurBLL CRecPayBLL
            CSaleBLL CStocksBLL CAcctiveNoteInfo)
    foreach(sym "${cls}::~${cls}()" "vtable for ${cls}")
        string(FIND "${symbols}" "${sym}" at)
        if(at EQUAL -1)
            list(APPEND missing "${sym}")
        endif()
    endforeach()
endforeach()
foreach(sym "CSuperLog::WriteLog(" "CSuperLog::CSuperLog()" "CSuperLog::m_iLogLevel"
            "BllFailure::Standard(" "BllList::Counted(" "BllNotifier::Install(")
    string(FIND "${symbols}" "${sym}" at)
    if(at EQUAL -1)
        list(APPEND missing "${sym}")
    endif()
endforeach()
if(missing)
    string(REPLACE ";" "\n  " missing "${missing}")
    message(FATAL_ERROR "not exported from ${LIB}:\n  ${missing}")
endif()

# Hidden visibility holds: the log's private helpers stay inside.
string(FIND "${symbols}" "capBuffer" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "internal helpers are exported from ${LIB}")
endif()

execute_process(COMMAND readelf -d "${LIB}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${LIB}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
foreach(line IN LISTS needed)
    if(line MATCHES "Qt6Widgets|Qt6Gui")
        message(FATAL_ERROR "${LIB} links a widget library: ${line}")
    endif()
endforeach()
if(NOT dynamic MATCHES "libQt6Core")
    message(FATAL_ERROR "${LIB} does not name Qt6Core among its NEEDED libraries")
endif()
message(STATUS "${LIB}: business classes exported, no widget libraries needed")
