#pragma once
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Rows for a grid's columns read from elsewhere (a list's query walked on
// the export's worker), each as the texts the grid's fill would set, by the
// grid's column.
class GridRowFeed {
public:
    virtual ~GridRowFeed() = default;

    // The rows to come, for the progress (0 when not known).
    [[nodiscard]] virtual qint64 Count() const = 0;
    // The next row's texts (a column past the list's end stays empty);
    // false when none is left.
    virtual bool Next(QStringList& texts) = 0;

    // Cells of the row last read merged across, as the grid's fill spans
    // them: from grid column col, cols wide.
    struct Merge {
        int col = 0;
        int cols = 1;
    };
    [[nodiscard]] virtual std::vector<Merge> Merges() const { return {}; }
};

// Makes a feed on the worker that writes its rows.
using GridRowFeedMaker = std::function<std::unique_ptr<GridRowFeed>()>;
