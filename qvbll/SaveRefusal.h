#pragma once
#include <QString>

#include <optional>

// Why a bill or an entry is not saved: the text the page shows and the field
// it concerns, named as the bill names it. The rules that decide it are
// functions of the values the page read; the page maps the field to its
// widget and shows the text there.
enum class SaveField {
    Partner,      // the partner named: of the other kind, missing, the system's own
    DebtPartner,  // the partner of a bill that leaves a debt: none, or a walk-in one
    Amount,       // the bill amount
    Due,          // the amount after discount
    Paid,         // the amount paid
    Owing,        // the part of the bill left owing
    Lines,        // the lines as a whole: there are none
    Line,         // one line's cell: `line`, `column`
};

// The cells of a line a refusal can point at.
enum class LineColumn { None, Code, Qty };

struct SaveRefusal {
    SaveField field = SaveField::Partner;
    QString text;
    int line = 0;  // for SaveField::Line, counted as the page counts its lines
    LineColumn column = LineColumn::None;
    bool sign = false;  // the value has the other sign than the bill amount
    bool operator==(const SaveRefusal&) const = default;
};

// No value: the check passes.
using SaveCheck = std::optional<SaveRefusal>;
