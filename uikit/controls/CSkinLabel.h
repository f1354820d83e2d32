#pragma once
#include "SkinColor.h"

#include <QLabel>
#include <QList>
#include <QPair>

// The static text of the skinned dialogs, painted over whatever its parent
// shows. In progress mode it is the bar of the download, backup and
// transfer dialogs: a white rounded box with green blocks and a caption
// with the percentage ("下载进度 45%").
class CSkinLabel : public QLabel {
    Q_OBJECT
public:
    enum Mode { ModeLabel = 0, ModeProgress = 2 };

    explicit CSkinLabel(QWidget* parent = nullptr);
    explicit CSkinLabel(const QString& text, QWidget* parent = nullptr);
    ~CSkinLabel() override;

    void SetTextColor(COLORREF color);
    void SetFont(const QFont& font);
    // height 0 keeps the font's; returns 1.
    int SetFontStyle(int height, int unused, bool bold, bool underline);
    void SetAlignRight(bool on);
    void SetWordWrap(bool on);
    // Mode 2 also takes the caption.
    void SetMode(int mode, const QString& caption = {});
    // Progress mode; a colour other than 0 becomes the text colour.
    void SetProgressMode(COLORREF color = 0);
    // 0..100; other values are ignored.
    void SetProgress(int value);
    void SetShowPercent(bool on);
    void RedrawInParent();

    [[nodiscard]] bool WordWrap() const { return m_wordWrap; }
    [[nodiscard]] int GetMode() const { return m_mode; }
    [[nodiscard]] int GetProgress() const { return m_progress; }
    [[nodiscard]] QString GetCaption() const { return m_caption; }
    [[nodiscard]] COLORREF GetTextColor() const { return m_textColor; }
    // The caption and percentage the bar shows now; at 100 a caption turns
    // into "完成" for good.
    [[nodiscard]] QString ProgressText();

    // The green blocks of a bar of that size: first and end x of each
    // (an end at or before its first x draws nothing).
    [[nodiscard]] static QList<QPair<int, int>> ProgressBlocks(int width, int height, int progress,
                                                              int blockWidth = 10, int blockGap = 2);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Init();
    void PaintProgress(QPainter& p);

    bool m_over = false;
    COLORREF m_textColor = 0;
    int m_mode = ModeLabel;
    bool m_alignRight = false;
    bool m_showText = true;
    QString m_caption = QStringLiteral("下载进度");
    int m_progress = 1;
    int m_blockWidth = 10;
    int m_blockGap = 2;
    bool m_wordWrap = false;
};
