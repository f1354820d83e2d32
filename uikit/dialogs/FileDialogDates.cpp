#include "FileDialogDates.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// The file model's column of the modification times.
constexpr int kDateColumn = 3;

// The dialog's files as its model gives them, the times in the dialog's
// locale.
class LocaleDates final : public QIdentityProxyModel {
public:
    LocaleDates(const QLocale& locale, QObject* parent)
        : QIdentityProxyModel(parent)
        , m_locale(locale)
    {
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kDateColumn)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return m_locale.toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    QLocale m_locale;
};

class DialogWatch final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->proxyModel())
                UseLocaleDates(*dialog);
        return false;
    }

private:
    static void UseLocaleDates(QFileDialog& dialog)
    {
        // A new model resets the columns of the detail view: their widths
        // stay as the dialog set them.
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        const QByteArray columns = details ? details->header()->saveState() : QByteArray();
        dialog.setProxyModel(new LocaleDates(dialog.locale(), &dialog));
        if (details)
            details->header()->restoreState(columns);
    }
};

}  // namespace

namespace FileDialogDates {

void Install(QApplication& app)
{
    static const char* const kName = "FileDialogDates";
    if (app.findChild<DialogWatch*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    auto* watch = new DialogWatch(&app);
    watch->setObjectName(QLatin1String(kName));
    app.installEventFilter(watch);
}

}  // namespace FileDialogDates
