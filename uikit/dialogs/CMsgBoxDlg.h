#pragma once
#include "CCaptionlessDlg.h"

#include <QElapsedTimer>
#include <QTimer>

class CSkinBtn;
class QScrollBar;

// The skinned message box behind SkinMsgBox: the title "钧衡簿提示", an
// icon by the icon style, the message, and one or two buttons by the button
// mode. The box is at least 374 x 204 and grows to show its whole text
// (lines wrap, a long path breaks anywhere) up to MaxSize(); a longer text
// scrolls. exec() gives 1 for the left button (OK, Yes), the single button of
// mode 0 or the end of a timed notice, and 2 for the right button (Cancel,
// No), the close button, Esc or closing the window.
class CMsgBoxDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    // 187 x 102 dialog units of the 10-point System font.
    static constexpr int kWidth = 374;
    static constexpr int kHeight = 204;
    // The box grows to fit its text up to this size (less where the screen
    // is smaller); past it the text scrolls.
    static constexpr int kMaxWidth = 600;
    static constexpr int kMaxHeight = 440;
    // A message ends at least this far from the box's right edge, as far as
    // one without an icon starts from its left.
    static constexpr int kTextMargin = 17;

    explicit CMsgBoxDlg(QWidget* parent = nullptr);
    ~CMsgBoxDlg() override;

    // The caption is accepted and not shown. A positive close delay makes
    // a timed notice that closes itself with 1 after that many ms.
    void Setup(const QString& caption, const QString& text, int iconStyle, int buttonMode, int closeDelayMs = 0);

    // The icon picture of an icon style; empty for styles without one.
    [[nodiscard]] static QString IconPath(int iconStyle);
    // The box the message is drawn in, for a client of that size, with or
    // without icon, for a text that many pixels high.
    [[nodiscard]] static QRect TextBox(const QSize& client, bool hasIcon, int textHeight);
    // The box's height rule needs the wrapped height of the text at a width.
    [[nodiscard]] static int WrappedHeight(const QString& text, const QFont& font, int width);
    // The text area of a client of that size before the text is centred in
    // it.
    [[nodiscard]] static QRect InnerBox(const QSize& client, bool hasIcon);

    // A program of its own (the updater) names its boxes itself; empty
    // keeps "钧衡簿提示".
    void SetTitle(const QString& title);

    [[nodiscard]] int Result() const { return m_result; }
    [[nodiscard]] QString Title() const { return m_title; }
    [[nodiscard]] QString Text() const { return m_text; }
    [[nodiscard]] int ButtonMode() const { return m_buttonMode; }
    // The mode carried MsgBox::DefaultSecond: the focus starts on Cancel.
    [[nodiscard]] bool CancelIsDefault() const { return m_cancelDefault; }
    [[nodiscard]] int CloseDelay() const { return m_closeDelay; }
    [[nodiscard]] const QImage& Icon() const { return m_icon; }
    [[nodiscard]] CSkinBtn* OkButton() const { return m_ok; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_cancel; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_close; }
    // Where the message is drawn now.
    [[nodiscard]] QRect TextRect() const;
    // The laid-out text's lines in window coordinates (at the top of the
    // text when it scrolls).
    [[nodiscard]] QRectF TextBounds() const;
    // The text is taller than the largest box: it scrolls.
    [[nodiscard]] bool TextScrolls() const { return m_scrolls; }
    [[nodiscard]] QScrollBar* ScrollBar() const { return m_scroll; }
    // The largest box on this screen.
    [[nodiscard]] static QSize MaxSize();

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void SetButtonTexts();
    void LayoutButtons();
    void FitToText();
    void LayoutScrollBar();
    void OnCloseTimer();
    // Width the text wraps at in the text box (less the scroll bar, else
    // less what keeps the right margin).
    [[nodiscard]] int WrapWidth(const QRect& box) const;
    [[nodiscard]] static int MarginWidth(const QRect& box, int clientWidth);
    void Close(int result);

    int m_result = 0;
    QString m_text;
    QString m_title;
    int m_buttonMode = 0;
    bool m_cancelDefault = false;
    int m_closeDelay = 0;
    QImage m_icon;
    CSkinBtn* m_ok = nullptr;
    CSkinBtn* m_cancel = nullptr;
    CSkinBtn* m_close = nullptr;
    QTimer m_closeTimer;
    QElapsedTimer m_shownFor;
    QScrollBar* m_scroll = nullptr;
    bool m_scrolls = false;
    bool m_started = false;
};
