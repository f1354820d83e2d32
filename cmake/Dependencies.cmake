# Libraries found once for the whole tree. The Debian package list that
# provides them is scripts/debian-packages.txt.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network Xml Charts PrintSupport SerialPort Test Svg WebEngineWidgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
# The keyboard's lock state of the X display (Caps Lock hint of the login).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The mouse-hook library's button watch (XRecord) and the global hot keys.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
find_package(Qt6Keychain QUIET)
if(QV_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(QV_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
