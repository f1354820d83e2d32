/*
 * Checks how ModemDevices::candidates turns the ModemDevices value in an ini file's SMS section
 * into a list of device paths, with eight default paths to fall back on.
 */
#include "IniFile.h"
#include "ModemDevices.h"

#include "TempProgramFolder.h"

#include <gtest/gtest.h>

TEST(ModemDevices, SettingListsTheDevicesElseUsbAndAcm)
{
    const TempProgramFolder folder;
    const QString ini = folder.file(QStringLiteral("QVMain.ini"));
    const QStringList defaults = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3",
                                  "/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM2", "/dev/ttyACM3"};
    EXPECT_EQ(ModemDevices::candidates(ini), defaults);
    struct Case {
        const char* value;
        QStringList devices;
    };
    // Each case overwrites the value of the one before. The last holds only separators and blanks,
    // which counts as no setting.
    const Case cases[] = {
        {"/dev/ttyS0", {"/dev/ttyS0"}},
        {" /dev/ttyUSB5 ; /dev/rfcomm0,/dev/ttyS1 ", {"/dev/ttyUSB5", "/dev/rfcomm0", "/dev/ttyS1"}},
        {" ; , ", defaults},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(IniFile::writeString(ini, QStringLiteral("SMS"), QStringLiteral("ModemDevices"),
                                         QString::fromLatin1(c.value)));
        EXPECT_EQ(ModemDevices::candidates(ini), c.devices) << c.value;
    }
}
