# What servers, peers and downloads send: the WebDAV server's listing, the
# web service's and the payment gateway's replies, the request frame of the
# waybill program's print-job socket, and the update archive after its
# hash. Qt Core and zlib only; the readers' sources are compiled in.
target_sources(qvfuzzcode PRIVATE
    ${QV_ROOT}/qvmain/cloud/WebDavListing.cpp
    ${QV_ROOT}/uikit/util/XmlReply.cpp
    ${QV_ROOT}/qvmain/payment/AlipayReply.cpp
    ${QV_ROOT}/waybiller/PrintJobFrame.cpp)
target_include_directories(qvfuzzcode PUBLIC ${QV_ROOT}/qvmain/cloud ${QV_ROOT}/qvmain/payment ${QV_ROOT}/waybiller)

find_package(ZLIB REQUIRED)
add_library(qvfuzzupgrade STATIC
    ${QV_ROOT}/upgrade/TgzArchive.cpp ${QV_ROOT}/upgrade/InstallRecord.cpp ${QV_ROOT}/upgrade/NoFollow.cpp)
target_include_directories(qvfuzzupgrade PUBLIC ${QV_ROOT}/upgrade)
target_link_libraries(qvfuzzupgrade PUBLIC qvfuzzcode ZLIB::ZLIB)
target_link_libraries(fuzz_tgz_archive PRIVATE qvfuzzupgrade)
