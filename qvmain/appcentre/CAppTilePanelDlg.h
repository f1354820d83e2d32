#pragma once
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class CAppInfo;
class CAppItemDlg;
class CQVMainServices;
class CSkinScrollBar;

// The application centre's list of tiles, one per application of Func that
// fits the filter and that the operator may use, scrolled a whole tile at
// a time with the skinned scroll bar at its right. The panel owns the
// records and the tiles; a filter equal to the loaded one reloads nothing.
class CAppTilePanelDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 87;
    static constexpr int kLineHeight = 87;
    static constexpr int kPageHeight = 87;

    explicit CAppTilePanelDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CAppTilePanelDlg() override;

    // Stores the filter; reloads when it differs from the loaded one.
    void SetFilter(const QString& type, const QString& search);
    void LoadApps();
    // A tile was clicked: every other tile drops its selection and hover.
    // The number of records.
    int OnTileClicked(int listIndex);

    // Scrolling: by lines (+1 down), and as the wheel turns (delta <= 0 is
    // towards the user: one tile down).
    void ScrollLines(int lines);
    void ScrollTo(int position);
    void Wheel(int delta);

    [[nodiscard]] int Position() const { return m_position; }
    [[nodiscard]] int HighestPosition() const { return m_highest; }
    [[nodiscard]] const QList<CAppItemDlg*>& Tiles() const { return m_tiles; }
    [[nodiscard]] const std::vector<std::unique_ptr<CAppInfo>>& Records() const { return m_records; }
    [[nodiscard]] CSkinScrollBar* ScrollBar() const { return m_scrollBar; }
    [[nodiscard]] QString LoadedType() const { return m_type; }
    [[nodiscard]] QString LoadedSearch() const { return m_search; }
    // How often the tiles were loaded from Func.
    [[nodiscard]] int LoadCount() const { return m_loadCount; }

signals:
    // A tile's download started (false) or ended (true).
    void filtersEnabled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ClearTiles();
    void LayoutTiles();
    void PlaceTiles();
    void UpdateScrollBar();
    void OnScrollBar(int action, int pos);

    CQVMainServices& m_main;
    CSkinScrollBar* m_scrollBar = nullptr;
    int m_highest = 0;
    int m_position = 0;
    QList<CAppItemDlg*> m_tiles;
    std::vector<std::unique_ptr<CAppInfo>> m_records;
    // The filter the tiles were loaded for.
    QString m_type;
    QString m_search;
    int m_loadCount = 0;
};
