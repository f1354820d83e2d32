#pragma once
#include <QImage>
#include <QString>
#include <QWidget>

class CAppTilePanelDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;

// The application centre page "应用中心": five filter buttons (all, the
// three application types, the user's own), a search over names and
// descriptions, and the tile panel below the title band.
class CAppCenterDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleBand = 43;

    explicit CAppCenterDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CAppCenterDlg() override;

    [[nodiscard]] CAppTilePanelDlg* TilePanel() const { return m_panel; }
    [[nodiscard]] QString Type() const { return m_type; }
    // The filter button of a value ("" all, "1" .. "3" a type, "4" mine).
    [[nodiscard]] CSkinBtn* FilterButton(const QString& type) const;
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_edit; }
    [[nodiscard]] CSkinBtn* SearchButton() const { return m_btnSearch; }
    // How many searches ran (the search command, a filter button).
    [[nodiscard]] int SearchCount() const { return m_searchCount; }
    [[nodiscard]] bool FiltersEnabled() const;

public slots:
    // The main window picks the filter that fits the caller.
    void SelectAppType(const QString& type);
    // The main window's applications changed (the home icons were saved):
    // reload when its data-changed flag is set, then clear it.
    void OnAppsChanged();
    // A tile's package download started (false) or ended (true).
    void SetFiltersEnabled(bool on);
    void OnSearch();
    void OnFilterButton(const QString& type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Filter {
        const char* type;
        CSkinBtn* button;
    };
    void ResetTypeButtons();
    void ResetTypeButton(const QString& type);
    void HighlightTypeButton(const QString& type);
    void PlaceSearch();

    CQVMainServices& m_main;
    CAppTilePanelDlg* m_panel = nullptr;
    QImage m_searchFrame;
    QImage m_titleBand;
    QString m_search;
    QString m_type;
    CSkinLabel* m_label = nullptr;
    Filter m_filters[5]{};
    CSkinEdit* m_edit = nullptr;
    CSkinBtn* m_btnSearch = nullptr;
    int m_searchCount = 0;
};
