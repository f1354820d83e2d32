// The address book with its groups and ticked contacts, for docs/screenshots.
#include "CAddressBookDlg.h"
#include "CCustomerBLL.h"
#include "C_Grid.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Declared before main, so the folder is removed only after the services that use its files
    // are destroyed. The files must exist before OpenDatabases.
    TempProgramFolder folder;
    SchemaFixture::CreateFiles(folder.path());
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CCustomerBLL customers;
    const struct {
        const char16_t* group;
        const char16_t* name;
        const char16_t* mobile;
        bool ticked;
    } contacts[] = {
        {u"同事", u"王五", u"13800000001", true},  {u"同事", u"赵六", u"13800000002", true},
        {u"同学", u"李雷", u"13900000003", false}, {u"同学", u"韩梅梅", u"13900000004", true},
        {u"亲人", u"表哥", u"13700000005", false}, {u"亲人", u"二姨", u"", false},
    };
    for (const auto& c : contacts) {
        customers.AddContacts(main.m_db, QString::fromUtf16(c.group), QString::fromUtf16(c.name),
                              QString::fromUtf16(c.mobile));
        // The tick is written straight to the table, matched by name alone. The six names all
        // differ, so each update reaches one contact; a repeated name would tick both.
        if (c.ticked)
            main.m_db.execDML(QStringLiteral("UPDATE Companies SET IsSelect=1 WHERE CompanyName=?"),
                              {QString::fromUtf16(c.name)});
    }
    CAddressBookDlg book(nullptr, &main);
    book.show();
    if (!QTest::qWaitForWindowExposed(&book))
        return 1;
    QApplication::processEvents();
    // Exposure only means that the window is on screen; the extra 200 ms lets late events and
    // repaints finish before the grab.
    QTest::qWait(200);
    // The exit code is 1 when the image cannot be written, as it is when the window never appears.
    const bool saved = book.grab().save(out + QStringLiteral("/address-book.png"));
    return saved ? 0 : 1;
}
