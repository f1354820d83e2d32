#pragma once
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

// The texts of a block of grid cells, made where no grid is at hand (a
// worker reading a long list) and handed to a model in one pass
// (GridModel::takeTexts): cols() texts a row, row after row. A text left
// null makes an empty cell. A plain value: it may be filled on one thread
// and handed over on another.
class GridTextBlock {
public:
    explicit GridTextBlock(int cols = 0) : m_cols(cols > 0 ? std::size_t(cols) : 0) {}

    [[nodiscard]] int cols() const { return int(m_cols); }
    [[nodiscard]] int rows() const { return m_cols ? int(m_texts.size() / m_cols) : 0; }
    void reserve(int rows) { m_texts.reserve(std::size_t(rows > 0 ? rows : 0) * m_cols); }
    // A new row of empty texts at the end; its index.
    int addRow()
    {
        m_texts.resize(m_texts.size() + m_cols);
        return rows() - 1;
    }
    [[nodiscard]] QString& at(int row, int col) { return m_texts[std::size_t(row) * m_cols + std::size_t(col)]; }
    [[nodiscard]] const QString& at(int row, int col) const
    {
        return m_texts[std::size_t(row) * m_cols + std::size_t(col)];
    }
    // The text, leaving the block's cell empty.
    [[nodiscard]] QString take(int row, int col) { return std::exchange(at(row, col), QString()); }

private:
    std::size_t m_cols;
    std::vector<QString> m_texts;
};
