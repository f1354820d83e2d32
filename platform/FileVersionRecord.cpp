// Compiled into every deliverable (qv_add_version_record): the record that
// FileVersion::ofFile finds in the file's bytes.
#ifndef QV_FILE_VERSION_TEXT
#error "QV_FILE_VERSION_TEXT must be defined by qv_add_version_record"
#endif

extern "C" {
__attribute__((used)) extern const char qv_file_version_record[] =
    "\x01QVFILEVERSION:" QV_FILE_VERSION_TEXT "\x01";
}
