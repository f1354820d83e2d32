/*
 * Feeds a text block into a grid model slice by slice and runs the event loop whenever a batch has
 * used up its time.
 */
#include "GridHandOver.h"

#include "GridModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

void GridHandOver::TakeTexts(GridModel& model, GridTextBlock& block, int row, int col, int batchMs)
{
    const int rows = block.rows();
    QElapsedTimer batch;
    batch.start();
    for (int from = 0; from < rows; from += kRowsPerLook) {
        const int count = std::min(kRowsPerLook, rows - from);
        model.takeTexts(block, from, count, row + from, col);
        // The last slice never pauses: with 1000 rows the clock can matter after row 512, not
        // after row 1000.
        if (from + count < rows && batch.elapsed() >= batchMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            batch.restart();
        }
    }
}
