#pragma once
#include "ImportProgress.h"

#include <CCaptionlessDlg.h>

class CSkinBtn;
class CSkinLabel;

// The window of a long import: a progress bar and "取消", thin over the
// import loop it watches (ImportProgress). It shows itself for walks of
// kShownFromRows rows or more, in front of every other window of the
// program; while it shows, each new percent repaints it and handles what
// the user did, and "取消" (also Esc or closing it) stops the walk at the
// next row. A shorter walk shows nothing and is never stopped.
class CImportProgressDlg : public CCaptionlessDlg, public ImportProgress {
    Q_OBJECT
public:
    static constexpr int kShownFromRows = 2000;
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 140;

    explicit CImportProgressDlg(QWidget* parent = nullptr);
    ~CImportProgressDlg() override;

    void Begin(int rows) override;
    [[nodiscard]] bool Advance(int walked) override;
    void End() override;

    [[nodiscard]] bool Cancelled() const { return m_cancelled; }
    // The percent the bar shows.
    [[nodiscard]] int Percent() const { return m_percent; }
    [[nodiscard]] QString CountText() const;

public slots:
    void reject() override;

private:
    void Show(int walked);

    CSkinLabel* m_bar = nullptr;
    CSkinLabel* m_count = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    int m_rows = 0;
    int m_percent = -1;
    bool m_cancelled = false;
    bool m_showing = false;
};
