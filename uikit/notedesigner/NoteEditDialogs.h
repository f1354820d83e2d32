#pragma once
#include "NdfDocument.h"
#include "NoteKeyWord.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The control's three editing dialogs. Each shows a copy of what it edits
// and writes it back into that copy on Apply; the control makes the undo
// step. Lengths are shown in millimetres.

// The header and footer lines with their page tokens.
class NoteHeaderFooterDlg : public QDialog {
    Q_OBJECT
public:
    NoteHeaderFooterDlg(const NdfHeaderFooter& value, QWidget* parent = nullptr);
    void Apply(NdfHeaderFooter& value) const;

private:
    QLineEdit* m_header;
    QComboBox* m_headerAlign;
    QLineEdit* m_footer;
    QComboBox* m_footerAlign;
};

// The properties of one object.
class NoteObjectDlg : public QDialog {
    Q_OBJECT
public:
    NoteObjectDlg(const NdfObject& value, const QList<NoteKeyWord>& fields, QWidget* parent = nullptr);
    void Apply(NdfObject& value) const;

private:
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
    QLineEdit* m_text = nullptr;
    QComboBox* m_field = nullptr;
    QFontComboBox* m_font;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QLineEdit* m_textColor;
    QLineEdit* m_lineColor;
    QLineEdit* m_fillColor;
    QComboBox* m_align;
    QComboBox* m_format;
    QCheckBox* m_printVisible;
    QComboBox* m_pages;
};

// The scanned form under the objects: its picture, place and size. It is
// only shown while editing, never printed.
class NoteOverprintDlg : public QDialog {
    Q_OBJECT
public:
    NoteOverprintDlg(const std::optional<NdfOverprint>& value, const NdfPage& page, QWidget* parent = nullptr);
    // Reads a picture file; false (the dialog says why) when it does not load.
    bool LoadPicture(const QString& path);
    void Apply(std::optional<NdfOverprint>& value) const;

private:
    QByteArray m_png;
    QLabel* m_state;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_w;
    QDoubleSpinBox* m_h;
};
