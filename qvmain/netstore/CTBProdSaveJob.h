#pragma once
#include "CTBProdLinkModel.h"
#include <SysSettings.h>

#include <QObject>
#include <QString>
#include <memory>

class CBusyGuard;
class CQVMainServices;
class CancelToken;
class QThread;

// One save of the product rows on a worker thread: the links are written
// through a connection of the worker's own, while the main window's busy
// flag is held for the whole save. When it ends (also after a cancel) the
// user-interface thread writes the read's time mark as TBProdLastUpdate,
// reloads the product quick-search cache and takes the rows back with
// their new states.
class CTBProdSaveJob : public QObject {
    Q_OBJECT
public:
    static constexpr const SysSettingDef& kLastUpdate = SysSettings::kTBProdLastUpdate;

    explicit CTBProdSaveJob(CQVMainServices& main, QObject* parent = nullptr);
    // Cancels a save still running and waits for its thread.
    ~CTBProdSaveJob() override;

    // Starts saving a copy of the rows; false when a save runs already.
    // timeMark: where the next read of the recent changes starts (the
    // read's CTBProdReadJob::TimeMark); empty leaves the setting as it is.
    bool Start(const std::vector<CTBProdLinkModel::Row>& rows, const QString& timeMark);
    void Cancel();
    [[nodiscard]] bool IsRunning() const { return m_thread != nullptr; }
    // The rows as saved; valid after Finished.
    [[nodiscard]] const std::vector<CTBProdLinkModel::Row>& Rows() const { return m_model.Rows(); }
    [[nodiscard]] const CTBProdLinkModel::SaveResult& Result() const { return m_result; }
    // The time mark written; empty when the setting was left as it was.
    [[nodiscard]] const QString& SavedAt() const { return m_savedAt; }

signals:
    // "正在处理第%d行商品信息..." before each row it writes, from the worker.
    void StatusChanged(const QString& text);
    void Finished(const QString& summary);
    // From the worker; handled on the job's own thread.
    void saveDone();

private:
    void Done();

    CQVMainServices& m_main;
    CTBProdLinkModel m_model;
    CTBProdLinkModel::SaveResult m_result;
    QString m_savedAt;
    std::unique_ptr<CancelToken> m_cancel;
    std::unique_ptr<CBusyGuard> m_busy;
    QThread* m_thread = nullptr;
};
