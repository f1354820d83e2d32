#pragma once
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// Walks a shown window widget by widget and reports what does not fit:
//   - a visible label, button, edit, combo box, date field or grid header
//     cell whose text is wider (or, wrapped, taller) than the room the
//     control gives it;
//   - a visible control that reaches outside its parent;
//   - two visible sibling controls that overlap (a grid with its cells and
//     its shown scroll bars: the grey rest beyond its last column or row
//     may lie under a sibling);
//   - a visible grid whose shown columns are wider than its room, so that
//     some of them lie behind its horizontal scroll bar;
//   - a figure in a grid cell below the header rows that is not drawn whole
//     (or as "###") within its cell.
// Top-level windows (pop-ups, balloons) are not part of the walk, and the
// inner parts of composite controls (a combo box's edit, a grid's panes, a
// scroll area's bars) are measured with their control, not as controls.
//
//   LayoutWalker walker;
//   const std::vector<LayoutFault> faults = walker.Walk(page);
//
// A control class of a page library that shows its text in a way of its
// own gets a measure of its own (AddMeasure); a class whose children are
// its own parts is made opaque (AddOpaqueClass).
enum class LayoutFaultKind { TextCut, OutsideParent, Overlap, ColumnsHidden };

struct LayoutFault {
    LayoutFaultKind kind = LayoutFaultKind::TextCut;
    QString path;    // "CBillDlg/ctl_2083:CSkinLabel", from the walked window
    QString other;   // the sibling of an overlap
    QString detail;  // what was measured
    [[nodiscard]] QString ToString() const;
};

// The text a control shows and the room it gives it, in pixels.
struct TextRoom {
    QString text;
    QFont font;
    QSize room;
    bool wrap = false;  // may take more lines: then its height counts
    bool rich = false;  // rich text (HTML)
};

class LayoutWalker {
public:
    // The text and room of a control, or nothing when the measure does not
    // know the control (the next one is tried).
    using Measure = std::function<std::optional<TextRoom>(const QWidget&)>;

    LayoutWalker();

    // Tried before the built-in measures.
    void AddMeasure(Measure measure);
    // Children of such a class (or a class derived from it) are its parts.
    void AddOpaqueClass(const char* className);

    [[nodiscard]] std::vector<LayoutFault> Walk(const QWidget* window) const;

    // The width a text needs in a font (mnemonic '&' removed), and the
    // height it needs wrapped into a width.
    [[nodiscard]] static int TextWidth(const QString& text, const QFont& font, bool rich = false);
    [[nodiscard]] static int WrappedHeight(const QString& text, const QFont& font, int width, bool rich = false);

private:
    void WalkChildren(const QWidget* parent, const QString& path, std::vector<LayoutFault>& faults) const;
    void CheckText(const QWidget& w, const QString& path, std::vector<LayoutFault>& faults) const;
    [[nodiscard]] bool IsOpaque(const QWidget& w) const;

    std::vector<Measure> m_measures;
    std::vector<QByteArray> m_opaque;
};

// A finding that is not a fault, with the reason. kind and the regular
// expressions on the window's name and on the fault's path (and, for an
// overlap, the other sibling's) pick the findings it explains.
struct LayoutAllowance {
    LayoutFaultKind kind;
    QString window;  // empty: any window
    QString path;
    QString other;   // overlaps only; empty: any sibling
    QString reason;
};

// The faults that no allowance explains.
[[nodiscard]] std::vector<LayoutFault> Unexplained(const std::vector<LayoutFault>& faults,
                                                   const std::vector<LayoutAllowance>& allowed,
                                                   const QString& window);
// One line per fault, for a test's failure message.
[[nodiscard]] QString Describe(const std::vector<LayoutFault>& faults);
