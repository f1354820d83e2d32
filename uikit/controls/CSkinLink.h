#pragma once
#include "SkinColor.h"

#include <QFont>
#include <QLabel>

// A static text that acts as a hyperlink: normal and hover colour, the hand
// cursor, and the address opened when it is clicked.
class CSkinLink : public QLabel {
    Q_OBJECT
public:
    explicit CSkinLink(QWidget* parent = nullptr);
    explicit CSkinLink(const QString& text, QWidget* parent = nullptr);

    void SetURL(const QString& url) { m_strURL = url; }
    void SetNormalColor(COLORREF color) { m_clrNormal = color; }
    void SetHoverColor(COLORREF color) { m_clrHover = color; }
    // Bold text of a point size; 0 keeps the normal font's size.
    void SetFontStyle(int pointSize, bool bold);
    // true: paint with the two fonts as they are.
    void SetUseFonts(bool on) { m_bUseFonts = on; }
    void SetFonts(const QFont& normal, const QFont& hover);

    [[nodiscard]] QString GetURL() const { return m_strURL; }
    [[nodiscard]] bool IsHover() const { return m_bHover; }
    // The font and colour of the next painting.
    [[nodiscard]] QFont PaintFont() const;
    [[nodiscard]] COLORREF PaintColor() const { return m_bHover ? m_clrHover : m_clrNormal; }

signals:
    void LinkClicked(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Opens the address with the desktop's handler.
    virtual void OpenURL(const QString& url);

private:
    void Init();
    void SetHover(bool on);

    COLORREF m_clrNormal = 0x000000;
    COLORREF m_clrHover = 0xFF0000;
    QFont m_fontNormal;
    QFont m_fontHover;
    bool m_bBold = false;
    int m_nPointSize = 0;
    bool m_bHover = false;
    QString m_strURL;
    bool m_bUseFonts = false;
};
