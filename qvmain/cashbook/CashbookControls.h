#pragma once
#include <CSkinBtn.h>
#include <CSkinDateEdit.h>

#include <QDateEdit>
#include <QRect>
#include <QString>

// The controls the journal page makes in both of its halves (the page and
// its entry row), made one way.
namespace CashbookControls {

// A rectangle given by its edges, as the layout tables give them.
inline QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// A skinned button whose four state pictures are the family's
// "_normal", "_on", "_press" and "_disable" files under \Skin2.
inline CSkinBtn* SkinButton(const QString& text, const QString& family, const QString& name, QWidget* parent)
{
    auto* button = new CSkinBtn(text, parent);
    button->setObjectName(name);
    const QString base = QStringLiteral("\\Skin2\\") + family;
    button->SetBitmaps(base + QStringLiteral("_normal.bmp"), base + QStringLiteral("_on.bmp"),
                       base + QStringLiteral("_press.bmp"), base + QStringLiteral("_disable.bmp"));
    return button;
}

// A date picker of the page; the clamps of the page decide what it keeps.
inline QDateEdit* DatePicker(const QString& name, QWidget* parent)
{
    auto* picker = new CSkinDateEdit(parent);
    picker->setObjectName(name);
    // A year typed digit by digit passes through years before 2000; only the
    // finished date counts as a change.
    picker->setKeyboardTracking(false);
    picker->setMinimumDate(QDate(1752, 9, 14));
    return picker;
}

}  // namespace CashbookControls
