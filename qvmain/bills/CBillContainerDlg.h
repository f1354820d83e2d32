#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CBillDlg;
class CClthBillDlg;
class CBillListDlg;
class CQVMainServices;

// The tab page of the sale ("销售") or purchase ("进货") bills of the
// ordinary trade mode: the bill entry page and the bill list cover it, one
// on view at a time; the other waits parked in a strip of no height. The
// entry page's history button shows the list (refilled every time), the
// list opens a bill or goes back to a new one on the entry page.
class CBillContainerDlg : public QWidget {
    Q_OBJECT
public:
    enum PageKind { kList = 1, kEntry = 2 };
    // The strip under the visible page that stays uncovered.
    static constexpr int kBottomStrip = 10;

    CBillContainerDlg(CQVMainServices& main, const QString& mode, QWidget* parent = nullptr);
    // clothing: the clothing entry page and the clothing bill list.
    CBillContainerDlg(CQVMainServices& main, const QString& mode, bool clothing, QWidget* parent = nullptr);
    ~CBillContainerDlg() override;

    // Makes the next page the visible one in the display rectangle and
    // parks the one it covers.
    void SwapPages();
    void ShowPage(int kind);

    [[nodiscard]] const QString& Mode() const { return m_mode; }
    // The ordinary entry page (none in the clothing trade).
    [[nodiscard]] CBillDlg* Entry() const { return m_entry; }
    // The clothing entry page (none in the ordinary trade).
    [[nodiscard]] CClthBillDlg* ClothEntry() const { return m_clthEntry; }
    [[nodiscard]] QWidget* EntryPage() const;
    [[nodiscard]] CBillListDlg* List() const { return m_list; }
    [[nodiscard]] QWidget* CurrentPage() const { return m_current; }
    [[nodiscard]] QRect DisplayRect() const { return m_display; }
    [[nodiscard]] QRect ParkingRect() const { return m_parking; }

    // Whether the tab may close: lines typed into a new bill and not saved
    // are asked for first (the quick entry's question); the main window
    // asks before it closes the page.
    Q_INVOKABLE bool QueryClose();

public slots:
    // kind 1 with billId below 0: the list. kind 2: the entry page with the
    // bill billId (above 0) or a new one (else), prepared even when it was
    // on view already. kind 0 with billId above 0: as kind 2 (the journal
    // opening the bill behind its row). Anything else does nothing. 0.
    int ShowContent(int kind, int billId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The keys go on to the page on view.
    void focusInEvent(QFocusEvent* event) override;

private:
    void CreatePages(bool clothing);
    // The pop-ups and the tip of the page on view.
    void HideCurrentPopups();

    CQVMainServices& m_main;
    QString m_mode;
    CBillListDlg* m_list = nullptr;
    CBillDlg* m_entry = nullptr;
    CClthBillDlg* m_clthEntry = nullptr;
    QRect m_display;
    QRect m_parking;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_previous;
    QPointer<QWidget> m_next;
};
