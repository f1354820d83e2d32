#pragma once
#include <QHash>
#include <QObject>

class CSkinBtn;
class QWidget;

// The buttons of the print template dialog: the close button, the four menu
// buttons, the command buttons (with the PDF export beside print and
// preview), the drawing, alignment and size tools, the
// separators, the three template buttons and the hidden close button, each
// by its id with its picture under "\Skin2\print\" and its tip. A click
// comes back as Clicked(id).
class PrintDesignerToolbar : public QObject {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 24;

    explicit PrintDesignerToolbar(QWidget* dialog);

    [[nodiscard]] CSkinBtn* Button(int id) const { return m_buttons.value(id); }
    [[nodiscard]] QList<int> Ids() const { return m_order; }
    // Places the row at that height across the dialog's width.
    void Layout(int top, int width);
    // The dialog width that shows the whole row, the template buttons at
    // the right edge included.
    [[nodiscard]] int NeededWidth() const;
    // The alignment and size tools 1591-1597.
    void SetArrangeEnabled(bool on);
    // The printer and page setup buttons.
    void SetPrinterEnabled(bool on);
    // The buttons on which Enter runs the command.
    [[nodiscard]] static bool TakesEnter(int id);

signals:
    void Clicked(int id);

private:
    CSkinBtn* Add(int id, const QString& stem, const QString& tip, int width);
    // A button that carries its words on the dialogs' plain button.
    CSkinBtn* AddWords(int id, const QString& text, int width);

    QWidget* m_dialog;
    QHash<int, CSkinBtn*> m_buttons;
    QList<int> m_order;  // left to right
};
