#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class CAppInfo;
class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;

// One tile of the application centre: an application's icon, name, price,
// update date, description and rating, with its commands: open, add
// (downloading its package when it has one), hide or show its home icon,
// comment. The panel owns the record and hands it over by SetRecord.
//
// A package download runs on a worker and reports back by queued calls.
// Destroying the tile only raises the worker's cancel flag: the worker then
// fails the download, and the add is withdrawn on the window thread even
// when the tile is gone.
class CAppItemDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 87;

    explicit CAppItemDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CAppItemDlg() override;

    // The record is not owned; null until the panel sets it.
    void SetRecord(CAppInfo* record) { m_record = record; }
    [[nodiscard]] CAppInfo* Record() const { return m_record; }
    // The buttons after the record's IsApply, IsUse and IsNetStore.
    void UpdateButtons();
    // The panel dropped this tile's selection and hover.
    void ClearSelection();
    [[nodiscard]] bool IsSelected() const { return m_selected; }
    [[nodiscard]] bool IsHover() const { return m_hover; }
    [[nodiscard]] bool IsDownloading() const { return m_downloading; }

    void OnButtonAdd();
    void OnButtonStop();
    void OnButtonOpen();
    void OnButtonComment();

    [[nodiscard]] CSkinBtn* AddButton() const { return m_btnAdd; }
    [[nodiscard]] CSkinBtn* StopButton() const { return m_btnStop; }
    [[nodiscard]] CSkinBtn* CommentButton() const { return m_btnComment; }
    [[nodiscard]] CSkinBtn* OpenButton() const { return m_btnOpen; }
    [[nodiscard]] CSkinLabel* StatusLabel() const { return m_status; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_balloon; }

    // Where the stars and the rating value lie (tests and painting).
    [[nodiscard]] QRect RatingRect() const;

signals:
    // The tile was clicked: its record's list index.
    void clicked(int listIndex);
    // false before a package download, true after it: the page's filters.
    void filtersEnabled(bool on);
    // A press or release: the panel takes the keyboard focus.
    void wantsPanelFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct DownloadState {
        std::atomic<bool> cancel{false};
    };

    void StartDownload(const QString& url, const QString& target);
    // On the window thread once the worker ended.
    void OnDownloadDone(bool ok);
    void OrRefreshBit();
    [[nodiscard]] QRect IconRect() const;
    [[nodiscard]] QRect NameRect() const;
    [[nodiscard]] QRect DescRect() const;

    CQVMainServices& m_main;
    CAppInfo* m_record = nullptr;
    bool m_selected = false;
    bool m_hover = false;
    bool m_downloading = false;
    std::shared_ptr<DownloadState> m_download;
    QImage m_starGray;
    QImage m_starFull;
    CSkinLabel* m_status = nullptr;
    CSkinBtn* m_btnHidden = nullptr;
    CSkinBtn* m_btnOpen = nullptr;
    CSkinBtn* m_btnComment = nullptr;
    CSkinBtn* m_btnStop = nullptr;
    CSkinBtn* m_btnAdd = nullptr;
    CBalloonTip* m_balloon = nullptr;
};
