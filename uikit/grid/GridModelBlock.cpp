// The hand-over of a whole block of texts to the model.
#include "GridModel.h"

#include "GridNumber.h"

#include <QMetaMethod>
#include <algorithm>

// Moves a rectangle of texts straight into the stored cells, bypassing setText. The size is cut to
// the block and the grid first, then each text is taken, normalised if its cell is numeric, and
// stored. Touching the area and the merges waits until the last cell is written.
void GridModel::takeTexts(GridTextBlock& block, int from, int count, int row, int col)
{
    if (from < 0 || row < 0 || col < 0)
        return;
    // With 100 rows asked for, 30 left in the block and 20 left in the grid, 20 are written; a
    // start past the block's end gives a negative count and returns below.
    const int rows = std::min({count, block.rows() - from, m_rowCount - row});
    const int cols = std::min(block.cols(), m_colCount - col);
    if (rows <= 0 || cols <= 0)
        return;
    // Per-cell notices cost a call each; only a listener needs them.
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&GridModel::cellTextChanged));
    bool merges = false;
    for (int c = col; c < col + cols; ++c)
        merges = merges || m_colMerges[std::size_t(c)] != 0;
    for (int i = 0; i < rows; ++i) {
        const int r = row + i;
        merges = merges || m_rowMerges[std::size_t(r)] != 0;
        Row& cells = m_rows[std::size_t(r)];
        if (cells.empty())
            cells.resize(std::size_t(m_colCount));
        for (int j = 0; j < cols; ++j) {
            const int c = col + j;
            QString text = block.take(from + i, j);
            const GridCellType& type = cellType(r, c);
            if (type.isNumeric())
                text = GridNumber::Normalize(text, type);
            QString& held = cells[std::size_t(c)].text;
            if (listened) {
                if (held == text)
                    continue;
                held = std::move(text);
                emit cellTextChanged(r, c);
            } else {
                held = std::move(text);
            }
        }
    }
    touchArea(GridArea::block(row, col, row + rows - 1, col + cols - 1));
    if (merges)
        mergesTouched();
}
