#pragma once
#include <QString>

// Where a print asks for its values: the host answers one field of one
// note and list entry (-1 outside the list). The value comes in holding the
// object's placeholder (null while designing) and goes back as printed.
class NoteDataSource {
public:
    virtual ~NoteDataSource() = default;
    virtual void getData(const QString& field, int note, int entry, QString& value) = 0;
};
