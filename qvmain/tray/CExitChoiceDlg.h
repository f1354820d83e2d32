#pragma once
#include <CCaptionlessDlg.h>

#include <QImage>
#include <QString>

class CGrapRadioBox;
class CSkinBtn;
class CSkinLabel;

// Asks what the close button means: minimise to the tray or exit, with
// "不再提醒" to keep the answer (ExitMode / ExitValue of QVMain.ini). Opens
// with the saved answer, or with "不再提醒" ticked and "退出钧衡簿" chosen
// when none is saved. OK saves and gives 1 (minimise) or 2 (exit); Cancel,
// the close button and Esc give 0 and write nothing.
class CExitChoiceDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    enum Result { ResultNone = 0, ResultMinimise = 1, ResultExit = 2 };
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 186;

    // programFolder ends in "/"; empty: the program's folder.
    explicit CExitChoiceDlg(QWidget* parent = nullptr, QString programFolder = {});
    ~CExitChoiceDlg() override;

    // What was chosen (after exec()).
    [[nodiscard]] int Choice() const { return m_result; }

    [[nodiscard]] CGrapRadioBox* MinimiseRadio() const { return m_minimise; }
    [[nodiscard]] CGrapRadioBox* ExitRadio() const { return m_exit; }
    [[nodiscard]] CSkinBtn* DoNotAskBox() const { return m_doNotAsk; }
    [[nodiscard]] CSkinBtn* OkButton() const { return m_ok; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_cancel; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_close; }

public slots:
    void OnOk();

protected:
    void PaintContent(QPainter& p) const override;

private:
    void Choose(CGrapRadioBox* radio);

    QString m_folder;
    int m_result = ResultNone;
    QImage m_icon;
    QImage m_line;
    CSkinLabel* m_prompt = nullptr;       // 1955
    CGrapRadioBox* m_minimise = nullptr;  // 1544
    CGrapRadioBox* m_exit = nullptr;      // 1633
    CSkinBtn* m_doNotAsk = nullptr;       // 1587
    CSkinBtn* m_ok = nullptr;             // 1192
    CSkinBtn* m_cancel = nullptr;         // 1193
    CSkinBtn* m_close = nullptr;          // 1194
};
