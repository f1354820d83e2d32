#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CQVMainServices;
class QWidget;

// The one table from the functions of the program to their pages. Each row
// names a function as the home tiles and the pages ask for it, the function
// id recorded when its page is built, and the trade mode it belongs to; the
// page constructor is registered by the page's own library, by function id
// (see ProgramPages.cpp). A function without a registered constructor opens
// nothing and its tile is shown greyed.
//
// A constructor makes the page with no parent; the main window then makes
// it its child and hands it to the tab strip, which shows it under the
// function's name.
class CPageFactory {
public:
    using PageMaker = std::function<QWidget*(CQVMainServices& main)>;

    enum class Trade { Any, Clothing, Ordinary };
    // Where a row is reached from: the built-in names, or only the entries
    // of the application centre (source 1), or only the header.
    enum class Reach { BuiltIn, CentreEntry, Header };

    struct Entry {
        QString name;      // also the tab title
        QString funcId;    // recorded when the page is built
        Trade trade = Trade::Any;
        Reach reach = Reach::BuiltIn;
        PageMaker make;    // empty until a page library registers it
    };

    // The program's table, every constructor still empty.
    CPageFactory();

    // Registers the page of a function id (every row of that id); false
    // when the table has no such id.
    bool Register(const QString& funcId, PageMaker maker);

    // The row of a built-in name for the trade mode (clothing: the
    // industry "服装鞋帽" with its feature on); null when the name is none.
    [[nodiscard]] const Entry* Find(const QString& name, bool clothingMode, Reach reach = Reach::BuiltIn) const;
    // Whether the name opens a page now.
    [[nodiscard]] bool CanOpen(const QString& name, bool clothingMode, Reach reach = Reach::BuiltIn) const;
    [[nodiscard]] const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
