#pragma once
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// The main window's drawn frame: the top and bottom edges with their
// corners, the two sides, the shop name in the header, the small head
// picture, the status strip with the logo and the caption, and the rounded
// field behind the price search box. Pictures come from the program
// folder's Skin2 folder; one that cannot be had leaves its part undrawn.
class MainFramePainter {
public:
    static constexpr int kNameMaxChars = 24;

    // Loads (or reloads) the pictures.
    void LoadMainSkin();
    [[nodiscard]] bool HasEdges() const;

    // What the header shows: the shop name, cut to 24 characters and "..."
    // when longer, or the operator's name when the shop has none.
    [[nodiscard]] static QString HeaderName(const QString& shopName, const QString& userName);

    struct Texts {
        QString shopName;
        QString userName;
        QString caption;     // the window title: product and version
        QString creditLine;
    };
    // Paints into the client rectangle; searchBox is the search box's
    // rectangle, searchButtonWidth the width of the button beside it.
    void PaintFrame(QPainter& p, const QRect& client, const Texts& texts, const QRect& searchBox,
                    int searchButtonWidth) const;

    [[nodiscard]] const QImage& HeaderBackground() const { return m_headerBack; }

private:
    enum Edge { TopLeft, TopMid, TopRight, BottomLeft, BottomMid, BottomRight, Left, Right, EdgeCount };
    QImage m_edges[EdgeCount];
    QImage m_logo;
    QImage m_smallHead;
    QImage m_headerBack;
    QImage m_searchBack;
};
