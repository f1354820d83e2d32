# qv_add_version_record(<target>): gives an executable or library the
# version record that GetFileVersion reads back from the file.
function(qv_add_version_record target)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/FileVersionRecord.cpp)
    target_compile_definitions(${target} PRIVATE
        QV_FILE_VERSION_TEXT="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
endfunction()

# qv_add_subdirectories(): adds every direct child folder that has a
# CMakeLists.txt, so a new subsystem folder joins the build by itself.
macro(qv_add_subdirectories)
    file(GLOB _qv_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _qv_children)
    foreach(_qv_child IN LISTS _qv_children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_qv_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_qv_child}/CMakeLists.txt)
            add_subdirectory(${_qv_child})
        endif()
    endforeach()
endmacro()
